/*
 * Walks a display tree and either draws each element through the current context or, while
 * recording, appends ops to a list. An element goes through visibility and alpha first, then
 * through an offscreen group if it has a colour change, a layer or a mask, and last to its own
 * content and children. Leaves may be drawn once into a kept picture and composited from there.
 * The current context, the direct target, the record list and the mask flags are shared state: a
 * nested step swaps them, draws, and puts them back before its result is used.
 */
#include "platform/render/Painter.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/ColorFilter.h"
#include "platform/render/RenderCache.h"
#include "platform/render/ScratchPixels.h"
#include "platform/text/TextField.h"

namespace platform {

// Replaces the context's matrix instead of multiplying into it, so the given matrix must already
// reach down to pixels.
void Painter::setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

void Painter::prepare(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  cairo_set_tolerance(cr, 0.25);
}

// The SOURCE operator overwrites colour and alpha inside the clip, so nothing drawn earlier shows
// through. For 0xFF8000 the channels become 1, 128/255 and 0.
void Painter::paintBackground(cairo_t* cr, std::uint32_t c) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The surface borrows the bitmap's pixels without a copy: the bitmap must outlive it, and the
// caller destroys it.
cairo_surface_t* Painter::surfaceOf(const BitmapData& b) {
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.data())), CAIRO_FORMAT_ARGB32,
      b.width(), b.height(), b.stride());
}

void Painter::paint(const DisplayObject& o, const Matrix& toDevice, double alpha, bool own) {
  if (!own && (!o.visible() || (o.isMask() && !maskPass_))) return;
  // In a mask pass without alpha only the shape counts, so the element's alpha and colour
  // transform are ignored.
  const bool coverage = maskPass_ && !maskAlpha_;
  ColorTransform ct;
  if (!own && !coverage) ct = o.colorTransform();
  double a = alpha * (own || coverage ? 1 : o.alpha());
  const bool colorChange = !ColorFilter::alphaOnly(ct);
  // With a colour change the multiplier stays out of `a`, because the filter applies it to the
  // pixels; counting it here too would fade twice.
  if (!colorChange) a *= ct.alphaMultiplier;
  if (a <= 0 && !colorChange) return;
  // A translucent layer is drawn whole and then faded once. Fading two overlapping opaque children
  // separately at 0.5 would give 0.75 where they overlap.
  const bool layer = !own && a < 1 && o.blendMode() == "layer" && o.asContainer();
  // An element that is its own mask is drawn unmasked, since drawing the mask would come back to
  // it. Masks met inside a mask pass are not applied.
  const bool masked = !own && !maskPass_ && o.mask() && o.mask().get() != &o;
  if (colorChange || layer || masked) {
    paintGrouped(o, toDevice, a, colorChange ? &ct : nullptr, masked);
    return;
  }
  paintContent(o, toDevice, a);
}

