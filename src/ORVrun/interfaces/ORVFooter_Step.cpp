// The footer's step preview: a step's picture and text over the bar, opened by the plan
// markers; a tap on it opens the step, its close button closes it.
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/FooterState.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/WayDescription.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {

const Value kBoth = Value(platform::makeList({-100, 100}));

// Already false while the preview slides down, since slideDown clears the flag before it starts.
bool previewOpen() {
  return readMember(ORVFooter::step(), "isOpen").toBool();
}

double barY() {
  auto* bar = kaLIpe::displayOf(ORVFooter::footer());
  return bar ? bar->y() : 0;
}

// The text cut to its first `max` characters, "..." added when it has at least that many.
std::string cut(const std::string& text, std::size_t max) {
  // Counts decoded characters and not bytes, so an accented letter is never split. With a max of
  // 5, "abcd" stays whole and "abcde" becomes "abcde...".
  const std::u32string chars = kaLIpe::utf8::decode(text);
  if (chars.size() < max) return text;
  return kaLIpe::utf8::encode(chars.substr(0, max)) + "...";
}

// The flag is cleared before the slide so that the end call, which may be openStep itself, finds
// the preview closed and does not slide it down a second time.
void slideDown(std::function<void()> end) {
  writeMember(ORVFooter::step(), "isOpen", false);
  BarDisplay::slideY(ORVFooter::step(), barY(), kBoth, std::move(end));
}

}  // namespace

// An empty idWay closes the preview. Otherwise the call checks the circuit, lets an open preview
// slide down first, fills in the new step and leaves the display to showStep, at once or when the
// picture has loaded.
void ORVFooter::openStep(const std::string& idWay, const std::string& idStep,
                         const std::string& text, const std::string& image, bool afterMoving) {
  const Value preview = step();
  if (!kaLIpe::displayOf(preview)) return;
  if (idWay.empty()) {
    if (!previewOpen()) return;
    // This slide may replace an opening one, whose end would have cleared the flag.
    isMoving() = false;
    slideDown([] {
      if (!previewOpen()) clearStep();
    });
    ORVCore::upButton(clipValueAt(preview, {"_ButtonClose"}));
    return;
  }
  const ORVWay::Places places = ORVWay::places();
  // Only steps of the circuit one is in can be previewed; another id is reported and the current
  // preview stays as it is.
  if (places.id != idWay) {
    ORVRoot::tError("openStep",
                    "Impossible d'ouvrir un footer d'étape d'un parcours dans lequel on ne se "
                    "trouve pas.",
                    "/ FOOTER");
    return;
  }
  // afterMoving lets through the call made at the end of the slide below, which raised isMoving
  // itself; other calls are refused until the movement is over.
  if (isMoving() && !afterMoving) return;
  if (previewOpen()) {
    isMoving() = true;
    // The four strings are captured as copies, since the references passed in may be gone when the
    // slide ends.
    slideDown([idWay, idStep, text, image] { openStep(idWay, idStep, text, image, true); });
    return;
  }

  // The circuit screen's steps as its list indexed them; another circuit's from its description.
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  const Value record = way && textOf(readMember(way->actualWay, "id")) == idWay
                           ? readMember(way->listStepById, idStep)
                           : WayDescription::stepById(places.description, idStep);
  const Value page = readMember(record, "page1");
  std::string shown = text;
  // A text given by the caller wins; without one the step's first page supplies "title :
  // description".
  if (shown.empty()) {
    const Value params = readMember(page, "Parametres");
    shown = textOf(readMember(params, "title")) + " : " + textOf(readMember(params, "description"));
  }
  std::string picture = image;
  // As with the text, a given image wins. Otherwise the small picture of the first page is used:
  // "a.jpg" of circuit "12" becomes "ways/12/image/a.jpg" in the storage. A name that staysInside
  // refuses leaves the path empty, and the preview opens without a picture.
  if (picture.empty()) {
    const Value first = readMember(readMember(readMember(page, "images"), "image1"), "Parametres");
    const std::string small = textOf(readMember(first, "small"));
    if (screen::staysInside(small))
      picture = Tools::pathFromStorage("ways/" + idWay + "/image/" + small);
  }
  // Done before the cut, so the break marks do not use up characters of the maximum.
  shown = kaLIpe::utf8::replaceAll(shown, "[br/]", "");

  // The preview is down by now, so this can only close the menu. Closing it sets isMoving to
  // false, hence the flag is raised afterwards; clearStep likewise has to precede the new values,
  // which it would wipe.
  closeAllSub();
  clearStep();
  isMoving() = true;
  writeMember(preview, "idWay", idWay);
  writeMember(preview, "idStep", idStep);
  writeMember(preview, "text", shown);
  writeMember(preview, "image", picture);
  const auto max =
      static_cast<std::size_t>(Constants::layout("DESIGN_FOOTER_STEP_TEXT_MAX", ORVCore::isPad()));
  if (auto* field = BarDisplay::field(preview, {"_Text"}))
    field->setHtmlText(ORVCore::htmlText(cut(shown, max)));
  // With a picture to load, isMoving stays true during the loading, so a second marker tapped
  // meanwhile is refused.
  if (picture.empty() || !ORVCore::File()) {
    showStep();
    return;
  }
  ORVCore::File()->BitmapLoad(
      Value(picture), clipValueAt(preview, {"_Image"}),
      Value(platform::makeRecord(
          {{"fonctionEnd", Value(platform::Function::make(
                               [](const platform::Args&) {
                                 showStep();
                                 return Value();
                               },
                               0, -1, "openStep_load"))},
           {"fonctionError", screen::pictureError("ORVFooter", "preview " + picture)}})));
}

