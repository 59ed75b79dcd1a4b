// Vector drawings: fills (solid, linear and radial gradients, bitmaps) with the
// even-odd rule, and strokes.
#include <algorithm>
#include <cmath>

#include "platform/graphics/BitmapData.h"
#include "platform/render/Painter.h"

namespace platform {

// Fills pass close, which joins each subpath to its start before the next Move and at the end;
// strokes leave it off, so open lines keep their two ends.
void Painter::buildPath(cairo_t* cr, const std::vector<PathSegment>& path, bool close) {
  cairo_new_path(cr);
  bool open = false;
  Point cur;
  // A path that begins with a line or curve starts at cur; without a current point cairo would
  // start at the line's end or the curve's first control point.
  auto start = [&] {
    if (!open) {
      cairo_move_to(cr, cur.x, cur.y);
      open = true;
    }
  };
  for (const auto& s : path) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        if (open && close) cairo_close_path(cr);
        cairo_move_to(cr, s.to.x, s.to.y);
        open = true;
        break;
      case PathSegment::Kind::Line:
        start();
        cairo_line_to(cr, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Quad: {
        start();
        // Cairo has cubic curves only. The same curve has its control points two thirds of the way
        // from each end to the quadratic one: from 0 over 30 to 60 they are 20 and 40.
        const double c1x = cur.x + 2.0 / 3.0 * (s.c1.x - cur.x),
                     c1y = cur.y + 2.0 / 3.0 * (s.c1.y - cur.y);
        const double c2x = s.to.x + 2.0 / 3.0 * (s.c1.x - s.to.x),
                     c2y = s.to.y + 2.0 / 3.0 * (s.c1.y - s.to.y);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, s.to.x, s.to.y);
        break;
      }
      case PathSegment::Kind::Cubic:
        start();
        cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y);
        break;
    }
    cur = s.to;
  }
  if (open && close) cairo_close_path(cr);
}

namespace {

void setRgba(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                        (rgb & 255) / 255.0, alpha);
}

// The pattern's matrix maps user space to pattern space: the inverse of the fill's.
bool setPatternMatrix(cairo_pattern_t* p, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  // A fill matrix that flattens the plane, such as a scale of 0, has no inverse; the caller then
  // leaves the fill out.
  if (cairo_matrix_invert(&cm) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pattern_set_matrix(p, &cm);
  return true;
}

// A translucent solid fill is drawn row by row with one composite per row; a small one
// costs less as its coverage drawn into an alpha picture, then composited once (the
// same coverage and the same blending, so the same pixels).
constexpr double kMaskedFillArea = 256 * 256;

cairo_extend_t spread(const std::string& s) {
  if (s == "reflect") return CAIRO_EXTEND_REFLECT;
  if (s == "repeat") return CAIRO_EXTEND_REPEAT;
  return CAIRO_EXTEND_PAD;
}

}  // namespace

void Painter::paintGraphics(const Graphics& g, const Matrix& toDevice, double alpha) {
  if (record_) {
    PaintOp op;
    // The items are kept by address: they must stay as they are until the list is drawn.
    op.items = &g.items();
    op.toDevice = toDevice;
    op.alpha = alpha;
    Rect local;
    if (!g.bounds(local, true)) return;
    // Wide, mitred or unscaled strokes may reach beyond the bounds.
    const double scale =
        std::max(std::hypot(toDevice.a, toDevice.b), std::hypot(toDevice.c, toDevice.d));
    // How far, in pixels, strokes may go beyond the transformed bounds. Thickness 4 at scale 2
    // with a miter limit of 3 gives 8 * 3 + 1 = 25; with round joints it gives 9.
    double reach = 0;
    for (const auto& item : *op.items)
      if (item.kind != GraphicsItem::Kind::Fill) {
        const LineStyle& l = item.line;
        const bool inPixels = !(l.thickness > 0) || l.scaleMode == "none";
        const double w = inPixels ? (l.thickness > 0 ? l.thickness : 1) : l.thickness * scale;
        reach = std::max(reach, w * std::max(1.0, l.joints == "miter" ? l.miterLimit : 1.0) + 1);
      }
    const Rect r = toDevice.applyBounds(local);
    op.box = Rect{r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach};
    recorded(std::move(op));
    return;
  }
  paintItems(g.items(), toDevice, alpha);
}

