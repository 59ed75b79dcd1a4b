/*
 * Puts bitmap data on the display list: the class table checks what scripts assign, and the bounds
 * come from the data's current size, so swapping or disposing the data changes them without
 * further calls.
 */
#include "platform/display/Bitmap.h"

#include "platform/graphics/PictureCodec.h"
#include "platform/value/ScriptError.h"

namespace platform {

const ClassInfo& Bitmap::staticClassInfo() {
  static ClassInfo info("Bitmap", &DisplayObject::staticClassInfo(), "display", false);
  static const bool built = [] {
    info.property(
        "bitmapData", [](Object& o) { return Value(static_cast<Bitmap&>(o).bitmapData()); },
        [](Object& o, const Value& v) {
          // A nothing value is let through and clears the picture; another value that is not
          // BitmapData throws before the old picture is touched.
          if (!v.isNothing() && !v.as<BitmapData>())
            throw ScriptError("Type Coercion failed: cannot convert to BitmapData.",
                              ScriptError::Type::TypeError);
          static_cast<Bitmap&>(o).setBitmapData(v.as<BitmapData>());
        });
    info.prop<Bitmap>(
        "smoothing", [](Bitmap& b) { return b.smoothing(); },
        [](Bitmap& b, const Value& v) { b.setSmoothing(v.toBool()); });
    info.prop<Bitmap>(
        "pixelSnapping", [](Bitmap& b) { return b.pixelSnapping(); },
        [](Bitmap& b, const Value& v) { b.setPixelSnapping(v.toText()); });
    return true;
  }();
  (void)built;
  return info;
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {
  // Goes through the setter so that an unknown mode falls back here too.
  setPixelSnapping(std::move(pixelSnapping));
}

std::shared_ptr<Bitmap> Bitmap::fromPictureBytes(std::string_view bytes, std::string& error) {
  auto data = PictureCodec::decode(bytes, error);
  if (!data) return nullptr;
  return std::make_shared<Bitmap>(std::move(data));
}

// The comparison is case-sensitive: "never" is kept, while "Never" or an empty text becomes
// "auto".
void Bitmap::setPixelSnapping(std::string mode) {
  pixelSnapping_ = mode == "always" || mode == "never" ? std::move(mode) : std::string("auto");
}

bool Bitmap::contentBounds(Rect& out, bool) const {
  // Without live data there is no content, and out keeps its old value.
  if (!data_ || data_->disposed()) return false;
  out = Rect{0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
  return true;
}

}  // namespace platform
