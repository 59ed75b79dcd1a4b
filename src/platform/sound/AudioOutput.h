#pragma once
// Where channels sound: the mixer hands voices to an output, which plays them and says
// where they are and when they end. The headless output follows the runtime's clock;
// a device output (desktop shell) mixes and plays the decoded samples.

#include <functional>
#include <memory>

#include "platform/sound/SoundData.h"

namespace platform {

class AudioOutput {
 public:
  struct Voice {
    std::shared_ptr<const SoundData> data;
    double startMs = 0;
    // Times the voice goes back to startMs after reaching the end.
    int loops = 0;
    double volume = 1;
    double pan = 0;
  };

  virtual ~AudioOutput() = default;
  // Starts a voice under an id of the mixer (0 to 31); `ended` runs on the loop once
  // it has played to the end, loops included. False when the voice cannot start.
  virtual bool start(int id, const Voice& voice, std::function<void()> ended) = 0;
  virtual void stop(int id) = 0;
  // Position of a running voice in its sound, in milliseconds.
  virtual double position(int id) const = 0;
  // The channel's own volume and pan; the output applies the master volume on top.
  virtual void setGain(int id, double volume, double pan) = 0;
  virtual void setMasterVolume(double volume) = 0;
};

}  // namespace platform
