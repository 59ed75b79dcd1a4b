// The default configuration: the fetch, the fallbacks, the merge's start and the small
// services that go with the configuration.
#include "ORVrun/CoreConfigState.h"
#include "ORVrun/DefaultMerge.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/value/Date.h"

namespace orv {

using platform::Record;
using platform::Value;

namespace {

// Obtains the default configuration, combines it with the stored copy and gives access to the
// state around it. A successful fetch puts its answer in dataDefault() and starts a merge based on
// the stored copy. A failed one takes the stored copy directly, or merges what dataDefault()
// already holds when nothing is stored. storeDefault writes the current configuration back to the
// shared variable that both paths read.
void launch(const Value& element) {
  if (const auto& misc = Constants::MISC()) misc->Launch(element);
}

// The stored configuration, when one is there and not empty.
std::shared_ptr<Record> storedDefault() {
  const auto& web = Constants::WEB();
  if (!web) return nullptr;
  auto stored = web->GetShareVar("dataDefault").as<Record>();
  return stored && stored->size() ? stored : nullptr;
}

// The fetch failed: the stored copy as it is, or the shipped one merged when none is stored.
void fallBack(const Value& callbackFail) {
  auto stored = storedDefault();
  if (!stored) {
    // A failed fetch leaves dataDefault() untouched, so what it already holds is merged, and
    // callbackFail goes to the merge instead of being launched here.
    ORVCore::defineDefaultValues(callbackFail);
    return;
  }
  // storeDefault writes the date as a number, so the stored values need their date read before the
  // copy becomes the current configuration.
  config::readDateOfValues(*stored);
  ORVCore::dataDefault() = Value(stored);
  CoreConfigState& state = CoreConfigState::current();
  // WEB() cannot be null at this point: storedDefault() has just found the copy through it. An
  // empty record stands in for a missing list, because imageLoaded uses the pointer unchecked.
  auto index = Constants::WEB()->GetShareVar("listImagesIsLoad").as<Record>();
  state.listImagesIsLoad = index ? index : std::make_shared<Record>();
  config::LanguageList languages;
  for (const std::string& key : stored->keys()) {
    const Value entry = stored->at(key);
    const auto* record = entry.ptr<Record>();
    // The key test accepts "lan" anywhere in the name, so the language field is also required to
    // keep unrelated records out.
    if (key.find("lan") != std::string::npos && record && record->size() &&
        record->contains("language"))
      languages.place(entry);
  }
  state.listLanguage = languages.list();
  launch(callbackFail);
}

// With the language "en", the kind "values" reads "valuesEN", and "valuesFR" when nothing is found
// there.
platform::Value languageEntry(const char* kind) {
  const Value& config = ORVCore::dataDefault();
  const Value own =
      kaLIpe::readMember(config, kind + kaLIpe::utf8::upper(ORVCore::actualLanguage()));
  return own.isNothing() ? kaLIpe::readMember(config, std::string(kind) + "FR") : own;
}

}  // namespace

CoreConfigState& CoreConfigState::current() {
  return platform::Runtime::current().get<CoreConfigState>();
}

void ORVCore::getDefaultValuesAndDefine(const Value& callback, const Value& callbackFail) {
  ORVBridge::getDefault(
      [callback](const Value& configuration) {
        // Set before the call, since defineDefaultValues takes its input from dataDefault().
        dataDefault() = configuration;
        defineDefaultValues(callback);
      },
      [callbackFail](const Value&) { fallBack(callbackFail); });
}

void ORVCore::defineDefaultValues(const Value& callback) {
  auto fresh = dataDefault().as<Record>();
  if (!fresh) {
    traceFailure("defineDefaultValues", "the configuration is not a record");
    // An empty record lets the merge run all the same, so the stored base is still used and the
    // callback still reaches the merge.
    fresh = std::make_shared<Record>();
  }
  auto base = storedDefault();
  auto merge = std::make_shared<DefaultMerge>(base ? base : std::make_shared<Record>(), callback);
  // The state shares ownership, so the merge outlives this function; the next call replaces it.
  CoreConfigState::current().merge = merge;
  merge->run(*fresh);
}

bool ORVCore::storeDefault() {
  const auto& web = Constants::WEB();
  auto config = dataDefault().as<Record>();
  if (!web || !config) return false;
  // The stored copy keeps the date as its number of milliseconds, and the way entries
  // without the home screen's lines.
  auto copy = config->shallowCopy();
  for (const std::string& key : copy->keys()) {
    auto entry = copy->at(key).as<Record>();
    if (key.find("way") == std::string::npos || !entry || !entry->contains("clip")) continue;
    // The first copy is shallow and shares its entries with the live configuration. Erasing clip
    // without copying the entry would remove it from there too.
    auto kept = entry->shallowCopy();
    kept->erase("clip");
    copy->put(key, Value(kept));
  }
  if (auto values = copy->at("values").as<Record>()) {
    if (auto* date = values->at("date").ptr<platform::Date>()) {
      auto stored = values->shallowCopy();
      stored->put("date", date->time());
      copy->put("values", Value(stored));
    }
  }
  return web->SetShareVar("dataDefault", Value(copy));
}

Value ORVCore::valuesByLanguage() {
  return languageEntry("values");
}

void ORVCore::errorBitmapLoad() {
  // The text needs at least three parts separated by " , "; the second is passed first.
  const auto parts = kaLIpe::utf8::split(Constants::ERROR_GLOBAL_TEXT, " , ");
  Tools::showAlert(parts.at(1), parts.at(0), parts.at(2));
}

// Gives the first match in key order, or an empty value when none matches. Ids are compared as
// text, so a numeric 12 matches "12".
Value ORVCore::wayEntryOf(const Value& config, const std::string& id) {
  for (const std::string& key : kaLIpe::keysOf(config)) {
    if (key.find("way") == std::string::npos) continue;
    const Value entry = kaLIpe::readMember(config, key);
    if (entry.isObject() && kaLIpe::textOf(kaLIpe::readMember(entry, "id")) == id) return entry;
  }
  return Value();
}

// The dot names are refused only as the whole id: ".." fails but "a..b" passes.
bool ORVCore::isSafeWayId(const std::string& id) {
  if (id.empty() || id == "." || id == "..") return false;
  // Unsigned on purpose: as signed values, the bytes of UTF-8 letters from 0x80 up would be
  // negative and fail the test against 0x20.
  for (unsigned char c : id)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '<' || c == '>' || c == '&' ||
        c == '"' || c == '\'')
      return false;
  return true;
}

Value& ORVCore::listLanguage() {
  return CoreConfigState::current().listLanguage;
}
std::vector<ORVCore::ImageToLoad>& ORVCore::listImagesToLoad() {
  return CoreConfigState::current().listImagesToLoad;
}
std::shared_ptr<Record>& ORVCore::listImagesIsLoad() {
  return CoreConfigState::current().listImagesIsLoad;
}
ORVCore::DefaultLoad& ORVCore::dataDefaultLoad() {
  return CoreConfigState::current().dataDefaultLoad;
}
std::shared_ptr<Record>& ORVCore::dataWays() {
  return CoreConfigState::current().dataWays;
}

}  // namespace orv
