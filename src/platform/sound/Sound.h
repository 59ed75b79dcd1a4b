#pragma once
// A sound loaded whole from an address (MP3), through the runtime's fetcher (HTTP, or a
// file of the package or storage folder), or from bytes in memory. Loading dispatches
// "open", "progress" (bytes loaded of bytes total), then "complete", or "ioError" (an
// IoErrorEvent, traced when nobody listens for it); events come on later turns.
// play() answers a channel, or null while nothing is loaded or no channel is free.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/net/Fetcher.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundTransform.h"

namespace platform {

class Sound : public EventDispatcher {
  PLATFORM_OBJECT(Sound)
 public:
  Sound() = default;
  ~Sound() override;

  // Any address the fetcher loads. A load under way is dropped.
  void load(const std::string& address);
  // MP3 bytes already in memory (a sound of the graphics movie): ready at once; false,
  // with a trace, when they are not an MP3 stream.
  bool loadBytes(std::vector<std::uint8_t> bytes);
  // Drops a load under way; a loaded sound stays playable.
  void close();

  // startMs: where to begin; loops: times to go back to startMs after the end.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                     const SoundTransform* transform = nullptr);

  const std::string& url() const noexcept { return url_; }
  bool loaded() const noexcept { return data_ != nullptr; }
  bool loading() const noexcept { return loading_; }
  double bytesLoaded() const noexcept { return bytesLoaded_; }
  double bytesTotal() const noexcept { return bytesTotal_; }
  // Length in milliseconds (0 until loaded).
  double length() const { return data_ ? data_->lengthMs() : 0; }
  const std::shared_ptr<const SoundData>& data() const noexcept { return data_; }

 private:
  bool accept(std::vector<std::uint8_t> bytes, std::string* error);
  void fail(const HttpError& error);

  std::string url_;
  std::shared_ptr<const SoundData> data_;
  bool loading_ = false;
  std::weak_ptr<Fetcher> fetcher_;
  Fetcher::Id loadId_ = 0;
  double bytesLoaded_ = 0;
  double bytesTotal_ = 0;
};

}  // namespace platform
