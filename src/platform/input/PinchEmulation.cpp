/*
 * Acts out a two-finger pinch for hosts with a wheel or a scale gesture, by feeding two touches to
 * the input manager. Both sources start through begin, change the gap through moveTo and finish
 * through end, and wheelPinch_ tells which one owns the running pinch. A wheel has no end of its
 * own, so idle must be called with the same clock as wheel to lift its fingers.
 */
#include "platform/input/PinchEmulation.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputManager.h"

namespace platform {

namespace {

// The fingers' touch ids: no other touch is down while they are.
constexpr int kFirst = 1, kSecond = 2;

bool outside(double gap) {
  return gap < PinchEmulation::kMinGap || gap > PinchEmulation::kMaxGap;
}

}  // namespace

bool PinchEmulation::begin(Point at) {
  // Refused while a touch or button is down, as the pinch needs its ids free and its first finger
  // to be primary.
  if (input_.touchesDown() > 0 || input_.pointerIsDown()) return false;
  active_ = true;
  center_ = at;
  gap_ = kStartGap;
  input_.touchBegin(kFirst, finger(-1, gap_).x, finger(-1, gap_).y);
  input_.touchBegin(kSecond, finger(1, gap_).x, finger(1, gap_).y);
  return true;
}

void PinchEmulation::moveTo(double gap) {
  gap_ = gap;
  input_.touchMove(kFirst, finger(-1, gap_).x, finger(-1, gap_).y);
  input_.touchMove(kSecond, finger(1, gap_).x, finger(1, gap_).y);
}

void PinchEmulation::end() {
  if (!active_) return;
  // Cleared before the touches end, so a listener that calls back into end does nothing.
  active_ = false;
  wheelPinch_ = false;
  // The primary finger last, so the pointer's release comes after both.
  input_.touchEnd(kSecond, finger(1, gap_).x, finger(1, gap_).y);
  input_.touchEnd(kFirst, finger(-1, gap_).x, finger(-1, gap_).y);
}

bool PinchEmulation::leaves(Point at) const {
  return active_ && std::hypot(at.x - center_.x, at.y - center_.y) > kMoved;
}

void PinchEmulation::wheel(Point at, double notches, double nowMs) {
  if (notches == 0) return;
  // A notch during a gesture's pinch, or too far from the centre, ends that pinch and starts a new
  // one at the present position.
  if (active_ && (!wheelPinch_ || leaves(at))) end();
  double gap = gap_ + notches * kNotchGap;
  if (active_ && outside(gap)) end();
  if (!active_) {
    if (!begin(at)) return;
    wheelPinch_ = true;
    // A new pinch counts from the start gap, and the clamp keeps one large turn within the limits.
    gap = std::clamp(kStartGap + notches * kNotchGap, kMinGap, kMaxGap);
  }
  lastNotchMs_ = nowMs;
  moveTo(gap);
}

void PinchEmulation::gestureBegin(Point at) {
  end();
  if (begin(at)) scaleBase_ = 1;
}

void PinchEmulation::gestureScale(double scale) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!active_ || wheelPinch_ || !(scale > 0)) return;
  const double gap = kStartGap * scale / scaleBase_;
  if (!outside(gap)) {
    moveTo(gap);
    return;
  }
  // The fingers have gone far enough: a new pinch, its scale counted from here.
  const Point at = center_;
  end();
  // The new pinch opens at the start gap and this scale becomes its base: restarted at 2, a later
  // scale of 3 gives 1.5 times the start gap.
  if (begin(at)) scaleBase_ = scale;
}

void PinchEmulation::idle(double nowMs) {
  // Only a wheel's pinch times out; a gesture may rest as long as it likes.
  if (active_ && wheelPinch_ && nowMs - lastNotchMs_ >= kIdleMs) end();
}

}  // namespace platform
