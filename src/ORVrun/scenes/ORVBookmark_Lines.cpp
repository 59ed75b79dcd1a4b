// The bookmark lines: built from the store at each opening, placed in one column on a
// phone and two on a tablet (a checkerboard of the two looks), a tap opening the page, a
// still press of 30 frames turning on the delete mode in which a tap on a line's delete
// button removes that bookmark.
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::DisplayObject;
using platform::Value;
namespace parts = screen_parts;
using parts::heightOf;
using parts::setHeight;
using parts::setWidth;
using parts::widthOf;

namespace {

// A display text cut to its first 30 characters, "..." added from 30 on.
std::string cut(const Value& text, const char* pair) {
  // The limit is the layout value named by pair. Without the Misc helper the text comes back
  // whole, so callers cannot count on a cut.
  const auto& misc = ORVCore::Misc();
  const std::string whole = textOf(text);
  return misc ? misc->PopAfter(Value(whole), Value(parts::layout(pair))) : whole;
}

// The picture fills the line's width, its height in proportion.
void fitPicture(const Value& line) {
  auto* holder = kaLIpe::containerOf(clipValueAt(line, {"_Image"}));
  auto picture = holder ? holder->getChildByName("image") : nullptr;
  const double width = widthOf(line, {"_Back"});
  // This runs when a load ends, by which time the line or its picture may be gone. A picture of
  // zero width would make the division below fail.
  if (!picture || picture->width() <= 0 || width <= 0) return;
  // width() already includes the current scale, so dividing it by scaleX gives the natural width.
  // A picture shown 200 wide at scale 0.5 is 400 by nature, and a 640 line gives 1.6. Running this
  // again gives the same scale.
  const double scale = width / (picture->width() / picture->scaleX());
  picture->setScaleX(scale);
  picture->setScaleY(scale);
}

}  // namespace

// Clearing comes first, so a second call does not double the lines, and without listScroll the
// screen is left with none. New lines get their places at the end, through applyListPosition.
void ORVBookmark::applyList() {
  clearLines();
  auto* list = kaLIpe::containerOf(listScroll);
  if (!list) return;
  const bool pad = ORVCore::isPad();
  const double s = parts::layout("DESIGN_BOOKMARK_SIZE");
  const double w = pad ? parts::stageWidth() / 2 : parts::stageWidth();
  std::weak_ptr<ORVBookmark> weak = std::static_pointer_cast<ORVBookmark>(shared_from_this());
  const auto records = kaLIpe::itemsOf(listBookmark());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Value& record = records[i];
    const Value line = newClipIn(listScroll, "DesignBookmakLine");
    auto* clip = kaLIpe::displayOf(line);
    if (!clip) continue;
    clip->setName("line" + std::to_string(i));
    // Taps work from this record's way, step and page. The index in the clip's name is the one at
    // build time and no longer matches the store after a deletion.
    kaLIpe::writeMember(line, "data", record);
    clip->setScaleX(s);
    clip->setScaleY(s);

    const Value remove = clipValueAt(line, {"_ButtonDelete"});
    if (auto* button = kaLIpe::displayOf(remove)) {
      // The clip is scaled by s, so inner positions and widths are divided by it. With w 640, s 2
      // and a button 50 wide, x is 270 and the right edge falls at 320, drawn at 640.
      button->setX(w / s - button->width());
      button->setVisible(false);
    }
    for (const char* part : {"_Back", "_Mask", "_Background"}) setWidth(line, {part}, w / s);
    // Relies on the button's x set above: the title stops where the delete button begins, even
    // while that button is hidden.
    if (auto* wayText = parts::at(line, {"_WayText"}); wayText && kaLIpe::displayOf(remove))
      wayText->setWidth(kaLIpe::displayOf(remove)->x() - wayText->x());
    const double limit = heightOf(line, {"_Limit"});
    setHeight(line, {"_Background"}, limit);
    setHeight(line, {"_Mask"}, limit);

    kaLIpe::WeakValue weakLine(line);
    // Screen and line are held weakly: a line held strongly by its own listener would keep itself
    // alive after clearLines.
    parts::listen(line, "MOUSE_UP", "downLine", [weak, weakLine](const Value& event) {
      if (auto self = weak.lock()) self->downLine(weakLine.value(), event);
    });
    if (auto owner = core()) owner->applyButtonEffect(remove, name());

    const Value param = readMember(record, "param");
    // The visible texts come from param, while downLine opens the page from the record's own way,
    // step and page.
    parts::setText(line, {"_WayText"},
                   cut(readMember(param, "way"), "DESIGN_BOOKMARK_TEXT_TITLE_MAX"));
    parts::setText(line, {"_Type", "_Text"},
                   cut(readMember(param, "title"), "DESIGN_BOOKMARK_TEXT_TYPE_MAX"));
    if (auto* label = parts::fieldAt(line, {"_Type", "_Text"})) {
      label->setWidth(label->box().textWidth() + 10);
      if (auto* back = parts::at(line, {"_Type", "_Back"})) {
        back->setX(label->x());
        back->setWidth(label->width());
      }
    }

    // A checkerboard on a tablet (two per row), alternate lines on a phone.
    const bool even = i % 2 == 0;
    const bool oddRow = pad && (i / 2) % 2 == 1;
    const char* look = even != oddRow ? "A" : "B";
    parts::showFrame(clipValueAt(line, {"_Back"}), look);
    parts::showFrame(clipValueAt(line, {"_Visual"}), look);

    const std::string picture = Tools::pathFromStorage(textOf(readMember(record, "image")));
    if (!picture.empty() && ORVCore::File())
      ORVCore::File()->BitmapLoad(
          Value(picture), clipValueAt(line, {"_Image"}),
          Value(platform::makeRecord(
              {{"fonction", Value(platform::Function::make0(
                                [weakLine] { fitPicture(weakLine.value()); }, "fitPicture"))},
               {"fonctionError", screen::pictureError("ORVBookmark", picture)}})));
    listStep().push_back(line);
  }
  applyListPosition();
}

