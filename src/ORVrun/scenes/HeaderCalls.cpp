/*
 * Opens the header's inner face for the screens and then writes the title into its text field
 * directly. ORVHeader handles the slide and the face's parameters first, and the text follows once
 * it has returned. The home title and the bookmark flag are kept in one record held by the current
 * runtime.
 */
#include "ORVrun/scenes/HeaderCalls.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextField.h"

namespace orv::bars {

namespace {
struct BarCallsState {
  Value homeTitle = Value::null();
  bool isBookmarkMode = false;
};
BarCallsState& state() {
  return platform::Runtime::current().get<BarCallsState>();
}
// The inner header's title field.
void writeTitle(const Value& param) {
  const Value text = kaLIpe::readMember(param, "text");
  if (text.isNothing()) return;
  const Value inner = kaLIpe::readMember(ORVHeader::intern(), "header");
  auto* field =
      dynamic_cast<platform::TextField*>(clipAt(inner, {"_Info", "_Text", "_Text", "_Text"}));
  // The field may sit one clip higher than the first path expects, so the shorter path is tried
  // next.
  if (!field)
    field = dynamic_cast<platform::TextField*>(clipAt(inner, {"_Info", "_Text", "_Text"}));
  if (field) field->setText(kaLIpe::textOf(text));
}
}  // namespace

Value& homeTitle() {
  return state().homeTitle;
}
bool& isBookmarkMode() {
  return state().isBookmarkMode;
}
void openMode(const std::string& scene, bool transition, const Value& param) {
  ORVHeader::openMode(scene, transition, param);
  writeTitle(param);
}
// Goes through openMode, which returns before setting a title when the inner face is already open;
// the new text then comes from writeTitle alone.
void changeMode(const Value& param) {
  ORVHeader::openMode("intern", true, param);
  writeTitle(param);
}
void displayScoreMode(bool) {}
void displayScoreUser(bool) {}
void applyUserText(const std::string&) {}
void applyScoreText(double) {}
void applyTimeText(double) {}
void hideWebviewHeader() {
  if (auto* d = kaLIpe::displayOf(kaLIpe::readMember(ORVHeader::webview(), "header")))
    d->setVisible(false);
}
void addButtonNext(const std::string&, const std::string&, const std::string&, const std::string&) {
}

}  // namespace orv::bars
