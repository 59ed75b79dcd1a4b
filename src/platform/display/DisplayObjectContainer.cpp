/*
 * Keeps an ordered list of owned children in step with each child's raw parent_ link, and
 * announces changes to that list through events. Public add and remove calls check their
 * arguments, then go through insertChild and detachChild, the two places where parent_ is set or
 * cleared during normal use. Both send events in the middle of their work, so listeners may
 * rearrange the tree, and the code rechecks parent_ after a dispatch. Reordering touches the list
 * alone and sends nothing. The class table at the end offers the same operations by name, checking
 * first so that bad calls raise errors.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {
void report(const std::string& what) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("DisplayObjectContainer: " + what);
}

const char* kNotAChild = "The supplied DisplayObject must be a child of the caller.";
const char* kOutOfBounds = "The supplied index is out of bounds.";

// Sends addedToStage / removedFromStage to an element and its descendants, parents
// first. The walk takes each container's children as they stand when it gets there.
void sendStageEvent(DisplayObject& d, const char* type) {
  // Listeners may drop the last outside reference to d, so this one keeps it alive until the walk
  // over its children is finished.
  auto keep = d.shared_from_this();
  d.dispatch(type);
  if (auto* c = d.asContainer()) {
    // A copy, because a listener may add or remove children and so invalidate iterators into the
    // live list. The parent check below then skips children that an earlier listener has moved
    // away.
    const auto kids = c->children();
    for (const auto& k : kids)
      if (k->parent() == c) sendStageEvent(*k, type);
  }
}
}  // namespace

// Children can outlive the container when someone else shares them, so their raw parent_ links are
// cleared here. No removal events are sent on this path.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) c->parent_ = nullptr;
}

// The null test comes first because the later tests dereference child. The ancestor test keeps the
// tree free of loops: if A holds B, then B.addChild(A) is refused, as the recursive walks over
// children would otherwise not end.
std::string DisplayObjectContainer::refusal(const DisplayObject* child) const {
  if (!child) return "Parameter child must be non-null.";
  if (child == this) return "An object cannot be added as a child of itself.";
  if (child->isAncestorOf(*this))
    return "An object cannot be added as a child to one of it's children (or children's children, "
           "etc.).";
  if (dynamic_cast<const Stage*>(child)) return "The stage cannot be added as a child.";
  return {};
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const noexcept {
  // The parent link answers for strangers at once; the linear scan runs just for real children.
  if (!child || child->parent_ != this) return -1;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::insertChild(const std::shared_ptr<DisplayObject>& child,
                                         std::size_t index) {
  // An index past the end means append: 7 in a list of 3 becomes 3.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  // Linked before the first event goes out, so listeners already see the new parent and the
  // bubbling event has a path upwards.
  child->parent_ = this;
  auto keep = child;
  child->dispatchEvent(std::make_shared<Event>(events::kAdded, true));
  // A listener of "added" may have moved the child again; the stage events are then no longer this
  // container's to send.
  if (child->parent_ == this && onStage()) {
    // The arrival frame is noted for the whole subtree before any listener runs.
    markStage(*child, true);
    sendStageEvent(*child, events::kAddedToStage);
  }
}

void DisplayObjectContainer::markStage(DisplayObject& d, bool arrived) {
  if (arrived)
    d.onAddedToStage();
  else
    d.onRemovedFromStage();
  // Uses the live child list, without a copy or a parent check, so the arrival and departure hooks
  // must not add or remove children.
  if (auto* c = d.asContainer())
    for (const auto& k : c->children()) markStage(*k, arrived);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detachChild(DisplayObject* child) {
  if (!child || child->parent_ != this) return nullptr;
  // The list may hold the last reference, and both the listeners and the erase below can drop it.
  // This one also becomes the answer.
  auto keep = std::static_pointer_cast<DisplayObject>(child->shared_from_this());
  child->dispatchEvent(std::make_shared<Event>(events::kRemoved, true));
  if (child->parent_ == this && onStage()) {
    sendStageEvent(*child, events::kRemovedFromStage);
    // Departure is marked after the events, the reverse of arrival, so listeners still find the
    // stage state in place. If a listener has already taken the child out, the marking is skipped
    // here.
    if (child->parent_ == this) markStage(*child, false);
  }
  // Listeners may have moved it already.
  const int index = getChildIndex(child);
  // Looked up after the events, since listeners may have shifted the order. A child that left
  // during them is still answered; null is for one that was not a child at the start.
  if (index < 0) return keep;
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(
    const std::shared_ptr<DisplayObject>& child) {
  // Refusal is settled before anything changes, so a refused child stays with its old parent and
  // no event is sent.
  if (std::string why = refusal(child.get()); !why.empty()) {
    report("addChild refused: " + why);
    return nullptr;
  }
  if (child->parent_ == this) {
    // Already here: move it to the last index, which is the front of the drawing order.
    setChildIndex(child.get(), numChildren() - 1);
    return child;
  }
  // The old parent sends its removal events first, so listeners see "removed" before "added".
  if (child->parent_) child->parent_->detachChild(child.get());
  insertChild(child, children_.size());
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    const std::shared_ptr<DisplayObject>& child, int index) {
  if (std::string why = refusal(child.get()); !why.empty()) {
    report("addChildAt refused: " + why);
    return nullptr;
  }
  if (child->parent_ == this) {
    // A child that is already here only moves, so the count stays the same and the last valid
    // index is one lower than for a newcomer. With 3 children, a move accepts 0 to 2 and an
    // insertion 0 to 3.
    if (index < 0 || index >= numChildren()) {
      report(std::string("addChildAt refused: ") + kOutOfBounds);
      return nullptr;
    }
    setChildIndex(child.get(), index);
    return child;
  }
  if (index < 0 || index > numChildren()) {
    report(std::string("addChildAt refused: ") + kOutOfBounds);
    return nullptr;
  }
  if (child->parent_) child->parent_->detachChild(child.get());
  // Detaching ran listeners that may have shrunk this container after the range check. With index
  // 3 and a count now down to 2, the child goes in at 2.
  insertChild(child, static_cast<std::size_t>(std::min(index, numChildren())));
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (getChildIndex(child) < 0) {
    report(std::string("removeChild refused: ") + kNotAChild);
    return nullptr;
  }
  // The check above gives the report; detachChild would answer null silently.
  return detachChild(child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(
    const std::shared_ptr<DisplayObject>& child) {
  return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) {
    report(std::string("removeChildAt refused: ") + kOutOfBounds);
    return nullptr;
  }
  // A raw pointer is enough, as detachChild takes its own reference before it sends events.
  return detachChild(children_[static_cast<std::size_t>(index)].get());
}

bool DisplayObjectContainer::removeChildren(int begin, int end) {
  // Any negative end stands for the last child, not just -1.
  if (end < 0) end = numChildren() - 1;
  // Must come before the range test, which would refuse begin 0 when the count is 0. Clearing an
  // empty container counts as success.
  if (numChildren() == 0 && begin == 0) return true;
  if (begin < 0 || begin >= numChildren() || end >= numChildren() || end < begin) {
    report(std::string("removeChildren refused: ") + kOutOfBounds);
    return false;
  }
  // Take the range as it stands; listeners may move things while it goes.
  std::vector<std::shared_ptr<DisplayObject>> range(children_.begin() + begin,
                                                    children_.begin() + end + 1);
  // The copied range keeps its elements alive. If a listener has already removed or moved one,
  // detachChild sees a different parent and passes over it.
  for (const auto& c : range) detachChild(c.get());
  return true;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  // Answers null without a report, unlike the operations that change the list.
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  const int from = getChildIndex(child);
  if (from < 0) {
    report(std::string("setChildIndex refused: ") + kNotAChild);
    return false;
  }
  if (index < 0 || index >= numChildren()) {
    report(std::string("setChildIndex refused: ") + kOutOfBounds);
    return false;
  }
  // Holds the child while it is out of the list. The index counts positions after the erase, so it
  // is the final place: moving A to 2 in A B C D gives B C D, then B C A D. Parent and stage state
  // do not change, hence no events.
  auto keep = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, keep);
  return true;
}

bool DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  const int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) {
    report(std::string("swapChildren refused: ") + kNotAChild);
    return false;
  }
  // Just the two slots trade places; the other children keep their index. Passing the same child
  // twice changes nothing.
  std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
  return true;
}

bool DisplayObjectContainer::swapChildrenAt(int a, int b) {
  if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
    report(std::string("swapChildrenAt refused: ") + kOutOfBounds);
    return false;
  }
  std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
  return true;
}

bool DisplayObjectContainer::contains(const DisplayObject* other) const noexcept {
  return other && (other == this || isAncestorOf(*other));
}

// This hook and the next cover the container alone. markStage does the descent, so a walk over the
// children here would run their hooks twice.
void DisplayObjectContainer::onAddedToStage() {
  DisplayObject::onAddedToStage();
}
void DisplayObjectContainer::onRemovedFromStage() {
  DisplayObject::onRemovedFromStage();
}

void DisplayObjectContainer::addBounds(const Matrix& toTarget, bool withStrokes,
                                       BoundsAccumulator& acc) const {
  // The container's own content first, then the children, gathered in the same accumulator.
  DisplayObject::addBounds(toTarget, withStrokes, acc);
  // The child's matrix is applied first, then the way from here to the target: a child at x 10 in
  // a container shifted by 100 lands at 110.
  for (const auto& c : children_) c->addBounds(c->matrix().concat(toTarget), withStrokes, acc);
}

bool DisplayObjectContainer::hitShapeGlobal(const Point& global) const {
  if (mask() && !mask()->hitShapeGlobal(global)) return false;
  // From front to back, stopping at the first hit. The point stays global because each child
  // converts it with its own matrix.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    // An element that serves as a mask is a clipping shape and does not count as a hit itself.
    if ((*it)->isMask()) continue;
    if ((*it)->hitShapeGlobal(global)) return true;
  }
  return hitContent(globalToLocal(global), true);
}

// ---- class table ----

namespace {
using C = DisplayObjectContainer;

// Answers a non-null element or throws, so the callers below can use the result without a test.
std::shared_ptr<DisplayObject> childArg(const Args& a, std::size_t i) {
  const Value& v = arg(a, i);
  if (v.isNothing())
    throw ScriptError("Parameter child must be non-null.", ScriptError::Type::TypeError);
  auto d = v.as<DisplayObject>();
  if (!d)
    throw ScriptError("Parameter child must be a display object.", ScriptError::Type::TypeError);
  return d;
}

int indexArg(const Args& a, std::size_t i) {
  return arg(a, i).toInt32();
}

// The limit is inclusive. Passing numChildren() - 1 for an empty container gives -1, and every
// index is refused.
void checkIndex(int index, int limit) {
  if (index < 0 || index > limit) throw ScriptError(kOutOfBounds, ScriptError::Type::RangeError);
}

void checkChild(const C& c, const DisplayObject* d) {
  if (c.getChildIndex(d) < 0) throw ScriptError(kNotAChild, ScriptError::Type::ArgumentError);
}
}  // namespace

const ClassInfo& DisplayObjectContainer::staticClassInfo() {
  static ClassInfo info("DisplayObjectContainer", &InteractiveObject::staticClassInfo(), "display",
                        false);
  // The function-local static runs the lambda once, on the first call. It needs info to be
  // declared before it, and later calls return the filled table.
  static const bool built = [] {
    info.prop<C>("numChildren", [](C& c) { return c.numChildren(); });
    info.prop<C>(
        "mouseChildren", [](C& c) { return c.mouseChildren(); },
        [](C& c, const Value& v) { c.setMouseChildren(v.toBool()); });
    info.prop<C>(
        "tabChildren", [](C& c) { return c.tabChildren(); },
        [](C& c, const Value& v) { c.setTabChildren(v.toBool()); });
    info.def<C>(
        {"addChild"},
        [](C& c, const Args& a) {
          auto d = childArg(a, 0);
          // Asked here first to turn the reason into an exception; addChild on its own would just
          // report it and answer null.
          if (auto why = c.refusal(d.get()); !why.empty())
            throw ScriptError(why, ScriptError::Type::ArgumentError);
          return Value(c.addChild(d));
        },
        1, 1);
    info.def<C>(
        {"addChildAt"},
        [](C& c, const Args& a) {
          auto d = childArg(a, 0);
          if (auto why = c.refusal(d.get()); !why.empty())
            throw ScriptError(why, ScriptError::Type::ArgumentError);
          const int index = indexArg(a, 1);
          // The same two limits as in addChildAt: moving an existing child allows one index less
          // than inserting a new one.
          checkIndex(index, d->parent() == &c ? c.numChildren() - 1 : c.numChildren());
          return Value(c.addChildAt(d, index));
        },
        2, 2);
    info.def<C>(
        {"removeChild"},
        [](C& c, const Args& a) {
          auto d = childArg(a, 0);
          checkChild(c, d.get());
          return Value(c.removeChild(d));
        },
        1, 1);
    info.def<C>(
        {"removeChildAt"},
        [](C& c, const Args& a) {
          const int index = indexArg(a, 0);
          checkIndex(index, c.numChildren() - 1);
          return Value(c.removeChildAt(index));
        },
        1, 1);
    info.def<C>(
        {"removeChildren"},
        [](C& c, const Args& a) {
          const int begin = argOr(a, 0, 0).toInt32();
          // Read as a double and compared before the cast, so a huge end is cut to the last child.
          // With 3 children, a missing end becomes 2; an end of 1 stays 1.
          const double endArg = argOr(a, 1, std::numeric_limits<int>::max()).toNumber();
          const int end =
              endArg >= c.numChildren() ? c.numChildren() - 1 : static_cast<int>(endArg);
          if (c.numChildren() == 0 && begin == 0) return Value();
          // An end of -1 fails here as smaller than begin, so the C++ shorthand for the last child
          // does not apply to calls by name.
          if (begin < 0 || begin >= c.numChildren() || end < begin)
            throw ScriptError(kOutOfBounds, ScriptError::Type::RangeError);
          c.removeChildren(begin, end);
          return Value();
        },
        0, 2);
    info.def<C>(
        {"getChildAt"},
        [](C& c, const Args& a) {
          const int index = indexArg(a, 0);
          checkIndex(index, c.numChildren() - 1);
          return Value(c.getChildAt(index));
        },
        1, 1);
    info.def<C>(
        {"getChildByName"},
        [](C& c, const Args& a) { return Value(c.getChildByName(arg(a, 0).toText())); }, 1, 1);
    info.def<C>(
        {"getChildIndex"},
        [](C& c, const Args& a) {
          auto d = childArg(a, 0);
          checkChild(c, d.get());
          return Value(c.getChildIndex(d.get()));
        },
        1, 1);
    info.def<C>(
        {"setChildIndex"},
        [](C& c, const Args& a) {
          auto d = childArg(a, 0);
          checkChild(c, d.get());
          const int index = indexArg(a, 1);
          checkIndex(index, c.numChildren() - 1);
          c.setChildIndex(d.get(), index);
          return Value();
        },
        2, 2);
    info.def<C>(
        {"swapChildren"},
        [](C& c, const Args& a) {
          auto d1 = childArg(a, 0), d2 = childArg(a, 1);
          checkChild(c, d1.get());
          checkChild(c, d2.get());
          c.swapChildren(d1.get(), d2.get());
          return Value();
        },
        2, 2);
    info.def<C>(
        {"swapChildrenAt"},
        [](C& c, const Args& a) {
          const int i1 = indexArg(a, 0), i2 = indexArg(a, 1);
          checkIndex(i1, c.numChildren() - 1);
          checkIndex(i2, c.numChildren() - 1);
          c.swapChildrenAt(i1, i2);
          return Value();
        },
        2, 2);
    // No argument check: without a display object to compare, a null pointer reaches contains,
    // which answers false.
    info.def<C>(
        {"contains"},
        [](C& c, const Args& a) { return c.contains(arg(a, 0).ptr<DisplayObject>()); }, 1, 1);
    return true;
  }();
  (void)built;
  return info;
}

bool DisplayObjectContainer::childAsMember(std::string_view name, Value& out) {
  // Methods win over children, so a child named "addChild" does not hide the method. Whenever the
  // answer is false, out is left untouched.
  if (classInfo().findMethod(name)) return false;
  auto child = getChildByName(name);
  if (!child) return false;
  out = Value(child);
  return true;
}

}  // namespace platform
