// The contents of the three contest windows (profile list, new-profile form, score), made
// once, sized for the stage and bound to the contest mode's handlers; the windows' open
// functions place them under the header.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/StepTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;
using screen_parts::heightOf;
using screen_parts::setWidth;

namespace {

// The three content clips, null until defineWindows makes them. The accessors below return
// references into this record, so assigning to logProfil(), logSub() or score() replaces the
// stored clip.
struct WindowContents {
  Value logProfil = Value::null(), logSub = Value::null(), score = Value::null();
};
WindowContents& contents() {
  // Kept by the current Runtime and not in a static variable, so the clips belong to that runtime.
  return platform::Runtime::current().get<WindowContents>();
}

// Follows the names down from the clip and scales the part found there; a missing part is passed
// over.
void scale(const Value& clip, std::initializer_list<const char*> names, double s) {
  if (auto* d = part(clip, names)) {
    d->setScaleX(s);
    d->setScaleY(s);
  }
}
// The text field of the clip as wide as the width less twice its x.
void fieldWidth(const Value& clip, double W) {
  // Leaves the same margin on both sides: with W 400 and the field at x 20, it becomes 360 wide.
  if (auto* f = field(clip)) f->setWidth(W - 2 * f->x());
}

// A release on the control runs the contest's handler with the event.
void onRelease(const Value& control, void (*handler)(const Value&), const char* name) {
  // A missing control or a missing Misc means no binding and no error, so Misc must exist before
  // defineWindows runs for the buttons to respond.
  if (control.isNothing() || !ORVCore::Misc()) return;
  ORVCore::Misc()->AddEvents(control,
                             Value(platform::Function::make(
                                 [handler](const platform::Args& a) {
                                   // The handler receives an empty Value when the event comes
                                   // without arguments.
                                   handler(a.empty() ? Value() : a[0]);
                                   return Value();
                                 },
                                 0, -1, name)),
                             "MOUSE_UP", name);
}

// While the window is on display.
Value whileShown(const Value& window) {
  return Value(platform::makeRecord({{"target", window}, {"state", "parent"}}));
}

}  // namespace

Value& ORVStep::logProfil() {
  return contents().logProfil;
}
Value& ORVStep::logSub() {
  return contents().logSub;
}
Value& ORVStep::score() {
  return contents().score;
}

