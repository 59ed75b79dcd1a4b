#pragma once
// What one walk of the display tree draws, in order: leaves with the matrix, alpha and
// state the walk gave them, groups with their content and mask, kept pictures. The walk
// runs once on the calling thread (it alone reads the tree and its lazily made data);
// bands of the target then draw the list, each into its own rows.

#include <memory>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class BitmapData;
class TextField;
class TextLayout;

struct PaintGroup;

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const;
};

struct PaintOp {
  enum class Kind { Items, Bitmap, Text, Group, Picture };
  Kind kind = Kind::Items;
  const std::vector<GraphicsItem>* items = nullptr;
  const BitmapData* bitmap = nullptr;
  const TextField* text = nullptr;
  const TextLayout* layout = nullptr;
  // A kept picture (one reference held by the list), drawn at (x, y) in pixels.
  std::unique_ptr<cairo_surface_t, SurfaceRelease> picture;
  double x = 0, y = 0;
  Matrix toDevice;
  double alpha = 1;
  bool smooth = false;
  // The walk's state at this leaf.
  bool maskPass = false, maskAlpha = false, clipped = false;
  // Pixels the op may touch; ops of a band are skipped when it misses the band.
  Rect box;
  std::unique_ptr<PaintGroup> group;
};

// An element drawn offscreen (colour transform, layer or mask), clipped to `clip` in pixels.
struct PaintGroup {
  Rect clip;
  ColorTransform ct;
  bool hasColorTransform = false;
  bool masked = false;
  std::vector<PaintOp> content, mask;
};

// A kept picture made this frame: `ops` drawn into `surface` through its own context.
struct PaintPicture {
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface;
  std::vector<PaintOp> ops;
};

}  // namespace platform
