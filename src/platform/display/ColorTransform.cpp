/*
 * Computes colour transforms in doubles and rounds to bytes only when a colour or pixel is read
 * out. A tint is a transform with zero colour multipliers, so its offsets alone decide the RGB.
 */
#include "platform/display/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

ColorTransform ColorTransform::tint(std::uint32_t rgb, double alphaMultiplier) {
  ColorTransform ct;
  ct.alphaMultiplier = alphaMultiplier;
  ct.setColor(rgb);
  return ct;
}

bool ColorTransform::isIdentity() const noexcept {
  // The comparison is exact, so a multiplier that is off by a rounding error does not count as
  // identity.
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
         alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
         alphaOffset == 0;
}

// Rounds first, then clamps: 127.5 gives 128, 300 gives 255 and -3 gives 0.
static std::uint32_t channelByte(double v) {
  return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::uint32_t ColorTransform::color() const noexcept {
  return (channelByte(redOffset) << 16) | (channelByte(greenOffset) << 8) | channelByte(blueOffset);
}

// Bits above the low 24 are ignored: 0xFF8000 gives offsets 255, 128 and 0.
void ColorTransform::setColor(std::uint32_t rgb) noexcept {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

ColorTransform ColorTransform::concat(const ColorTransform& o) const noexcept {
  ColorTransform r;
  r.redMultiplier = redMultiplier * o.redMultiplier;
  r.greenMultiplier = greenMultiplier * o.greenMultiplier;
  r.blueMultiplier = blueMultiplier * o.blueMultiplier;
  r.alphaMultiplier = alphaMultiplier * o.alphaMultiplier;
  // The outer multiplier also scales the inner offset. With x0.5 +100 and then x2 +10, the result
  // is x1 +210, so 50 becomes 260. Nothing is clamped between the two steps, which can differ from
  // running applyArgb() twice.
  r.redOffset = redOffset * o.redMultiplier + o.redOffset;
  r.greenOffset = greenOffset * o.greenMultiplier + o.greenOffset;
  r.blueOffset = blueOffset * o.blueMultiplier + o.blueOffset;
  r.alphaOffset = alphaOffset * o.alphaMultiplier + o.alphaOffset;
  return r;
}

std::uint32_t ColorTransform::applyArgb(std::uint32_t argb) const noexcept {
  const double a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF,
               b = argb & 0xFF;
  return (channelByte(a * alphaMultiplier + alphaOffset) << 24) |
         (channelByte(r * redMultiplier + redOffset) << 16) |
         (channelByte(g * greenMultiplier + greenOffset) << 8) |
         channelByte(b * blueMultiplier + blueOffset);
}

}  // namespace platform
