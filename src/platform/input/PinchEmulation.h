#pragma once
// Two fingers made up for a host whose pointer has none: a zoom asked with the wheel (Ctrl
// held) or a touchpad's pinch gesture becomes the pinch a phone user makes, two touch points
// on either side of the pointer (horizontally, the first one primary) moving apart to zoom
// in and together to zoom out, so that whatever reacts to a pinch reacts to it.
//
// A pinch begins at the first step, about the pointer, with the fingers kStartGap apart
// (pixels); a wheel notch moves them kNotchGap apart or together, a touchpad gesture sets
// their gap to kStartGap times its scale. The fingers lift when the touchpad's gesture ends, when
// no notch has come for kIdleMs, when a step comes about another point, or before their gap leaves
// [kMinGap, kMaxGap] (the next pinch then begins at kStartGap), so that neither finger ever
// travels far. It makes up fingers only while no other touch is down.

#include "platform/display/Point.h"

namespace platform {

class InputManager;

class PinchEmulation {
 public:
  static constexpr double kStartGap = 160;
  static constexpr double kNotchGap = 24;
  static constexpr double kMinGap = 40;
  static constexpr double kMaxGap = 400;
  static constexpr double kIdleMs = 250;
  // A step this far from the pinch's centre (pixels) begins a pinch of its own.
  static constexpr double kMoved = 8;

  explicit PinchEmulation(InputManager& input) : input_(input) {}
  PinchEmulation(const PinchEmulation&) = delete;
  PinchEmulation& operator=(const PinchEmulation&) = delete;

  // Wheel notches about the point (positive: zoom in), at that time in milliseconds.
  void wheel(Point at, double notches, double nowMs);
  // A touchpad's pinch gesture: its start about the point, then its scale since the start.
  void gestureBegin(Point at);
  void gestureScale(double scale);

  // Lifts the fingers (the gesture ended, the pointer is wanted for something else).
  void end();
  // Lifts the fingers of a wheel pinch that has had no notch for kIdleMs.
  void idle(double nowMs);
  bool active() const noexcept { return active_; }
  // Whether a pointer move to that point leaves the pinch.
  bool leaves(Point at) const;

 private:
  bool begin(Point at);
  void moveTo(double gap);
  Point finger(int side, double gap) const { return {center_.x + side * gap / 2, center_.y}; }

  InputManager& input_;
  bool active_ = false;
  bool wheelPinch_ = false;
  Point center_;
  double gap_ = kStartGap;
  // The gesture's scale when this pinch began (1, or where an earlier pinch of it ended).
  double scaleBase_ = 1;
  double lastNotchMs_ = 0;
};

}  // namespace platform
