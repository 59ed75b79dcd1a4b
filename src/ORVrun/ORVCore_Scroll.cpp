// Drag scrolling of a clip inside a mask: a loop, a press and a release entry under one
// id, and the `scroll` record on the clip. The content follows the pointer from the press,
// stops where it is released (or once its scene is left), glides only toward a position set
// with `lockTarget`, and never leaves the mask's bounds while it is larger than the mask.
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Point;
using platform::Value;

namespace {

double number(const Value& holder, const char* name) {
  return readMember(holder, name).toNumber();
}

struct Sizes {
  double width = 0, height = 0;
};

// The content's size: `width` and `height` of the options when set, else its own.
Sizes contentSize(DisplayObject& content, const Value& param) {
  // The size options let a clip scroll by a length other than its measured one. Each counts only
  // when above zero, so a missing or zero option falls back to the clip's own size, separately for
  // each axis.
  const double w = number(param, "width");
  const double h = number(param, "height");
  return {w > 0 ? w : content.width(), h > 0 ? h : content.height()};
}

// True when the content is strictly larger than its mask on at least one enabled axis. Content 900
// high in a mask 600 high scrolls if y is enabled, while content of exactly 600 does not. Without
// a mask nothing scrolls.
bool scrollable(DisplayObject& content, const Value& record) {
  DisplayObject* mask = kaLIpe::displayOf(readMember(record, "mask"));
  if (!mask) return false;
  const Sizes size = contentSize(content, readMember(record, "param"));
  return (readMember(record, "x").toBool() && size.width > mask->width()) ||
         (readMember(record, "y").toBool() && size.height > mask->height());
}

// A point of the design (the scene clip's coordinates) in the content's parent's.
Point inParentOf(DisplayObject& content, Point design) {
  // The conversion goes through global coordinates, so it holds whatever scales or offsets lie
  // between the scene clip and the content. If either end is missing, the point is returned as
  // given.
  DisplayObject* sceneClip = kaLIpe::displayOf(ORVCore::scene());
  DisplayObject* parent = content.parent();
  if (!sceneClip || !parent) return design;
  return parent->globalToLocal(sceneClip->localToGlobal(design));
}

}  // namespace

// Gives the child's position in the coordinates of parentRoot by applying the matrix of each
// ancestor below it. A child at x 10 in a parent at x 5 with scale 2 gives 10 * 2 + 5 = 25. If
// parentRoot is not among the ancestors, the climb ends at the top of the tree or after 100
// levels.
Value ORVCore::getAbsoluteByParent(const Value& child, const Value& parentRoot) {
  DisplayObject* clip = kaLIpe::displayOf(child);
  const DisplayObject* top = kaLIpe::displayOf(parentRoot);
  if (!clip) return Value(platform::makeRecord({{"x", 0}, {"y", 0}}));
  // The ancestors' whole transforms count, their scale included.
  Point at{clip->x(), clip->y()};
  DisplayObject* ancestor = clip->parent();
  for (int level = 0; ancestor && ancestor != top && level < 100; ++level) {
    at = ancestor->matrix().apply(at);
    ancestor = ancestor->parent();
  }
  return Value(platform::makeRecord({{"x", at.x}, {"y", at.y}}));
}

