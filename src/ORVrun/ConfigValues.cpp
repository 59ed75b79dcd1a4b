/*
 * Reads the texts of the configuration by the marks found in them and ties picture addresses to
 * files in one local folder. An address accepted by isPictureValue becomes a path through
 * localPathOf, isPresent asks the storage for it, and namedPictures gathers the paths the
 * configuration already holds. The rest restores the date, shares the list of downloaded ways and
 * collects the languages.
 */
#include "ORVrun/ConfigValues.h"

#include <cmath>

#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileStorage.h"
#include "platform/value/Date.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"

namespace orv::config {

namespace {
bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}
}  // namespace

// No value means that the input is neither text nor XML, which callers can tell apart from a text
// that is empty.
std::optional<std::string> textOf(const platform::Value& value) {
  if (value.isText()) return platform::Json::storedText(value.asText());
  if (kaLIpe::isXmlValue(value)) return platform::Json::storedText(kaLIpe::textOf(value));
  return std::nullopt;
}

// The parts may stand anywhere and case counts: an address ending in ".png?v=2" can pass, one
// ending in ".PNG" does not.
bool isPictureValue(const std::string& text) {
  return holds(text, "http") && (holds(text, ".jpg") || holds(text, ".png")) &&
         !holds(text, kDistant) && !holds(text, kAfterLoad);
}

bool isDeferred(const std::string& text) {
  return holds(text, kAfterLoad);
}

std::string deferredAddress(const std::string& text) {
  std::string out = text;
  const std::string mark = kAfterLoad;
  // The search goes on from the place of the cut, so two marks in a row are both removed.
  for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
    out.erase(at, mark.size());
  return out;
}

std::string fileNameOf(const std::string& text) {
  const auto slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find(" , ") != std::string::npos)
    return false;
  // Read as unsigned, since the bytes of accented letters in UTF-8 are above 0x7F and could
  // otherwise be negative and be refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  return true;
}

std::string localPathOf(const std::string& address) {
  return kPictureFolder + fileNameOf(address);
}

bool isPresent(const std::string& localPath) {
  return localPath.rfind(kPictureFolder, 0) == 0 &&
         platform::Runtime::current().get<platform::FileStorage>().exists(localPath);
}

std::unordered_set<std::string> namedPictures(const platform::Record& configuration) {
  std::unordered_set<std::string> named;
  for (const std::string& key : configuration.keys()) {
    const auto* entry = configuration.at(key).ptr<platform::Record>();
    if (!entry) continue;
    for (const std::string& field : entry->keys()) {
      const platform::Value value = entry->at(field);
      if (value.isText() && value.asText().rfind(kPictureFolder, 0) == 0)
        named.insert(value.asText());
    }
  }
  return named;
}

void readDateOfValues(const platform::Record& configuration) {
  auto* values = configuration.at("values").ptr<platform::Record>();
  if (!values) return;
  const platform::Value date = values->at("date");
  // A date already converted is left alone, so a second call changes nothing.
  if (date.isNothing() || date.ptr<platform::Date>()) return;
  const double ms = date.toNumber();
  if (std::isfinite(ms)) values->put("date", platform::Value(std::make_shared<platform::Date>(ms)));
}

platform::Value downloadedWays() {
  return ORVCore::listWayDownloaded();
}

// Use this to replace the list: it sets the core's copy and, when there is a web link, the shared
// variable with it.
void setDownloadedWays(const platform::Value& list) {
  ORVCore::listWayDownloaded() = list;
  if (const auto& web = Constants::WEB()) web->SetShareVar("listWayDownloaded", list);
}

bool LanguageList::place(const platform::Value& entry) {
  const double numero = entry.get("numero").toNumber();
  // NaN must not become a key, as it equals nothing, itself included. An entry with a numero
  // already placed replaces the former one.
  if (!std::isfinite(numero) || numero < 1) return false;
  byNumero_[numero] = entry;
  return true;
}

platform::Value LanguageList::list() const {
  auto out = std::make_shared<platform::List>();
  for (const auto& [numero, entry] : byNumero_) out->push(entry);
  return platform::Value(out);
}

}  // namespace orv::config
