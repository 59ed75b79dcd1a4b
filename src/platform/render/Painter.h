#pragma once
// The walk behind Renderer: one cairo context, the element the walk started from and
// the matrix from that element's space to the context's pixels.

#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/display/ColorTransform.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"
#include "platform/graphics/BitmapData.h"
#include "platform/render/PaintList.h"

typedef union pixman_image pixman_image_t;

namespace platform {

class BitmapData;
class Bitmap;
class DisplayObject;
class TextBox;
class TextField;
class TextLayout;
class RenderCache;

class Painter {
 public:
  Painter(cairo_t* cr, const DisplayObject* drawRoot, const Matrix& rootToDevice, bool smoothing,
          RenderCache* cache = nullptr)
      : cr_(cr),
        drawRoot_(drawRoot),
        rootToDevice_(rootToDevice),
        smoothing_(smoothing),
        cache_(cache) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // An element whose local space maps to pixels through `toDevice`, drawn with the
  // alpha its ancestors pass down. `own` skips the element's own visibility and colour
  // transform (the element given to a draw call).
  void paint(const DisplayObject& o, const Matrix& toDevice, double alpha, bool own = false);
  void paintChildren(const DisplayObject& o, const Matrix& toDevice, double alpha);
  // A bitmap at the origin of `toDevice`.
  void paintBitmap(const BitmapData& b, const Matrix& toDevice, double alpha, bool smooth);

  // From now on the walk adds what it draws to `ops` instead of drawing it; pictures of
  // the cache made on the way go to `pictures`, still to be drawn.
  void record(std::vector<PaintOp>* ops, std::vector<PaintPicture>* pictures) {
    record_ = ops;
    pictures_ = pictures;
  }
  // Draws recorded ops; at the top level, those missing the canvas are skipped.
  void replay(const std::vector<PaintOp>& ops, bool top = true);

  // Leaves wholly outside the target's pixels are not drawn.
  void setCanvas(const Rect& r) { canvas_ = r; }
  // The context was clipped before the walk.
  void setClipped() { clipped_ = true; }
  // Other threads draw the same paint list at the same time.
  void setShared(bool shared) { shared_ = shared; }
  // The context draws straight onto this image surface (no device offset), clipped to
  // these pixels only: kept pictures are then composited onto its pixels directly, without
  // the context's machinery (the same pixels).
  void setDirect(cairo_surface_t* target, const PixelRect& clip);

  static void setMatrix(cairo_t* cr, const Matrix& m);
  // Settings of every context the walk draws into. Shapes are sampled on a 4 x 4 grid per
  // pixel (sixteen shades of coverage, as display-list players draw at high quality) and
  // curves followed to a quarter of a pixel: finer work costs a third of a frame and shows
  // no difference at full size.
  static void prepare(cairo_t* cr);
  // Fills the context's clip with a colour (0xRRGGBB), then draws "over" again.
  static void paintBackground(cairo_t* cr, std::uint32_t rgb);
  static cairo_surface_t* surfaceOf(const BitmapData& b);
  // A drawing item's path on the context, in its user space (each subpath closed with
  // `close`).
  static void buildPath(cairo_t* cr, const std::vector<PathSegment>& path, bool close);
  // Where a translucent solid fill of the path through the context's matrix is cheaper
  // drawn as its coverage composited once (a small fill inside the target): the pixels of
  // that coverage, else false.
  static bool maskedFillArea(cairo_t* cr, const std::vector<PathSegment>& path, Rect& area);

 private:
  void paintContent(const DisplayObject& o, const Matrix& toDevice, double alpha);
  void paintGrouped(const DisplayObject& o, const Matrix& toDevice, double alpha,
                    const ColorTransform* ct, bool masked);
  // Draws `content` offscreen inside the clip, then through the colour transform and the
  // mask `mask` draws.
  void paintGroup(const Rect& clip, double alpha, const ColorTransform* ct, bool masked,
                  const std::function<void()>& content, const std::function<void()>& mask);
  void paintMask(const DisplayObject& mask, bool useAlpha);
  void paintGraphics(const Graphics& g, const Matrix& toDevice, double alpha);
  void paintItems(const std::vector<GraphicsItem>& items, const Matrix& toDevice, double alpha);
  void fillPath(const GraphicsItem& item, double alpha);
  // A translucent solid fill of the current path and source, composited once through
  // its coverage; false when it is drawn the usual way.
  bool fillThroughMask(const GraphicsItem& item);
  void strokePath(const GraphicsItem& item, const Matrix& toDevice, double alpha);
  void paintText(const TextField& t, const Matrix& toDevice, double alpha);
  void paintText(const TextField& t, const TextLayout& layout, const Matrix& toDevice,
                 double alpha);
  void paintPicture(cairo_surface_t* picture, double x, double y, double alpha);
  // Premultiplied pixels composited at (x, y) straight onto the target (setDirect), inside
  // its clip.
  void compose(const std::uint32_t* pixels, int width, int height, int stride, int x, int y);
  // Whether a kept picture drawn at that alpha goes straight onto the target (setDirect).
  bool composedDirectly(double alpha) const { return direct_.image && !maskPass_ && alpha >= 1; }
  // Adds the op with the walk's state when recording; false when drawing.
  bool recorded(PaintOp&& op);
  // Draws a leaf's content through the cache: `draw` paints it at full alpha through the
  // matrix it is given. False when the content cannot be cached here (draw it directly).
  bool paintCached(const void* owner, std::weak_ptr<const void> alive, std::uint64_t version,
                   std::uint64_t look, const Rect& localBounds, const Matrix& toDevice,
                   double alpha, const std::function<void(const Matrix&)>& draw);
  bool showsOnCanvas(const Rect& local, const Matrix& toDevice) const;
  // Whether a text field shows anything, and where in `box` (its box, narrowed to its
  // lines when it draws nothing else).
  static bool shownText(TextBox& box, Rect& bounds);
  // The element's bounds in pixels, with a margin; false when it has none.
  static bool clipOf(const DisplayObject& o, const Matrix& toDevice, Rect& clip);
  // Clips to a rectangle of pixels; false when nothing of it can show.
  bool clipTo(const Rect& clip);

  cairo_t* cr_;
  const DisplayObject* drawRoot_;
  Matrix rootToDevice_;
  bool smoothing_;
  bool maskPass_ = false;
  bool maskAlpha_ = false;
  // Something clipped the context (coverage and clip then meet in one rasterization).
  bool clipped_ = false;
  RenderCache* cache_;
  Rect canvas_{-1e9, -1e9, 2e9, 2e9};
  bool shared_ = false;
  std::vector<PaintOp>* record_ = nullptr;
  std::vector<PaintPicture>* pictures_ = nullptr;
  // See setDirect: the pixels drawn on, where the context's clip lies (a rectangle, in user
  // space) and where user space lies on them.
  struct Direct {
    cairo_surface_t* surface = nullptr;
    pixman_image_t* image = nullptr;
    PixelRect clip;
    int offsetX = 0, offsetY = 0;
    bool drawn = false;
  };
  // On an image surface, clipped to whole pixels; otherwise none.
  static Direct directOn(cairo_surface_t* target, double x1, double y1, double x2, double y2);
  static void release(Direct& d);
  Direct direct_;
};

}  // namespace platform