void Painter::paintItems(const std::vector<GraphicsItem>& items, const Matrix& toDevice,
                         double alpha) {
  for (const auto& item : items) {
    // Each item changes the matrix and the source, and a faded bitmap fill leaves a clip behind;
    // the restore keeps these from the next item.
    cairo_save(cr_);
    setMatrix(cr_, toDevice);
    if (item.kind == GraphicsItem::Kind::Fill)
      fillPath(item, alpha);
    else
      strokePath(item, toDevice, alpha);
    cairo_restore(cr_);
  }
}

void Painter::fillPath(const GraphicsItem& item, double alpha) {
  const FillStyle& f = item.fill;
  // In a mask pass that counts coverage only, colours are drawn opaque: the shape matters, its
  // alpha does not. Otherwise the fill's alpha and the caller's multiply, 0.5 and 0.5 to 0.25.
  const bool coverage = maskPass_ && !maskAlpha_;
  auto alphaOf = [&](double a) { return coverage ? 1.0 : a * alpha; };
  cairo_pattern_t* pattern = nullptr;
  cairo_surface_t* surface = nullptr;
  switch (f.kind) {
    case FillStyle::Kind::None:
      return;
    case FillStyle::Kind::Solid:
      if (!coverage && f.alpha * alpha <= 0) return;
      setRgba(cr_, f.color, alphaOf(f.alpha));
      break;
    case FillStyle::Kind::Linear:
    case FillStyle::Kind::Radial:
      // The gradient spans 1638.4 units around the origin, and the fill's matrix brings it to its
      // place and size. A focal ratio of 0.5 puts the inner point at 409.6; the clamp keeps it
      // within the outer circle.
      pattern = f.kind == FillStyle::Kind::Linear
                    ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                    : cairo_pattern_create_radial(819.2 * std::clamp(f.focalPointRatio, -1.0, 1.0),
                                                  0, 0, 0, 0, 819.2);
      // Ratios count from 0 to 255, so 51 becomes an offset of 0.2. The alpha goes into the stops,
      // so a gradient needs no fading later.
      for (const auto& stop : f.stops)
        cairo_pattern_add_color_stop_rgba(
            pattern, std::clamp(stop.ratio / 255.0, 0.0, 1.0), ((stop.color >> 16) & 255) / 255.0,
            ((stop.color >> 8) & 255) / 255.0, (stop.color & 255) / 255.0, alphaOf(stop.alpha));
      cairo_pattern_set_extend(pattern, spread(f.spreadMethod));
      break;
    case FillStyle::Kind::Bitmap: {
      const auto* data = dynamic_cast<const BitmapData*>(f.bitmap.get());
      if (!data || data->disposed() || data->width() <= 0) return;
      surface = surfaceOf(*data);
      pattern = cairo_pattern_create_for_surface(surface);
      cairo_pattern_set_extend(pattern, f.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(
          pattern, f.smooth || smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
      break;
    }
  }
  if (pattern) {
    if (!setPatternMatrix(pattern, f.matrix)) {
      cairo_pattern_destroy(pattern);
      if (surface) cairo_surface_destroy(surface);
      return;
    }
    cairo_set_source(cr_, pattern);
  }
  // Only a translucent solid fill outside masks and clips tries the mask. A refusal comes before
  // anything is drawn, so the usual fill below can follow.
  if (!pattern && !coverage && !clipped_ && !maskPass_ && alphaOf(f.alpha) < 1 &&
      fillThroughMask(item))
    return;
  buildPath(cr_, item.path, true);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  // A bitmap has no stops to carry the alpha, so the path becomes a clip and the bitmap is painted
  // through it; the restore in paintItems lifts the clip.
  if (pattern && f.kind == FillStyle::Kind::Bitmap && alpha < 1 && !coverage) {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  } else {
    cairo_fill(cr_);
  }
  // The context holds its own reference to the pattern, and the pattern one to the surface.
  if (pattern) cairo_pattern_destroy(pattern);
  if (surface) cairo_surface_destroy(surface);
}

bool Painter::maskedFillArea(cairo_t* cr, const std::vector<PathSegment>& path, Rect& area) {
  // The pixels of the path's points and control points, which hold its curves.
  if (path.empty()) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
  auto take = [&](Point p) {
    double x = p.x, y = p.y;
    cairo_matrix_transform_point(&m, &x, &y);
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  };
  for (const auto& s : path) {
    take(s.to);
    if (s.kind == PathSegment::Kind::Quad || s.kind == PathSegment::Kind::Cubic) take(s.c1);
    if (s.kind == PathSegment::Kind::Cubic) take(s.c2);
  }
  if (!(x2 > x1) || !(y2 > y1)) return false;
  // Rounded outwards to whole pixels: points from 10.3 to 20.7 give x0 10 and w 11.
  const double x0 = std::floor(x1), y0 = std::floor(y1);
  const double w = std::ceil(x2) - x0, h = std::ceil(y2) - y0;
  // Inside the target only: at its edges the row-by-row drawing folds the coverage
  // beyond them into the last pixels.
  cairo_surface_t* target = cairo_get_target(cr);
  double offsetX, offsetY;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  // The points above are in the target's own pixels only if it has no device offset; with one, the
  // size tests would compare unlike numbers. The area is at most 65536 pixels.
  if (!(w * h <= kMaskedFillArea) || offsetX != 0 || offsetY != 0 ||
      cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || x0 < 0 || y0 < 0 ||
      x0 + w > cairo_image_surface_get_width(target) ||
      y0 + h > cairo_image_surface_get_height(target))
    return false;
  area = Rect{x0, y0, w, h};
  return true;
}

bool Painter::fillThroughMask(const GraphicsItem& item) {
  Rect area;
  if (!maskedFillArea(cr_, item.path, area)) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(area.width),
                                                     static_cast<int>(area.height));
  // Placed by its device offset: the path's points land on the same fractions of a
  // pixel (a matrix moved by the offset would round them differently).
  cairo_surface_set_device_offset(mask, -area.x, -area.y);
  cairo_t* inner = cairo_create(mask);
  prepare(inner);
  cairo_set_matrix(inner, &m);
  buildPath(inner, item.path, true);
  cairo_set_fill_rule(inner, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(inner);
  cairo_destroy(inner);
  cairo_surface_flush(mask);
  // The mask is placed by area.x and area.y below, so its offset has to go first, or it would be
  // moved twice.
  cairo_surface_set_device_offset(mask, 0, 0);
  // One mask pixel for one target pixel. The colour is the source fillPath has set.
  cairo_identity_matrix(cr_);
  cairo_mask_surface(cr_, mask, area.x, area.y);
  cairo_surface_destroy(mask);
  return true;
}

void Painter::strokePath(const GraphicsItem& item, const Matrix& toDevice, double alpha) {
  const LineStyle& l = item.line;
  const bool coverage = maskPass_ && !maskAlpha_;
  const double a = coverage ? 1.0 : l.alpha * alpha;
  if (a <= 0) return;
  // Built under the drawing's matrix, which fixes the points in device space; the identity matrix
  // set later changes only the pen.
  buildPath(cr_, item.path, false);
  setRgba(cr_, l.color, a);
  cairo_set_line_cap(cr_, l.caps == "none"     ? CAIRO_LINE_CAP_BUTT
                          : l.caps == "square" ? CAIRO_LINE_CAP_SQUARE
                                               : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, l.joints == "miter"   ? CAIRO_LINE_JOIN_MITER
                           : l.joints == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                                 : CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(cr_, std::max(1.0, l.miterLimit));
  // A hairline, or a line that does not scale, is measured in pixels.
  const bool inPixels = !(l.thickness > 0) || l.scaleMode == "none";
  if (inPixels) {
    cairo_identity_matrix(cr_);
    cairo_set_line_width(cr_, l.thickness > 0 ? l.thickness : 1);
  } else {
    double w = l.thickness;
    if (l.scaleMode == "horizontal" || l.scaleMode == "vertical") {
      // Scaled along one axis only: set in pixels from that axis's scale.
      const double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
      // With scales 3 across and 1 down, "horizontal" makes thickness 2 six pixels wide, and
      // "vertical" leaves it at 2.
      w *= l.scaleMode == "horizontal" ? sx : sy;
      cairo_identity_matrix(cr_);
    }
    cairo_set_line_width(cr_, w);
  }
  cairo_stroke(cr_);
}

}  // namespace platform
