/*
 * Runs the bookmark screen's scrolling list from set-up to closing. The list and mask clips are
 * found and the store is read before loading; the events and the layout then work on those same
 * clips, so they must be found first. Loading fits the list between the header and footer and
 * fills in its lines, and closing clears them. The frame's work goes to the press handling of the
 * list.
 */
#include "ORVrun/scenes/ORVBookmark.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;
namespace parts = screen_parts;

const platform::ClassInfo& ORVBookmark::staticClassInfo() {
  static platform::ClassInfo info("ORVBookmark", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

void ORVBookmark::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  listScroll = parts::childClip(scene, "_ListScroll");
  maskScroll = parts::childMask(scene, "_MaskScroll");
  auto* list = kaLIpe::displayOf(listScroll);
  auto* mask = kaLIpe::displayOf(maskScroll);
  if (list && mask)
    list->setMask(std::static_pointer_cast<platform::DisplayObject>(mask->shared_from_this()));
  // The ground goes behind the list.
  contain = newClipIn(scene, "DesignBookmark");
  // A new clip joins above the others, so it is moved to index 0 before it can cover the list.
  if (auto* holder = kaLIpe::containerOf(scene); holder && kaLIpe::displayOf(contain)) {
    holder->setChildIndex(kaLIpe::displayOf(contain), 0);
    kaLIpe::writeMember(scene, "contain", contain);
  }
  if (auto* back = parts::at(contain, {"_Back"})) {
    back->setWidth(parts::stageWidth());
    back->setHeight(parts::stageHeight());
  }
  if (list) list->setCacheAsBitmap(true);
  readStore();
}

void ORVBookmark::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  if (!owner) return;
  // The handlers hold the screen weakly: once it is gone, a call that is still registered does
  // nothing.
  std::weak_ptr<ORVBookmark> weak = std::static_pointer_cast<ORVBookmark>(shared_from_this());
  auto call = [weak](void (ORVBookmark::*fn)(), const char* name) {
    return Value(platform::Function::make0(
        [weak, fn] {
          if (auto self = weak.lock()) ((*self).*fn)();
        },
        name));
  };
  owner->addGlobalDown("downListBookmark", call(&ORVBookmark::downPressList, "downPressList"),
                       name());
  owner->addGlobalUp("upListBookmark", call(&ORVBookmark::upPresslist, "upPresslist"), name());
  owner->applyScroll("listBookmark", listScroll,
                     Value(platform::makeRecord({{"x", false}, {"y", true}})), maskScroll, name());
}

void ORVBookmark::defineLoad() {
  screen_calls::openInnerHeader(name(), parts::text("bookmarkLine", "Mes favoris"));
  screen_calls::hideContestZone();
  // Read after the inner header is opened, so that the layout follows the face now shown.
  const double top = ORVInterfaces::headerRealHeight();
  for (const Value& clip : {listScroll, maskScroll})
    if (auto* d = kaLIpe::displayOf(clip)) d->setY(top);
  if (auto* mask = kaLIpe::displayOf(maskScroll)) {
    mask->setWidth(parts::stageWidth());
    // The mask takes what the bars leave: a stage 1000 high with a header of 120 and a footer of
    // 80 gives 800. The floor of 1 keeps the height positive on a very small stage.
    mask->setHeight(std::max(1.0, parts::stageHeight() - top - ORVInterfaces::footerHeight()));
  }
  if (auto* list = kaLIpe::displayOf(listScroll)) list->setX(0);
  screen_calls::setBookmarkMode(true);
  applyList();
}

void ORVBookmark::defineClose() {
  clearLines();
}

void ORVBookmark::loopGlobal() {
  loopPressList();
}

}  // namespace orv