// Draws vector shapes, then the bitmap, then text, then children, each over the one before.
void Painter::paintContent(const DisplayObject& o, const Matrix& toDevice, double alpha) {
  if (const Graphics* g = o.vectorGraphics(); g && !g->isEmpty()) {
    Rect local;
    // Bitmap fills change the picture when their pixels change.
    std::uint64_t look = 0;
    // Multiplying before each addition makes the order count, so two bitmaps that trade places
    // give another value.
    for (const auto& item : g->items())
      if (item.kind == GraphicsItem::Kind::Fill && item.fill.kind == FillStyle::Kind::Bitmap)
        if (const auto* data = dynamic_cast<const BitmapData*>(item.fill.bitmap.get()))
          look = look * 1000003u + data->version() + reinterpret_cast<std::uintptr_t>(data);
    // The picture is painted at alpha 1 and faded when it is composited, so a fade reuses one
    // picture. When the cache declines, the same shapes are drawn directly.
    if (g->bounds(local, true) && showsOnCanvas(local, toDevice) &&
        !paintCached(g, g->weak_from_this(), g->version(), look, local, toDevice, alpha,
                     [&](const Matrix& m) { paintGraphics(*g, m, 1); }))
      paintGraphics(*g, toDevice, alpha);
  }
  if (const Bitmap* bitmap = o.asBitmap()) {
    if (const BitmapData* data = bitmap->bitmapData().get();
        data && !data->disposed() &&
        showsOnCanvas(Rect{0, 0, double(data->width()), double(data->height())}, toDevice)) {
      Matrix m = toDevice;
      // Snapping applies to pure translations alone: an x of 10.4 becomes 10, which also lets
      // paintBitmap copy whole pixels. A scaled or rotated bitmap keeps its exact place.
      const bool plain = m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0;
      if (bitmap->pixelSnapping() != "never" && plain) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
      }
      paintBitmap(*data, m, alpha, bitmap->smoothing());
    }
  }
  if (const TextField* text = o.asTextField()) {
    TextBox& b = text->box();
    // A focused input field shows its caret: drawn afresh.
    std::uint64_t look = b.border | (b.background << 1) | (std::uint64_t(b.borderColor) << 2) |
                         (std::uint64_t(b.backgroundColor) << 26);
    look ^= (std::uint64_t(b.scrollV()) << 52) ^ (std::uint64_t(b.focused) << 63);
    Rect box{0, 0, b.width() + 1, b.height() + 1};
    // shownText comes first because it may narrow `box`, which the canvas test and the cache then
    // use.
    if (shownText(b, box) && showsOnCanvas(box, toDevice) &&
        ((b.focused && b.isInput()) ||
         !paintCached(text, text->weak_from_this(), b.revision(), look, box, toDevice, alpha,
                      [&](const Matrix& m) { paintText(*text, m, 1); })))
      paintText(*text, toDevice, alpha);
  }
  paintChildren(o, toDevice, alpha);
}

void Painter::paintChildren(const DisplayObject& o, const Matrix& toDevice, double alpha) {
  const DisplayObjectContainer* c = o.asContainer();
  if (!c) return;
  // Drawing never changes the list; each child is held while it is drawn (its owner may
  // drop it), and the list is read again at each step.
  const auto& children = c->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::shared_ptr<DisplayObject> child = children[i];
    // The child's own matrix applies first and the parent's after it; `toDevice` already holds all
    // the ancestors.
    paint(*child, child->matrix().concat(toDevice), alpha);
  }
}

bool Painter::shownText(TextBox& b, Rect& box) {
  // A field without background, border or focus draws its lines only: no more than where
  // they draw.
  if (b.background || b.border || b.focused) return true;
  Rect lines;
  // Written as negations so that a NaN size is refused too, and the layout is asked for only when
  // the size is positive.
  if (!(b.width() > 0) || !(b.height() > 0) ||
      !b.layout().drawnBounds(b.width(), b.height(), b.scrollV(), lines))
    return false;
  // Keeps the overlap of both rectangles: a box from 0 to 101 and lines from 2 to 60 leave 2 to
  // 60. A smaller box means a smaller kept picture.
  box =
      Rect::fromEdges(std::max(box.x, lines.x), std::max(box.y, lines.y),
                      std::min(box.right(), lines.right()), std::min(box.bottom(), lines.bottom()));
  return !box.isEmpty();
}

