// The viewer's fingers, read from the stage whatever screen is current and whatever the
// input lock: one finger pans a zoomed picture, two pinch it between its fit size and its
// native size, two quick taps close it (plans excepted); at fit size a horizontal swipe
// brings the page's neighbouring picture.
#include <algorithm>
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
using namespace stepui;

namespace {

// Slide length before conversion: ORVCore::byFps turns it into the frame count handed to Misc when
// a neighbouring picture slides in.
constexpr int kSlideFrames = 10;

// Divides stage coordinates into the units the picture is placed in. Without metrics, or with a
// zero or negative ratio, it gives 1, so the divisions in the touch handlers stay valid.
double ratio() {
  const auto& metrics = ORVCore::screen();
  const double r = metrics ? metrics->at("ratio").toNumber() : 1;
  return r > 0 ? r : 1;
}

// The picture is looked up again on every call and may be null, so callers test it each time and
// do not keep the pointer between frames.
platform::DisplayObject* picture() {
  auto* box = holder(clipValueAt(ORVCore::windowPicture(), {"_Image"}));
  auto child = box ? box->getChildByName("image") : nullptr;
  return child.get();
}

}  // namespace

// The listeners sit on the stage and so hear touches on every screen; that is why each touch
// handler below first checks hasPictureFullSize.
void ORVStep::defineViewerEvents() {
  const auto& stage = Constants::STAGE();
  if (!stage) return;
  stage->addEventListener(platform::events::kTouchBegin,
                          stepWithEvent(&ORVStep::touchBegin, platform::events::kTouchBegin));
  stage->addEventListener(platform::events::kTouchMove,
                          stepWithEvent(&ORVStep::touchMove, platform::events::kTouchMove));
  stage->addEventListener(platform::events::kTouchEnd,
                          stepWithEvent(&ORVStep::touchEnd, platform::events::kTouchEnd));
  stage->addEventListener(platform::events::kOrientationChange,
                          step(&ORVStep::orientationChangePicture, "orientationChangePicture"));
}

// The pointer leads into listTouch itself, so it must not be used after a finger has been added or
// erased.
ORVStep::Finger* ORVStep::finger(int id) {
  for (Finger& f : listTouch)
    if (f.id == id) return &f;
  return nullptr;
}

// ---- Touches ----

void ORVStep::touchBegin(const Value& event) {
  const auto* e = event.ptr<platform::TouchEvent>();
  auto* image = picture();
  if (!e || !hasPictureFullSize || !image) return;
  // touchEnd lowers the count even for a finger that touchBegin did not count, so a negative count
  // is brought back to zero before this touch is added.
  if (numberTouch < 0) numberTouch = 0;
  const double x = e->stageX / ratio(), y = e->stageY / ratio();
  // An id that is already listed is overwritten, not added twice, since finger() and touchEnd both
  // identify a finger by its id alone.
  if (Finger* known = finger(e->touchPointID))
    *known = {e->touchPointID, x, y, x, y, x, y};
  else
    listTouch.push_back({e->touchPointID, x, y, x, y, x, y});
  ++numberTouch;
  if (numberTouch == 1) {
    // Each lone touch adds a tap and restarts the countdown that loopImageFull runs down. A second
    // touch before it ends makes two, and touchEnd acts on that.
    dataImageFull.click += 1;
    dataImageFull.time = ORVCore::byFps(dataImageFull.max);
    actualTouch1 = e->touchPointID;
    // Keeps the offset from finger to picture. With the picture at x 40 and the finger at 100 it
    // is -60, so when the finger reaches 130, loopPictureMove puts the picture at 70.
    dataPictureMove = {image->x() - x, image->y() - y, true};
  } else if (numberTouch == 2) {
    // A second finger cancels the taps, so ending a pinch cannot be taken for a double tap.
    dataImageFull.click = 0;
    actualTouch2 = e->touchPointID;
    dataPictureMove.active = false;
    const Finger* first = finger(actualTouch1);
    // The first finger may no longer be listed under its id. The list cannot be empty here,
    // because the new finger has just been stored.
    if (!first) first = &listTouch.front();
    PictureSize& pinch = dataPictureSize;
    // The pinch is measured against this snapshot, not against the previous frame, so
    // loopPictureSize can recompute the whole result each time without adding up rounding errors.
    pinch.shift = std::hypot(x - first->x, y - first->y);
    pinch.size = image->scaleX();
    pinch.xShift = image->x();
    pinch.yShift = image->y();
    pinch.widthShift = image->width();
    pinch.heightShift = image->height();
    pinch.center.x = (first->x + x) / 2;
    pinch.center.y = (first->y + y) / 2;
    // The pinch centre as a share of the picture's width: picture at x -100, 400 wide, centre at
    // 100 gives 200 / 400 = 0.5. A picture without width gives 0 and avoids a division by zero.
    pinch.center.xPercent = image->width() > 0 ? (pinch.center.x - image->x()) / image->width() : 0;
    pinch.center.yPercent =
        image->height() > 0 ? (pinch.center.y - image->y()) / image->height() : 0;
    pinch.active = true;
  } else {
    // From the third finger on, neither pan nor pinch runs.
    dataImageFull.click = 0;
    dataPictureMove.active = dataPictureSize.active = false;
  }
  applyTestTouch();
}