void ORVBookmark::applyListPosition() {
  const bool pad = ORVCore::isPad();
  const auto& lines = listStep();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* line = kaLIpe::displayOf(lines[i]);
    if (!line) continue;
    const double row = pad ? std::floor(static_cast<double>(i) / 2) : static_cast<double>(i);
    // _Limit is measured in the line's own units, hence the scale. Each line multiplies its own
    // height, so rows meet exactly only while the lines are equally high.
    line->setY(row * heightOf(lines[i], {"_Limit"}) * line->scaleY());
    line->setX(pad && i % 2 == 1 ? widthOf(lines[i], {"_Background"}) * line->scaleX() : 0);
  }
}

void ORVBookmark::clearLines() {
  auto owner = core();
  // The effects go while listStep still names the lines; once it is cleared their buttons can no
  // longer be reached from here.
  for (const Value& line : listStep())
    if (owner) owner->removeButtonEffect(clipValueAt(line, {"_ButtonDelete"}));
  listStep().clear();
  if (auto* list = kaLIpe::containerOf(listScroll)) list->removeChildren();
}

// This must run before upPresslist for the same release. That method clears pressSwitchedMode_ and
// may end the delete mode, after which the release would be taken for a plain tap and open the
// page.
void ORVBookmark::downLine(const Value& line, const Value& event) {
  if (!parts::isTap() || pressSwitchedMode_ || line.isNothing()) return;
  const Value record = readMember(line, "data");
  if (isDeleteMode) {
    // Only a tap on the line's delete button does something in delete mode.
    auto* button = kaLIpe::displayOf(clipValueAt(line, {"_ButtonDelete"}));
    auto* touched = kaLIpe::displayOf(readMember(event, "target"));
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(button);
    // The touched object may be a child of the button, such as its label, so containment is tested
    // rather than equality.
    if (button && button->visible() && touched && container && container->contains(touched))
      downLineDelete(line);
    return;
  }
  if (auto owner = core()) owner->openScene("step");
  ORVInterfaces::openPageByTarget(textOf(readMember(record, "way")),
                                  textOf(readMember(record, "step")),
                                  readMember(record, "page").toNumber(), false);
}

void ORVBookmark::downLineDelete(const Value& line) {
  const Value record = readMember(line, "data");
  removeBookmark(textOf(readMember(record, "way")), textOf(readMember(record, "step")),
                 readMember(record, "page").toNumber());
  auto& lines = listStep();
  // The line leaves listStep before applyListPosition runs, so the lines after it move up and
  // close the gap.
  std::erase_if(lines, [&](const Value& l) { return l == line; });
  if (auto owner = core()) owner->removeButtonEffect(clipValueAt(line, {"_ButtonDelete"}));
  if (auto* clip = kaLIpe::displayOf(line); clip && clip->parent())
    clip->parent()->removeChild(clip);
  applyListPosition();
}

// Changes the buttons and not isDeleteMode; callers set the two together.
void ORVBookmark::showDeleteButtons(bool state) {
  for (const Value& line : listStep())
    parts::setVisible(clipValueAt(line, {"_ButtonDelete"}), state);
}

void ORVBookmark::downPressList() {
  dataPressList.active = true;
  dataPressList.time = dataPressList.max;
}

void ORVBookmark::loopPressList() {
  // A press that stops being a tap is not counted further, but it stays active until the release.
  if (!dataPressList.active || !parts::isTap() || isDeleteMode) return;
  // With max at 30, the first 29 counted frames return here and the 30th turns the mode on.
  if (--dataPressList.time > 0) return;
  isDeleteMode = true;
  showDeleteButtons(true);
  // Ending the press here keeps upPresslist from switching the mode off again on the release of
  // this same press.
  dataPressList.active = false;
  pressSwitchedMode_ = true;
}

void ORVBookmark::upPresslist() {
  // A later tap in delete mode arrives with active still true, since loopPressList does not count
  // in that mode, and so ends it. A release that is no longer a tap, such as a scroll, leaves the
  // mode on.
  if (dataPressList.active && isDeleteMode && parts::isTap()) {
    isDeleteMode = false;
    showDeleteButtons(false);
  }
  dataPressList.active = false;
  pressSwitchedMode_ = false;
}

}  // namespace orv
