/*
 * Slides the top bar in and out, wires its buttons and scrolls a title too long for its place. Its
 * data sits in one HeaderState, which the accessors hand out by reference, so the methods work
 * together through that shared state. defineEvent needs the header clips in place; it registers
 * loopGlobal and downHide with the core. From then on the loop counts the hiding time, closes the
 * bar when it runs out and moves the title, while a click restarts the count and brings a hidden
 * bar back through open.
 */
#include "ORVrun/interfaces/ORVHeader.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/BarTap.h"
#include "ORVrun/interfaces/HeaderState.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {
HeaderState& state() {
  return HeaderState::current();
}
// The callback receives one argument, true when the bar has come back and false when it has gone.
// Without a callback nothing is launched.
void tell(const Value& callback, bool shown) {
  if (!callback.isNothing() && ORVCore::Misc())
    ORVCore::Misc()->Launch(callback, Value(platform::makeList({Value(shown)})));
}
Value call0(void (*fn)(), const char* name) {
  return Value(platform::Function::make0(fn, name));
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
Value& ORVHeader::homeTitle() {
  return state().homeTitle;
}
Value& ORVHeader::actualHeader() {
  return state().actualHeader;
}
std::string& ORVHeader::actualMode() {
  return state().actualMode;
}
bool& ORVHeader::isOpen() {
  return state().isOpen;
}
bool& ORVHeader::isButtonEnabled() {
  return state().isButtonEnabled;
}
bool& ORVHeader::isBookmarkMode() {
  return state().isBookmarkMode;
}
ORVHeader::TextScroll& ORVHeader::valueText() {
  return state().valueText;
}
ORVHeader::HideState& ORVHeader::valueHide() {
  return state().valueHide;
}
bool ORVHeader::isHiding() {
  return state().valueHide.active;
}

Value ORVHeader::innerHeader() {
  return readMember(intern(), "header");
}

// The clip that moves when the title scrolls. The mask and the two fades are its siblings, so they
// stay in place while it passes.
Value ORVHeader::titleClip() {
  return clipValueAt(innerHeader(), {"_Info", "_Text", "_Text"});
}

void ORVHeader::t(const std::string& text) {
  ORVRoot::t(text, "/ HEADER");
}

// Does nothing without a core.
void ORVHeader::defineEvent() {
  auto core = ORVCore::instance();
  if (!core) return;
  core->addGlobalLoop("interface", call0(&ORVHeader::loopGlobal, "loopGlobal"));
  core->addGlobalUp("interfaceHide", call0(&ORVHeader::downHide, "downHide"));

  const Value inner = innerHeader();
  const Value onInner(platform::makeRecord({{"target", intern()}, {"state", "parent"}}));
  const Value onWebview(platform::makeRecord({{"target", webview()}, {"state", "parent"}}));
  struct Button {
    Value clip;
    Value condition;
    const char* name;
    BarTap::Call call;
    // Any release over it acts, not only a tap.
    bool onRelease = false;
  };
  const Button buttons[] = {
      {clipValueAt(inner, {"_Info", "_ButtonReturn"}), onInner, "headerReturn",
       [](const Value& clip) { downReturn(clip); }},
      {clipValueAt(inner, {"_Info", "_ButtonHome"}), onInner, "headerHome",
       [](const Value& clip) { downHome(clip); }},
      {clipValueAt(inner, {"_Game", "_Info", "_Profil", "_ButtonUnlog"}), onInner, "headerUnlog",
       [](const Value&) { ORVWay::closeScoreProfil(); }},
      {clipValueAt(readMember(webview(), "header"), {"_ButtonClose"}), onWebview, "headerClose",
       [](const Value&) {
         // The core's web view is closed first; the home scene, if it is the current one, is then
         // told to close its own.
         ORVCore::openWebview("");
         auto current = ORVCore::instance() ? ORVCore::instance()->actualScene() : nullptr;
         if (current && current->name() == "home") current->closeWebview();
       },
       true},
  };
  for (const Button& b : buttons) {
    // A button whose clip is absent is skipped, and the others are still wired.
    if (!kaLIpe::displayOf(b.clip)) continue;
    core->applyButtonEffect(b.clip, "global", b.condition, b.name);
    if (b.onRelease)
      BarTap::listenRelease(b.clip, b.name, b.call);
    else
      BarTap::listen(b.clip, b.name, b.call);
  }
  displayZoom(false);
  // The web view's close bar is up only while a web view shows.
  if (!ORVCore::webview().target) BarDisplay::takeOff(readMember(webview(), "header"));
  // The inner face, not opened yet, waits above the bar, so its first opening slides in.
  if (!readMember(intern(), "isOpen").toBool()) {
    BarDisplay::takeOff(intern());
    // Two heights above the edge, the same distance open() uses when it slides the bar away.
    if (auto* d = kaLIpe::displayOf(intern())) d->setY(-2 * d->height());
  }
}

// The flag changes before the slide begins, so it tells where the bar is heading, and a repeated
// call with the same value does not restart the movement.
void ORVHeader::open(bool value) {
  if (isOpen() == value) return;
  isOpen() = value;
  if (value) {
    // A finished closing took the header out of its parent, so it has to be put back before it can
    // slide in.
    BarDisplay::putOnTop(header(), parent());
    BarDisplay::slideY(header(), 0, Value(100));
  } else {
    // Before any openMode the home face is the one shown.
    const Value face = actualHeader().isNothing() ? home() : actualHeader();
    // A face 60 high sends the bar to -120. The end call tests isOpen again, because a bar
    // reopened during the slide must not be taken off.
    BarDisplay::slideY(header(), -2 * BarDisplay::height(face), Value(-100), [] {
      if (!isOpen()) BarDisplay::takeOff(header());
    });
  }
}

// Turning the hiding on only arms the count that loopGlobal runs. Turning it off brings a hidden
// bar back at once.
void ORVHeader::setHide(bool value) {
  HideState& hide = valueHide();
  hide.active = value;
  if (value) return;
  if (!isOpen())
    open(true);
  else
    hide.callback = Value();
}

void ORVHeader::loopGlobal() {
  if (!isOpen()) return;
  HideState& hide = valueHide();
  // Counts passes of the loop: with a max of 100 the bar closes on the hundredth. The closed bar
  // then stops the loop at its first line, so the callback is told once and the count stays at its
  // maximum.
  if (hide.active && ++hide.time >= hide.max) {
    open(false);
    tell(hide.callback, false);
  }
  stepTitle();
}

void ORVHeader::downHide() {
  HideState& hide = valueHide();
  if (!ORVCore::mouse().click || !hide.active) return;
  // Reset even when the bar is up, so each click prolongs its stay. On a hidden bar it must also
  // come before the next pass, which would otherwise find the count at its maximum and close the
  // bar again.
  hide.time = 0;
  if (!isOpen()) {
    open(true);
    tell(hide.callback, true);
  }
}

void ORVHeader::stepTitle() {
  // Any inner face's title scrolls ("intern", or the scene name a screen gave).
  if (actualMode() == "home" || actualMode().empty()) return;
  // Moves first, so that the fades are set from the title's new position.
  moveTitle();
  showTitleFades();
}

// Scrolls back and forth with a pause at each end; a title that fits its mask stays still. With a
// mask at 0, 100 wide, and a clip of 160, x runs from 0 to -60 and back.
void ORVHeader::moveTitle() {
  auto* clip = kaLIpe::displayOf(titleClip());
  auto* mask = BarDisplay::part(innerHeader(), {"_Info", "_Text", "_Mask"});
  if (!clip || !mask || clip->width() <= mask->width()) return;
  TextScroll& scroll = valueText();
  if (scroll.time > 0) {
    --scroll.time;
    return;
  }
  const double speed = ORVCore::dataDesign()->at("headerTitleScrollSpeed").toNumber();
  const double left = mask->x(), right = mask->x() + mask->width();
  // The flag means that the right end of the title is being brought into view, so the clip itself
  // travels left.
  if (scroll.right) {
    clip->setX(clip->x() - speed);
    if (clip->x() + clip->width() <= right) {
      // The last step may overshoot, so the end is set exactly: at speed 7 the clip goes from -56
      // to -63, its right end falls at 97 and x is put back to -60.
      clip->setX(right - clip->width());
      scroll.right = false;
      scroll.time = scroll.max;
    }
  } else {
    clip->setX(clip->x() + speed);
    if (clip->x() >= left) {
      clip->setX(left);
      scroll.right = true;
      scroll.time = scroll.max;
    }
  }
}

// A fade shows on the side where text is hidden behind the mask's edge. It runs for titles that do
// not scroll too, which turns off fades left from a longer one.
void ORVHeader::showTitleFades() {
  const Value inner = innerHeader();
  auto* clip = kaLIpe::displayOf(titleClip());
  auto* field = BarDisplay::field(titleClip(), {"_Text"});
  auto* mask = BarDisplay::part(inner, {"_Info", "_Text", "_Mask"});
  if (!clip || !field || !mask) return;
  const double left = mask->x(), right = mask->x() + mask->width();
  // The field is wider than its text: the text's own ends count.
  const double textLeft = clip->x() + field->x();
  const double textRight = textLeft + field->box().textWidth();
  if (auto* fade = BarDisplay::part(inner, {"_Info", "_Text", "_FadeLeft"})) {
    fade->setX(left);
    // The half unit of tolerance keeps the fade off when the text stands at the edge but for a
    // rounding difference: -0.3 against 0 shows none.
    fade->setVisible(textLeft < left - 0.5);
  }
  if (auto* fade = BarDisplay::part(inner, {"_Info", "_Text", "_FadeRight"})) {
    fade->setX(right - fade->width());
    fade->setVisible(textRight > right + 0.5);
  }
}

}  // namespace orv
