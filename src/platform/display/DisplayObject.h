#pragma once
// The base of every element of the display tree: a name, a place in the tree (parent,
// stage, root), a transform (x, y, scale, rotation in degrees, or the full matrix), alpha,
// visibility, a colour transform, a blend mode and an optional mask. Sizes and bounds are
// measured through every transform of the subtree; invisible children count.
//
// Kinds of content plug in through three hooks: contentBounds (own content, local),
// hitContent (does a local point touch the content) and setWidth/setHeight (a text field
// resizes its box instead of scaling).
//
// Elements live in shared_ptr; the parent link is a plain back link that the parent
// clears when it lets the child go. Properties and methods are reachable by name through
// the class table ("x", "alpha", "getBounds", ...).

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EventDispatcher.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Matrix.h"

namespace platform {

class Bitmap;
class DisplayObjectContainer;
class InteractiveObject;
class TextField;
class Stage;
class Graphics;

class DisplayObject : public EventDispatcher {
  PLATFORM_OBJECT(DisplayObject)
 public:
  DisplayObject();
  ~DisplayObject() override;

  // ---- place in the tree ----
  const std::string& name() const noexcept { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  DisplayObjectContainer* parent() const noexcept { return parent_; }
  std::shared_ptr<DisplayObjectContainer> parentPtr() const;
  // The stage when the element is on the display list; null otherwise.
  Stage* stage() const noexcept;
  bool onStage() const noexcept { return stage() != nullptr; }
  // The nearest ancestor (or self) marked as a root (the program's root clip, a loaded
  // movie's root); else the stage when on the list; else null.
  DisplayObject* root() const noexcept;
  bool isRoot() const noexcept { return isRoot_; }
  void setIsRoot(bool r) noexcept { isRoot_ = r; }
  // The topmost ancestor (self when there is no parent).
  const DisplayObject& top() const noexcept;
  bool isAncestorOf(const DisplayObject& other) const noexcept;

  virtual DisplayObjectContainer* asContainer() noexcept { return nullptr; }
  const DisplayObjectContainer* asContainer() const noexcept {
    return const_cast<DisplayObject*>(this)->asContainer();
  }
  virtual InteractiveObject* asInteractive() noexcept { return nullptr; }
  // The vector drawing of shapes, sprites and clips; null for other kinds (and for a
  // sprite whose graphics were never asked for).
  virtual Graphics* vectorGraphics() const noexcept { return nullptr; }
  // The other kinds a renderer draws; null for the rest.
  virtual const Bitmap* asBitmap() const noexcept { return nullptr; }
  virtual const TextField* asTextField() const noexcept { return nullptr; }

  // ---- transform ----
  double x() const noexcept { return x_; }
  double y() const noexcept { return y_; }
  void setX(double v);
  void setY(double v);
  double scaleX() const noexcept { return scaleX_; }
  double scaleY() const noexcept { return scaleY_; }
  void setScaleX(double v);
  void setScaleY(double v);
  // Degrees in -180..180.
  double rotation() const noexcept;
  void setRotation(double degrees);
  // Local space → parent space.
  const Matrix& matrix() const noexcept;
  void setMatrix(const Matrix& m);
  // Local space → the space of the top of the tree (the stage when on the list).
  Matrix concatenatedMatrix() const;
  // Local space → the target's space (null target: the top of the tree).
  Matrix matrixTo(const DisplayObject* target) const;

  double alpha() const noexcept { return alpha_; }
  void setAlpha(double a);
  bool visible() const noexcept { return visible_; }
  void setVisible(bool v) {
    visible_ = v;
    ++changeCount_;
  }
  // Whether this element and every ancestor is visible.
  bool visibleOnScreen() const noexcept;

  // ---- sizes and bounds ----
  // Size of the bounds in the parent's space.
  double width() const;
  double height() const;
  // Changes the scale so that the bounds in the parent's space get that size (the
  // element is stretched along the parent's axis). A negative or non-number value is
  // ignored; an element without content keeps its scale.
  virtual void setWidth(double w);
  virtual void setHeight(double h);
  // Bounds of the subtree in the target's space (null: the top of the tree), strokes
  // included (getBounds) or left out (getRect). An element without content answers a
  // zero rectangle at its registration point.
  Rect getBounds(const DisplayObject* target) const;
  Rect getRect(const DisplayObject* target) const;
  // Adds the subtree's bounds, seen through `toTarget`, to the accumulator.
  virtual void addBounds(const Matrix& toTarget, bool withStrokes, BoundsAccumulator& acc) const;

  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;
  // Stage coordinates. With shapeFlag, whether a point of the drawn content (children
  // included, masks applied) lies there; else whether it lies inside the bounds.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
  // Whether the two elements' bounds (in the top space) intersect.
  bool hitTestObject(const DisplayObject& other) const;
  // Shape test of the subtree at a point of the top space; masks applied, visibility not.
  virtual bool hitShapeGlobal(const Point& global) const;

  // ---- hooks for kinds of content ----
  // Bounds of the element's own content in its local space; false when it has none.
  virtual bool contentBounds(Rect& out, bool withStrokes) const;
  // Whether a local point touches the own content. Default: inside the content bounds
  // (pictures, text boxes); vector shapes test their geometry when shapeFlag is set.
  virtual bool hitContent(const Point& local, bool shapeFlag) const;

  // ---- look ----
  const ColorTransform& colorTransform() const noexcept { return colorTransform_; }
  void setColorTransform(const ColorTransform& ct) {
    colorTransform_ = ct;
    ++changeCount_;
  }
  ColorTransform concatenatedColorTransform() const;
  const std::string& blendMode() const noexcept { return blendMode_; }
  // "normal" or "layer" (others accepted as written); false for an empty text.
  bool setBlendMode(std::string_view mode);
  bool cacheAsBitmap() const noexcept { return cacheAsBitmap_; }
  void setCacheAsBitmap(bool v) noexcept { cacheAsBitmap_ = v; }
  // Filters are kept, not applied.
  const Value& filters() const noexcept { return filters_; }
  void setFilters(Value v) { filters_ = std::move(v); }

  // The element whose drawn shape clips this one (null: none). An element used as a
  // mask is not drawn and takes no pointer input itself.
  const std::shared_ptr<DisplayObject>& mask() const noexcept { return mask_; }
  void setMask(const std::shared_ptr<DisplayObject>& mask);
  // The element this one masks, when it is a mask.
  DisplayObject* maskedObject() const noexcept;
  bool isMask() const noexcept { return maskedObject() != nullptr; }

  // Parent for event propagation.
  EventDispatcher* eventParent() const override;
  std::string toText() const override;

  // Frame of the loop at which the element was last put on the stage (timelines use it
  // to leave a clip that just arrived at its frame until the next frame).
  std::uint64_t stageEntryFrame() const noexcept { return stageEntryFrame_; }
  // Grows at every change of the transform, alpha, visibility or colour transform (a
  // timeline uses it to leave alone what the program changed).
  std::uint32_t changeCount() const noexcept { return changeCount_; }

 protected:
  friend class DisplayObjectContainer;
  // Called by the container with the element already linked / still linked.
  virtual void onAddedToStage();
  virtual void onRemovedFromStage();

 private:
  void rebuildMatrix() const;
  void takeMatrix(const Matrix& m);
  void stretch(double factorX, double factorY);
  void resizeAxis(int axis, double size);

  std::string name_;
  DisplayObjectContainer* parent_ = nullptr;
  bool isRoot_ = false;

  // Transform as components (rotations of the two axes, so that skew survives) plus the
  // matrix they make, rebuilt on demand.
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
  double rotX_ = 0, rotY_ = 0;  // radians
  mutable Matrix matrix_;
  mutable bool matrixDirty_ = false;

  double alpha_ = 1;
  bool visible_ = true;
  ColorTransform colorTransform_;
  std::string blendMode_ = "normal";
  bool cacheAsBitmap_ = false;
  Value filters_;
  std::shared_ptr<DisplayObject> mask_;
  std::weak_ptr<DisplayObject> maskOf_;
  std::uint64_t stageEntryFrame_ = 0;
  std::uint32_t changeCount_ = 0;
};

}  // namespace platform