// Finds or makes the leaf's picture, then draws or records it at `alpha`. On false nothing has
// been drawn and the caller must draw the leaf itself.
bool Painter::paintCached(const void* owner, std::weak_ptr<const void> alive, std::uint64_t version,
                          std::uint64_t look, const Rect& localBounds, const Matrix& toDevice,
                          double alpha, const std::function<void(const Matrix&)>& draw) {
  if (!cache_ || maskPass_) return false;
  // Offsets within a pixel are kept to an eighth, so that a moving leaf keeps its picture.
  Matrix at = toDevice;
  // An x of 10.3 has the fraction 0.3, which rounds to 2/8, so it is drawn at 10.25. Taking the
  // floor keeps the fraction positive for negative positions too: -0.3 becomes -0.25.
  const double baseX = std::floor(at.tx), baseY = std::floor(at.ty);
  at.tx = baseX + std::round((at.tx - baseX) * 8) / 8;
  at.ty = baseY + std::round((at.ty - baseY) * 8) / 8;
  const Rect r = at.applyBounds(localBounds);
  // Refuses NaN as well as negative sizes.
  if (!(r.width >= 0) || !(r.height >= 0)) return false;
  // Whole pixels around the bounds plus one on each side for soft edges: from 10.25 with width 20,
  // x0 is 9 and w is 32 - 9 = 23.
  const double x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  const double w = std::ceil(r.x + r.width) + 1 - x0, h = std::ceil(r.y + r.height) + 1 - y0;
  // Room is checked before a surface is allocated.
  if (w <= 0 || h <= 0 || !cache_->hasRoom(owner, static_cast<long>(w * h))) return false;
  // Positions enter the key relative to the whole pixel, so moving by whole pixels finds the same
  // picture. Alpha stays out, as it is applied when the picture is shown.
  const RenderCache::Key key{owner,         version,       look,       at.a,       at.b, at.c, at.d,
                             at.tx - baseX, at.ty - baseY, x0 - baseX, y0 - baseY, w,    h};
  cairo_surface_t* surface = cache_->find(key, alive);
  if (!surface) {
    // A leaf that changes at every frame (a scale tween) is drawn directly.
    if (cache_->changesOften(key)) return false;
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    // Shifts the drawing so that pixel (x0, y0) lands on the surface's first pixel.
    Matrix m = at;
    m.tx -= x0;
    m.ty -= y0;
    if (record_) {
      // Drawn later, with the other pictures of the frame, before any band shows it.
      std::vector<PaintOp>* outer = record_;
      PaintPicture picture;
      // The list takes a reference of its own, so the surface survives until its ops are drawn
      // even if the cache lets it go.
      picture.surface.reset(cairo_surface_reference(surface));
      record_ = &picture.ops;
      draw(m);
      record_ = outer;
      pictures_->push_back(std::move(picture));
    } else {
      cairo_t* inner = cairo_create(surface);
      prepare(inner);
      // The leaf's drawing methods use cr_, so it points at the picture for the length of the
      // call.
      cairo_t* outer = cr_;
      cr_ = inner;
      draw(m);
      cr_ = outer;
      cairo_destroy(inner);
      // Finishes cairo's pending work, since the pixels may next be read directly by compose.
      cairo_surface_flush(surface);
    }
    // Stored even while recording, when the surface is still empty: a later hit in the same walk
    // shares it, which holds only if pictures are drawn before the ops that show them.
    cache_->store(key, std::move(alive), surface);
  }
  if (record_) {
    PaintOp op;
    // The op carries its position in whole pixels and its full frame as its box, so a band can
    // skip it without looking at the picture.
    op.kind = PaintOp::Kind::Picture;
    op.picture.reset(cairo_surface_reference(surface));
    op.x = x0;
    op.y = y0;
    op.alpha = alpha;
    op.box = Rect{x0, y0, w, h};
    recorded(std::move(op));
    return true;
  }
  paintPicture(surface, x0, y0, alpha);
  return true;
}

// Gives up the direct target, which also tells cairo about pixels composited behind its back.
Painter::~Painter() {
  release(direct_);
}

// Returns an empty Direct, with no image, unless target, clip and device offset all suit
// whole-pixel compositing. The 1e6 limits keep the casts to int in range, and NaN fails the floor
// tests.
Painter::Direct Painter::directOn(cairo_surface_t* target, double x1, double y1, double x2,
                                  double y2) {
  Direct d;
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || x1 != std::floor(x1) ||
      y1 != std::floor(y1) || x2 != std::floor(x2) || y2 != std::floor(y2) ||
      !(std::abs(x1) < 1e6 && std::abs(y1) < 1e6 && std::abs(x2) < 1e6 && std::abs(y2) < 1e6))
    return d;
  double offsetX, offsetY;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  if (offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY)) return d;
  // Cairo must finish its own drawing before other code touches the pixels.
  cairo_surface_flush(target);
  d.surface = target;
  d.clip = PixelRect{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                     static_cast<int>(y2 - y1)};
  d.offsetX = static_cast<int>(offsetX);
  d.offsetY = static_cast<int>(offsetY);
  // The pixman image borrows the surface's pixels, and no reference to the surface is taken, so
  // release must run while the surface still lives.
  d.image = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, cairo_image_surface_get_width(target),
      cairo_image_surface_get_height(target),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
      cairo_image_surface_get_stride(target));
  return d;
}

