#pragma once
// Volume (0 to 1) and pan (-1 left to 1 right) of a channel or of the global mixer.
// Reading a channel's transform gives a copy; setting one copies its values in.

#include "platform/value/Object.h"

namespace platform {

class SoundTransform : public Object {
  PLATFORM_OBJECT(SoundTransform)
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  double volume;
  double pan;
};

}  // namespace platform
