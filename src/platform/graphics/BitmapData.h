#pragma once
// A grid of 32-bit pixels (alpha, red, green, blue), transparent or opaque. Pixels are
// kept premultiplied by alpha in native-endian words, the layout cairo draws from, so a
// picture is shown and drawn into without conversion. Reads answer straight
// (unpremultiplied) colours; a read outside the grid gives 0. After dispose() every
// access from script is an error; C++ reads answer 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Object.h"

namespace platform {

struct Matrix;
struct ColorTransform;

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const noexcept { return width <= 0 || height <= 0; }
  // The part of this rectangle inside the other.
  PixelRect intersect(const PixelRect& o) const;
};

class BitmapData : public Object {
  PLATFORM_OBJECT(BitmapData)
 public:
  static constexpr int kMaxSide = 8191;
  static constexpr std::int64_t kMaxPixels = 16777215;

  // Null (with a trace) for a size the runtime cannot hold.
  static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                            std::uint32_t fillColor = 0xFFFFFFFF);
  BitmapData(int width, int height, bool transparent, std::uint32_t fillColor);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  bool transparent() const noexcept { return transparent_; }
  bool disposed() const noexcept { return disposed_; }
  PixelRect rect() const { return {0, 0, width_, height_}; }

  // 0xRRGGBB, 0xAARRGGBB.
  std::uint32_t getPixel(int x, int y) const;
  std::uint32_t getPixel32(int x, int y) const;
  // setPixel keeps the pixel's alpha; on an opaque bitmap alpha is always FF.
  void setPixel(int x, int y, std::uint32_t rgb);
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const PixelRect& r, std::uint32_t argb);
  // Copies a rectangle of another bitmap (or of this one) to a point, replacing pixels;
  // with mergeAlpha the source is composited over the destination instead.
  void copyPixels(const BitmapData& source, const PixelRect& sourceRect, int destX, int destY,
                  bool mergeAlpha = false);
  std::shared_ptr<BitmapData> clone() const;
  // Frees the pixels; the bitmap becomes 0 by 0.
  void dispose();
  // Draws a display element (its subtree, not its own transform) or another bitmap
  // through the matrix; false for any other source or a disposed bitmap.
  bool draw(const Object& source, const Matrix& matrix,
            const ColorTransform* colorTransform = nullptr,
            const std::optional<PixelRect>& clip = std::nullopt, bool smoothing = false);
  // draw(source, matrix, colorTransform, blendMode, clipRect, smoothing) by name.
  Value drawFromScript(const Args& args);
  Value rectValue() const;

  // Premultiplied native words, row after row (stride = width * 4 bytes).
  std::uint32_t* data() noexcept { return pixels_.data(); }
  const std::uint32_t* data() const noexcept { return pixels_.data(); }
  int stride() const noexcept { return width_ * 4; }
  // Raised by every change, so a viewer can tell the pixels changed.
  std::uint64_t version() const noexcept { return version_; }
  void touch() noexcept { ++version_; }

  static std::uint32_t premultiply(std::uint32_t argb) noexcept;
  static std::uint32_t unpremultiply(std::uint32_t premultiplied) noexcept;

  std::string toText() const override { return "[object BitmapData]"; }

 private:
  // Raises the runtime's error for a disposed bitmap.
  void checkAlive() const;
  std::uint32_t stored(std::uint32_t argb) const noexcept;
  bool inside(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
  bool transparent_;
  bool disposed_ = false;
  std::uint64_t version_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