// Resetting the record makes a second release harmless. The surface is marked dirty only if
// compose wrote to it.
void Painter::release(Direct& d) {
  if (d.image) pixman_image_unref(d.image);
  if (d.drawn) cairo_surface_mark_dirty(d.surface);
  d = Direct{};
}

// The old target is released first, so its image is freed and its changes are reported before it
// is forgotten.
void Painter::setDirect(cairo_surface_t* target, const PixelRect& clip) {
  release(direct_);
  direct_ = directOn(target, clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
}

// Needs a direct image, which callers establish through composedDirectly.
void Painter::compose(const std::uint32_t* pixels, int width, int height, int stride, int x,
                      int y) {
  const PixelRect& clip = direct_.clip;
  // Cuts the picture to the clip: 20 pixels wide at x = -5 with a clip from 0 to 100 gives x0 = 0
  // and x1 = 15, so 15 columns are read starting at source column 5.
  const int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
  const int x1 = std::min(x + width, clip.x + clip.width);
  const int y1 = std::min(y + height, clip.y + clip.height);
  if (x1 <= x0 || y1 <= y0) return;
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                    const_cast<std::uint32_t*>(pixels), stride);
  // Source positions are relative to the picture; target positions add the device offset that
  // leads from user space to the surface's pixels.
  pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, direct_.image, x0 - x, y0 - y, 0, 0,
                           x0 + direct_.offsetX, y0 + direct_.offsetY, x1 - x0, y1 - y0);
  pixman_image_unref(source);
  direct_.drawn = true;
}

void Painter::paintPicture(cairo_surface_t* picture, double x, double y, double alpha) {
  // At full alpha, straight onto the target: what the context's paint does, for less.
  if (composedDirectly(alpha) && x == std::floor(x) && y == std::floor(y) && std::abs(x) < 1e6 &&
      std::abs(y) < 1e6) {
    compose(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture)),
            cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture),
            cairo_image_surface_get_stride(picture), static_cast<int>(x), static_cast<int>(y));
    return;
  }
  cairo_save(cr_);
  // The position is already in pixels, so any matrix left on the context must not apply.
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, picture, x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

// Allows one pixel of slack on every side, so an edge that touches the canvas still counts. In a
// mask pass nothing is skipped.
bool Painter::showsOnCanvas(const Rect& local, const Matrix& toDevice) const {
  if (maskPass_) return true;
  const Rect r = toDevice.applyBounds(local);
  return r.x <= canvas_.x + canvas_.width + 1 && r.y <= canvas_.y + canvas_.height + 1 &&
         r.x + r.width >= canvas_.x - 1 && r.y + r.height >= canvas_.y - 1;
}

bool Painter::clipOf(const DisplayObject& o, const Matrix& toDevice, Rect& clip) {
  const Rect local = o.getBounds(&o);
  // A leaf must be empty in both directions to be dropped: a flat line has height 0 but still
  // shows. Containers go on regardless.
  if (local.width <= 0 && local.height <= 0 && !o.asContainer()) return false;
  const Rect r = toDevice.applyBounds(local);
  // The extra 5 makes up for the start moved left by up to 3: from 10.4 with width 20.3 the clip
  // runs from 8 to 34, over two pixels beyond each edge.
  clip = Rect{std::floor(r.x) - 2, std::floor(r.y) - 2, std::ceil(r.width) + 5,
              std::ceil(r.height) + 5};
  return true;
}

