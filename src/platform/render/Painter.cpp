#include "platform/render/Painter.h"

#include <cmath>
#include <utility>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/ColorFilter.h"
#include "platform/render/RenderCache.h"
#include "platform/text/TextField.h"

namespace platform {

void Painter::setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

void Painter::prepare(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  cairo_set_tolerance(cr, 0.25);
}

void Painter::paintBackground(cairo_t* cr, std::uint32_t c) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

cairo_surface_t* Painter::surfaceOf(const BitmapData& b) {
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.data())), CAIRO_FORMAT_ARGB32,
      b.width(), b.height(), b.stride());
}

void Painter::paint(const DisplayObject& o, const Matrix& toDevice, double alpha, bool own) {
  if (!own && (!o.visible() || (o.isMask() && !maskPass_))) return;
  const bool coverage = maskPass_ && !maskAlpha_;
  ColorTransform ct;
  if (!own && !coverage) ct = o.colorTransform();
  double a = alpha * (own || coverage ? 1 : o.alpha());
  const bool colorChange = !ColorFilter::alphaOnly(ct);
  if (!colorChange) a *= ct.alphaMultiplier;
  if (a <= 0 && !colorChange) return;
  const bool layer = !own && a < 1 && o.blendMode() == "layer" && o.asContainer();
  const bool masked = !own && !maskPass_ && o.mask() && o.mask().get() != &o;
  if (colorChange || layer || masked) {
    paintGrouped(o, toDevice, a, colorChange ? &ct : nullptr, masked);
    return;
  }
  paintContent(o, toDevice, a);
}

void Painter::paintContent(const DisplayObject& o, const Matrix& toDevice, double alpha) {
  if (const Graphics* g = o.vectorGraphics(); g && !g->isEmpty()) {
    Rect local;
    // Bitmap fills change the picture when their pixels change.
    std::uint64_t look = 0;
    for (const auto& item : g->items())
      if (item.kind == GraphicsItem::Kind::Fill && item.fill.kind == FillStyle::Kind::Bitmap)
        if (const auto* data = dynamic_cast<const BitmapData*>(item.fill.bitmap.get()))
          look = look * 1000003u + data->version() + reinterpret_cast<std::uintptr_t>(data);
    if (g->bounds(local, true) && showsOnCanvas(local, toDevice) &&
        !paintCached(g, g->weak_from_this(), g->version(), look, local, toDevice, alpha,
                     [&](const Matrix& m) { paintGraphics(*g, m, 1); }))
      paintGraphics(*g, toDevice, alpha);
  }
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    if (const BitmapData* data = bitmap->bitmapData().get();
        data && !data->disposed() &&
        showsOnCanvas(Rect{0, 0, double(data->width()), double(data->height())}, toDevice)) {
      Matrix m = toDevice;
      if (bitmap->pixelSnapping() != "never" && m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
      }
      paintBitmap(*data, m, alpha, bitmap->smoothing());
    }
  }
  if (const auto* text = dynamic_cast<const TextField*>(&o)) {
    const TextBox& b = text->box();
    // A focused input field shows its caret: drawn afresh.
    std::uint64_t look = b.border | (b.background << 1) | (std::uint64_t(b.borderColor) << 2) |
                         (std::uint64_t(b.backgroundColor) << 26);
    look ^= (std::uint64_t(b.scrollV()) << 52) ^ (std::uint64_t(b.focused) << 63);
    const Rect box{0, 0, b.width() + 1, b.height() + 1};
    if (!showsOnCanvas(box, toDevice)) {
      // Off the canvas: nothing to draw.
    } else if ((b.focused && b.isInput()) ||
               !paintCached(text, text->weak_from_this(), b.revision(), look, box, toDevice, alpha,
                            [&](const Matrix& m) { paintText(*text, m, 1); }))
      paintText(*text, toDevice, alpha);
  }
  paintChildren(o, toDevice, alpha);
}

void Painter::paintChildren(const DisplayObject& o, const Matrix& toDevice, double alpha) {
  const DisplayObjectContainer* c = o.asContainer();
  if (!c) return;
  // A copy: drawing never changes the list, but a child may be dropped by its owner.
  const auto children = c->children();
  for (const auto& child : children) paint(*child, child->matrix().concat(toDevice), alpha);
}

