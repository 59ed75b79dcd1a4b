/*
 * Turns compressed voices into one stereo stream and keeps two clocks in output frames: mixed_
 * counts what mix has produced and played_ what the device reports as heard. Starting a voice
 * stamps it with mixed_; mix then pulls source frames through fill, resamples them and notes where
 * the voice ran out. Positions and takeEnded compare those stamps with played_, so a voice stays
 * in the map after its last frame is mixed until that frame has been heard. One mutex guards the
 * voices, the master volume and both clocks.
 */
#include "platform/sound/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/MpegDecoder.h"

namespace platform {

namespace {
// Source frames decoded at a time.
constexpr std::size_t kDecodeFrames = 2304;
}  // namespace

// The state of one playing voice. The buffer is a sliding window over the decoded sound, and the
// cursor is fractional because source and output rates may differ.
struct VoiceMixer::Voice {
  AudioOutput::Voice voice;
  std::unique_ptr<MpegDecoder> decoder;
  int channels = 1;
  double step = 1;                   // source frames per output frame
  std::vector<std::int16_t> buffer;  // decoded source frames, interleaved
  std::size_t frames = 0;            // frames in the buffer
  double cursor = 0;                 // read position in the buffer, in source frames
  int loopsLeft = 0;
  bool exhausted = false;
  std::int64_t startAt = 0;  // output frame where it began
  std::int64_t endAt = -1;   // output frame after its last one, once mixed
  float left = 1, right = 1;

  void setGain(double volume, double pan) {
    volume = std::max(0.0, volume);
    pan = std::clamp(pan, -1.0, 1.0);
    // Panning lowers the far side and leaves the near one at full volume: volume 0.8 with pan 0.5
    // gives left 0.4 and right 0.8.
    left = static_cast<float>(volume * (pan > 0 ? 1 - pan : 1));
    right = static_cast<float>(volume * (pan < 0 ? 1 + pan : 1));
  }
  std::int16_t sample(std::size_t frame, int side) const {
    // A mono sound has one sample per frame, which serves both sides.
    return buffer[frame * static_cast<std::size_t>(channels) +
                  static_cast<std::size_t>(channels == 1 ? 0 : side)];
  }
};

// A rate of zero or less becomes 44100, since the rate is a divisor for steps and positions.
VoiceMixer::VoiceMixer(long rate) : rate_(rate > 0 ? rate : 44100) {}
VoiceMixer::~VoiceMixer() = default;

bool VoiceMixer::start(int id, const AudioOutput::Voice& voice, std::string* error) {
  if (!voice.data || !voice.data->bytes || voice.data->bytes->empty()) {
    if (error) *error = "no sound data";
    return false;
  }
  auto v = std::make_unique<Voice>();
  v->voice = voice;
  // Opening and seeking happen before the lock is taken, so a slow decoder does not hold up mix on
  // the device's thread.
  v->decoder = MpegDecoder::open(*voice.data, error);
  if (!v->decoder) return false;
  if (voice.startMs > 0 && !v->decoder->seekMs(voice.startMs)) {
    if (error) *error = "cannot seek to " + std::to_string(voice.startMs) + " ms";
    return false;
  }
  v->channels = std::max(1, v->decoder->channels());
  // A 22050 Hz sound on a 44100 Hz device gives 0.5, so each source frame spans two output frames.
  v->step = static_cast<double>(v->decoder->rate()) / static_cast<double>(rate_);
  v->loopsLeft = std::max(0, voice.loops);
  v->setGain(voice.volume, voice.pan);
  std::lock_guard<std::mutex> lock(mutex_);
  // Read under the same lock that adds the voice, so no block can be mixed between the stamp and
  // the insertion.
  v->startAt = mixed_;
  voices_[id] = std::move(v);
  return true;
}

void VoiceMixer::stop(int id) {
  // Declared before the lock, so it is destroyed after the lock is released.
  std::unique_ptr<Voice> gone;  // freed outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  gone = std::move(it->second);
  voices_.erase(it);
}

void VoiceMixer::setGain(int id, double volume, double pan) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second->voice.volume = volume;
  it->second->voice.pan = pan;
  it->second->setGain(volume, pan);
}

void VoiceMixer::setMasterVolume(double volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  master_ = std::max(0.0, volume);
}