// Intersects with the clip already there and leaves the identity matrix set, so the caller must
// save the context before and restore it after.
bool Painter::clipTo(const Rect& clip) {
  cairo_identity_matrix(cr_);
  cairo_rectangle(cr_, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr_);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  return x2 > x1 && y2 > y1;
}

// Content is drawn or recorded at alpha 1; the element's alpha applies once to the finished group.
void Painter::paintGrouped(const DisplayObject& o, const Matrix& toDevice, double alpha,
                           const ColorTransform* ct, bool masked) {
  Rect clip;
  if (!clipOf(o, toDevice, clip)) return;
  // The mask's own alpha counts only when both the element and its mask are cached as bitmaps.
  // Testing `masked` first avoids reading a mask that is not there.
  const bool useAlpha = masked && o.cacheAsBitmap() && o.mask()->cacheAsBitmap();
  if (!record_) {
    paintGroup(
        clip, alpha, ct, masked, [&] { paintContent(o, toDevice, 1); },
        [&] { paintMask(*o.mask(), useAlpha); });
    return;
  }
  PaintOp op;
  op.kind = PaintOp::Kind::Group;
  op.alpha = alpha;
  op.box = clip;
  op.group = std::make_unique<PaintGroup>();
  PaintGroup& group = *op.group;
  group.clip = clip;
  // Copied, because `ct` points at a local of paint and the group is drawn after that has
  // returned.
  if (ct) group.ct = *ct;
  group.hasColorTransform = ct != nullptr;
  group.masked = masked;
  std::vector<PaintOp>* outer = record_;
  // Ops inside the group will be drawn under its clip, so they must record the clipped state.
  const bool wasClipped = std::exchange(clipped_, true);
  record_ = &group.content;
  paintContent(o, toDevice, 1);
  if (masked) {
    record_ = &group.mask;
    paintMask(*o.mask(), useAlpha);
  }
  // The outer list and state come back first, so the group itself is added beside its siblings and
  // not inside its own mask or content.
  record_ = outer;
  clipped_ = wasClipped;
  recorded(std::move(op));
}

namespace {

// A group's pixels drawn on scratch pixels: where cairo's own group would lie on the
// target (the clip's pixels, the same device offset), cleared first.
struct GroupSurface {
  GroupSurface(int x, int y, int width, int height, double offsetX, double offsetY)
      : pixels(width, height) {
    // Scratch pixels may hold earlier drawing, so they are emptied before use.
    pixels.clear(width, height);
    surface = pixels.surface(width, height);
    // Keeps user coordinates unchanged: with a target offset of 0 and x = 40, user position 45
    // falls on column 5 here.
    cairo_surface_set_device_offset(surface, offsetX - x, offsetY - y);
  }
  // This body runs before the members are destroyed, so the surface goes before the pixels it
  // points to.
  ~GroupSurface() { cairo_surface_destroy(surface); }
  GroupSurface(const GroupSurface&) = delete;
  GroupSurface& operator=(const GroupSurface&) = delete;

  // A context on it, clipped like the one it stands for.
  cairo_t* context(double x1, double y1, double x2, double y2) const {
    // A new context has neither matrix nor clip of the outer one, so both the settings and the
    // clip are set again. The caller destroys it.
    cairo_t* cr = cairo_create(surface);
    Painter::prepare(cr);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr);
    return cr;
  }

  ScratchPixels pixels;
  cairo_surface_t* surface = nullptr;
};

}  // namespace