void ORVStep::touchMove(const Value& event) {
  const auto* e = event.ptr<platform::TouchEvent>();
  if (!e || !hasPictureFullSize) return;
  // Any movement, by whichever finger, voids the taps, so a drag does not count towards closing
  // the picture.
  dataImageFull.click = 0;
  if (Finger* f = finger(e->touchPointID)) {
    f->xMemo = f->x;
    f->yMemo = f->y;
    f->x = e->stageX / ratio();
    f->y = e->stageY / ratio();
  }
  applyTestTouch();
}

void ORVStep::touchEnd(const Value& event) {
  const auto* e = event.ptr<platform::TouchEvent>();
  if (!e || !hasPictureFullSize) return;
  // Tested on release, so the second tap must also end without a move and before the countdown
  // runs out.
  if (dataImageFull.click >= 2 && !hasPicturePlan) {
    dataImageFull.click = 0;
    // The header's return closes the window, which resets the fingers.
    ORVHeader::downReturn(Value(), true);
  }
  std::erase_if(listTouch, [&](const Finger& f) { return f.id == e->touchPointID; });
  --numberTouch;
  // Going from three fingers to two resumes the pinch with the first two still listed.
  if (numberTouch == 2 && listTouch.size() >= 2) {
    actualTouch1 = listTouch[0].id;
    actualTouch2 = listTouch[1].id;
    dataPictureMove.active = false;
    dataPictureSize.active = true;
  } else {
    // A finger left over from a pinch does not start panning; the pan is armed only by a touch
    // that begins with no other finger counted.
    dataPictureMove.active = dataPictureSize.active = false;
  }
  applyTestTouch();
}

// Test builds put markers `_FingerTest1` ... in the window: each finger shows where it is.
void ORVStep::applyTestTouch() {
  const Value win = ORVCore::windowPicture();
  if (!part(win, {"_FingerTest1"})) return;
  auto* box = holder(win);
  // Markers follow the order of the list, so when the first finger lifts, the next one takes over
  // `_FingerTest1`.
  for (std::size_t n = 0; n < listTouch.size() && box; ++n) {
    auto marker = box->getChildByName("_FingerTest" + std::to_string(n + 1));
    if (!marker) continue;
    marker->setX(listTouch[n].x);
    marker->setY(listTouch[n].y);
  }
}

// ---- Each frame ----

void ORVStep::loopPicture() {
  // The pinch runs before the swipe because it updates hasPictureScreenSize, which the swipe reads
  // in the same frame.
  loopImageFull();
  loopPictureMove();
  loopPictureSize();
  loopPictureSwip();
}

