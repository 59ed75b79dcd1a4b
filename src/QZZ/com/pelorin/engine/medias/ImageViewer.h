#pragma once
// A viewer of one picture media; nothing of the quiz shows pictures through it.

#include <memory>

#include "QZZ/com/pelorin/engine/medias/MediaImage.h"
#include "platform/core/Timer.h"
#include "platform/display/Sprite.h"

namespace qzz {

class ImageViewer : public platform::EventDispatcher {
  PLATFORM_OBJECT(ImageViewer)
 public:
  ImageViewer() = default;

  const std::shared_ptr<MediaImage>& media() const noexcept { return media_; }
  // Clears the viewer, then keeps the media.
  void setMedia(std::shared_ptr<MediaImage> media) {
    clear();
    media_ = std::move(media);
  }
  void clear() {}
  void init() {}

  std::shared_ptr<platform::Sprite> zone;

 private:
  std::shared_ptr<MediaImage> media_;
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace qzz
