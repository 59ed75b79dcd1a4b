// The pictures of the scroll lines: read from storage the first time their line comes
// into view, taken off the display out of view, dropped when the screen closes.
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;

namespace {

using DisplayPtr = std::shared_ptr<platform::DisplayObject>;

// The pictures of a holder taken off the display, kept on the holder as `detached`.
bool hasDetached(const Value& holder) {
  return !kaLIpe::itemsOf(readMember(holder, "detached")).empty();
}
void detach(const Value& holder) {
  auto* container = kaLIpe::containerOf(holder);
  // An empty holder is left alone; going on would replace an earlier "detached" record with an
  // empty list and lose its pictures.
  if (!container || container->numChildren() == 0) return;
  auto kept = platform::makeList();
  for (const Value& child : kaLIpe::childrenOf(holder)) {
    // The list takes hold of the picture before the container lets go of it.
    kept->push(child);
    container->removeChild(kaLIpe::displayOf(child));
  }
  writeMember(holder, "detached", Value(kept));
}
void attach(const Value& holder) {
  auto* container = kaLIpe::containerOf(holder);
  const auto kept = kaLIpe::itemsOf(readMember(holder, "detached"));
  if (!container || kept.empty()) return;
  // The pictures return to the bottom in their former order: A and B put back into a holder that
  // has gained C give A, B, C.
  int index = 0;
  for (const Value& child : kept)
    if (auto d = child.as<platform::DisplayObject>()) container->addChildAt(d, index++);
  // With the record cleared, a second call does nothing.
  writeMember(holder, "detached", Value::null());
}
// The holder back to empty, without its deferred record.
void empty(const Value& holder) {
  // Pictures off the display are put back first, so that they are unloaded with the rest and no
  // record is left to bring them back later.
  attach(holder);
  if (const auto& file = ORVCore::File()) file->bitmapUnload(holder);
  if (auto* container = kaLIpe::containerOf(holder))
    while (container->numChildren() > 0) container->removeChildAt(0);
  writeMember(holder, "bitmapLoad_Object", Value::null());
}
void toFront(const Value& clip) {
  auto* d = kaLIpe::displayOf(clip);
  if (!d || !d->parent()) return;
  // The last child is drawn on top. The index is the count less one, as the clip is itself among
  // the children.
  d->parent()->setChildIndex(d, d->parent()->numChildren() - 1);
}
// The storage path of a circuit's list picture, or "".
std::string picturePath(const std::string& id, const char* field) {
  return screen::configText(readMember(ORVCore::listImagesIsLoad()->at(id), field));
}

}  // namespace

void ORVHome::fitPictures(bool force) {
  // Without force this runs once after a change of the list. A picture that arrives later has to
  // force it, as fitPicturesCall does.
  if (!isChanged && !force) return;
  for (const Value& line : listListScroll) {
    const Value part = readMember(line, "line");
    const double width = readMember(part, "widthIntern").toNumber();
    const Value image = screen::part(part, {"_Image"});
    // A holder with no picture, or one with no width yet, has no proportions to scale by and is
    // skipped.
    if (const auto& misc = ORVCore::Misc();
        misc && kaLIpe::childCount(image) > 0 && screen::display(image)->width() > 0)
      misc->ProRataSize(image, width);
    const Value picto = screen::part(part, {"_Picto"});
    auto* p = screen::display(picto);
    const auto* back = screen::display(screen::part(part, {"_Back"}));
    if (p && back) {
      // The picto stands at the right edge, centred in the strip between the title background and
      // the bottom of the band. With the background ending at 40, a band of 150 and a picto 50
      // high, y is 40 + (110 - 50) / 2, which is 70.
      const double top = back->y() + back->height();
      const double band = readMember(part, "heightIntern").toNumber();
      p->setX(width - p->width());
      p->setY(top + (band - top - p->height()) / 2);
      toFront(picto);
    }
  }
  // The bookmark line is not in listListScroll, so its picture is fitted separately.
  if (!lineBookmark.isNothing()) {
    const Value part = readMember(lineBookmark, "line");
    const Value image = screen::part(part, {"_Image"});
    if (const auto& misc = ORVCore::Misc();
        misc && kaLIpe::childCount(image) > 0 && screen::display(image)->width() > 0)
      misc->ProRataSize(image, readMember(part, "widthIntern").toNumber());
  }
  isChanged = false;
}