void ORVStep::loopImageFull() {
  if (!hasPictureFullSize || dataImageFull.click <= 0) return;
  if (--dataImageFull.time <= 0) dataImageFull.click = 0;
}

void ORVStep::loopPictureMove() {
  auto* image = picture();
  const Finger* first = finger(actualTouch1);
  // At fit size the pan is off, which leaves a one-finger drag to the swipe.
  if (!hasPictureFullSize || !dataPictureMove.active || hasPictureScreenSize ||
      dataAudioPictureHead.active || !image || !first)
    return;
  image->setX(first->x + dataPictureMove.xShift);
  image->setY(first->y + dataPictureMove.yShift);
  checkPicturePosition();
  checkPlanPosition();
}

void ORVStep::loopPictureSize() {
  auto* image = picture();
  const Finger* first = finger(actualTouch1);
  const Finger* second = finger(actualTouch2);
  // A picture already scaled above its native size is left alone.
  if (!hasPictureFullSize || !dataPictureSize.active || dataAudioPictureHead.active || !image ||
      !first || !second || image->scaleX() > 1)
    return;
  const PictureSize& pinch = dataPictureSize;
  const Value shown = pictureImage();
  const double fit = fitScale(shown);
  const double distance = std::hypot(second->x - first->x, second->y - first->y);
  // The change in finger distance, divided by the tolerance, gives the zoom. From a scale of 0.5,
  // spreading by half the tolerance gives 0.5 * 1.5 = 0.75; spreading by all of it reaches 1.
  const double factor = 1 + (distance - pinch.shift) / Constants::VALUE_PICTURE_SIZE_TOLERANCE;
  // The lower bound is capped at 1 because std::clamp needs its low bound not to exceed the high
  // one; a small picture may have a fit scale of 2.
  const double scale = std::clamp(pinch.size * factor, std::min(fit, 1.0), 1.0);
  image->setScaleX(scale);
  image->setScaleY(scale);
  // Growth is shared out around the pinch centre. From 400 to 600 wide with a share of 0.5, x
  // moves 100 to the left and the centre stays put. The scale must be set first, since width() is
  // read here.
  image->setX(pinch.xShift - (image->width() - pinch.widthShift) * pinch.center.xPercent);
  image->setY(pinch.yShift - (image->height() - pinch.heightShift) * pinch.center.yPercent);
  checkPicturePosition();
  // At fit size the picture returns to its initial place. This comes after checkPicturePosition,
  // so the initial place has the last word.
  if (scale <= fit) {
    image->setX(readMember(shown, "xInit").toNumber());
    image->setY(readMember(shown, "yInit").toNumber());
    hasPictureScreenSize = true;
    // The zoom display is asked for only when the fit scale is below 1, that is when the native
    // size is larger than what is shown.
    ORVHeader::displayZoom(fit < 1);
  } else {
    hasPictureScreenSize = false;
    ORVHeader::displayZoom(false);
  }
  checkPlanPosition();
}

// ---- The picture swipe ----

void ORVStep::downPictureSwip() {
  auto owner = core();
  if (!isActive || !owner || owner->actualWindow.isNothing()) return;
  // A press in the bottom band does not start a swipe. With a stage 800 high, a limit of 100 and a
  // size of 1.5, the band is 150 and presses from y 650 down are ignored.
  const double band =
      (part(pictureAudio, {"_Limit"}) ? part(pictureAudio, {"_Limit"})->height() : 0) *
      layout("DESIGN_PAGE_AUDIO_SIZE");
  const MouseRecord& pointer = ORVCore::mouse();
  if (pointer.y >= stageHeight() - band) return;
  dataShiftSwipPicture.active = true;
  dataShiftSwipPicture.x = pointer.x;
}

