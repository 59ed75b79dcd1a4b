#pragma once
// The vector drawing of a shape, sprite or clip, kept as a list of finished items (a fill
// with its outline, or a stroke), in drawing order. The tree uses it for bounds and hit
// tests; a renderer walks items().
//
// Drawing model: beginFill starts a fill at the pen's position; every move, line and
// curve until endFill (or the next fill) adds to it, and each subpath of a fill is closed.
// Fills use the even-odd rule. Segments drawn while a line style is set are also
// stroked; strokes are drawn over the fill they were made with. drawRect, drawCircle...
// add closed subpaths of lines and cubic curves.
//
// Gradients follow the usual convention: the gradient runs over the square from -819.2
// to 819.2 on both axes (x for linear; the radius for radial), mapped by the fill's
// matrix; `gradientBox` builds that matrix for a box.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/value/Object.h"

namespace platform {

struct GradientStop {
  std::uint32_t color = 0;  // 0xRRGGBB
  double alpha = 1;         // 0..1
  double ratio = 0;         // 0..255
};

struct FillStyle {
  enum class Kind { None, Solid, Linear, Radial, Bitmap };
  Kind kind = Kind::None;
  std::uint32_t color = 0;  // solid fill
  double alpha = 1;         // solid fill
  std::vector<GradientStop> stops;
  Matrix matrix;                      // gradient box, or bitmap placement
  std::string spreadMethod = "pad";   // "pad", "reflect", "repeat"
  std::string interpolation = "rgb";  // "rgb", "linearRGB"
  double focalPointRatio = 0;         // radial: -1..1
  std::shared_ptr<Object> bitmap;     // the bitmap data of a bitmap fill
  bool repeat = true;                 // bitmap fill
  bool smooth = false;                // bitmap fill
};

struct LineStyle {
  double thickness = 0;  // 0: hairline
  std::uint32_t color = 0;
  double alpha = 1;
  bool pixelHinting = false;
  std::string scaleMode = "normal";  // "normal", "none", "horizontal", "vertical"
  std::string caps = "round";        // "round", "none", "square"
  std::string joints = "round";      // "round", "miter", "bevel"
  double miterLimit = 3;
};

struct PathSegment {
  enum class Kind { Move, Line, Quad, Cubic };
  Kind kind = Kind::Move;
  Point c1;  // control point (quad, cubic)
  Point c2;  // second control point (cubic)
  Point to;
};

struct GraphicsItem {
  enum class Kind { Fill, Stroke };
  Kind kind = Kind::Fill;
  FillStyle fill;  // Fill
  LineStyle line;  // Stroke
  std::vector<PathSegment> path;
};

class Graphics : public Object {
  PLATFORM_OBJECT(Graphics)
 public:
  Graphics() = default;

  void clear();
  void beginFill(std::uint32_t color, double alpha = 1);
  // type "linear" or "radial"; the three lists run in parallel (the shortest wins).
  void beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                         const std::vector<double>& alphas, const std::vector<double>& ratios,
                         const Matrix& matrix = {}, const std::string& spreadMethod = "pad",
                         const std::string& interpolation = "rgb", double focalPointRatio = 0);
  void beginBitmapFill(std::shared_ptr<Object> bitmapData, const Matrix& matrix = {},
                       bool repeat = true, bool smooth = false);
  void endFill();
  // NaN thickness (the call without arguments): no line from now on.
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
  void lineStyle(const LineStyle& style);
  void noLine();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void drawRect(double x, double y, double w, double h);
  // Corner ellipse of ew × eh (eh defaults to ew).
  void drawRoundRect(double x, double y, double w, double h, double ew, double eh = -1);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double w, double h);

  // Finished items plus the open fill and stroke, as they would be drawn now.
  const std::vector<GraphicsItem>& items() const;
  bool isEmpty() const { return items().empty(); }
  // Bounds of the drawing; with strokes, half of each line's thickness is added around.
  bool bounds(Rect& out, bool withStrokes = true) const;
  // Whether the point (in the owner's space) lies in a fill or on a stroke. A fill of
  // alpha 0 counts.
  bool hitTest(double x, double y) const;
  // Grows at every change; renderers may cache on it.
  std::uint64_t version() const noexcept { return version_; }

  // The matrix that maps the gradient square onto a box (rotation in radians).
  static Matrix gradientBox(double width, double height, double rotation = 0, double tx = 0,
                            double ty = 0);

 private:
  void touch() noexcept;
  void openFill(FillStyle style);
  void finishFill();
  void finishStroke();
  void ensureStarted();
  void addSegment(const PathSegment& s);
  void closeSubpath();

  std::vector<GraphicsItem> done_;
  bool filling_ = false;
  FillStyle fill_;
  std::vector<PathSegment> fillPath_;
  std::vector<GraphicsItem> fillStrokes_;  // strokes made during the open fill
  bool stroking_ = false;
  LineStyle line_;
  std::vector<PathSegment> strokePath_;
  Point pen_;
  Point subpathStart_;
  bool penMoved_ = false;  // a subpath is open at pen_
  std::uint64_t version_ = 0;
  mutable std::uint64_t cacheVersion_ = ~std::uint64_t(0);
  mutable std::vector<GraphicsItem> cache_;
  // Measures of the items, kept for the version they were taken at.
  struct Measures {
    std::uint64_t version = ~std::uint64_t(0);
    bool any = false;
    Rect withStrokes, withoutStrokes;
    std::vector<Rect> items;  // each item's reach (strokes included)
  };
  const Measures& measures() const;
  mutable Measures measures_;
};

}  // namespace platform
