// The page swipe: a press away from the vignettes and the commentary bar starts it, the
// page follows a long drag by half a screen, and the release turns the page (or lets it
// come back).
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"

namespace orv {

using platform::Value;
using namespace stepui;

namespace {

// The pointer's y lies over the part: from its y to its y + its `_Limit` height × scale.
bool over(const Value& clip, double y) {
  auto* d = kaLIpe::displayOf(clip);
  auto* limit = part(clip, {"_Limit"});
  return d && limit && y >= d->y() && y <= d->y() + limit->height() * d->scaleY();
}

}  // namespace

void ORVStep::downSwip() {
  auto owner = core();
  if (!isActive || !owner) return;
  if (!owner->actualWindow.isNothing()) {
    downPictureSwip();
    return;
  }
  const MouseRecord& pointer = ORVCore::mouse();
  const bool onStrip =
      dataContain.vignettes && isOn(clipValueAt(page, {"_Contain"}), pageVignette) &&
      part(pageVignette, {"_Contain"}) &&
      part(pageVignette, {"_Contain"})->width() >= stageWidth() && over(pageVignette, pointer.y);
  const bool onAudio = dataContain.audio && isOn(clipValueAt(page, {"_Contain"}), pageAudio) &&
                       over(pageAudio, pointer.y);
  if (onStrip || onAudio) return;
  dataShiftSwip.active = true;
  dataShiftSwip.x = pointer.x;
}

void ORVStep::loopSwip() {
  if (isPictureShown() || !dataShiftSwip.dragActive) return;
  if (dataShiftSwip.active) {
    const double x = ORVCore::mouse().x;
    dataShiftSwip.shift = x < dataShiftSwip.x - Constants::DESIGN_PAGE_SHIFT   ? -1
                          : x > dataShiftSwip.x + Constants::DESIGN_PAGE_SHIFT ? 1
                                                                               : 0;
  }
  if (auto* d = kaLIpe::displayOf(holderShown_))
    d->setX(d->x() + (dataShiftSwip.shift * stageWidth() / 2 - d->x()) / 10);
}

void ORVStep::upSwip() {
  auto owner = core();
  const int shift = dataShiftSwip.shift;
  const bool turn = isActive && owner && owner->actualWindow.isNothing() && dataShiftSwip.active;
  dataShiftSwip.active = false;
  dataShiftSwip.shift = 0;
  upPictureSwip();
  if (!turn) return;
  if (shift == 1) prevPage();
  if (shift == -1) nextPage();
}

}  // namespace orv
