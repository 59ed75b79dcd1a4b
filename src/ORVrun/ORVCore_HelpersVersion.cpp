// The forced-update alert, the language path and the class of an object.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {

// An alert text list: a list, or a text cut at " , ".
std::vector<std::string> alertTexts(const platform::Value& value) {
  std::vector<std::string> texts;
  if (value.isList()) {
    for (const platform::Value& item : kaLIpe::itemsOf(value))
      texts.push_back(kaLIpe::textOf(item));
  } else if (value.isText() && !value.asText().empty()) {
    texts = kaLIpe::utf8::split(value.asText(), " , ");
  }
  return texts;
}

// A text that reads as a number becomes that number.
platform::Value converted(const platform::Value& value) {
  if (!value.isText() || value.asText().find_first_not_of(" \t\r\n") == std::string::npos)
    return value;
  const double number = platform::textToNumber(value.asText());
  return std::isnan(number) ? value : platform::Value(number);
}

}  // namespace

bool ORVCore::needsUpdate(const platform::Value& versionUploadGiven,
                          const platform::Value& versionGiven) {
  // Attributes of an XML object are XML values: their text counts.
  const auto plain = [](const platform::Value& v) {
    return kaLIpe::isXmlValue(v) ? platform::Value(kaLIpe::textOf(v)) : v;
  };
  const platform::Value versionUpload = plain(versionUploadGiven);
  if (versionUpload.isText() && versionUpload.asText().empty()) return false;
  const platform::Value wanted = converted(versionUpload);
  const platform::Value own = converted(plain(versionGiven));
  if (wanted.isNumber() && own.isNumber()) return wanted.asNumber() != own.asNumber();
  if (wanted.isNothing() || own.isNothing()) return true;
  return wanted.toText() != own.toText();
}

void ORVCore::uploadAlert() {
  std::vector<std::string> texts = alertTexts(kaLIpe::readMember(textByLanguage(), "alertUpload"));
  if (texts.size() < 3) texts = {"Upload", "...", "Ok"};
  texts.resize(std::max<std::size_t>(texts.size(), 4));
  Tools::showAlert(texts[1], texts[0], texts[2], &ORVCore::goUpload, texts[3]);
}

void ORVCore::goUpload(const platform::Value&) {
  const std::string store = kaLIpe::textOf(
      kaLIpe::readMember(kaLIpe::readMember(dataDefault(), "values"), "pathUploadiOS"));
  if (const auto& web = Constants::WEB())
    web->GetURL(store);
  else
    tError("goUpload", "no link service to open " + store);
  uploadAlert();
}

std::string ORVCore::byLanguage(const std::string& path) {
  const std::string system = platform::Runtime::current().systemLanguage();
  std::string code = Constants::LANGUAGES[0];
  for (const char* language : Constants::LANGUAGES)
    if (system == language) code = language;
  return kaLIpe::utf8::replaceAll(path, "*lang*", code);
}

platform::Value ORVCore::getClass(const platform::Value& object) {
  const auto& misc = Constants::MISC();
  return misc ? misc->ElementToClass(object, false) : platform::Value::null();
}

}  // namespace orv
