/*
 * Turns drawing calls into an ordered list of fills and strokes. Segments gather in an open fill
 * path and an open stroke path that share one pen position; ending a fill, opening another or
 * changing the line turns pending paths into items. Strokes made during a fill wait in
 * fillStrokes_ so that they land after it in the list, and so on top of it. items() adds the
 * still-open work to a copy of the finished list and caches the result by version_, so a change to
 * the drawing has to go through touch().
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Handle length of a cubic quarter ellipse.
constexpr double kKappa = 0.5522847498307936;
}  // namespace

void Graphics::touch() noexcept {
  ++version_;
}

void Graphics::clear() {
  done_.clear();
  filling_ = stroking_ = false;
  fill_ = {};
  fillPath_.clear();
  fillStrokes_.clear();
  line_ = {};
  strokePath_.clear();
  pen_ = subpathStart_ = {};
  // The version goes on counting instead of restarting, so a list cached before the clear can't
  // pass for current.
  touch();
}

void Graphics::finishStroke() {
  const bool drawn = std::any_of(strokePath_.begin(), strokePath_.end(), [](const PathSegment& s) {
    return s.kind != PathSegment::Kind::Move;
  });
  if (stroking_ && drawn) {
    GraphicsItem item;
    item.kind = GraphicsItem::Kind::Stroke;
    item.line = line_;
    item.path = std::move(strokePath_);
    (filling_ ? fillStrokes_ : done_).push_back(std::move(item));
  }
  // The next stroke starts at the pen. The clear() is needed because a moved-from vector's
  // contents are unspecified.
  strokePath_.clear();
  strokePath_.push_back(PathSegment{PathSegment::Kind::Move, {}, {}, pen_});
}

// Adds the closing line to the fill only; a stroke is left open. A subpath that is back at its
// start, or that holds just its move, gets none. The pen stays put, so callers must move it or
// finish the path right after, or a second call would add the line again.
void Graphics::closeSubpath() {
  if (filling_ && !(pen_ == subpathStart_) && !fillPath_.empty() &&
      fillPath_.back().kind != PathSegment::Kind::Move)
    fillPath_.push_back(PathSegment{PathSegment::Kind::Line, {}, {}, subpathStart_});
}

void Graphics::finishFill() {
  if (!filling_) return;
  // Runs while filling_ is still true, so the pending stroke joins fillStrokes_ and is drawn over
  // this fill, not under it.
  finishStroke();
  closeSubpath();
  const bool drawn = std::any_of(fillPath_.begin(), fillPath_.end(), [](const PathSegment& s) {
    return s.kind != PathSegment::Kind::Move;
  });
  if (drawn) {
    GraphicsItem item;
    item.kind = GraphicsItem::Kind::Fill;
    item.fill = std::move(fill_);
    item.path = std::move(fillPath_);
    done_.push_back(std::move(item));
  }
  for (auto& s : fillStrokes_) done_.push_back(std::move(s));
  fillStrokes_.clear();
  fillPath_.clear();
  fill_ = {};
  filling_ = false;
  strokePath_.clear();
  strokePath_.push_back(PathSegment{PathSegment::Kind::Move, {}, {}, pen_});
}

void Graphics::openFill(FillStyle style) {
  finishFill();
  // finishFill() returns early when no fill was open, so strokes made outside a fill are stored
  // here, before filling_ would send them to the new one.
  finishStroke();
  filling_ = true;
  fill_ = std::move(style);
  fillPath_.clear();
  fillPath_.push_back(PathSegment{PathSegment::Kind::Move, {}, {}, pen_});
  subpathStart_ = pen_;
  strokePath_.clear();
  strokePath_.push_back(PathSegment{PathSegment::Kind::Move, {}, {}, pen_});
  touch();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
  FillStyle f;
  f.kind = FillStyle::Kind::Solid;
  f.color = color & 0xFFFFFF;
  // clamp would let NaN through, so NaN is replaced by 1 first.
  f.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
  openFill(std::move(f));
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const Matrix& matrix,
                                 const std::string& spreadMethod, const std::string& interpolation,
                                 double focalPointRatio) {
  FillStyle f;
  f.kind = type == "radial" ? FillStyle::Kind::Radial : FillStyle::Kind::Linear;
  // Surplus entries are ignored: 3 colors, 2 alphas and 3 ratios give 2 stops.
  const std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  for (std::size_t i = 0; i < n; ++i)
    f.stops.push_back(GradientStop{colors[i] & 0xFFFFFF, std::clamp(alphas[i], 0.0, 1.0),
                                   std::clamp(ratios[i], 0.0, 255.0)});
  f.matrix = matrix;
  f.spreadMethod = spreadMethod;
  f.interpolation = interpolation;
  f.focalPointRatio = std::clamp(focalPointRatio, -1.0, 1.0);
  openFill(std::move(f));
}

void Graphics::beginBitmapFill(std::shared_ptr<Object> bitmapData, const Matrix& matrix,
                               bool repeat, bool smooth) {
  FillStyle f;
  f.kind = FillStyle::Kind::Bitmap;
  f.bitmap = std::move(bitmapData);
  f.matrix = matrix;
  f.repeat = repeat;
  f.smooth = smooth;
  openFill(std::move(f));
}

void Graphics::endFill() {
  finishFill();
  touch();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  if (std::isnan(thickness)) return noLine();
  LineStyle s;
  s.thickness = std::clamp(thickness, 0.0, 255.0);
  s.color = color & 0xFFFFFF;
  s.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
  lineStyle(s);
}

void Graphics::lineStyle(const LineStyle& style) {
  // Must run before line_ changes, since the pending path is stored with line_; otherwise earlier
  // segments would take the new style.
  finishStroke();
  stroking_ = true;
  line_ = style;
  touch();
}

void Graphics::noLine() {
  // stroking_ still has to be set here, or the pending stroke would be dropped.
  finishStroke();
  stroking_ = false;
  touch();
}

void Graphics::addSegment(const PathSegment& s) {
  if (filling_) fillPath_.push_back(s);
  if (stroking_) strokePath_.push_back(s);
  pen_ = s.to;
  touch();
}

void Graphics::moveTo(double x, double y) {
  // Closes the old subpath while pen_ and subpathStart_ still describe it.
  closeSubpath();
  const PathSegment s{PathSegment::Kind::Move, {}, {}, {x, y}};
  if (filling_) fillPath_.push_back(s);
  strokePath_.push_back(s);
  pen_ = subpathStart_ = s.to;
  touch();
}

void Graphics::lineTo(double x, double y) {
  addSegment({PathSegment::Kind::Line, {}, {}, {x, y}});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  addSegment({PathSegment::Kind::Quad, {cx, cy}, {}, {x, y}});
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  addSegment({PathSegment::Kind::Cubic, {c1x, c1y}, {c2x, c2y}, {x, y}});
}

void Graphics::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  lineTo(x, y);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  // Four quarter curves from the rightmost point, each handle kKappa times the radius long. For a
  // 100 by 50 ellipse at the origin, rx = 50 and kx is about 27.6, and the path starts and ends at
  // (100, 25).
  const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * kKappa, ky = ry * kKappa;
  moveTo(cx + rx, cy);
  cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
}

void Graphics::drawCircle(double x, double y, double r) {
  drawEllipse(x - r, y - r, 2 * r, 2 * r);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  // Written as a negation so that NaN, like the default -1, falls back to ew.
  if (!(eh >= 0)) eh = ew;
  // Radii stop at half the side: ew = 20 on a width of 10 gives rx = 5, not 10.
  const double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2),
               ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
  if (!(rx > 0) || !(ry > 0)) return drawRect(x, y, w, h);
  // kx and ky are measured from the corner, not from the arc's centre, hence 1 - kKappa: rx = 10
  // gives about 4.48.
  const double kx = rx * (1 - kKappa), ky = ry * (1 - kKappa), r = x + w, b = y + h;
  moveTo(x + rx, y);
  lineTo(r - rx, y);
  cubicCurveTo(r - kx, y, r, y + ky, r, y + ry);
  lineTo(r, b - ry);
  cubicCurveTo(r, b - ky, r - kx, b, r - rx, b);
  lineTo(x + rx, b);
  cubicCurveTo(x + kx, b, x, b - ky, x, b - ry);
  lineTo(x, y + ry);
  cubicCurveTo(x, y + ky, x + kx, y, x + rx, y);
}

const std::vector<GraphicsItem>& Graphics::items() const {
  // cacheVersion_ starts at the largest value, so the first call builds the list. A reference
  // returned earlier shows new contents once a later call rebuilds it.
  if (cacheVersion_ == version_) return cache_;
  cache_ = done_;
  auto drawn = [](const std::vector<PathSegment>& p) {
    return std::any_of(p.begin(), p.end(),
                       [](const PathSegment& s) { return s.kind != PathSegment::Kind::Move; });
  };
  GraphicsItem openStroke;
  const bool strokeOpen = stroking_ && drawn(strokePath_);
  if (strokeOpen) {
    openStroke.kind = GraphicsItem::Kind::Stroke;
    openStroke.line = line_;
    openStroke.path = strokePath_;
  }
  if (filling_) {
    if (drawn(fillPath_)) {
      GraphicsItem f;
      f.kind = GraphicsItem::Kind::Fill;
      f.fill = fill_;
      f.path = fillPath_;
      // Same closing line as closeSubpath() adds, but put on the copy so that the open path can
      // still grow.
      if (!(pen_ == subpathStart_) && fillPath_.back().kind != PathSegment::Kind::Move)
        f.path.push_back(PathSegment{PathSegment::Kind::Line, {}, {}, subpathStart_});
      cache_.push_back(std::move(f));
    }
    cache_.insert(cache_.end(), fillStrokes_.begin(), fillStrokes_.end());
  }
  if (strokeOpen) cache_.push_back(std::move(openStroke));
  cacheVersion_ = version_;
  return cache_;
}

Matrix Graphics::gradientBox(double width, double height, double rotation, double tx, double ty) {
  // A width of 819.2 scales x by 0.5, and half the width is added to tx because the gradient
  // square is centred on its origin.
  return Matrix::box(width / 1638.4, height / 1638.4, rotation, tx + width / 2, ty + height / 2);
}

}  // namespace platform
