#pragma once
// A loaded sound: its compressed MP3 bytes and what decoding them gives (sample rate,
// channels, length). Shared by the sound and the voices that play it.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct SoundData {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  long rate = 0;
  int channels = 0;
  std::int64_t frames = 0;  // samples per channel
  double lengthMs() const {
    return rate > 0 ? static_cast<double>(frames) * 1000.0 / static_cast<double>(rate) : 0;
  }
};

}  // namespace platform
