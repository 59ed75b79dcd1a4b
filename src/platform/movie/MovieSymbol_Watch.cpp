// What a symbol's instances do as their children or they themselves arrive: masks join
// the children they mask, and the behaviour flags run at the first frame.

#include "platform/core/Event.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/MovieSymbol.h"
#include "platform/value/Function.h"

namespace platform {

namespace {

// Calls `run` with the element each time an "added" event reaches it, until `run`
// answers true; the listener holds the element weakly.
void onAdded(DisplayObject& d, std::function<bool(DisplayObject& self, DisplayObject& added)> run) {
  std::weak_ptr<Object> weakSelf = d.weak_from_this();
  auto holder = std::make_shared<std::weak_ptr<Function>>();
  auto fn = Function::make1(
      [weakSelf, holder, run = std::move(run)](const Value& v) {
        auto self = std::static_pointer_cast<DisplayObject>(weakSelf.lock());
        auto* e = v.ptr<Event>();
        auto* added = e ? dynamic_cast<DisplayObject*>(e->target().get()) : nullptr;
        if (!self || !added || !run(*self, *added)) return;
        if (auto f = holder->lock()) self->removeEventListener(events::kAdded, Value(f));
      },
      "movie");
  *holder = fn;
  d.addEventListener(events::kAdded, Value(fn));
}

void leaveParent(DisplayObject& d) {
  auto parent = d.parentPtr();
  if (!parent) return;
  // A named child stays reachable under its name on its former parent, as an instance
  // that a timeline placed is.
  const std::string& name = d.name();
  if (!name.empty() && parent->canCarryMembers() && !parent->classInfo().findProperty(name) &&
      !(parent->members() && parent->members()->find(name)))
    parent->trySet(name, Value(d.shared_from_this()));
  parent->removeChild(&d);
}

}  // namespace

void attachBehaviour(DisplayObject& d, unsigned flags) {
  if (!(flags & (kRemoveOnFirstFrame | kRemoveOnFirstFrameIfTransparent))) return;
  onAdded(d, [flags](DisplayObject& self, DisplayObject& added) {
    if (&added != &self) return false;
    if (auto* clip = dynamic_cast<MovieClip*>(&self); clip && clip->currentFrame() != 1)
      return true;
    if (!(flags & kRemoveOnFirstFrame)) {
      if (self.alpha() != 0) return true;
      self.setAlpha(1);
    }
    self.setVisible(false);
    leaveParent(self);
    return true;
  });
}

void MovieSymbol::watchMasks(DisplayObject& holder) const {
  auto masks = masks_;
  onAdded(holder, [masks](DisplayObject& self, DisplayObject& added) {
    auto* box = self.asContainer();
    if (!box || added.parent() != box) return false;
    for (const MaskPair& pair : *masks) {
      if (added.name() == pair.masked) {
        if (auto mask = box->getChildByName(pair.mask)) added.setMask(mask);
      } else if (added.name() == pair.mask) {
        if (auto masked = box->getChildByName(pair.masked))
          masked->setMask(std::static_pointer_cast<DisplayObject>(added.shared_from_this()));
      }
    }
    return false;
  });
}

}  // namespace platform
