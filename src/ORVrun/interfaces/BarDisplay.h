#pragma once
// What the two bars do to their clips: the slides ("openTransition" frame tweens of
// byFps(10) frames, none on a short phone), putting a clip on top of its holder or taking
// it off the display, and the looks of a button's parts.

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class TextField;
}  // namespace platform

namespace orv {

class BarDisplay {
 public:
  using Value = platform::Value;

  // The frames of a bar's or a pop-up's slide.
  static int frames();
  // Slides the clip's y to `y` ("openTransition", replacing a running one) along the curve
  // (100 decelerates, -100 accelerates, [-100, 100] both), then runs `end`.
  static void slideY(const Value& clip, double y, const Value& curve,
                     std::function<void()> end = {});
  // Stops a running slide of the clip (its end never runs).
  static void stopSlide(const Value& clip);
  // The clip on top of the holder's children (added when it is elsewhere), shown.
  static void putOnTop(const Value& clip, const Value& holder);
  // The clip in the holder, just behind `other` when that is in the holder (else on top),
  // shown.
  static void putBehind(const Value& clip, const Value& other, const Value& holder);
  // The clip taken out of its parent.
  static void takeOff(const Value& clip);
  static bool onDisplay(const Value& clip);

  // The part reached by the names, or null.
  static platform::DisplayObject* part(const Value& clip, std::initializer_list<const char*> names);
  static platform::TextField* field(const Value& clip, std::initializer_list<const char*> names);
  static void setAlpha(const Value& clip, const char* name, double alpha);
  static void setVisible(const Value& clip, bool visible);
  // The selected look (_Up and _Down transparent, _Select opaque) or the normal one.
  static void lookSelected(const Value& button, bool selected);
  // Whether the clip and its parts take pointer input.
  static void setPointer(const Value& clip, bool on);
  // Height of a clip as its parent sees it (0 when absent).
  static double height(const Value& clip);
};

}  // namespace orv
