/*
 * Keeps an element's place, transform, look and mask. Position, scales and two axis angles are the
 * editable form of the transform; setters mark the matrix dirty and matrix() rebuilds it when next
 * read, while setMatrix() goes the other way and derives the components. Questions about the tree,
 * such as the stage, the root, visibility and combined transforms, are answered by walking the
 * parent links at each call, so nothing needs updating when an ancestor changes.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;

// Angle in -pi..pi.
double wrapAngle(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::remainder(a, 2 * std::numbers::pi);
  return a;
}
}  // namespace

DisplayObject::DisplayObject() {
  static std::uint64_t counter = 0;
  name_ = "instance" + std::to_string(++counter);
}

DisplayObject::~DisplayObject() = default;

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentPtr() const {
  if (!parent_) return nullptr;
  // Needs the parent to be owned by a shared_ptr; otherwise shared_from_this() throws.
  return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

const DisplayObject& DisplayObject::top() const noexcept {
  const DisplayObject* d = this;
  while (d->parent_) d = d->parent_;
  return *d;
}

Stage* DisplayObject::stage() const noexcept {
  const DisplayObject& t = top();
  // A tree whose top is not a Stage gives null, which is how onStage() tells a detached subtree.
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(&t));
}

DisplayObject* DisplayObject::root() const noexcept {
  const DisplayObject* d = this;
  for (; d; d = d->parent_)
    if (d->isRoot_) return const_cast<DisplayObject*>(d);
  return stage();
}

bool DisplayObject::isAncestorOf(const DisplayObject& other) const noexcept {
  for (const DisplayObject* d = other.parent_; d; d = d->parent_)
    if (d == this) return true;
  return false;
}

EventDispatcher* DisplayObject::eventParent() const {
  return parent_;
}

// ---- transform ----

void DisplayObject::setX(double v) {
  // A non-finite value leaves the old one in place and does not count as a change; setting an
  // equal value does count.
  if (!std::isfinite(v)) return;
  x_ = v;
  matrixDirty_ = true;
  ++changeCount_;
}

void DisplayObject::setY(double v) {
  if (!std::isfinite(v)) return;
  y_ = v;
  matrixDirty_ = true;
  ++changeCount_;
}

void DisplayObject::setScaleX(double v) {
  if (!std::isfinite(v)) return;
  scaleX_ = v;
  matrixDirty_ = true;
  ++changeCount_;
}

void DisplayObject::setScaleY(double v) {
  if (!std::isfinite(v)) return;
  scaleY_ = v;
  matrixDirty_ = true;
  ++changeCount_;
}

double DisplayObject::rotation() const noexcept {
  const double deg = wrapAngle(rotX_) / kDeg;
  // Both ends of the range mean the same direction, so -180 is reported as 180.
  return deg == -180.0 ? 180.0 : deg;
}

void DisplayObject::setRotation(double degrees) {
  if (!std::isfinite(degrees)) return;
  const double r = wrapAngle(degrees * kDeg);
  // Turns the second axis by the same amount to keep the skew: with axes at 10 and 30 degrees,
  // setting 50 moves the second to 70.
  rotY_ = wrapAngle(rotY_ + (r - rotX_));
  rotX_ = r;
  matrixDirty_ = true;
  ++changeCount_;
}

void DisplayObject::rebuildMatrix() const {
  matrix_ = Matrix{scaleX_ * std::cos(rotX_),
                   scaleX_ * std::sin(rotX_),
                   -scaleY_ * std::sin(rotY_),
                   scaleY_ * std::cos(rotY_),
                   x_,
                   y_};
  matrixDirty_ = false;
}

const Matrix& DisplayObject::matrix() const noexcept {
  if (matrixDirty_) rebuildMatrix();
  return matrix_;
}

// Splits a matrix into scales and axis angles. For a = -1 and d = 1 with b and c at 0, the
// determinant is negative, so the result is scaleX 1, scaleY -1 and both angles at 180 degrees,
// which rebuildMatrix() turns back into the same matrix.
void DisplayObject::takeMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::hypot(m.a, m.b);
  scaleY_ = std::hypot(m.c, m.d);
  if (scaleX_ != 0) rotX_ = std::atan2(m.b, m.a);
  if (m.determinant() < 0) {
    // A mirrored transform shows as a negative vertical scale.
    scaleY_ = -scaleY_;
    if (scaleY_ != 0) rotY_ = std::atan2(m.c, -m.d);
  } else if (scaleY_ != 0) {
    rotY_ = std::atan2(-m.c, m.d);
  }
  // An axis of zero length has no direction and borrows the other's angle. If both are zero, the
  // second axis's old angle serves for both.
  if (scaleX_ == 0) rotX_ = rotY_;
  if (scaleY_ == 0) rotY_ = rotX_;
  // The given matrix is stored as it is, since rebuilding it from the components could add
  // rounding errors.
  matrix_ = m;
  matrixDirty_ = false;
  ++changeCount_;
}

void DisplayObject::setMatrix(const Matrix& m) {
  if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
      !std::isfinite(m.tx) || !std::isfinite(m.ty))
    return;
  takeMatrix(m);
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // The element's own matrix applies first, then each ancestor's, the topmost included.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.concat(p->matrix());
  return m;
}

Matrix DisplayObject::matrixTo(const DisplayObject* target) const {
  if (target == this) return Matrix{};
  // The direct parent needs no trip to the top and back, which saves an inversion and its
  // rounding.
  if (target && target == parent_) return matrix();
  const Matrix toTop = concatenatedMatrix();
  if (!target) return toTop;
  // Goes up to the top, then down into the target: with x at 110 from the top and the target at
  // 30, the result is 80.
  return toTop.concat(target->concatenatedMatrix().inverted());
}

void DisplayObject::setAlpha(double a) {
  // std::clamp would let a non-number through; infinities are clamped to 0 or 1.
  if (std::isnan(a)) return;
  alpha_ = std::clamp(a, 0.0, 1.0);
  ++changeCount_;
}

bool DisplayObject::visibleOnScreen() const noexcept {
  for (const DisplayObject* d = this; d; d = d->parent_)
    if (!d->visible_) return false;
  return true;
}

// ---- look ----

ColorTransform DisplayObject::concatenatedColorTransform() const {
  ColorTransform ct = colorTransform_;
  for (const DisplayObject* p = parent_; p; p = p->parent_) ct = ct.concat(p->colorTransform_);
  return ct;
}

bool DisplayObject::setBlendMode(std::string_view mode) {
  if (mode.empty()) return false;
  blendMode_ = std::string(mode);
  return true;
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& mask) {
  // An element cannot mask itself; such a call leaves the current mask in place.
  if (mask.get() == this) return;
  // The old mask must forget this element before the link is replaced, or it would still report
  // itself as a mask.
  if (mask_) mask_->maskOf_.reset();
  mask_ = mask;
  if (mask_) {
    // A mask serves one element at a time.
    if (auto previous = mask_->maskOf_.lock(); previous && previous.get() != this)
      previous->mask_.reset();
    // Only a weak link, so that element and mask do not keep each other alive. The element must
    // already be owned by a shared_ptr here.
    mask_->maskOf_ = std::static_pointer_cast<DisplayObject>(shared_from_this());
  }
}

DisplayObject* DisplayObject::maskedObject() const noexcept {
  // The lock ends with this statement, so the pointer returned does not keep the element alive.
  return maskOf_.lock().get();
}

void DisplayObject::onAddedToStage() {
  // Without a current runtime the earlier frame number stays.
  if (Runtime* rt = Runtime::currentOrNull()) stageEntryFrame_ = rt->loop().frameCount();
}

void DisplayObject::onRemovedFromStage() {}

std::string DisplayObject::toText() const {
  return "[object " + className() + "]";
}

}  // namespace platform
