#pragma once
// The splash content laid out for a screen: the mark and the name above the middle, the
// progress halfway between the mark and the bottom, the line at the bottom. The graphics
// movie's splash and the shell's first splash share it, so that the first frame a user
// sees is the splash that loading then fills.

#include "platform/value/Value.h"

namespace orv {

struct SplashLayout {
  // `contain` holds _Image, _Logo, _Loader and _Text; sizes in design units.
  static void place(const platform::Value& contain, double width, double height, bool isPad);
  // The shell's own splash (`_Splash` of the outer clip, its content in `_Contain`) scaled
  // from the shell's reference width to the stage and laid out for it.
  static void placeShellSplash(const platform::Value& outer);
};

}  // namespace orv
