/*
 * Draws a stage, a display object or a bitmap with cairo onto a BitmapData's own pixels. A stage
 * frame with one band is painted directly; otherwise a walk records ops and pictures, threads draw
 * the pictures, and then come the bands, which need them finished. The two draw calls paint
 * directly too, within the clip and with the colour transform of their options. A target that is
 * disposed or empty is left alone.
 */
#include "platform/render/Renderer.h"

#include <atomic>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/render/ColorFilter.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderCache.h"
#include "platform/render/StageBands.h"

namespace platform {

namespace {

// A cairo context on the bitmap's own pixels.
struct Canvas {
  // The surface borrows the bitmap's memory, so the bitmap must outlive the Canvas and keep its
  // pixels in place.
  explicit Canvas(BitmapData& b) : bitmap(b) {
    surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()),
                                            CAIRO_FORMAT_ARGB32, b.width(), b.height(), b.stride());
    cr = cairo_create(surface);
    Painter::prepare(cr);
  }
  // The context goes first and the surface is flushed, so touch comes when the pixels are
  // complete.
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // Only "over" is drawn onto the pixels, which keeps an opaque bitmap opaque.
    bitmap.touch();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Rect rect() const { return Rect{0, 0, double(bitmap.width()), double(bitmap.height())}; }

  void clip(const std::optional<PixelRect>& r) {
    if (!r) return;
    cairo_rectangle(cr, r->x, r->y, r->width, r->height);
    cairo_clip(cr);
  }

  BitmapData& bitmap;
  cairo_surface_t* surface;
  cairo_t* cr;
};

bool usable(const BitmapData& b) {
  return !b.disposed() && b.width() > 0 && b.height() > 0;
}

void drawPicture(PaintPicture& picture) {
  cairo_t* cr = cairo_create(picture.surface.get());
  Painter::prepare(cr);
  // Each picture gets its own context and painter. No canvas is set on the painter, so its ops are
  // replayed without the test against it.
  Painter painter(cr, nullptr, Matrix{}, false);
  painter.replay(picture.ops, false);
  cairo_destroy(cr);
  cairo_surface_flush(picture.surface.get());
}

}  // namespace

void Renderer::renderStage(const Stage& stage, BitmapData& target, bool reusePictures, int bands) {
  if (!usable(target)) return;
  // Stage frames reuse the pictures of leaves that did not change.
  RenderCache* cache = nullptr;
  if (Runtime* rt = Runtime::currentOrNull(); rt && reusePictures) cache = &rt->get<RenderCache>();
  // A count given by the caller is kept to the end; one found from the height may be revised by
  // worth once the ops are known.
  const bool chosen = bands > 0;
  if (!chosen) bands = StageBands::automatic(target.height());
  if (bands == 1) {
    Canvas canvas(target);
    Painter::paintBackground(canvas.cr, stage.color());
    Painter painter(canvas.cr, &stage, Matrix{}, false, cache);
    painter.setCanvas(canvas.rect());
    painter.setDirect(canvas.surface, PixelRect{0, 0, target.width(), target.height()});
    painter.paintChildren(stage, Matrix{}, 1);
    if (cache) cache->endFrame();
    return;
  }
  // The walk, here; then the pictures it asked for, then the bands, on threads.
  std::vector<PaintOp> ops;
  std::vector<PaintPicture> pictures;
  const double width = target.width(), height = target.height();
  {
    // Has no context: this painter can only record, and goes before the pictures are drawn.
    Painter walk(nullptr, &stage, Matrix{}, false, cache);
    walk.setCanvas(Rect{0, 0, width, height});
    walk.record(&ops, &pictures);
    walk.paintChildren(stage, Matrix{}, 1);
  }
  if (!pictures.empty()) {
    std::atomic<std::size_t> next{0};
    // No more threads than pictures: 8 bands and 3 pictures use 3. Each thread takes the next free
    // index, so a picture is drawn once and a slow one does not hold up the rest.
    StageBands::run(static_cast<int>(std::min<std::size_t>(bands, pictures.size())), [&](int) {
      for (std::size_t i; (i = next.fetch_add(1)) < pictures.size();) drawPicture(pictures[i]);
    });
  }
  const int threads = chosen ? bands : StageBands::worth(bands, ops);
  const std::vector<int> rows = StageBands::split(target.height(), threads, ops);
  StageBands::draw(ops, stage.color(), target, rows, threads);
  // No Canvas wraps the target here to do this.
  target.touch();
  // Last, since it may drop pictures; it runs once per frame on either path.
  if (cache) cache->endFrame();
}

void Renderer::draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix,
                    const DrawOptions& options) {
  if (!usable(target)) return;
  Canvas canvas(target);
  canvas.clip(options.clip);
  Painter painter(canvas.cr, &source, matrix, options.smoothing);
  painter.setCanvas(canvas.rect());
  if (options.clip) painter.setClipped();
  if (options.colorTransform && !options.colorTransform->isIdentity()) {
    // The call's colour transform works like one more parent around the source.
    cairo_push_group(canvas.cr);
    painter.paint(source, matrix, 1, true);
    cairo_pattern_t* group = cairo_pop_group(canvas.cr);
    cairo_surface_t* s = nullptr;
    // The pattern keeps s, so it is not destroyed here. The flush before and mark_dirty after let
    // cairo follow the change made directly in its pixels.
    cairo_pattern_get_surface(group, &s);
    cairo_surface_flush(s);
    // Groups are image surfaces of the target's size on an image target.
    if (cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
      ColorFilter::apply(*options.colorTransform,
                         reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)),
                         cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                         cairo_image_surface_get_stride(s));
      cairo_surface_mark_dirty(s);
    }
    cairo_set_source(canvas.cr, group);
    cairo_paint(canvas.cr);
    cairo_pattern_destroy(group);
    return;
  }
  painter.paint(source, matrix, 1, true);
}

void Renderer::draw(const BitmapData& source, BitmapData& target, const Matrix& matrix,
                    const DrawOptions& options) {
  if (!usable(target) || !usable(source)) return;
  if (&source == &target) {
    // Drawing a bitmap into itself reads a copy.
    auto copy = source.clone();
    // The copy has another address, so this calls itself only once.
    draw(*copy, target, matrix, options);
    return;
  }
  Canvas canvas(target);
  canvas.clip(options.clip);
  Painter painter(canvas.cr, nullptr, matrix, options.smoothing);
  if (options.clip) painter.setClipped();
  if (options.colorTransform && !options.colorTransform->isIdentity()) {
    // The transform is written into a copy, which leaves the source as it was.
    auto copy = source.clone();
    ColorFilter::apply(*options.colorTransform, copy->data(), copy->width(), copy->height(),
                       copy->stride());
    painter.paintBitmap(*copy, matrix, 1, options.smoothing);
    return;
  }
  painter.paintBitmap(source, matrix, 1, options.smoothing);
}

}  // namespace platform
