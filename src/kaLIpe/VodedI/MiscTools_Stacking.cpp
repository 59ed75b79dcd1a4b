// Display elements: moves in the stacking order, restacking by a member, a launch element
// for each child and the filled shape at the bottom of an element.
#include <algorithm>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

// Moves the element to that index of its parent's stack; an index outside it is ignored.
void restack(const Value& element, int index) {
  auto* d = displayOf(element);
  auto* parent = d ? d->parent() : nullptr;
  if (!parent || index < 0 || index >= parent->numChildren()) return;
  parent->setChildIndex(d, index);
}

// Gives -1 for a value that is not a display element or has no parent, which ChangeView tests
// before it adds its shift.
int indexInParent(const Value& element) {
  auto* d = displayOf(element);
  return d && d->parent() ? d->parent()->getChildIndex(d) : -1;
}

}  // namespace

void MiscTools::registerStackingOperations(Table& t) {
  t.add("ChangeView", 2, 2, [](MiscTools& m, const Args& a) {
    m.ChangeView(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.add("FirstView", 1, 1, [](MiscTools& m, const Args& a) {
    m.FirstView(arg(a, 0));
    return Value();
  });
  t.add("LastView", 1, 1, [](MiscTools& m, const Args& a) {
    m.LastView(arg(a, 0));
    return Value();
  });
  t.add("ViewBy", 1, 3, [](MiscTools& m, const Args& a) {
    m.ViewBy(arg(a, 0), opt(a, 1, "y"), opt(a, 2, "Croissant"));
    return Value();
  });
  t.add("ForEachChild", 2, 2, [](MiscTools& m, const Args& a) {
    m.ForEachChild(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.add("AddBump", 1, 6, [](MiscTools& m, const Args& a) {
    return m.AddBump(arg(a, 0), opt(a, 1, 200), opt(a, 2, "Rond"), opt(a, 3, false),
                     opt(a, 4, "Bump"), opt(a, 5, 0));
  });
}

// The shift is relative to the present position and is not clamped. At index 2 of 5 children, a
// shift of 1 moves the element to 3, while a shift of 3 would give 5 and leaves it where it is.
void MiscTools::ChangeView(const Value& element, const Value& shift) {
  const int at = indexInParent(element);
  if (at >= 0) restack(element, at + static_cast<int>(shift.toInteger()));
}

void MiscTools::FirstView(const Value& element) {
  if (auto* d = displayOf(element); d && d->parent())
    restack(element, d->parent()->numChildren() - 1);
}

// Index 0 is drawn first and so lies beneath its siblings; FirstView uses the last index, which
// lies on top.
void MiscTools::LastView(const Value& element) {
  restack(element, 0);
}

void MiscTools::ViewBy(const Value& container, const Value& member, const Value& order) {
  auto* c = containerOf(container);
  if (!c) return;
  const std::string key = textOf(member);
  auto entries = std::make_shared<platform::List>();
  for (const Value& child : childrenOf(container)) {
    // A missing value, or one that counts as false, is sorted as 0, so children without the member
    // still take part in the ordering.
    const Value v = readMember(child, key);
    entries->push(
        Value(platform::makeRecord({{"Element", child}, {"Valeur", v.toBool() ? v : Value(0)}})));
  }
  // The ordering gives the largest first ("Croissant"); each is put under the ones before
  // it, so the largest ends on top and equal values keep their order.
  const auto ordered = ObjectOrderArray(Value(entries), "Valeur", order);
  // Each child is moved to the top in turn, starting from the end of the list. For values ordered
  // 30, 20, 10 the moves are 10, then 20, then 30, which leaves 30 on top. The entries hold the
  // children themselves, so the changing indexes do not matter.
  for (auto it = ordered->items().rbegin(); it != ordered->items().rend(); ++it) {
    auto child = readMember(*it, "Element").as<platform::DisplayObject>();
    if (child) c->setChildIndex(child.get(), c->numChildren() - 1);
  }
}

void MiscTools::ForEachChild(const Value& container, const Value& element) {
  for (const Value& child : childrenOf(container)) {
    if (isVectorShape(child)) continue;
    // Text is turned into a launch for each child separately, and only in editions with
    // launchWords. Elsewhere it goes to Launch unchanged.
    Value launch =
        element.isText() && edition_.launchWords ? ValueToLaunch(element, child) : element;
    if (isPlainRecord(launch) && textOf(readMember(launch, "Cible")) == "self") {
      // "self" is replaced in a copy because the same element record serves every child. Written
      // into the original, the first child would remain the target for all those after it.
      auto own = launch.ptr<Record>()->shallowCopy();
      own->put("Cible", child);
      launch = Value(own);
    }
    Launch(launch, platform::makeList({child}));
  }
}

// Adds a filled shape centred on the element's origin, with size as the diameter of the circle or
// the side of the square. A value that is not a container gives null and nothing is created.
Value MiscTools::AddBump(const Value& element, const Value& size, const Value& shape,
                         const Value& pointer, const Value& name, const Value& opacity) {
  auto* c = containerOf(element);
  if (!c) return Value::null();
  auto bump = std::make_shared<platform::Sprite>();
  const double side = size.toNumber();
  auto& g = bump->graphics();
  g.beginFill(0x333333);
  if (textOf(shape) == "Rond")
    g.drawCircle(0, 0, side / 2);
  else
    g.drawRect(-side / 2, -side / 2, side, side);
  g.endFill();
  writeMember(element, textOf(name), Value(bump));
  // Index 0 puts the shape beneath the children already there. With the table's defaults it has an
  // alpha of 0 and ignores the pointer, so it is neither seen nor clicked.
  c->addChildAt(bump, 0);
  bump->setMouseEnabled(pointer.toBool());
  bump->setMouseChildren(pointer.toBool());
  bump->setAlpha(opacity.toNumber());
  return Value(bump);
}

}  // namespace kaLIpe
