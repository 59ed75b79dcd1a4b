#pragma once
// One playing sound: its position in the sound (milliseconds), its volume and pan, and
// stop. "soundComplete" is dispatched when it has played to the end, its loops included;
// afterwards (and after stop) the position stays where it ended.

#include "platform/core/EventDispatcher.h"
#include "platform/sound/SoundTransform.h"

namespace platform {

class SoundChannel : public EventDispatcher {
  PLATFORM_OBJECT(SoundChannel)
 public:
  explicit SoundChannel(int slot) : slot_(slot) {}
  ~SoundChannel() override;

  double position() const;
  bool playing() const noexcept { return playing_; }
  std::shared_ptr<SoundTransform> soundTransform() const;
  void setSoundTransform(const SoundTransform& t);
  double volume() const noexcept { return volume_; }
  double pan() const noexcept { return pan_; }
  void stop();

  // Called by the mixer.
  void started(double endPositionMs) { playing_ = true, endPosition_ = endPositionMs; }
  void ended();
  void halted();

 private:
  int slot_;
  bool playing_ = false;
  double volume_ = 1;
  double pan_ = 0;
  double endPosition_ = 0;
  double stoppedAt_ = 0;
};

}  // namespace platform
