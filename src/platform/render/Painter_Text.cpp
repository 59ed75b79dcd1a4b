// Text fields: background, selection, the pango lines clipped to the box, border, caret.
#include <mutex>

#include "platform/render/Painter.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {
std::mutex textLock;

void setRgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
}
}  // namespace

// When recording, the layout is fetched during the walk and goes with the op, so the replay does
// not ask the box for it again. Field and layout are kept by address and must last until the list
// is drawn.
void Painter::paintText(const TextField& t, const Matrix& toDevice, double alpha) {
  TextBox& box = t.box();
  const double w = box.width(), h = box.height();
  if (!(w > 0) || !(h > 0)) return;
  const TextLayout& layout = box.layout();
  if (record_) {
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.text = &t;
    op.layout = &layout;
    op.toDevice = toDevice;
    op.alpha = alpha;
    op.box = toDevice.applyBounds(Rect{0, 0, w + 1, h + 1});
    recorded(std::move(op));
    return;
  }
  paintText(t, layout, toDevice, alpha);
}

void Painter::paintText(const TextField& t, const TextLayout& layout, const Matrix& toDevice,
                        double alpha) {
  TextBox& box = t.box();
  const double w = box.width(), h = box.height();
  cairo_save(cr_);
  setMatrix(cr_, toDevice);
  // With a fade, background, text and border are drawn into a group and faded together; one by
  // one, the background would show through the text. A mask that counts coverage only ignores
  // alpha.
  const bool fade = alpha < 1 && !(maskPass_ && !maskAlpha_);
  if (fade) cairo_push_group(cr_);
  if (box.background) {
    setRgb(cr_, box.backgroundColor);
    cairo_rectangle(cr_, 0, 0, w, h);
    cairo_fill(cr_);
  }
  // This inner save holds the clip, which is taken off again before the border is drawn.
  cairo_save(cr_);
  cairo_rectangle(cr_, 0, 0, w, h);
  cairo_clip(cr_);
  const bool showSelection =
      box.focused && box.selectable() && box.selectionBegin() != box.selectionEnd();
  if (showSelection) {
    double x0, y0, lh, x1, y1, lh1;
    layout.caretAt(box.selectionBegin(), w, box.scrollV(), x0, y0, lh);
    layout.caretAt(box.selectionEnd(), w, box.scrollV(), x1, y1, lh1);
    cairo_set_source_rgba(cr_, 0.6, 0.75, 1.0, 1);
    if (y0 == y1) {
      cairo_rectangle(cr_, x0, y0, x1 - x0, lh);
    } else {
      // Three parts: the first line from x0 to the right edge, the full width between, the last
      // line up to x1. With y0 0, lh 12 and y1 36 the middle part covers 12 to 36.
      cairo_rectangle(cr_, x0, y0, w - x0, lh);
      cairo_rectangle(cr_, 0, y0 + lh, w, y1 - y0 - lh);
      cairo_rectangle(cr_, 0, y1, x1, lh1);
    }
    cairo_fill(cr_);
  }
  {
    // Text is shaped and drawn by one thread at a time (its fonts keep caches).
    const std::lock_guard<std::mutex> lock(textLock);
    layout.draw(cr_, w, h, box.scrollV());
  }
  if (box.focused && box.isInput()) {
    double cx, cy, ch;
    layout.caretAt(box.caretIndex(), w, box.scrollV(), cx, cy, ch);
    // A caret without a height gets one from the font size: 12 gives 13.8.
    if (ch <= 0) ch = box.defaultFormat().size * 1.15;
    setRgb(cr_, box.content().formatAt(box.caretIndex(), box.defaultFormat()).color);
    cairo_rectangle(cr_, cx, cy, 1, ch);
    cairo_fill(cr_);
  }
  cairo_restore(cr_);
  if (box.border) {
    setRgb(cr_, box.borderColor);
    // The path is set in the field's units and only then is the matrix reset, so the line is one
    // pixel wide at any scale. Unscaled and 100 wide, it runs from 0.5 to 99.5, along the middle
    // of the outermost pixels.
    cairo_rectangle(cr_, 0.5, 0.5, w - 1, h - 1);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }
  if (fade) {
    cairo_pop_group_to_source(cr_);
    cairo_identity_matrix(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
}

}  // namespace platform
