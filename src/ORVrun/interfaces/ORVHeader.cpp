#include "ORVrun/interfaces/ORVHeader.h"

#include "ORVrun/CoreClips.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"

namespace orv {

using platform::Value;

namespace {
struct HeaderState {
  Value header = Value::null(), parent = Value::null(), home = Value::null(),
        intern = Value::null(), webview = Value::null(), numero = Value::null();
  std::string actualMode;
  bool hide = false;
};
HeaderState& state() {
  return platform::Runtime::current().get<HeaderState>();
}
void show(const Value& clip, bool visible) {
  if (auto* d = kaLIpe::displayOf(clip)) d->setVisible(visible);
}
}  // namespace

Value& ORVHeader::header() {
  return state().header;
}
Value& ORVHeader::parent() {
  return state().parent;
}
Value& ORVHeader::home() {
  return state().home;
}
Value& ORVHeader::intern() {
  return state().intern;
}
Value& ORVHeader::webview() {
  return state().webview;
}
Value& ORVHeader::numero() {
  return state().numero;
}
std::string& ORVHeader::actualMode() {
  return state().actualMode;
}

void ORVHeader::openMode(const std::string& scene, bool, const Value&, bool) {
  if (scene.empty()) return;
  actualMode() = scene;
  show(home(), scene == "home");
  show(intern(), scene != "home");
}

void ORVHeader::setHide(bool value) {
  state().hide = value;
}

bool ORVHeader::isHiding() {
  return state().hide;
}

void ORVHeader::displayZoom(bool value) {
  show(clipValueAt(intern(), {"_Header", "_Info", "_Zoom"}), value);
}

void ORVHeader::displayScoreGame(bool value) {
  show(clipValueAt(intern(), {"_Header", "_Game"}), value);
}

}  // namespace orv