// Builds the scroll record, stores it on the clip and registers the three entries under one id.
// The record is the only state shared by the press, the loop and the release, which read it from
// the clip on every call.
void ORVCore::applyScroll(const std::string& id, const Value& target, const Value& type,
                          const Value& mask, const std::string& sceneName, const Value& element,
                          const Value& param) {
  DisplayObject* content = kaLIpe::displayOf(target);
  if (!content) {
    tError("applyScroll", id + ": no clip to scroll");
    return;
  }
  Value record = type;
  if (!kaLIpe::isPlainRecord(record))
    record = Value(platform::makeRecord({{"x", true}, {"y", true}}));
  // When no mask is given, the clip named _Mask beside the content, in the same parent, is used.
  Value frame = mask;
  if (frame.isNothing())
    frame = clipValueAt(Value(content->parent() ? content->parent()->shared_from_this() : nullptr),
                        {"_Mask"});
  Value options =
      kaLIpe::isPlainRecord(param) ? param : Value(std::make_shared<platform::Record>());
  // The starting position is kept in the options, because refresh returns the content there after
  // scrolling has moved it.
  writeMember(options, "xInit", content->x());
  writeMember(options, "yInit", content->y());
  writeMember(record, "isActive", true);
  writeMember(record, "down", false);
  writeMember(record, "mask", frame);
  writeMember(record, "param", options);
  writeMember(record, "target", Value::null());

  // The functions below are stored in the record and need that same record and the clip. Holding
  // them weakly avoids a cycle that would keep both alive after the scene has dropped them.
  kaLIpe::WeakValue weakContent(target);
  kaLIpe::WeakValue weakRecord(record);
  // Asks for a glide to a position. Clearing isActive takes the content away from the pointer, and
  // loopScroll gives it back on arrival or when a bound stops the glide.
  writeMember(record, "lockTarget",
              Value(platform::Function::make1(
                  [weakRecord](const Value& position) {
                    const Value r = weakRecord.value();
                    writeMember(r, "isActive", false);
                    writeMember(r, "target", position);
                  },
                  "lockTarget")));
  writeMember(record, "refresh",
              Value(platform::Function::make0(
                  [weakContent, weakRecord] {
                    const Value r = weakRecord.value();
                    const Value o = readMember(r, "param");
                    if (auto* c = kaLIpe::displayOf(weakContent.value())) {
                      c->setX(number(o, "xInit"));
                      c->setY(number(o, "yInit"));
                    }
                  },
                  "refresh")));
  std::weak_ptr<ORVCore> core = std::static_pointer_cast<ORVCore>(shared_from_this());
  // Forces one pass, so that the bounds are checked even if nothing moved, for instance after the
  // content has changed size. Content exactly as large as the mask passes this test but is not
  // scrollable, so loopScroll then sends it back to its starting position.
  writeMember(record, "apply",
              Value(platform::Function::make0(
                  [core, weakContent, weakRecord] {
                    auto self = core.lock();
                    auto* c = kaLIpe::displayOf(weakContent.value());
                    const Value r = weakRecord.value();
                    auto* m = kaLIpe::displayOf(readMember(r, "mask"));
                    if (!self || !c || !m) return;
                    const Sizes size = contentSize(*c, readMember(r, "param"));
                    if ((readMember(r, "x").toBool() && size.width >= m->width()) ||
                        (readMember(r, "y").toBool() && size.height >= m->height()))
                      self->loopScroll(weakContent.value(), true);
                  },
                  "apply")));
  writeMember(target, "scroll", record);

  addGlobalLoop(id,
                Value(platform::Function::make0(
                    [core, weakContent] {
                      if (auto self = core.lock()) self->loopScroll(weakContent.value());
                    },
                    "loopScroll")),
                sceneName, true, element);
  addGlobalDown(id,
                Value(platform::Function::make0(
                    [core, weakContent] {
                      if (auto self = core.lock()) self->downScroll(weakContent.value());
                    },
                    "downScroll")),
                sceneName, true, element);
  // The release only clears the flag. The content stays where the last pass put it, with no
  // momentum.
  addGlobalUp(
      id,
      Value(platform::Function::make0(
          [weakContent] { writeMember(readMember(weakContent.value(), "scroll"), "down", false); },
          "upScroll")),
      sceneName, true, element);
}

// Takes the same id as applyScroll, since the three entries are found by it. With the record
// cleared, a late call of the loop or the press finds no mask and returns.
void ORVCore::removeScroll(const std::string& id, const Value& target) {
  writeMember(target, "scroll", Value::null());
  removeGlobalLoop(id);
  removeGlobalDown(id);
  removeGlobalUp(id);
}

// Starts a drag only if the press falls strictly inside the mask and there is something to scroll.
// Nothing moves here: the distances needed by loopScroll are only recorded.
void ORVCore::downScroll(const Value& target) {
  DisplayObject* content = kaLIpe::displayOf(target);
  const Value record = readMember(target, "scroll");
  DisplayObject* mask = kaLIpe::displayOf(readMember(record, "mask"));
  DisplayObject* sceneClip = kaLIpe::displayOf(scene());
  if (!content || !mask || !scrollable(*content, record)) return;
  // The press point, and the mask where it really stands (every ancestor's transform).
  const MouseRecord& pointer = mouse();
  // The mask is measured in the scene clip's coordinates, those of the pointer, so that the two
  // can be compared.
  const platform::Rect area = sceneClip ? mask->getRect(sceneClip) : mask->getRect(mask->parent());
  const double px = pointer.xInit, py = pointer.yInit;
  if (!(px > area.x && px < area.x + area.width && py > area.y && py < area.y + area.height))
    return;
  const Point at = inParentOf(*content, {px, py});
  writeMember(record, "down", true);
  // The number of scene openings at the time of the press. When it no longer matches, loopScroll
  // drops the drag, even if no release was received.
  writeMember(record, "opening", CoreInputState::current().sceneOpenings);
  // The gap between content and pointer is kept for the whole drag, so the content does not jump
  // to the finger. With the content at y 100 and a press at 250, shiftY is -150; a pointer at 230
  // then puts the content at 80.
  writeMember(record, "shiftX", content->x() - at.x);
  writeMember(record, "shiftY", content->y() - at.y);
  // Until a move comes after the press, the pointer stands at the press point.
  writeMember(record, "pressX", pointer.x);
  writeMember(record, "pressY", pointer.y);
}