// Decodes more source frames after the cursor; false when the sound has no more.
bool VoiceMixer::fill(Voice& v) {
  // Whole frames behind the cursor are dropped, but the frame under it stays for interpolation.
  // With 2304 frames and the cursor at 2303.5, 2303 go, one remains and the cursor becomes 0.5.
  const auto keep = static_cast<std::size_t>(v.cursor);
  if (keep > 0) {
    // A step above 1 can carry the cursor past the end of the buffer; the excess stays in the
    // cursor and is skipped in the frames decoded next.
    const std::size_t drop = std::min(keep, v.frames);
    v.buffer.erase(v.buffer.begin(),
                   v.buffer.begin() + static_cast<std::ptrdiff_t>(drop * v.channels));
    v.frames -= drop;
    v.cursor -= static_cast<double>(drop);
  }
  while (!v.exhausted) {
    const std::size_t at = v.buffer.size();
    v.buffer.resize(at + kDecodeFrames * static_cast<std::size_t>(v.channels));
    const std::size_t got = v.decoder->read(v.buffer.data() + at, kDecodeFrames);
    // Trims the space reserved for a full read to what the decoder delivered.
    v.buffer.resize(at + got * static_cast<std::size_t>(v.channels));
    v.frames += got;
    if (got > 0) return true;
    // A loop goes back to the start offset, not to zero, and its frames are appended to the same
    // buffer, so the join is interpolated like any other pair of frames. A failed seek ends the
    // voice.
    if (v.loopsLeft > 0 && v.decoder->seekMs(v.voice.startMs)) {
      --v.loopsLeft;
      continue;
    }
    v.exhausted = true;
  }
  return false;
}

void VoiceMixer::mix(std::int16_t* out, std::size_t frames) {
  // Voices are added up as floats, so a sum may pass the 16-bit range until it is clamped at the
  // end.
  std::vector<float> sum(frames * kChannels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  const auto master = static_cast<float>(master_);
  for (auto& [id, p] : voices_) {
    Voice& v = *p;
    if (v.endAt >= 0) continue;
    for (std::size_t i = 0; i < frames; ++i) {
      auto at = static_cast<std::size_t>(v.cursor);
      // Interpolation needs the frame after the cursor too, so more is decoded when the cursor
      // reaches the last buffered frame.
      if (at + 1 >= v.frames && !v.exhausted) fill(v);
      at = static_cast<std::size_t>(v.cursor);
      if (at >= v.frames) {
        // The end is the absolute index of the first output frame without this voice: with 4410
        // frames mixed before and i at 100, it is 4510.
        v.endAt = mixed_ + static_cast<std::int64_t>(i);
        break;
      }
      // The last frame of the sound has no successor and is blended with itself.
      const std::size_t next = std::min(at + 1, v.frames - 1);
      // At cursor 10.25 the result is three quarters of frame 10 and one quarter of frame 11.
      const auto t = static_cast<float>(v.cursor - static_cast<double>(at));
      for (int side = 0; side < kChannels; ++side) {
        const float a = v.sample(at, side), b = v.sample(next, side);
        sum[i * kChannels + static_cast<std::size_t>(side)] +=
            (a + (b - a) * t) * (side == 0 ? v.left : v.right) * master;
      }
      v.cursor += v.step;
    }
  }
  for (std::size_t i = 0; i < sum.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum[i], -32768.0f, 32767.0f)));
  // The clock advances by the full block even when no voice sounded, since the device plays the
  // silence as well.
  mixed_ += static_cast<std::int64_t>(frames);
}

void VoiceMixer::setPlayed(std::int64_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lower bound keeps the clock from going back, and the upper one keeps it from passing what
  // has been mixed.
  played_ = std::clamp(frames, played_, mixed_);
}

std::int64_t VoiceMixer::mixed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mixed_;
}

// The caller must hold the mutex, as this reads played_ and the voice without locking.
double VoiceMixer::positionOf(const Voice& v) const {
  const double length = v.voice.data->lengthMs();
  if (v.endAt >= 0 && played_ >= v.endAt) return length;
  const double heard =
      static_cast<double>(std::max<std::int64_t>(0, played_ - v.startAt)) * 1000.0 / rate_;
  const double segment = length - v.voice.startMs;
  if (segment <= 0) return length;
  // For a 10000 ms sound started at 4000 with one loop, a segment is 6000 ms: 7000 ms heard gives
  // position 5000, and from 12000 on the answer is the full length.
  if (heard >= segment * (1 + std::max(0, v.voice.loops))) return length;
  return v.voice.startMs + std::fmod(heard, segment);
}

double VoiceMixer::position(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(id);
  return it == voices_.end() ? 0 : positionOf(*it->second);
}

bool VoiceMixer::has(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.count(id) != 0;
}

std::vector<int> VoiceMixer::takeEnded() {
  std::vector<int> ended;
  // Collects the finished voices so that they are freed after the lock, which is declared later
  // and so released first.
  std::vector<std::unique_ptr<Voice>> gone;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second->endAt >= 0 && played_ >= it->second->endAt) {
      ended.push_back(it->first);
      gone.push_back(std::move(it->second));
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  return ended;
}

std::size_t VoiceMixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

}  // namespace platform
