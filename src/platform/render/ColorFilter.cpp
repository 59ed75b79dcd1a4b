/*
 * Rewrites pixels in place through a colour transform, one row at a time, reusing the previous
 * result while the colour repeats. A separate test tells callers when a transform is plain
 * opacity, which can be folded into an alpha without touching pixels.
 */
#include "platform/render/ColorFilter.h"

#include "platform/graphics/BitmapData.h"

namespace platform {

bool ColorFilter::alphaOnly(const ColorTransform& ct) noexcept {
  // The alpha multiplier is left out on purpose: with alphaMultiplier 0.5 and the rest neutral
  // this is true.
  return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 &&
         ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

void ColorFilter::apply(const ColorTransform& ct, std::uint32_t* pixels, int width, int height,
                        int stride) {
  // The last colour seen is remembered: drawn content has long runs of one colour.
  std::uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so rows are stepped as bytes.
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      if ((p >> 24) == 0) continue;
      if (haveLast && p == lastIn) {
        row[x] = lastOut;
        continue;
      }
      const std::uint32_t out = BitmapData::premultiply(ct.applyArgb(BitmapData::unpremultiply(p)));
      lastIn = p;
      lastOut = out;
      haveLast = true;
      row[x] = out;
    }
  }
}

}  // namespace platform