void ORVHome::loopScrollWay(bool force) {
  auto* list = screen::display(listScroll);
  auto* mask = screen::display(maskScroll);
  if (!list || !mask) return;
  // Nothing is done while the list stands still or the mouse is down. lastListY is updated at the
  // end of a full pass, so a drag skipped here is made up for after the release.
  if (!force && (list->y() == lastListY || ORVCore::mouse().down)) return;
  const double maskTop = mask->y();
  const double maskBottom = mask->y() + mask->height();
  for (const Value& line : listListScroll) {
    const Value entry = readMember(line, "data");
    const Value part = readMember(line, "line");
    const std::string id = textOf(readMember(entry, "id"));
    const auto* d = screen::display(line);
    const auto* limit = clipAt(part, {"_Limit"});
    if (!d || !limit) continue;
    // Line positions are relative to the list, so the list's own y is added before comparing with
    // the mask. A limit of 100 with factors 1.5 and 2 puts the lower edge 300 below the top.
    const double top = d->y() + list->y();
    const double bottom = top + limit->height() * readMember(entry, "sizeImage").toNumber() *
                                    readMember(entry, "sizeLine").toNumber();
    const Value image = screen::part(part, {"_Image"});
    const Value picto = screen::part(part, {"_Picto"});
    // Any overlap counts as in view, a shared edge does not: with a mask from 100 to 900, a line
    // ending at 100 is out and one ending at 101 is in.
    if (top < maskBottom && bottom > maskTop) {
      if (listWayScrollNotLoad->at(id).toBool()) {
        attachPictures(line, entry);
      } else {
        // The large picture has been asked for, but the picto's path may have become known later,
        // so it is looked up again here.
        const std::string path = picturePath(id, "picto");
        // Asked once: a load under way leaves it empty until it is in.
        if (!path.empty() && screen::display(picto) && screen::display(picto)->width() == 0 &&
            !readMember(part, "pictoAsked").toBool())
          loadPicto(line, id, path);
      }
      if (hasDetached(image)) attach(image);
      toFront(picto);
    } else if (kaLIpe::childCount(image) > 0) {
      // Only the large picture leaves the display; the picto stays in place.
      detach(image);
    }
  }
  if (const auto& web = ORVCore::Web())
    web->SetShareVar("listImagesIsLoad", Value(ORVCore::listImagesIsLoad()));
  lastListY = list->y();
}

void ORVHome::attachPictures(const Value& line, const Value& entry) {
  const std::string id = textOf(readMember(entry, "id"));
  const std::string path = picturePath(id, "image");
  // Not downloaded yet: a later pass tries again.
  if (path.empty()) return;
  const Value part = readMember(line, "line");
  // Loads may end in any order, so each gets its own call to refit the list.
  const Value fitted = fitPicturesCall();
  ORVCore::addLoadBitmapForScene(name(), screen::part(part, {"_Image"}), path, id + "_image", true,
                                 "local", fitted, screen::pictureError("ORVHome", id + "_image"));
  const std::string picto = picturePath(id, "picto");
  if (!picto.empty()) loadPicto(line, id, picto);
  // Reached once the image path is known, even if the picto's is not. From then on loopScrollWay
  // handles a late picto itself.
  listWayScrollNotLoad->erase(id);
}

// Refits the list's pictures when one arrives (the screen held weakly).
Value ORVHome::fitPicturesCall() {
  auto weak = weakSelf();
  return Value(platform::Function::make(
      [weak](const platform::Args&) {
        // Forced, because an earlier fit has already cleared isChanged.
        if (auto self = weak.lock()) self->fitPictures(true);
        return Value();
      },
      0, -1, "fitPictures"));
}

void ORVHome::loadPicto(const Value& line, const std::string& id, const std::string& path) {
  const Value part = readMember(line, "line");
  // Set before the load is asked for, so a later pass over the same line does not ask again.
  writeMember(part, "pictoAsked", true);
  const Value fitted = fitPicturesCall();
  ORVCore::addLoadBitmapForScene(name(), screen::part(part, {"_Picto"}), path, id + "_picto", true,
                                 "local", fitted, screen::pictureError("ORVHome", id + "_picto"));
}

void ORVHome::defineUnloadFirst() {
  for (const Value& line : listListScroll) {
    const Value part = readMember(line, "line");
    const std::string id = textOf(readMember(readMember(line, "data"), "id"));
    // The loads are withdrawn before their holders are emptied.
    ORVCore::removeLoadBitmapForScene(name(), id + "_image");
    ORVCore::removeLoadBitmapForScene(name(), id + "_picto");
    empty(screen::part(part, {"_Image"}));
    empty(screen::part(part, {"_Picto"}));
    // With both marks reset, the next pass of loopScrollWay loads the pictures as for a new line.
    // lastListY is left as it is, so a list that has not moved needs a forced pass.
    writeMember(part, "pictoAsked", false);
    listWayScrollNotLoad->put(id, true);
  }
}

}  // namespace orv
