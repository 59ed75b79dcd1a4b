/*
 * Writes and reads pixels held premultiplied by alpha. Colours enter through stored, which
 * premultiplies them or forces alpha to 255 on an opaque bitmap, and leave through unpremultiply.
 * Rectangles are clipped with PixelRect::intersect before any memory is touched. Disposal sets the
 * size to 0 by 0, so the same bounds tests then turn away reads and writes.
 */
#include "platform/graphics/BitmapData.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/value/ScriptError.h"

namespace platform {

PixelRect PixelRect::intersect(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fillColor) {
  // The area has its own limit: 4096 by 4096 is 16777216 pixels, one too many, though both sides
  // are allowed.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      static_cast<std::int64_t>(width) * height > kMaxPixels) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("BitmapData: invalid size " + std::to_string(width) + "x" +
                        std::to_string(height));
    return nullptr;
  }
  return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_, stored(fillColor));
}

std::uint32_t BitmapData::premultiply(std::uint32_t c) noexcept {
  const std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // Adding 127 rounds to nearest: channel 128 at alpha 128 gives 16511 / 255 = 64.
  auto mul = [a](std::uint32_t ch) { return (ch * a + 127) / 255; };
  return (a << 24) | (mul((c >> 16) & 255) << 16) | (mul((c >> 8) & 255) << 8) | mul(c & 255);
}

std::uint32_t BitmapData::unpremultiply(std::uint32_t c) noexcept {
  const std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // Adding a / 2 rounds to nearest, so 64 at alpha 128 returns to 128. Low alpha loses precision:
  // 200 at alpha 1 is stored as 1 and reads back as 255, and the cap keeps a channel from spilling
  // into its neighbour.
  auto div = [a](std::uint32_t ch) { return std::min<std::uint32_t>(255, (ch * 255 + a / 2) / a); };
  return (a << 24) | (div((c >> 16) & 255) << 16) | (div((c >> 8) & 255) << 8) | div(c & 255);
}

std::uint32_t BitmapData::stored(std::uint32_t argb) const noexcept {
  return transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
}

void BitmapData::checkAlive() const {
  if (disposed_) throw ScriptError("Invalid BitmapData.", ScriptError::Type::ArgumentError);
}

std::uint32_t BitmapData::getPixel(int x, int y) const {
  return getPixel32(x, y) & 0xFFFFFF;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (!inside(x, y)) return 0;
  return unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  if (!inside(x, y)) return;
  // The stored channels depend on alpha, so the pixel is rebuilt through setPixel32 rather than
  // patched. At alpha 0 the result is stored as 0 and the new colour is not kept.
  const std::uint32_t alpha = getPixel32(x, y) & 0xFF000000u;
  setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (!inside(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = stored(argb);
  ++version_;
}

void BitmapData::fillRect(const PixelRect& r, std::uint32_t argb) {
  const PixelRect c = r.intersect(rect());
  if (c.empty()) return;
  const std::uint32_t v = stored(argb);
  for (int y = c.y; y < c.y + c.height; ++y)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + c.x, c.width, v);
  ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const PixelRect& sourceRect, int destX,
                            int destY, bool mergeAlpha) {
  PixelRect src = sourceRect.intersect(source.rect());
  // Whatever clipping cut from the source's left or top shifts the destination equally: a source x
  // of -3 aimed at 10 becomes 0 aimed at 13.
  destX += src.x - sourceRect.x;
  destY += src.y - sourceRect.y;
  // Clip against this bitmap.
  const PixelRect dst = PixelRect{destX, destY, src.width, src.height}.intersect(rect());
  if (dst.empty()) return;
  // The same correction the other way: a destination x of -2 is clipped to 0, so reading starts 2
  // pixels further into the source. The row order below relies on this final src.y.
  src.x += dst.x - destX;
  src.y += dst.y - destY;
  // Rows copied through a buffer so that a bitmap may copy onto itself.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(dst.width));
  // Moving down within one bitmap goes bottom row first, or rows would be overwritten before they
  // are read: rows 0..2 moved to 1..3 copy 2, 1, 0. The buffer covers overlap within a row.
  const bool forward = &source != this || dst.y <= src.y;
  for (int i = 0; i < dst.height; ++i) {
    const int r = forward ? i : dst.height - 1 - i;
    const std::uint32_t* from =
        source.pixels_.data() + static_cast<std::size_t>(src.y + r) * source.width_ + src.x;
    std::copy_n(from, dst.width, row.begin());
    std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(dst.y + r) * width_ + dst.x;
    for (int k = 0; k < dst.width; ++k) {
      std::uint32_t s = row[static_cast<std::size_t>(k)];
      // Source channels already include their alpha, so only the destination is scaled, by 255
      // minus source alpha. An opaque destination stays opaque: source alpha 100 gives 100 + 155 =
      // 255. An opaque source has nothing to blend and is copied as it is.
      if (mergeAlpha && source.transparent_) {
        // Premultiplied "over".
        const std::uint32_t inv = 255 - (s >> 24), d = to[k];
        auto ch = [&](int shift) {
          return std::min<std::uint32_t>(
              255, ((s >> shift) & 255) + (((d >> shift) & 255) * inv + 127) / 255);
        };
        s = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
      } else if (!transparent_) {
        // An opaque bitmap takes the straight colour and drops alpha.
        s = unpremultiply(s) | 0xFF000000u;
      }
      to[k] = s;
    }
  }
  ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
  // Copied as stored words, avoiding another rounding through stored; the copy's version starts
  // again at 0.
  copy->pixels_ = pixels_;
  copy->disposed_ = disposed_;
  return copy;
}

void BitmapData::dispose() {
  disposed_ = true;
  width_ = height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  ++version_;
}

}  // namespace platform
