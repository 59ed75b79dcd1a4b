#pragma once
// The global mixer: a fixed number of channels, the global volume, and stop-all.
// A runtime service (Runtime::get<SoundMixer>()); it plays through the headless output
// until a host sets another.

#include <array>
#include <memory>

#include "platform/sound/AudioOutput.h"
#include "platform/sound/SoundTransform.h"

namespace platform {

class Sound;
class SoundChannel;

class SoundMixer {
 public:
  static constexpr int kChannels = 32;

  SoundMixer();
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // The mixer of the current runtime.
  static SoundMixer& current();

  // Stops every channel, then plays through `output` from now on.
  void setOutput(std::shared_ptr<AudioOutput> output);
  AudioOutput& output() noexcept { return *output_; }

  double volume() const noexcept { return volume_; }
  // 0 (silence) to 1; negative values count as 0.
  void setVolume(double volume);
  // A copy of the global volume (pan 0).
  std::shared_ptr<SoundTransform> soundTransform() const;
  // Takes the transform's volume.
  void setSoundTransform(const SoundTransform& t) { setVolume(t.volume); }

  // Stops every channel; no channel reports its completion.
  void stopAll();
  int channelsInUse() const;

  // A channel playing the sound, or null when all channels are taken or the output
  // refuses. Called by Sound::play.
  std::shared_ptr<SoundChannel> open(const std::shared_ptr<const SoundData>& data, double startMs,
                                     int loops, const SoundTransform* transform);
  // The channel has stopped or ended: its slot is free again.
  void release(int slot);

 private:
  std::shared_ptr<AudioOutput> output_;
  std::array<std::shared_ptr<SoundChannel>, kChannels> slots_;
  double volume_ = 1;
};

}  // namespace platform
