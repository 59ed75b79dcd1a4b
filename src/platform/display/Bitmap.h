#pragma once
// A picture on the display list: it shows bitmap data at its origin, at the data's size,
// with or without smoothing. Its bounds (and so its pointer hits) are the picture's
// rectangle. Bitmaps carry no members.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/graphics/BitmapData.h"

namespace platform {

class Bitmap : public DisplayObject {
  PLATFORM_OBJECT(Bitmap)
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                  bool smoothing = false);
  const Bitmap* asBitmap() const noexcept override { return this; }

  // A bitmap showing a decoded picture file (PNG or JPEG); null with `error` set when
  // the bytes are not a picture.
  static std::shared_ptr<Bitmap> fromPictureBytes(std::string_view bytes, std::string& error);

  const std::shared_ptr<BitmapData>& bitmapData() const noexcept { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
  bool smoothing() const noexcept { return smoothing_; }
  void setSmoothing(bool on) noexcept { smoothing_ = on; }
  // "auto", "always" or "never".
  const std::string& pixelSnapping() const noexcept { return pixelSnapping_; }
  void setPixelSnapping(std::string mode);

  bool canCarryMembers() const override { return false; }
  bool contentBounds(Rect& out, bool withStrokes) const override;

 private:
  std::shared_ptr<BitmapData> data_;
  std::string pixelSnapping_;
  bool smoothing_;
};

}  // namespace platform
