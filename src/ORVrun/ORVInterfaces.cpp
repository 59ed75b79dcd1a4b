// The bars' wiring and set-up, the bar metrics and the table of footer actions.
#include "ORVrun/ORVInterfaces.h"

#include <map>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
using screen_parts::heightOf;

namespace {

// Connects the header and footer bars to the application, measures them and runs footer actions by
// name. The bar clips, the map toggle and the pending address live in one record fetched from the
// current Runtime, and the accessors hand out references to it, so the actions all work on the
// same state. setHeader and setFooter belong before defineGlobal and the metrics, which reach the
// clips through ORVHeader and ORVFooter. callAction finds the action in a fixed table and passes
// it the button clip.
struct InterfacesState {
  Value header = Value::null();
  Value footer = Value::null();
  bool isMapPositionShow = false;
  std::string actualUrl;
};
InterfacesState& state() {
  return platform::Runtime::current().get<InterfacesState>();
}

// A named child (a member of the clip, or else its display child of that name), or null.
Value child(const Value& parent, const char* name) {
  const Value found = readMember(parent, name);
  return found.isNothing() ? clipValueAt(parent, {name}) : found;
}
// The inner header (the clip the core put into `_Intern`) and its scale.
Value innerHeader() {
  // Read again on each call instead of being stored, so a header put into `_Intern` after the
  // wiring is still found.
  return readMember(ORVHeader::intern(), "header");
}
double scaleOf(const Value& clip) {
  // A clip without a display object counts as unscaled, so a height multiplied by the result stays
  // as it is.
  const auto* d = kaLIpe::displayOf(clip);
  return d ? d->scaleY() : 1;
}
bool shown(platform::DisplayObject* d) {
  return d && d->visible();
}

}  // namespace

Value& ORVInterfaces::header() {
  return state().header;
}
Value& ORVInterfaces::footer() {
  return state().footer;
}
bool& ORVInterfaces::isMapPositionShow() {
  return state().isMapPositionShow;
}
std::string& ORVInterfaces::actualUrl() {
  return state().actualUrl;
}

void ORVInterfaces::setHeader(const Value& clip) {
  state().header = clip;
  // The parent comes from the display tree, so the clip must already be attached when it is handed
  // over; otherwise the parent is null and `_Webview` is looked up on null. shared_from_this turns
  // the raw parent pointer into an owning one that a Value can hold.
  const auto* d = kaLIpe::displayOf(clip);
  const Value parent = d && d->parent() ? Value(std::static_pointer_cast<platform::DisplayObject>(
                                              d->parent()->shared_from_this()))
                                        : Value::null();
  ORVHeader::header() = clip;
  ORVHeader::parent() = parent;
  ORVHeader::home() = child(clip, "_Home");
  ORVHeader::intern() = child(clip, "_Intern");
  ORVHeader::webview() = child(parent, "_Webview");
}

void ORVInterfaces::setFooter(const Value& clip) {
  state().footer = clip;
  ORVFooter::footer() = child(clip, "_Footer");
  ORVFooter::parent() = clip;
}

void ORVInterfaces::defineGlobal() {
  defineValues();
  ORVHeader::defineEvent();
  ORVFooter::defineValues();
  ORVFooter::defineEvent();
}

void ORVInterfaces::defineValues() {
  ORVHeader::displayScoreGame(false);
  // Looked up before it is taken off the display, because `child` may have to search the display
  // children, where a removed clip is no longer found. The stored value still refers to the clip
  // afterwards.
  const Value numero = child(innerHeader(), "_Numero");
  ORVHeader::numero() = numero;
  if (auto* d = kaLIpe::displayOf(numero))
    if (auto* parent = d->parent()) parent->removeChild(d);
}

double ORVInterfaces::headerRealHeight() {
  const Value inner = innerHeader();
  platform::DisplayObject* game = clipAt(inner, {"_Game"});
  platform::DisplayObject* row = clipAt(inner, {"_Game", "_Info"});
  // The lowest visible part decides the height. With the game bar and its info row shown, the
  // row's y is added to the height of its time background: y 40 and height 60 give 100, and a
  // scale of 0.5 makes that 50. The game bar alone is measured by its free button, and without it
  // the info background counts.
  double height;
  if (shown(game) && shown(row))
    height = row->y() + heightOf(inner, {"_Game", "_Info", "_Time", "_Back"});
  else if (shown(game))
    height = heightOf(inner, {"_Game", "_Mode", "_ButtonFree", "_Up", "_Back"});
  else
    height = heightOf(inner, {"_Info", "_Back"});
  return height * scaleOf(inner);
}

double ORVInterfaces::headerHeight() {
  if (readMember(ORVHeader::intern(), "isOpen").toBool()) return headerRealHeight();
  // `_Home` lies beside `_Intern`, not inside it, so the inner header's scale is not applied here.
  return heightOf(ORVHeader::home());
}

double ORVInterfaces::headerLiteHeight() {
  const Value inner = innerHeader();
  // Leaves the game bar out even while it is shown, unlike headerRealHeight.
  return heightOf(inner, {"_Info", "_Back"}) * scaleOf(inner);
}

double ORVInterfaces::footerHeight() {
  // A closed footer takes no room; footerRealHeight gives the bar's height whether it is open or
  // not.
  return ORVFooter::isOpen() ? footerRealHeight() : 0;
}

double ORVInterfaces::footerRealHeight() {
  const Value bar = ORVFooter::footer();
  return heightOf(bar, {"_Back"}) * scaleOf(bar);
}

bool ORVInterfaces::callAction(const std::string& method, const Value& button) {
  using Action = void (*)(const Value&);
  // Built once, on the first call. The keys must match the names in the footer's definition
  // exactly. The two search actions take no button, so lambdas without captures adapt them to the
  // table's function pointer type.
  static const std::map<std::string, Action> actions = {
      {"share", &share},
      {"openURL", &openURL},
      {"openSearch", &openSearch},
      {"openSearchTerm", [](const Value&) { openSearchTerm(); }},
      {"openSearchCode", [](const Value&) { openSearchCode(); }},
      {"openSetting", &openSetting},
      {"openCredits", &openCredits},
      {"openMap", &openMap},
      {"centerMap", &centerMap},
      {"mapUser", &mapUser},
      {"mapPositionsAll", &mapPositionsAll},
      {"nextPage", &nextPage},
      {"openScore", &openScore},
      {"openTarget", &openTarget},
      {"bookmark", &bookmark},
      {"test", &test},
      {"openConfiguration", &openConfiguration},
      {"openInformation", &openInformation},
      {"openList", &openList},
      {"showMeOnMap", &showMeOnMap},
  };
  const auto found = actions.find(method);
  if (found == actions.end()) {
    ORVCore::traceFailure("ORVInterfaces", "no footer action \"" + method + "\"");
    return false;
  }
  found->second(button);
  return true;
}

void ORVInterfaces::test(const Value&) {
  t("test");
}
void ORVInterfaces::openConfiguration(const Value&) {
  t("openConfiguration");
}
void ORVInterfaces::openInformation(const Value&) {
  t("openInformation");
}
void ORVInterfaces::openList(const Value&) {
  t("openList");
}
void ORVInterfaces::showMeOnMap(const Value&) {
  t("showMeOnMap");
}

void ORVInterfaces::t(const std::string& text) {
  ORVRoot::t(text, "/ INTERFACE");
}

}  // namespace orv
