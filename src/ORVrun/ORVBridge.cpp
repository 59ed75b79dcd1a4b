// The bridge's state and its one request form.
#include "ORVrun/ORVBridge.h"

#include <cmath>

#include "ORVrun/ORVRoot.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/net/UrlCodec.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"

namespace orv {

namespace {

// Keeps the bridge's settings, callbacks and hooks in one state object of the current runtime and
// hands them out by reference, so an assignment through an accessor is what later callers see. The
// configuration, score, newsletter and generic requests all end in loadRequest, which filters the
// values, builds the address for traces, attaches the listeners and then starts the loader. The
// outcome reaches the caller only through the two event callbacks; the returned text says nothing
// about it.
struct BridgeState {
  std::shared_ptr<platform::Record> defaultPathList = platform::makeRecord({
      {"local", "ORV/data/build/define/default.xml"},
      {"localTest", "ORV/test/celmorDefault.xml"},
      {"server", ""},
      {"demo", ""},
  });
  // A key of defaultPathList, not an address. getDefault looks the source up under it, and the
  // value "server" also selects the HTTP request instead of the XML loader.
  std::string defaultPath = "server";
  std::string pathRoot;
  std::shared_ptr<platform::Record> actionCom = platform::makeRecord({{"test", "myTest"}});
  std::map<std::string, std::map<std::string, ORVBridge::ValueCallback>> actionCallback;
  ORVBridge::Hook callInit, callHelp, callPause, callResume, callHome, callDestroy;
  ORVBridge::VolumeHook callSetMusic, callSetVolume;
};

BridgeState& state() {
  return platform::Runtime::current().get<BridgeState>();
}

// Empty texts, nothing, false and NaN are left out; 0 is kept.
bool isSent(const platform::Value& v) {
  if (v.isNothing()) return false;
  if (v.isBool()) return v.asBool();
  if (v.isNumber()) return !std::isnan(v.asNumber());
  if (v.isText()) return !v.asText().empty();
  // Records and lists count as sent even when they are empty. From {score: 0, mail: "", on: false}
  // only score remains.
  return true;
}

std::string textOfVariable(const platform::Value& v) {
  if (v.isRecord() || v.isList()) return platform::Json::stringify(v);
  return v.toText();
}

}  // namespace

const std::shared_ptr<platform::Record>& ORVBridge::defaultPathList() {
  return state().defaultPathList;
}
std::string& ORVBridge::defaultPath() {
  return state().defaultPath;
}
std::string& ORVBridge::pathRoot() {
  return state().pathRoot;
}
const std::shared_ptr<platform::Record>& ORVBridge::actionCom() {
  return state().actionCom;
}
// The outer key is the request type, the inner one the answer name. callback() erases the whole
// entry of a type when it delivers, so the functions must be registered again for the next
// request.
std::map<std::string, std::map<std::string, ORVBridge::ValueCallback>>&
ORVBridge::actionCallback() {
  return state().actionCallback;
}
ORVBridge::Hook& ORVBridge::callInit() {
  return state().callInit;
}
ORVBridge::Hook& ORVBridge::callHelp() {
  return state().callHelp;
}
ORVBridge::Hook& ORVBridge::callPause() {
  return state().callPause;
}
ORVBridge::Hook& ORVBridge::callResume() {
  return state().callResume;
}
ORVBridge::Hook& ORVBridge::callHome() {
  return state().callHome;
}
ORVBridge::Hook& ORVBridge::callDestroy() {
  return state().callDestroy;
}
ORVBridge::VolumeHook& ORVBridge::callSetMusic() {
  return state().callSetMusic;
}
ORVBridge::VolumeHook& ORVBridge::callSetVolume() {
  return state().callSetVolume;
}

void ORVBridge::t(const std::string& text) {
  ORVRoot::t(text, ">> external communication");
}

void ORVBridge::tError(const std::string& text) {
  platform::Runtime::current().trace().write("ORVBridge." + text);
}

std::string ORVBridge::loadRequest(const std::string& link, const platform::Value& values,
                                   EventCallback success, EventCallback fail, bool emergencyBreak) {
  platform::NameValueList variables;
  std::vector<std::string> pairs;
  for (const std::string& key : kaLIpe::keysOf(values)) {
    const platform::Value v = kaLIpe::readMember(values, key);
    if (!isSent(v)) continue;
    variables.emplace_back(key, textOfVariable(v));
    // Takes the text just stored in variables, so the trace shows the same value that is sent.
    pairs.push_back(key + "=" + variables.back().second);
  }
  // With n = 0, "a?x=1" becomes "a?x=1&n=0". A link without a question mark gets one even when no
  // field is left.
  const std::string shown =
      link + (link.find('?') == std::string::npos ? "?" : "&") + kaLIpe::utf8::join(pairs, "&");
  // Ends before a loader exists: nothing is sent and neither callback runs.
  if (emergencyBreak) return shown;

  auto loader = std::make_shared<platform::UrlLoader>();
  loader->setDataFormat(platform::UrlLoader::Format::Text);
  // The loader holds its listeners; they must not hold it.
  if (success)
    loader->addEventListener(platform::events::kComplete,
                             platform::Value(platform::Function::make1(std::move(success))));
  // Attached even without a fail callback, so that a failure is still traced. The display address
  // is computed now because link is a reference and may be gone when the error arrives.
  loader->addEventListener(platform::events::kIoError,
                           platform::Value(platform::Function::make1(
                               [fail = std::move(fail), address = platform::addressForDisplay(
                                                            link)](const platform::Value& event) {
                                 tError("loadRequest: request failed: " + address);
                                 if (fail) fail(event);
                               })));
  platform::HttpRequest request;
  // The bare link, not the text in shown: the fields travel in variables and would otherwise
  // appear twice.
  request.url = link;
  request.variables = std::move(variables);
  loader->load(std::move(request));
  return shown;
}

}  // namespace orv