// On an image target the group uses scratch surfaces; on others it uses cairo's own groups. Both
// paths restore the context, clipped_ and direct_ before returning.
void Painter::paintGroup(const Rect& clip, double alpha, const ColorTransform* ct, bool masked,
                         const std::function<void()>& content, const std::function<void()>& mask) {
  cairo_save(cr_);
  if (!clipTo(clip)) {
    cairo_restore(cr_);
    return;
  }
  const bool wasClipped = std::exchange(clipped_, true);
  cairo_surface_t* target = cairo_get_target(cr_);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    // The clip, in user space and on the target's pixels (clips here are rectangles).
    double x1, y1, x2, y2, offsetX, offsetY;
    // clipTo left the identity matrix, so these extents are pixels apart from the device offset.
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // The area is cut to the target's real pixels, so scratch memory covers no more than can show.
    const int left = std::max(0, static_cast<int>(std::floor(x1 + offsetX)));
    const int top = std::max(0, static_cast<int>(std::floor(y1 + offsetY)));
    const int right =
        std::min(cairo_image_surface_get_width(target), static_cast<int>(std::ceil(x2 + offsetX)));
    const int bottom =
        std::min(cairo_image_surface_get_height(target), static_cast<int>(std::ceil(y2 + offsetY)));
    if (right > left && bottom > top) {
      const int width = right - left, height = bottom - top;
      auto drawInto = [&](const GroupSurface& group, const std::function<void()>& draw) {
        cairo_t* outer = cr_;
        cr_ = group.context(x1, y1, x2, y2);
        // The outer direct target is set aside whole, without a release, because its image is
        // needed again afterwards.
        Direct outerDirect = std::exchange(direct_, directOn(group.surface, x1, y1, x2, y2));
        draw();
        // Releases the group's target while its surface still exists, so direct writes are
        // reported before the flush.
        release(direct_);
        direct_ = outerDirect;
        cairo_destroy(cr_);
        cr_ = outer;
        cairo_surface_flush(group.surface);
      };
      GroupSurface drawn(left, top, width, height, offsetX, offsetY);
      drawInto(drawn, content);
      // Recoloured before the mask is applied, so the transform never touches the mask's coverage.
      // Cairo is told, as the pixels changed outside it.
      if (ct) {
        ColorFilter::apply(*ct, drawn.pixels.data(), width, height, drawn.pixels.stride());
        cairo_surface_mark_dirty(drawn.surface);
      }
      cairo_identity_matrix(cr_);
      if (masked) {
        GroupSurface shape(left, top, width, height, offsetX, offsetY);
        drawInto(shape, mask);
        // Masking takes no alpha of its own, so the masked result is made first and then faded:
        // opaque content under coverage 0.5 at alpha 0.5 ends at 0.25.
        if (alpha < 1) {
          GroupSurface through(left, top, width, height, offsetX, offsetY);
          cairo_t* inner = through.context(x1, y1, x2, y2);
          cairo_set_source_surface(inner, drawn.surface, 0, 0);
          cairo_mask_surface(inner, shape.surface, 0, 0);
          cairo_destroy(inner);
          cairo_surface_flush(through.surface);
          cairo_set_source_surface(cr_, through.surface, 0, 0);
          cairo_paint_with_alpha(cr_, alpha);
        } else {
          cairo_set_source_surface(cr_, drawn.surface, 0, 0);
          cairo_mask_surface(cr_, shape.surface, 0, 0);
        }
      } else {
        cairo_set_source_surface(cr_, drawn.surface, 0, 0);
        cairo_paint_with_alpha(cr_, alpha);
      }
      // The source goes before its pixels do.
      cairo_set_source_rgb(cr_, 0, 0, 0);
    }
    cairo_restore(cr_);
    clipped_ = wasClipped;
    return;
  }
  // Drawn through the context alone: nothing goes straight onto a target meanwhile.
  const Direct outerDirect = std::exchange(direct_, Direct{});
  // From here drawing through cr_ goes to a temporary group until it is popped; each pop must
  // match its push.
  cairo_push_group(cr_);
  content();
  cairo_pattern_t* drawn = cairo_pop_group(cr_);
  if (ct) {
    cairo_surface_t* s = nullptr;
    cairo_pattern_get_surface(drawn, &s);
    if (s && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
      cairo_surface_flush(s);
      ColorFilter::apply(*ct, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)),
                         cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                         cairo_image_surface_get_stride(s));
      cairo_surface_mark_dirty(s);
    }
  }
  if (masked) {
    cairo_push_group(cr_);
    mask();
    cairo_pattern_t* shape = cairo_pop_group(cr_);
    cairo_identity_matrix(cr_);
    if (alpha < 1) {
      // Same order as with scratch surfaces: mask at full strength in a further group, then fade
      // that group once.
      cairo_push_group(cr_);
      cairo_set_source(cr_, drawn);
      cairo_mask(cr_, shape);
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    } else {
      cairo_set_source(cr_, drawn);
      cairo_mask(cr_, shape);
    }
    // Popping handed over a reference, which is dropped here; the context keeps its own for as
    // long as the pattern is its source.
    cairo_pattern_destroy(shape);
  } else {
    cairo_identity_matrix(cr_);
    cairo_set_source(cr_, drawn);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_pattern_destroy(drawn);
  cairo_restore(cr_);
  clipped_ = wasClipped;
  direct_ = outerDirect;
}

