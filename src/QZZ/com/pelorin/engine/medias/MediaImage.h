#pragma once
// A picture media: loads its path (PNG or JPEG) and keeps the decoded picture.

#include <memory>
#include <string>

#include "QZZ/com/pelorin/engine/medias/Media.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"

namespace qzz {

class ImageViewer;

class MediaImage : public Media {
  PLATFORM_OBJECT(MediaImage)
 public:
  MediaImage() = default;
  ~MediaImage() override;

  // Starts loading `path`; the action runs with no argument once the picture is in. A
  // picture that cannot be loaded is traced and reported in all the same (without a
  // picture), so that nothing waits for it forever.
  void init(const platform::Value& action = {}) override;
  // Drops the load: a picture arriving later is ignored and runs no action.
  void destroy() override;

  const std::shared_ptr<platform::Loader>& loader() const noexcept { return loader_; }
  // A new display object showing the loaded picture (null when none is in).
  std::shared_ptr<platform::Bitmap> pictureCopy() const;

  std::string path;
  std::shared_ptr<platform::Bitmap> image;
  std::shared_ptr<platform::Bitmap> bitmap;

 private:
  void removeHandlers();
  void reportIn();

  platform::Value _callback;
  std::shared_ptr<platform::Loader> loader_;
  platform::Value onComplete_, onError_;
  std::shared_ptr<ImageViewer> viewer_;
};

}  // namespace qzz