// Makes, sizes and binds all three contents in one pass. Scales are set before heights are read,
// because the score's buttons are stacked by scaled heights. The vertical places that depend on
// the header are set by defineLogSub and defineScore, which need the clips stored here.
void ORVStep::defineWindows() {
  const double W = stageWidth(), H = stageHeight();
  auto owner = core();

  // The profile list.
  const Value profiles = make("DesignLogProfil");
  logProfil() = profiles;
  addTo(clipValueAt(ORVCore::windowLogProfil(), {"_Contain"}), profiles);
  const double s = layout("DESIGN_LOG_BUTTON_SIZE");
  writeMember(profiles, "size", s);
  writeMember(profiles, "bottomBorder", layout("DESIGN_LOG_BUTTON_SHIFT"));
  for (const char* name : {"_ButtonSub", "_ButtonFacebook", "_Text", "_Title"})
    scale(profiles, {name}, s);
  // Widths inside a scaled clip are divided by its scale: with W 600 and s 1.5, a back of 400 is
  // drawn 600 wide and fills the stage. The form and the score do the same with f and k.
  for (const char* button : {"_ButtonSub", "_ButtonFacebook"})
    for (const char* face : {"_Up", "_Down"}) setWidth(profiles, {button, face, "_Back"}, W / s);
  setWidth(profiles, {"_Title", "_Back"}, W / s);
  setWidth(profiles, {"_Text", "_Back"}, W / s);
  fieldWidth(clipValueAt(profiles, {"_Title", "_Text"}), W);
  fieldWidth(clipValueAt(profiles, {"_Text", "_Text"}), W);
  // The mask is not among the scaled parts, so it takes the stage's width undivided.
  setWidth(profiles, {"_Mask"}, W);

  // The new-profile form.
  const Value form = make("DesignLogSub");
  logSub() = form;
  addTo(clipValueAt(ORVCore::windowLogSub(), {"_Contain"}), form);
  const double f = layout("DESIGN_LOG_INPUT_SIZE");
  // The three groups are scaled as wholes, so everything placed inside them below is measured in
  // units of W / f.
  for (const char* name : {"_Header", "_Inputs", "_Buttons"}) scale(form, {name}, f);
  setWidth(form, {"_Header", "_Back"}, W / f);
  if (auto* text = field(clipValueAt(form, {"_Header", "_Text"}))) {
    const double width = W - W / f - 2 * text->x();
    // Applied only when something is left: W 600, f 2 and x 50 give 200, while f 1 gives -100 and
    // the text keeps its own width.
    if (width > 0) text->setWidth(width);
  }
  setWidth(form, {"_Mask"}, W);
  for (const char* input : {"_Name", "_Mail", "_MailConfirm", "_Town", "_Country"}) {
    setWidth(form, {"_Inputs", input, "_Back"}, W / f);
    // The input runs from its own x to the right edge: with W / f at 400 and x 30, it is 370 wide.
    if (auto* text = part(form, {"_Inputs", input, "_Input"})) text->setWidth(W / f - text->x());
  }
  setWidth(form, {"_Inputs", "_Rules", "_Back"}, W / f);
  if (auto* text = part(form, {"_Inputs", "_Rules", "_Text"})) text->setWidth(W / f - text->x());
  // The boxes' labels run to the screen's edge (wider than authored on a tablet).
  for (const char* box : {"_ButtonAccept", "_ButtonNewsletter"})
    if (auto* label = part(form, {"_Buttons", box, "_Text"}))
      label->setWidth(W / f - label->x() - 8);
  // With the group at the origin, its children's x values count from the left edge of the form,
  // which the placing of the note and the save button relies on.
  if (auto* buttons = part(form, {"_Buttons"})) {
    buttons->setX(0);
    buttons->setY(0);
  }
  // Aligned to the right edge: a note 150 wide in a row of 400 starts at 250.
  if (auto* note = part(form, {"_Buttons", "_Text"})) note->setX(W / f - note->width());
  if (auto* save = part(form, {"_Buttons", "_ButtonSave"})) {
    auto* up = part(form, {"_Buttons", "_ButtonSave", "_Up"});
    // Centred by the width of the `_Up` face, not of the whole button: 400 / 2 - 100 / 2 = 150.
    // Without that face, the button's left edge stands at the middle.
    save->setX(W / f / 2 - (up ? up->width() : 0) / 2);
  }

  // The score.
  const Value panel = make("DesignScore");
  score() = panel;
  addTo(clipValueAt(ORVCore::windowScore(), {"_Contain"}), panel);
  const double k = layout("DESIGN_SCORE_SIZE");
  for (const char* name : {"_ButtonFacebook", "_ButtonScore", "_ButtonBack", "_Texts"})
    scale(panel, {name}, k);
  setWidth(panel, {"_Texts", "_Header", "_Back"}, W / k);
  setWidth(panel, {"_Texts", "_Back"}, W / k);
  // The margins are taken off in stage units before dividing by the scale: W 600, x 20 and k 2
  // give 280.
  if (auto* text = field(clipValueAt(panel, {"_Texts", "_Text"})))
    text->setWidth((W - 2 * text->x()) / k);
  for (const char* button : {"_ButtonFacebook", "_ButtonScore", "_ButtonBack"})
    for (const char* face : {"_Up", "_Down"}) setWidth(panel, {button, face, "_Back"}, W / k);
  auto* texts = part(panel, {"_Texts"});
  auto* share = part(panel, {"_ButtonFacebook"});
  auto* scores = part(panel, {"_ButtonScore"});
  auto* back = part(panel, {"_ButtonBack"});
  // The buttons are stacked from the top down, so this one must be placed before the score button,
  // which starts from its y.
  if (texts && share) share->setY(texts->y() + texts->height());
  // y is in the panel's units but the back's height is unscaled, hence the factor k: a y of 300
  // and a height of 40 at k 1.5 put the score button at 360.
  if (share && scores)
    scores->setY(share->y() + heightOf(panel, {"_ButtonFacebook", "_Up", "_Back"}) * k);
  // Its bottom on the footer (its top there would hide it behind the footer).
  if (back)
    back->setY(H - ORVInterfaces::footerRealHeight() - ORVInterfaces::headerRealHeight() -
               heightOf(panel, {"_ButtonBack", "_Up"}) * k);

  // Bindings.
  onRelease(clipValueAt(profiles, {"_ButtonFacebook"}), &ORVWay::downScoreLogFacebook,
            "downScoreLogFacebook");
  onRelease(clipValueAt(profiles, {"_ButtonSub"}), &ORVWay::downScoreLogSub, "downScoreLogSub");
  // Both boxes share one handler, so it has only the event to tell which box was released.
  for (const char* box : {"_ButtonAccept", "_ButtonNewsletter"})
    onRelease(clipValueAt(form, {"_Buttons", box}), &ORVCore::downCheck, "downCheck");
  onRelease(clipValueAt(form, {"_Buttons", "_ButtonSave"}), &ORVWay::downScoreSubSave,
            "downScoreSubSave");
  onRelease(clipValueAt(panel, {"_ButtonFacebook"}), &ORVWay::downScoreEndFacebook,
            "downScoreEndFacebook");
  onRelease(clipValueAt(panel, {"_ButtonScore"}), &ORVWay::downScoreEndOpen, "downScoreEndOpen");
  onRelease(clipValueAt(panel, {"_ButtonBack"}), &ORVWay::downScoreEndBack, "downScoreEndBack");
  // Without the core, the clips are still laid out and their releases bound; only scrolling and
  // button effects are left out.
  if (!owner) return;
  // The list scrolls vertically within the `_Mask` sized above, and the binding is tied to its own
  // window being on display, as are the ones that follow.
  owner->applyScroll("logProfilLog", clipValueAt(profiles, {"_ListProfil"}),
                     Value(platform::makeRecord({{"y", true}})), clipValueAt(profiles, {"_Mask"}),
                     "global", whileShown(ORVCore::windowLogProfil()));
  owner->applyScroll("logProfilSub", clipValueAt(form, {"_Inputs"}),
                     Value(platform::makeRecord({{"y", true}})), clipValueAt(form, {"_Mask"}),
                     "global", whileShown(ORVCore::windowLogSub()));
  for (const char* button : {"_ButtonFacebook", "_ButtonSub"})
    owner->applyButtonEffect(clipValueAt(profiles, {button}), "global",
                             whileShown(ORVCore::windowLogProfil()));
  for (const char* button : {"_ButtonSave", "_ButtonAccept", "_ButtonNewsletter"})
    owner->applyButtonEffect(clipValueAt(form, {"_Buttons", button}), "global",
                             whileShown(ORVCore::windowLogSub()));
  for (const char* button : {"_ButtonScore", "_ButtonFacebook", "_ButtonBack"})
    owner->applyButtonEffect(clipValueAt(panel, {button}), "global",
                             whileShown(ORVCore::windowScore()));
}

void ORVStep::defineLogProfil() {}

void ORVStep::defineLogSub() {
  auto* header = part(logSub(), {"_Header"});
  // The form is null until defineWindows has run, and then there is nothing to place.
  if (!header) return;
  header->setY(ORVInterfaces::headerHeight());
  // The inputs start right under the form's header: a header at y 90 with a back of 50 at scale
  // 1.5 puts them at 165. The scale is read from the clip, so it matches what defineWindows set.
  if (auto* inputs = part(logSub(), {"_Inputs"}))
    inputs->setY(header->y() + heightOf(logSub(), {"_Header", "_Back"}) * header->scaleY());
}

void ORVStep::defineScore() {
  auto* content = kaLIpe::displayOf(score());
  if (!content) return;
  // The whole panel moves, so the button below is placed relative to this y, which must be set
  // first.
  content->setY(ORVInterfaces::headerHeight());
  // The back button stands on the footer, whatever the header's height now.
  if (auto* back = part(score(), {"_ButtonBack"}))
    back->setY(stageHeight() - ORVInterfaces::footerRealHeight() - content->y() -
               heightOf(score(), {"_ButtonBack", "_Up"}) * back->scaleY());
}

}  // namespace orv