// One pass: follow the pointer or glide, then hold the content inside its bounds. The starting
// position is kept so that the bounds are checked only on an axis that moved, unless the pass is
// forced.
void ORVCore::loopScroll(const Value& target, bool force) {
  DisplayObject* content = kaLIpe::displayOf(target);
  const Value record = readMember(target, "scroll");
  DisplayObject* mask = kaLIpe::displayOf(readMember(record, "mask"));
  if (!content || !mask) return;
  const double startX = content->x(), startY = content->y();
  const bool onX = readMember(record, "x").toBool();
  const bool onY = readMember(record, "y").toBool();
  // Content that fits its mask is left alone on ordinary passes. A forced pass puts it back at its
  // starting position, as it may have been scrolled while it was larger.
  if (!scrollable(*content, record)) {
    if (force) readMember(record, "refresh").call();
    return;
  }
  if (readMember(record, "down").toBool() &&
      number(record, "opening") != CoreInputState::current().sceneOpenings)
    writeMember(record, "down", false);
  const bool active = readMember(record, "isActive").toBool();
  const Value goal = readMember(record, "target");
  if (active && readMember(record, "down").toBool()) {
    const MouseRecord& pointer = mouse();
    const bool moved =
        pointer.x != number(record, "pressX") || pointer.y != number(record, "pressY");
    // The pointer is converted again on each pass, in the same coordinates as the recorded shift.
    const Point at = inParentOf(
        *content, moved ? Point{pointer.x, pointer.y} : Point{pointer.xInit, pointer.yInit});
    if (onX) content->setX(at.x + number(record, "shiftX"));
    if (onY) content->setY(at.y + number(record, "shiftY"));
  } else if (!active && goal.isObject()) {
    bool arrived = true;
    const Value gx = readMember(goal, "x"), gy = readMember(goal, "y");
    if (!gx.isNothing()) {
      // Each pass covers a tenth of what remains, so the glide slows down: from 0 to 100 it goes
      // through 10, 19 and 27.1. The goal is approached without being reached exactly, hence the
      // tolerances of 0.1 on x and 0.5 on y. An axis missing from the goal counts as arrived.
      content->setX(content->x() + (gx.toNumber() - content->x()) / 10);
      arrived = arrived && std::fabs(gx.toNumber() - content->x()) <= 0.1;
    }
    if (!gy.isNothing()) {
      content->setY(content->y() + (gy.toNumber() - content->y()) / 10);
      arrived = arrived && std::fabs(gy.toNumber() - content->y()) <= 0.5;
    }
    if (arrived) {
      writeMember(record, "isActive", true);
      writeMember(record, "target", Value::null());
    }
  }
  // Meeting a bound also ends a glide. A goal beyond the bound would otherwise never be reached,
  // and isActive would stay false, leaving the content deaf to the pointer.
  auto corrected = [&] {
    writeMember(record, "isActive", true);
    writeMember(record, "target", Value::null());
  };
  bool checked = false;
  if (content->x() != startX || force) {
    checked = true;
    const double low = -content->width() + mask->width() + mask->x();
    if (content->x() < low) {
      content->setX(low);
      corrected();
    } else if (content->x() > mask->x()) {
      content->setX(mask->x());
      corrected();
    }
  }
  if (content->y() != startY || force) {
    checked = true;
    const double height = contentSize(*content, readMember(record, "param")).height;
    // The lowest y puts the bottom of the content on the bottom of the mask, and the highest puts
    // top on top. With a height of 1500 and a mask 800 high at y 100, y ranges from -1500 + 800 +
    // 100 = -600 to 100.
    const double low = -height + mask->height() + mask->y();
    if (content->y() < low) {
      content->setY(low);
      corrected();
    } else if (content->y() > mask->y()) {
      content->setY(mask->y());
      corrected();
    }
  }
  // The caller's function runs after the bounds have been applied, so it sees the final position.
  // Passes that neither moved the content nor were forced do not call it.
  const Value callLoop = readMember(readMember(record, "param"), "callLoop");
  if (checked && !callLoop.isNothing() && Misc()) Misc()->Launch(callLoop, target);
}

}  // namespace orv