// Expects openStep to have filled the text and, if there is one, the picture; it lays them out,
// then slides the preview up from behind the bar.
void ORVFooter::showStep() {
  const Value preview = step();
  auto* clip = kaLIpe::displayOf(preview);
  if (!clip) return;
  BarDisplay::putBehind(preview, footer(), parent());
  DisplayObject* holder = BarDisplay::part(preview, {"_Image"});
  DisplayObject* bump = BarDisplay::part(preview, {"_ImageBump"});
  if (DisplayObject* picture = BarDisplay::part(preview, {"_Image", "image"}); picture && bump) {
    // Dividing by the scale gives the unscaled size, so a picture scaled earlier is measured the
    // same way. At 400 by 200 with a bump 100 wide, both scales become 0.25 and it shows as 100 by
    // 50, proportions kept.
    const double side =
        std::max(picture->width() / picture->scaleX(), picture->height() / picture->scaleY());
    if (side > 0) {
      picture->setScaleX(bump->width() / side);
      picture->setScaleY(bump->width() / side);
    }
  }
  DisplayObject* back = BarDisplay::part(preview, {"_Back"});
  DisplayObject* close = BarDisplay::part(preview, {"_ButtonClose"});
  if (auto* field = BarDisplay::field(preview, {"_Text"}); field && holder && back && close) {
    // The text starts after the picture's place and ends before the close button. With the holder
    // at 10, a bump of 100 and a shift of 5 it starts at 115; a back of 500 and a button of 40
    // leave 335.
    field->setX(holder->x() + (bump ? bump->width() : holder->width()) +
                readMember(preview, "textShift").toNumber());
    field->setWidth(std::max(0.0, back->width() - field->x() - close->width() - holder->x()));
  }
  clip->setY(barY());
  // Set before the slide, so the preview can be closed while still rising; isMoving falls only at
  // the end.
  writeMember(preview, "isOpen", true);
  BarDisplay::slideY(preview, barY() - (back ? back->height() : 0) * clip->scaleY(), kBoth,
                     [] { isMoving() = false; });
}

// Runs after closing and again before each filling, so the last step's picture and ids do not
// remain under a new one.
void ORVFooter::clearStep() {
  const Value preview = step();
  BarDisplay::takeOff(preview);
  if (ORVCore::Misc()) ORVCore::Misc()->CleanElement(clipValueAt(preview, {"_Image"}));
  for (const char* key : {"idWay", "idStep", "image", "text"}) writeMember(preview, key, "");
}

void ORVFooter::downStepBack() {
  if (!previewOpen()) return;
  const Value preview = step();
  // Both ids are copied out before closeAllSub, because the closing it starts ends in clearStep,
  // which empties them.
  const std::string idWay = textOf(readMember(preview, "idWay"));
  const std::string idStep = textOf(readMember(preview, "idStep"));
  closeAllSub();
  if (auto core = ORVCore::instance(); core && !core->actualWindow.isNothing())
    core->openWindow(core->actualWindow, false);
  // A step opened from a plan has its own footer, also on the step screen that stays.
  changeFromPlan();
  ORVInterfaces::openPageByTarget(idWay, idStep);
}

// Each part is tested first: the same two functions open as well as close, and openCombo decides
// by the open flag.
void ORVFooter::closeAllSub(const Value&) {
  if (readMember(combo(), "isOpen").toBool()) openCombo();
  if (previewOpen()) openStep();
}

}  // namespace orv
