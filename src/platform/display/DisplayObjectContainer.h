#pragma once
// A display element with children, drawn in index order (index 0 at the back).
//
// Events: adding sends "added" (bubbling) to the child, then "addedToStage" to the child
// and each of its descendants (parents before children) when the container is on the
// stage. Removing sends "removed" (bubbling), then "removedFromStage" the same way, while
// the child is still in place, and then unlinks it. A child that has another parent is
// first removed from it. Re-adding a child to its own parent only moves it (no events).
//
// The C++ operations report a bad call with a trace and a false/null answer; the same
// operations called by name raise the runtime's ArgumentError or RangeError.

#include <memory>
#include <vector>

#include "platform/display/InteractiveObject.h"

namespace platform {

class DisplayObjectContainer : public InteractiveObject {
  PLATFORM_OBJECT(DisplayObjectContainer)
 public:
  using Children = std::vector<std::shared_ptr<DisplayObject>>;

  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  DisplayObjectContainer* asContainer() noexcept override { return this; }

  const Children& children() const noexcept { return children_; }
  int numChildren() const noexcept { return static_cast<int>(children_.size()); }
  bool mouseChildren() const noexcept { return mouseChildren_; }
  void setMouseChildren(bool v) noexcept { mouseChildren_ = v; }
  bool tabChildren() const noexcept { return tabChildren_; }
  void setTabChildren(bool v) noexcept { tabChildren_ = v; }

  // Answer the child, or null when refused (null child, self, an ancestor).
  std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
  // Answer the removed child, or null when it is not a child / the index is out of range.
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes the children from begin to end (both included; end -1: the last one).
  bool removeChildren(int begin = 0, int end = -1);
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  // The first child with that name, or null.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  // -1 when not a child.
  int getChildIndex(const DisplayObject* child) const noexcept;
  bool setChildIndex(const DisplayObject* child, int index);
  bool swapChildren(const DisplayObject* a, const DisplayObject* b);
  bool swapChildrenAt(int a, int b);
  // True for the container itself and every descendant.
  bool contains(const DisplayObject* other) const noexcept;

  void addBounds(const Matrix& toTarget, bool withStrokes, BoundsAccumulator& acc) const override;
  bool hitShapeGlobal(const Point& global) const override;

 protected:
  void onAddedToStage() override;
  void onRemovedFromStage() override;
  // Why a child cannot be added here ("" when it can).
  std::string refusal(const DisplayObject* child) const;
  // Inserts a child that has no parent, then sends the events.
  void insertChild(const std::shared_ptr<DisplayObject>& child, std::size_t index);
  // Sends the removal events and unlinks; answers the child (null if it left already).
  std::shared_ptr<DisplayObject> detachChild(DisplayObject* child);
  // Runs the stage arrival / departure hooks over a subtree.
  static void markStage(DisplayObject& d, bool arrived);
  // For containers whose named children read as members: the child of that name, unless
  // the name is one of the class's methods.
  bool childAsMember(std::string_view name, Value& out);

 private:
  Children children_;
  bool mouseChildren_ = true;
  bool tabChildren_ = true;
};

}  // namespace platform
