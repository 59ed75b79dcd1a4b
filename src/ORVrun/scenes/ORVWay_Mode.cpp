// The choice between contest (save) mode and free mode: the header's two mode buttons and
// the mode switch.
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/display/InteractiveObject.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

namespace {

Value modeButton(const char* name) {
  return screen::part(readMember(ORVHeader::intern(), "header"), {"_Game", "_Mode", name});
}
void face(const Value& button, const char* name, bool shown) {
  if (auto* d = screen::display(screen::part(button, {name}))) {
    d->setVisible(shown);
    d->setAlpha(shown ? 1 : 0);
  }
}
void pressable(const Value& button, bool state) {
  if (auto* d = dynamic_cast<platform::InteractiveObject*>(screen::display(button)))
    d->setMouseEnabled(state);
}
// Nothing covers the screen: no picture window, no web view.
bool screenFree() {
  const Value picture = ORVCore::windowPicture();
  return !readMember(picture, "isOpen").toBool() && !ORVCore::webview().target;
}

}  // namespace

void ORVWay::downButtonSave() {
  if (!ORVCore::mouse().click || !screenFree()) return;
  if (isScoreSave()) {
    if (!readMember(ORVCore::windowLogProfil(), "isOpen").toBool()) openLog();
    return;
  }
  auto weak = weakSelf();
  screen::alert("choiceScoreModeSave", {"...", "...", "Ok", "Cancel"}, {},
                [weak](const Value& answer) {
                  auto self = weak.lock();
                  if (!self || !screen::isFirstButton(answer)) return;
                  self->applyScoreSave(true);
                  openLog();
                });
}

void ORVWay::downButtonFree() {
  if (!ORVCore::mouse().click || !screenFree()) return;
  auto weak = weakSelf();
  screen::alert("choiceScoreModeFree", {"...", "...", "Ok", "Cancel"}, {},
                [weak](const Value& answer) {
                  auto self = weak.lock();
                  if (self && screen::isFirstButton(answer)) self->applyScoreSave(false);
                });
}

void ORVWay::applyModeButtons() {
  const Value save = modeButton("_ButtonSave");
  const Value free = modeButton("_ButtonFree");
  face(save, "_Select", isScoreSave());
  face(save, "_Up", !isScoreSave());
  face(free, "_Select", !isScoreSave());
  face(free, "_Up", isScoreSave());
  face(save, "_Down", false);
  face(free, "_Down", false);
  pressable(save, true);
  pressable(free, isScoreSave());
}

void ORVWay::applyScoreSave(bool state, bool force) {
  if (!isScoreSaveNew && state == isScoreSave() && !force) return;
  ORVHeader::displayScoreUser(state);
  applyDesignByHeader();
  auto owner = core();
  if (owner && !owner->actualWindow.isNothing()) {
    owner->closeWindow();
    writeMember(readMember(listScroll, "scroll"), "isActive", true);
    applyListScroll();
  }
  const bool wasNew = isScoreSaveNew;
  isScoreSave() = state;
  if (const auto& web = ORVCore::Web()) web->SetShareVar("isScoreSave", Value(state));
  if (wasNew && state) openLog();
  applyModeButtons();
  // Free mode taken on the step screen: back to the circuit, or, at the first choice, the
  // page placed again under the header that lost its user field.
  if (!state && owner && owner->actualSceneName() == "step") {
    if (!wasNew)
      owner->openScene(name(), "right");
    else if (auto step = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep()))
      step->applyDesignByHeader();
  }
  isScoreSaveNew = false;
  // Free mode plays without a profile under an anonymous record; save mode needs one.
  const Value user = actualUser();
  const bool anonymous = !user.isNothing() && readMember(user, "info").isNothing();
  if (!state && user.isNothing())
    actualUser() = Value(platform::makeRecord());
  else if (state && anonymous)
    actualUser() = Value::null();
  applyListAfterLoad();
}

}  // namespace orv
