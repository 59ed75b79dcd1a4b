/*
 * Sets up the footer bar with its pop-ups and buttons, then shows or hides it. The values live in
 * FooterState, so each accessor returns a reference into that shared record. The bar and its
 * holder must be wired before defineValues, which creates the pop-ups and collects the buttons;
 * defineEvent comes after it because it listens on the step preview made there. A tap travels from
 * BarTap to the button's "method" member and on to ORVInterfaces. Hiding slides the bar below the
 * stage and then takes it off the display.
 */
#include "ORVrun/interfaces/ORVFooter.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/BarTap.h"
#include "ORVrun/interfaces/FooterState.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {
FooterState& state() {
  return FooterState::current();
}
double layout(const char* name) {
  return Constants::layout(name, ORVCore::isPad());
}
// A new clip of the graphics movie's class, scaled, off the display.
Value popUp(const char* className, double scale) {
  const Value clip = newClipIn(ORVFooter::parent(), className);
  if (auto* d = kaLIpe::displayOf(clip)) {
    d->setScaleX(scale);
    d->setScaleY(scale);
  }
  BarDisplay::takeOff(clip);
  // The step preview's close button names this member as the state of its press effect in
  // defineEvent.
  writeMember(clip, "isOpen", false);
  return clip;
}
}  // namespace

Value& ORVFooter::footer() {
  return state().footer;
}
Value& ORVFooter::parent() {
  return state().parent;
}
Value& ORVFooter::combo() {
  return state().combo;
}
Value& ORVFooter::step() {
  return state().step;
}
std::vector<Value>& ORVFooter::listButton() {
  return state().listButton;
}
std::shared_ptr<platform::Record>& ORVFooter::listButtonByName() {
  return state().listButtonByName;
}
bool& ORVFooter::isOpen() {
  return state().isOpen;
}
double& ORVFooter::yInit() {
  return state().yInit;
}
Value& ORVFooter::actualFooter() {
  return state().actualFooter;
}
std::string& ORVFooter::actualFooterName() {
  return state().actualFooterName;
}
std::string& ORVFooter::prevFooterName() {
  return state().prevFooterName;
}
std::string& ORVFooter::actualId() {
  return state().actualId;
}
bool& ORVFooter::isMoving() {
  return state().isMoving;
}
std::vector<ORVFooter::ButtonAdd>& ORVFooter::listButtonsAdd() {
  return state().listButtonsAdd;
}

void ORVFooter::t(const std::string& text) {
  ORVRoot::t(text, "/ FOOTER");
}

void ORVFooter::defineValues() {
  auto core = ORVCore::instance();
  const Value bar = footer();
  // The resting place; a bar hidden before now noted it when it left.
  if (yInit() < 0)
    if (auto* d = kaLIpe::displayOf(bar)) yInit() = d->y();
  // The mask takes the size of the background, so it covers the same area whatever size the bar
  // has.
  if (DisplayObject* mask = BarDisplay::part(bar, {"_Mask"}))
    if (DisplayObject* back = BarDisplay::part(bar, {"_Back"})) {
      mask->setWidth(back->width());
      mask->setHeight(back->height());
    }

  combo() = popUp("DesignFooterCombo", layout("DESIGN_FOOTER_COMBO_SIZE"));
  writeMember(combo(), "id", "");
  const double stepScale = layout("DESIGN_FOOTER_STEP_SIZE");
  step() = popUp("DesignFooterStep", stepScale);
  const Value preview = step();
  const double stageWidth = ORVCore::screen() ? ORVCore::screen()->at("stageWidth").toNumber() : 0;
  DisplayObject* back = BarDisplay::part(preview, {"_Back"});
  DisplayObject* close = BarDisplay::part(preview, {"_ButtonClose"});
  // The preview is itself scaled by stepScale, so the width is divided by it to fill the stage:
  // 640 at scale 0.8 gives 800 inside the clip, shown as 640.
  if (back) back->setWidth(stageWidth / stepScale);
  if (back && close) {
    // Placed from the new background width, so this has to follow the resize. A background of 800
    // and a button of 40 put it at 750, leaving 10 units at the right; the arrow takes the same x.
    close->setX(back->width() - close->width() - 10);
    if (DisplayObject* arrow = BarDisplay::part(preview, {"_Arrow"})) arrow->setX(close->x());
  }
  DisplayObject* bump = BarDisplay::part(preview, {"_ImageBump"});
  DisplayObject* text = BarDisplay::part(preview, {"_Text"});
  // The gap between the bump image's right edge and the text is noted from the untouched layout.
  // With the bump at 20, 90 wide, and the text at 120, it is 10.
  writeMember(preview, "textShift", text && bump ? text->x() - (bump->x() + bump->width()) : 0);
  for (const char* key : {"idWay", "idStep", "image", "text"}) writeMember(preview, key, "");

  const Value strip = readMember(bar, "buttons");
  listButton().clear();
  for (const Value& button : kaLIpe::childrenOf(strip)) {
    DisplayObject* clip = kaLIpe::displayOf(button);
    if (!clip || kaLIpe::isVectorShape(button)) continue;
    if (core)
      core->applyButtonEffect(
          button, "global", Value(platform::makeRecord({{"target", button}, {"state", "parent"}})),
          "footer" + clip->name());
    BarTap::listen(button, "footerButton", [](const Value& clip) {
      // The action is read at the time of the tap, so a changed "method" member takes effect
      // without listening again. A button with an empty one does nothing.
      const std::string method = kaLIpe::textOf(readMember(clip, "method"));
      // An action the footer actions do not have is traced there and runs nothing.
      if (!method.empty()) ORVInterfaces::callAction(method, clip);
    });
    // With the label out of the pointer's way, the button clip itself is what gets hit.
    if (auto* field = dynamic_cast<platform::TextField*>(BarDisplay::part(button, {"_Text"})))
      field->setMouseEnabled(false);
    // Once out of the strip, a button is found through listButton and listButtonByName.
    BarDisplay::takeOff(button);
    listButton().push_back(button);
    listButtonByName()->put(clip->name(), button);
  }
  // Set before the waiting rebuild runs, so that call finds the set-up finished. The pending flag
  // is cleared first, which keeps a request noted during the rebuild from being wiped afterwards.
  state().isDefined = true;
  if (state().rebuildPending) {
    state().rebuildPending = false;
    rebuild();
  }
}

