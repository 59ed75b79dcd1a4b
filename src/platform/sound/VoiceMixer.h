#pragma once
// The mixing of a device output: the voices of the mixer's channels decoded from their
// MP3 data as they play, resampled to the device's rate and mixed into interleaved 16-bit
// stereo, with each voice's volume and pan and the master volume. The device pulls
// blocks (mix) on its own thread and says how many frames it has played so far
// (setPlayed); a voice's position and its end follow the played frames, not the mixed
// ones. Every call is safe from any thread.
//
// Pan: -1 (left) to 1 (right); a side loses what the other gains beyond the centre.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/AudioOutput.h"

namespace platform {

class MpegDecoder;

class VoiceMixer {
 public:
  static constexpr int kChannels = 2;

  explicit VoiceMixer(long rate = 44100);
  ~VoiceMixer();
  VoiceMixer(const VoiceMixer&) = delete;
  VoiceMixer& operator=(const VoiceMixer&) = delete;

  long rate() const noexcept { return rate_; }

  // Starts (or restarts) a voice under the id; it sounds from the next mixed block. False,
  // with the reason, when its data cannot be decoded.
  bool start(int id, const AudioOutput::Voice& voice, std::string* error = nullptr);
  void stop(int id);
  void setGain(int id, double volume, double pan);
  void setMasterVolume(double volume);

  // The next `frames` frames of output (frames * 2 samples).
  void mix(std::int16_t* out, std::size_t frames);
  // Output frames the device has played since it began (never goes back).
  void setPlayed(std::int64_t frames);
  std::int64_t mixed() const;

  // Position of a voice in its sound (milliseconds), as far as it has been heard.
  double position(int id) const;
  bool has(int id) const;
  // Voices heard to their end (loops included) since the last call; they are gone.
  std::vector<int> takeEnded();
  std::size_t voiceCount() const;

 private:
  struct Voice;
  bool fill(Voice& v);
  double positionOf(const Voice& v) const;

  const long rate_;
  mutable std::mutex mutex_;
  std::map<int, std::unique_ptr<Voice>> voices_;
  double master_ = 1;
  std::int64_t mixed_ = 0;
  std::int64_t played_ = 0;
};

}  // namespace platform
