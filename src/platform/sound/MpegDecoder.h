#pragma once
// MP3 decoding with libmpg123, from bytes in memory: the format and exact length, and
// 16-bit PCM from any position. A commentary of a few minutes stays compressed; the
// output decodes what it plays as it plays it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/SoundData.h"

namespace platform {

class MpegDecoder {
 public:
  // Reads the stream's format and length; nothing when the bytes are not an MP3 stream.
  static std::optional<SoundData> probe(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                        std::string* error = nullptr);

  // Null when the bytes cannot be decoded.
  static std::unique_ptr<MpegDecoder> open(const SoundData& data, std::string* error = nullptr);
  ~MpegDecoder();
  MpegDecoder(const MpegDecoder&) = delete;
  MpegDecoder& operator=(const MpegDecoder&) = delete;

  long rate() const noexcept { return rate_; }
  int channels() const noexcept { return channels_; }
  bool seekMs(double ms);
  // Interleaved samples; answers the frames decoded (0 at the end or on an error).
  std::size_t read(std::int16_t* out, std::size_t frames);

  struct Stream;  // the decoder over its bytes (internal)

 private:
  MpegDecoder() = default;
  std::unique_ptr<Stream> stream_;
  long rate_ = 0;
  int channels_ = 0;
};

}  // namespace platform