// A mask may sit elsewhere in the tree, so its matrix is worked out from the draw root and not
// from the masked element. Without a root, its whole chain of parents is used.
void Painter::paintMask(const DisplayObject& mask, bool useAlpha) {
  const Matrix toDevice =
      drawRoot_ ? mask.matrixTo(drawRoot_).concat(rootToDevice_) : mask.concatenatedMatrix();
  // Saved and put back so that drawing after the mask returns to the pass it came from.
  const bool wasPass = maskPass_, wasAlpha = maskAlpha_;
  maskPass_ = true;
  maskAlpha_ = useAlpha;
  // The mask counts whether it is visible or not; its alpha only with useAlpha.
  paint(mask, toDevice, useAlpha ? mask.alpha() : 1, true);
  maskPass_ = wasPass;
  maskAlpha_ = wasAlpha;
}

void Painter::paintBitmap(const BitmapData& b, const Matrix& toDevice, double alpha, bool smooth) {
  if (b.disposed() || b.width() <= 0 || b.height() <= 0) return;
  if (record_) {
    PaintOp op;
    op.kind = PaintOp::Kind::Bitmap;
    // The op keeps a plain pointer, so the bitmap must stay alive until the list has been drawn.
    op.bitmap = &b;
    op.toDevice = toDevice;
    op.alpha = alpha;
    op.smooth = smooth;
    op.box = toDevice.applyBounds(Rect{0, 0, double(b.width()), double(b.height())});
    recorded(std::move(op));
    return;
  }
  // Needs no scaling, rotation or fraction of a pixel; the limits on the position keep the casts
  // to int in range.
  if (composedDirectly(alpha) && toDevice.a == 1 && toDevice.d == 1 && toDevice.b == 0 &&
      toDevice.c == 0 && toDevice.tx == std::floor(toDevice.tx) &&
      toDevice.ty == std::floor(toDevice.ty) && std::abs(toDevice.tx) < 1e6 &&
      std::abs(toDevice.ty) < 1e6) {
    // Placed at whole pixels: its pixels composited straight onto the target.
    compose(b.data(), b.width(), b.height(), b.stride(), static_cast<int>(toDevice.tx),
            static_cast<int>(toDevice.ty));
    return;
  }
  cairo_save(cr_);
  setMatrix(cr_, toDevice);
  cairo_surface_t* surface = surfaceOf(b);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_filter(pattern,
                           smooth || smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  // Repeats the edge pixels outwards, so smooth sampling at the border does not mix in
  // transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr_, pattern);
  cairo_rectangle(cr_, 0, 0, b.width(), b.height());
  // A mask pass without alpha fills at full strength, since only the shape counts there.
  if (alpha >= 1 || (maskPass_ && !maskAlpha_)) {
    cairo_fill(cr_);
  } else {
    // Painting with alpha covers the whole clip, so the clip is first narrowed to the bitmap's
    // rectangle.
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
  // Also brings back the previous source, so the context stops referring to the bitmap's borrowed
  // pixels.
  cairo_restore(cr_);
}

}  // namespace platform