bool Painter::paintCached(const void* owner, std::weak_ptr<const void> alive, std::uint64_t version,
                          std::uint64_t look, const Rect& localBounds, const Matrix& toDevice,
                          double alpha, const std::function<void(const Matrix&)>& draw) {
  if (!cache_ || maskPass_) return false;
  // Offsets within a pixel are kept to an eighth, so that a moving leaf keeps its picture.
  Matrix at = toDevice;
  const double baseX = std::floor(at.tx), baseY = std::floor(at.ty);
  at.tx = baseX + std::round((at.tx - baseX) * 8) / 8;
  at.ty = baseY + std::round((at.ty - baseY) * 8) / 8;
  const Rect r = at.applyBounds(localBounds);
  if (!(r.width >= 0) || !(r.height >= 0)) return false;
  const double x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  const double w = std::ceil(r.x + r.width) + 1 - x0, h = std::ceil(r.y + r.height) + 1 - y0;
  if (w <= 0 || h <= 0 || !cache_->hasRoom(owner, static_cast<long>(w * h))) return false;
  const RenderCache::Key key{owner, version, look,          at.a,         at.b,
                             at.c,  at.d,    at.tx - baseX, at.ty - baseY};
  cairo_surface_t* surface = cache_->find(key, alive);
  if (!surface) {
    // A leaf that changes at every frame (a scale tween) is drawn directly.
    if (cache_->changesOften(key)) return false;
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    Matrix m = at;
    m.tx -= x0;
    m.ty -= y0;
    if (record_) {
      // Drawn later, with the other pictures of the frame, before any band shows it.
      std::vector<PaintOp>* outer = record_;
      PaintPicture picture;
      picture.surface.reset(cairo_surface_reference(surface));
      record_ = &picture.ops;
      draw(m);
      record_ = outer;
      pictures_->push_back(std::move(picture));
    } else {
      cairo_t* inner = cairo_create(surface);
      prepare(inner);
      cairo_t* outer = cr_;
      cr_ = inner;
      draw(m);
      cr_ = outer;
      cairo_destroy(inner);
      cairo_surface_flush(surface);
    }
    cache_->store(key, std::move(alive), surface);
  }
  if (record_) {
    PaintOp op;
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

void Painter::paintPicture(cairo_surface_t* picture, double x, double y, double alpha) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, picture, x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

bool Painter::showsOnCanvas(const Rect& local, const Matrix& toDevice) const {
  if (maskPass_) return true;
  const Rect r = toDevice.applyBounds(local);
  return r.x <= canvas_.x + canvas_.width + 1 && r.y <= canvas_.y + canvas_.height + 1 &&
         r.x + r.width >= canvas_.x - 1 && r.y + r.height >= canvas_.y - 1;
}

bool Painter::clipOf(const DisplayObject& o, const Matrix& toDevice, Rect& clip) {
  const Rect local = o.getBounds(&o);
  if (local.width <= 0 && local.height <= 0 && !o.asContainer()) return false;
  const Rect r = toDevice.applyBounds(local);
  clip = Rect{std::floor(r.x) - 2, std::floor(r.y) - 2, std::ceil(r.width) + 5,
              std::ceil(r.height) + 5};
  return true;
}

bool Painter::clipTo(const Rect& clip) {
  cairo_identity_matrix(cr_);
  cairo_rectangle(cr_, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr_);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  return x2 > x1 && y2 > y1;
}

void Painter::paintGrouped(const DisplayObject& o, const Matrix& toDevice, double alpha,
                           const ColorTransform* ct, bool masked) {
  Rect clip;
  if (!clipOf(o, toDevice, clip)) return;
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
  if (ct) group.ct = *ct;
  group.hasColorTransform = ct != nullptr;
  group.masked = masked;
  std::vector<PaintOp>* outer = record_;
  const bool wasClipped = std::exchange(clipped_, true);
  record_ = &group.content;
  paintContent(o, toDevice, 1);
  if (masked) {
    record_ = &group.mask;
    paintMask(*o.mask(), useAlpha);
  }
  record_ = outer;
  clipped_ = wasClipped;
  recorded(std::move(op));
}

void Painter::paintGroup(const Rect& clip, double alpha, const ColorTransform* ct, bool masked,
                         const std::function<void()>& content, const std::function<void()>& mask) {
  cairo_save(cr_);
  if (!clipTo(clip)) {
    cairo_restore(cr_);
    return;
  }
  const bool wasClipped = std::exchange(clipped_, true);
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
      cairo_push_group(cr_);
      cairo_set_source(cr_, drawn);
      cairo_mask(cr_, shape);
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    } else {
      cairo_set_source(cr_, drawn);
      cairo_mask(cr_, shape);
    }
    cairo_pattern_destroy(shape);
  } else {
    cairo_identity_matrix(cr_);
    cairo_set_source(cr_, drawn);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_pattern_destroy(drawn);
  cairo_restore(cr_);
  clipped_ = wasClipped;
}

void Painter::paintMask(const DisplayObject& mask, bool useAlpha) {
  const Matrix toDevice =
      drawRoot_ ? mask.matrixTo(drawRoot_).concat(rootToDevice_) : mask.concatenatedMatrix();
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
    op.bitmap = &b;
    op.toDevice = toDevice;
    op.alpha = alpha;
    op.smooth = smooth;
    op.box = toDevice.applyBounds(Rect{0, 0, double(b.width()), double(b.height())});
    recorded(std::move(op));
    return;
  }
  cairo_save(cr_);
  setMatrix(cr_, toDevice);
  cairo_surface_t* surface = surfaceOf(b);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_filter(pattern,
                           smooth || smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr_, pattern);
  cairo_rectangle(cr_, 0, 0, b.width(), b.height());
  if (alpha >= 1 || (maskPass_ && !maskAlpha_)) {
    cairo_fill(cr_);
  } else {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
  cairo_restore(cr_);
}

}  // namespace platform
