// Recording a walk into a paint list, and drawing the list.
#include "platform/render/Painter.h"

namespace platform {

namespace {
// Beyond their boxes, ops draw no more than antialiasing reaches.
constexpr double kMargin = 2;
}  // namespace

void SurfaceRelease::operator()(cairo_surface_t* s) const {
  cairo_surface_destroy(s);
}

// Returns false when no list is being filled, which leaves the drawing to the caller. Otherwise
// the mask and clip state is stored with the op, since the list is drawn after the walk has moved
// on.
bool Painter::recorded(PaintOp&& op) {
  if (!record_) return false;
  op.maskPass = maskPass_;
  op.maskAlpha = maskAlpha_;
  op.clipped = clipped_;
  // Grown on all four sides: a box at x 10, 20 wide, is kept as x 8, 24 wide.
  op.box = Rect{op.box.x - kMargin, op.box.y - kMargin, op.box.width + 2 * kMargin,
                op.box.height + 2 * kMargin};
  record_->push_back(std::move(op));
  return true;
}

void Painter::replay(const std::vector<PaintOp>& ops, bool top) {
  const bool wasPass = maskPass_, wasAlpha = maskAlpha_, wasClipped = clipped_;
  for (const PaintOp& op : ops) {
    const Rect& b = op.box;
    // Tested in this negated form so that a box with a NaN is skipped, while one that just touches
    // the canvas is drawn. Ops inside a group are not tested.
    if (top && !(b.x <= canvas_.x + canvas_.width && b.y <= canvas_.y + canvas_.height &&
                 b.x + b.width >= canvas_.x && b.y + b.height >= canvas_.y))
      continue;
    maskPass_ = op.maskPass;
    maskAlpha_ = op.maskAlpha;
    clipped_ = op.clipped;
    switch (op.kind) {
      case PaintOp::Kind::Items:
        paintItems(*op.items, op.toDevice, op.alpha);
        break;
      case PaintOp::Kind::Bitmap:
        paintBitmap(*op.bitmap, op.toDevice, op.alpha, op.smooth);
        break;
      case PaintOp::Kind::Text:
        paintText(*op.text, *op.layout, op.toDevice, op.alpha);
        break;
      case PaintOp::Kind::Picture: {
        cairo_surface_t* kept = op.picture.get();
        if (!shared_ || composedDirectly(op.alpha)) {
          paintPicture(kept, op.x, op.y, op.alpha);
          break;
        }
        // Bands share the picture's pixels, not its surface (whose pixman image counts
        // its users without atomics).
        cairo_surface_t* own = cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(kept), cairo_image_surface_get_format(kept),
            cairo_image_surface_get_width(kept), cairo_image_surface_get_height(kept),
            cairo_image_surface_get_stride(kept));
        paintPicture(own, op.x, op.y, op.alpha);
        // Frees the wrapper only; the pixels stay with the kept picture, which has to outlive it.
        cairo_surface_destroy(own);
        break;
      }
      case PaintOp::Kind::Group: {
        const PaintGroup& g = *op.group;
        paintGroup(
            g.clip, op.alpha, g.hasColorTransform ? &g.ct : nullptr, g.masked,
            [&] { replay(g.content, false); }, [&] { replay(g.mask, false); });
        break;
      }
    }
  }
  // The ops overwrote these flags. A group's content and mask are replayed by nested calls, so
  // paintGroup must find its own flags again when each returns.
  maskPass_ = wasPass;
  maskAlpha_ = wasAlpha;
  clipped_ = wasClipped;
}

}  // namespace platform