void ORVFooter::defineEvent() {
  auto core = ORVCore::instance();
  const Value preview = step();
  const Value close = clipValueAt(preview, {"_ButtonClose"});
  if (core && kaLIpe::displayOf(close)) {
    core->applyButtonEffect(close, "global",
                            Value(platform::makeRecord({{"target", preview}, {"state", "isOpen"}})),
                            "footerStepButtonClose");
    // The close button lies inside the preview, which listens as well. BarTap gives the press to
    // the innermost clip, so closing does not also open the step.
    BarTap::listen(close, "footerStepClose", [](const Value&) { closeAllSub(); });
  }
  BarTap::listen(preview, "footerStepBack", [](const Value&) { downStepBack(); });
  // These parts let the pointer through to the preview, which makes its whole surface one target.
  // The close button is left out because it needs its own taps.
  for (const char* part : {"_Image", "_Text", "_ImageBump", "_Arrow"})
    BarDisplay::setPointer(clipValueAt(preview, {part}), false);
}

void ORVFooter::open(bool value, bool transition) {
  // Asking for the state already held changes nothing, so repeated calls do not restart a slide.
  if (isOpen() == value) return;
  isOpen() = value;
  const Value bar = footer();
  auto* d = kaLIpe::displayOf(bar);
  if (!d) return;
  // Noted before the bar is moved: if it leaves before defineValues has run, its hidden place
  // would otherwise be taken for the resting one.
  if (!value && yInit() < 0) yInit() = d->y();
  // A hidden bar was taken off the display and must be back in its holder before it can slide in.
  // Pointer input follows the target state from the start of the slide, so a leaving bar takes no
  // taps.
  BarDisplay::putOnTop(bar, parent());
  BarDisplay::setPointer(bar, value);
  double y = yInit();
  if (!value) {
    const double stageHeight =
        ORVCore::screen() ? ORVCore::screen()->at("stageHeight").toNumber() : d->y();
    // The background's height is in the bar's own units and is scaled to the holder's. With stage
    // height 960, background 100 and scale 0.5, the bar goes to 1010.
    y = stageHeight + BarDisplay::height(clipValueAt(bar, {"_Back"})) * d->scaleY();
  }
  // The state is read when the slide finishes, not when it starts, so a bar reopened in the
  // meantime stays on the display.
  auto end = [] {
    if (!isOpen()) BarDisplay::takeOff(footer());
  };
  if (!transition) {
    // A slide still running would go on changing y after the jump.
    BarDisplay::stopSlide(bar);
    d->setY(y);
    end();
    return;
  }
  BarDisplay::slideY(bar, y, Value(value ? 100 : -100), end);
}

}  // namespace orv
