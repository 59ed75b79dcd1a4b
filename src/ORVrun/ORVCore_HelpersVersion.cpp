// The forced-update alert, the language path and the class of an object.
#include <algorithm>
#include <cmath>
#include <optional>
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

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The parts of a dotted version ("1.0.2", or the number 1.5), or nothing when a part is
// not a whole number.
std::optional<std::vector<double>> versionParts(const platform::Value& value) {
  const std::string text =
      trimmed(value.isNumber() ? platform::numberToText(value.asNumber()) : kaLIpe::textOf(value));
  if (text.empty()) return std::nullopt;
  std::vector<double> parts;
  for (const std::string& part : kaLIpe::utf8::split(text, ".")) {
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    parts.push_back(platform::textToNumber(part));
  }
  return parts;
}

}  // namespace

bool ORVCore::needsUpdate(const platform::Value& versionUploadGiven,
                          const platform::Value& versionGiven) {
  // Attributes of an XML object are XML values: their text counts.
  const auto plain = [](const platform::Value& v) {
    return kaLIpe::isXmlValue(v) ? platform::Value(kaLIpe::textOf(v)) : v;
  };
  const platform::Value versionUpload = plain(versionUploadGiven);
  const platform::Value version = plain(versionGiven);
  // "" asks for nothing; the configuration's conversion turns it into 0.
  if (versionUpload.isText() && trimmed(versionUpload.asText()).empty()) return false;
  if (versionUpload.isNumber() && versionUpload.asNumber() == 0) return false;
  if (versionUpload.isNothing() || version.isNothing()) return true;
  // Dotted versions: only an older application is asked to update.
  const auto wanted = versionParts(versionUpload);
  const auto own = versionParts(version);
  if (wanted && own) {
    const std::size_t n = std::max(wanted->size(), own->size());
    for (std::size_t i = 0; i < n; ++i) {
      const double w = i < wanted->size() ? (*wanted)[i] : 0;
      const double o = i < own->size() ? (*own)[i] : 0;
      if (o != w) return o < w;
    }
    return false;
  }
  return converted(versionUpload).toText() != converted(version).toText();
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
  // The server gives the address: only a web page is opened.
  const std::string scheme = kaLIpe::utf8::lower(store.substr(0, store.find(':') + 1));
  if (scheme != "http:" && scheme != "https:")
    tError("goUpload", "the store page is no http(s) address; nothing is opened");
  else if (const auto& web = Constants::WEB())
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
