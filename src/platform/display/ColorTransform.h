#pragma once
// A colour transform: each channel becomes channel × multiplier + offset (offsets in
// 0..255 units), alpha included.

#include <cstdint>

namespace platform {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  // Paints everything in one colour (0xRRGGBB), keeping the transparency.
  static ColorTransform tint(std::uint32_t rgb, double alphaMultiplier = 1);

  bool isIdentity() const noexcept;
  // The RGB that the offsets form (what a tint set).
  std::uint32_t color() const noexcept;
  // Sets a full tint of that colour: multipliers 0, offsets from the colour; alpha kept.
  void setColor(std::uint32_t rgb) noexcept;
  // This transform applied first, then `outer`.
  ColorTransform concat(const ColorTransform& outer) const noexcept;
  // One ARGB pixel (not premultiplied) through the transform.
  std::uint32_t applyArgb(std::uint32_t argb) const noexcept;

  bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform
