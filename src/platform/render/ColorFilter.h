#pragma once
// A colour transform applied to premultiplied ARGB32 pixels in place: each pixel is
// taken straight, transformed per channel (value × multiplier + offset, clamped) and
// premultiplied again. Pixels with nothing drawn (alpha 0) stay empty.

#include <cstdint>

#include "platform/display/ColorTransform.h"

namespace platform {

class ColorFilter {
 public:
  static void apply(const ColorTransform& ct, std::uint32_t* pixels, int width, int height,
                    int strideBytes);
  // True when only alpha is scaled (no offsets, colour multipliers 1).
  static bool alphaOnly(const ColorTransform& ct) noexcept;
};

}  // namespace platform
