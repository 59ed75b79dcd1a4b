#pragma once
// Draws the display tree with cairo into bitmap data: transforms, alpha, colour
// transforms (exact multipliers and offsets, on an offscreen group), the "layer" blend,
// masks (the mask's drawn shape clips; with cacheAsBitmap on both, its alpha), vector
// drawings with solid, gradient and bitmap fills and strokes, bitmaps with or without
// smoothing, and text fields. The tree knows nothing of cairo; a window can show the
// same pixels.

#include <optional>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/graphics/BitmapData.h"

namespace platform {

class DisplayObject;
class Stage;

struct DrawOptions {
  const ColorTransform* colorTransform = nullptr;
  // Clip, in the bitmap's pixels.
  std::optional<PixelRect> clip;
  // Smoothing of bitmaps drawn by this call (besides those that ask for it).
  bool smoothing = false;
};

class Renderer {
 public:
  // The stage's background colour, then its children, into a bitmap of any size (the
  // stage's top-left at the bitmap's top-left). Pictures of leaves kept from the last frames
  // are reused unless `reusePictures` is false (every leaf drawn afresh). The frame is drawn
  // in `bands` of rows side by side on threads, with the same pixels as in one band (0: as
  // many as the cores allow and the work is worth).
  static void renderStage(const Stage& stage, BitmapData& target, bool reusePictures = true,
                          int bands = 0);
  // An element and its subtree drawn through the matrix; the element's own transform,
  // visibility and colour transform are not applied (those of its children are).
  static void draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix,
                   const DrawOptions& options = {});
  // Another bitmap drawn through the matrix.
  static void draw(const BitmapData& source, BitmapData& target, const Matrix& matrix,
                   const DrawOptions& options = {});
};

}  // namespace platform