void ORVStep::loopPictureSwip() {
  if (!hasPictureFullSize || !dataShiftSwipPicture.dragActive || !hasPictureScreenSize ||
      hasPicturePlan)
    return;
  Swipe& swipe = dataShiftSwipPicture;
  if (swipe.active) {
    const double x = ORVCore::mouse().x;
    // The shift follows the pointer while it is held: coming back within DESIGN_PAGE_SHIFT of the
    // start sets it to 0 again and gives up the page turn.
    swipe.shift = x < swipe.x - Constants::DESIGN_PAGE_SHIFT   ? -1
                  : x > swipe.x + Constants::DESIGN_PAGE_SHIFT ? 1
                                                               : 0;
  }
  // Moves the holder, not the picture inside it, a tenth of the remaining way each frame. On a
  // stage 1000 wide, shift 1 aims at 500: x goes 0, 50, 95. Once the shift is 0, the same line
  // glides it back.
  if (auto* d = kaLIpe::displayOf(clipValueAt(ORVCore::windowPicture(), {"_Image"})))
    d->setX(d->x() + (swipe.shift * stageWidth() / 2 - d->x()) / 10);
}

void ORVStep::upPictureSwip() {
  auto owner = core();
  // Read before the reset below, which happens even when no page is turned, so that no old shift
  // carries over to the next press.
  const int shift = dataShiftSwipPicture.shift;
  const bool turn = isActive && owner && !owner->actualWindow.isNothing() &&
                    dataShiftSwipPicture.active && hasPictureFullSize;
  dataShiftSwipPicture.active = false;
  dataShiftSwipPicture.shift = 0;
  if (!turn) return;
  // Dragging right brings the previous picture, dragging left the next one.
  if (shift == 1) openNeighbour(-1);
  if (shift == -1) openNeighbour(1);
}

// The nearest picture of the page in that direction that has a full file; none from a quiz
// picture or a plan.
void ORVStep::openNeighbour(int direction) {
  auto owner = core();
  const auto& misc = ORVCore::Misc();
  if (!owner || !misc || hasPicturePlan || isModulePage() || !dataContain.image) return;
  int target = -1;
  // Entries without a full file are stepped over: from index 2 going forward, if 3 has none and 4
  // has one, the target is 4.
  for (int i = actualVignette + direction; i >= 0 && i < static_cast<int>(listVignette.size());
       i += direction) {
    const Value data = readMember(listVignette[i], "data");
    if (!kaLIpe::textOf(readMember(data, "full")).empty()) {
      target = i;
      break;
    }
  }
  // Leaves before the lock is taken; the holder then eases back through loopPictureSwip.
  if (target < 0) return;
  // The lock is taken for the slide, and openNeighbour_slideEnd gives it back if the picture
  // cannot be opened.
  owner->changeLock(true);
  // Stops loopPictureSwip, which would otherwise pull the holder back towards the centre during
  // the slide.
  dataShiftSwipPicture.dragActive = false;
  const Value holderClip = clipValueAt(ORVCore::windowPicture(), {"_Image"});
  auto* d = kaLIpe::displayOf(holderClip);
  // Going forward, the holder leaves to the left by its own width; going back, it leaves to the
  // right by the stage's width.
  const double to = direction > 0 ? -(d ? d->width() : stageWidth()) : stageWidth();
  misc->Next(
      "changePosition", holderClip, Value(platform::makeRecord({{"x", to}})),
      ORVCore::byFps(kSlideFrames), -100,
      step([target](ORVStep& self) { self.openNeighbour_slideEnd(target); }, "changePosition"));
}

void ORVStep::openNeighbour_slideEnd(int index) {
  // The window or the list may have changed during the slide, so both are checked again, and the
  // lock is released if there is nothing to show.
  if (!hasPictureFullSize || index < 0 || index >= static_cast<int>(listVignette.size())) {
    if (auto owner = core()) owner->changeLock(false);
    return;
  }
  displayImage(readMember(listVignette[index], "data"));
  // The lock is released here only on failure; after a successful opening it is not touched by
  // this method.
  if (!openFullImage())
    if (auto owner = core()) owner->changeLock(false);
}

}  // namespace orv
