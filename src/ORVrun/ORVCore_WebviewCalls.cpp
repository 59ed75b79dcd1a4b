// What a page shown in the web view may ask of the program: it navigates to an address
// whose last segment is "json:" and an escaped object {call, arguments}. Every navigation
// is cancelled; only the page's own calls run, and only from the page that was opened.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/WebView.h"
#include "platform/device/WebViewLocationEvent.h"
#include "platform/storage/Printable.h"
#include "platform/value/Json.h"
#include "plug/SceneInterface.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// The calls a page may make.
const std::map<std::string, void (*)(const Value&)>& pageCalls() {
  static const std::map<std::string, void (*)(const Value&)> calls = {
      {"close", &ORVCore::callWebview_close},
      {"downMark", &ORVCore::callWebview_downMark},
  };
  return calls;
}

// The call record of a "json:" segment, or nothing.
Value callOf(const std::string& location) {
  std::string segment = location.substr(location.rfind('/') + 1);
  for (const auto& [code, character] : std::vector<std::pair<const char*, const char*>>{
           {"%20", " "}, {"%22", "\""}, {"%7B", "{"}, {"%7D", "}"}, {"%5B", "["}, {"%5D", "]"}})
    segment = kaLIpe::utf8::replaceAll(segment, code, character);
  segment = kaLIpe::utf8::replaceAll(segment, "json:", "");
  const auto parsed = platform::Json::parse(segment);
  return parsed.ok() && parsed.value.isRecord() ? parsed.value : Value();
}

}  // namespace

void ORVCore::callWebview(const Value& event) {
  auto* navigation = event.ptr<platform::WebViewLocationEvent>();
  if (!navigation) return;
  navigation->preventDefault();
  const std::string& location = navigation->location;
  if (location.find("json:") == std::string::npos) return;
  const WebviewRecord& record = webview();
  const auto* view = record.target.get();
  if (!view || navigation->target().get() != view || !record.listener ||
      pageOrigin(view->location()) != record.origin) {
    traceFailure("callWebview", "a call from a page that was not opened here is refused");
    return;
  }
  const Value call = callOf(location);
  if (call.isNothing()) {
    traceFailure("callWebview", "the page's call is no JSON object");
    return;
  }
  const std::string name = kaLIpe::textOf(readMember(call, "call"));
  const auto found = pageCalls().find(name);
  if (found == pageCalls().end()) {
    traceFailure("callWebview", "the page asked for \"" + platform::printable(name) +
                                    "\", which is no call of a page");
    return;
  }
  found->second(call);
}

void ORVCore::callWebview_close(const Value&) {
  openWebview("");
  if (auto core = instance())
    if (auto scene = core->actualScene(); scene && scene->offers("closeWebview"))
      scene->closeWebview();
}

void ORVCore::callWebview_downMark(const Value& call) {
  if (ORVWay::isScoreAndLog()) return;
  const std::string arguments = kaLIpe::textOf(readMember(call, "arguments"));
  // Way id "-" step id; the circuit shown first, as an id may hold a "-" itself.
  std::string way, step;
  auto circuit = std::dynamic_pointer_cast<ORVWay>(sceneWay());
  const std::string shown = circuit ? kaLIpe::textOf(readMember(circuit->actualWay, "id")) : "";
  if (!shown.empty() && arguments.rfind(shown + "-", 0) == 0) {
    way = shown;
    step = arguments.substr(shown.size() + 1);
  } else if (const auto dash = arguments.find('-'); dash != std::string::npos) {
    way = arguments.substr(0, dash);
    step = arguments.substr(dash + 1);
  } else {
    traceFailure("callWebview_downMark",
                 "\"" + platform::printable(arguments) + "\" names no step of a circuit");
    return;
  }
  openWebview("");
  auto core = instance();
  auto stepScreen = std::dynamic_pointer_cast<ORVStep>(sceneStep());
  const bool held =
      stepScreen && kaLIpe::textOf(readMember(stepScreen->actualWay, "id")) == way &&
      kaLIpe::textOf(readMember(readMember(stepScreen->actualStep, "Parametres"), "id")) == step;
  if (held && core && core->actualSceneName() != "way") return;
  ORVInterfaces::openPageByTarget(way, step);
}

bool ORVCore::readPosition(const std::string& text, double& lat, double& lng) {
  // The separator is the first "-" that follows a digit or a point.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '-') continue;
    const char before = text[i - 1];
    if (!(std::isdigit(static_cast<unsigned char>(before)) || before == '.' || before == ' '))
      continue;
    const std::string first = text.substr(0, i), second = text.substr(i + 1);
    lat = platform::textToNumber(first);
    lng = platform::textToNumber(second);
    auto blank = [](const std::string& part) {
      return part.find_first_not_of(" \t") == std::string::npos;
    };
    if (std::isfinite(lat) && std::isfinite(lng) && !blank(first) && !blank(second)) return true;
  }
  return false;
}

}  // namespace orv
