/*
 * Turns one frame of a stage into a flat list of cairo commands, then plays that list onto a
 * bitmap as often as asked. Recording runs once, in the constructor: a Painter walks the tree into
 * paint operations, and a scratch context turns these into paths, patterns and glyph runs. Drawing
 * only reads the list, in recorded order, because later commands paint over earlier ones. An
 * operation the list can't reproduce sets the error text while recording goes on, so callers must
 * check the error before they use a replay.
 */
#include "CairoReplay.h"

#include <cmath>

#include "platform/display/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/render/Painter.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"

using namespace platform;

namespace bench_support {

// One drawing step with the cairo objects it needs. The struct doesn't release them itself,
// ~CairoReplay does, so a move only copies the pointers and the list must hold each command once.
struct CairoReplay::Command {
  enum class Kind { Fill, MaskedFill, Stroke, Bitmap, Text };
  struct Run {
    bool rectangle = false;
    double red = 0, green = 0, blue = 0, alpha = 1;
    // Null for a rectangle, otherwise a reference of the run's own, taken in record().
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
    double x = 0, y = 0, width = 0, height = 0;  // a rectangle
  };
  Kind kind = Kind::Fill;
  cairo_matrix_t matrix{};
  cairo_path_t* path = nullptr;  // in the matrix's user space
  cairo_pattern_t* source = nullptr;
  Rect area;  // a masked fill's coverage, in pixels
  // Strokes.
  bool inPixels = false;
  // Counted in pixels when inPixels is set, otherwise in the matrix's user units.
  double lineWidth = 1, miterLimit = 3;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
  cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
  // Bitmaps, and the boxes texts are clipped to.
  double width = 0, height = 0;
  std::vector<Run> runs;
};

namespace {

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0x336699 gives 0.2, 0.4 and 0.6. The caller owns
// the pattern.
cairo_pattern_t* rgba(std::uint32_t rgb, double alpha) {
  return cairo_pattern_create_rgba(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                                   (rgb & 255) / 255.0, alpha);
}

cairo_matrix_t cairoMatrix(const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// Names other than "none" and "square" give round caps; joinOf falls back to round in the same
// way.
cairo_line_cap_t capOf(const std::string& s) {
  return s == "none"     ? CAIRO_LINE_CAP_BUTT
         : s == "square" ? CAIRO_LINE_CAP_SQUARE
                         : CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t joinOf(const std::string& s) {
  return s == "miter"   ? CAIRO_LINE_JOIN_MITER
         : s == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                        : CAIRO_LINE_JOIN_ROUND;
}

}  // namespace

CairoReplay::CairoReplay(const Stage& stage, int width, int height) {
  record(stage, width, height);
}

// Text commands have neither path nor source, bitmaps have no path and rectangle runs no font,
// hence the null checks.
CairoReplay::~CairoReplay() {
  for (Command& c : commands_) {
    if (c.path) cairo_path_destroy(c.path);
    if (c.source) cairo_pattern_destroy(c.source);
    for (auto& run : c.runs)
      if (run.font) cairo_scaled_font_destroy(run.font);
  }
}

void CairoReplay::record(const Stage& stage, int width, int height) {
  background_ = stage.color();
  std::vector<PaintOp> ops;
  std::vector<PaintPicture> pictures;
  const Rect canvas{0, 0, double(width), double(height)};
  {
    Painter walk(nullptr, &stage, Matrix{}, false);
    walk.setCanvas(canvas);
    walk.record(&ops, &pictures);
    walk.paintChildren(stage, Matrix{}, 1);
  }
  // A context on a target of the frame's size makes the paths and places as the frame's
  // own context does.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(scratch);
  // draw() prepares its contexts with the same call, so paths are built under the settings they
  // are replayed with.
  Painter::prepare(cr);
  // Keeps the first reason only; later ones don't replace it.
  auto refuse = [&](const char* what) {
    if (error_.empty()) error_ = what;
  };
  for (const PaintOp& op : ops) {
    const Rect& b = op.box;
    // Skips operations wholly outside the canvas, before they can be refused. A box that just
    // touches an edge stays: on a width of 768, x = 768 is kept and x = 769 dropped. Written as a
    // negation, the test also drops a box with a NaN coordinate.
    if (!(b.x <= canvas.width && b.y <= canvas.height && b.x + b.width >= 0 && b.y + b.height >= 0))
      continue;
    if (op.maskPass || op.clipped) refuse("a masked or grouped leaf");
    const cairo_matrix_t m = cairoMatrix(op.toDevice);
    // Must come before the paths are built: cairo_copy_path gives coordinates in the current user
    // space, and draw() sets this same matrix before it appends them.
    cairo_set_matrix(cr, &m);
    switch (op.kind) {
      case PaintOp::Kind::Items:
        for (const GraphicsItem& item : *op.items) {
          Command c;
          c.matrix = m;
          if (item.kind == GraphicsItem::Kind::Fill) {
            const FillStyle& f = item.fill;
            if (f.kind == FillStyle::Kind::None) continue;
            if (f.kind != FillStyle::Kind::Solid) refuse("a gradient or bitmap fill");
            const double alpha = f.alpha * op.alpha;
            // Leaves before the pattern is created, so there is nothing to release.
            if (alpha <= 0) continue;
            c.source = rgba(f.color, alpha);
            // The && spares opaque fills the call. For the others it decides the kind and fills
            // c.area, which the masked branch of draw() reads.
            c.kind = alpha < 1 && Painter::maskedFillArea(cr, item.path, c.area)
                         ? Command::Kind::MaskedFill
                         : Command::Kind::Fill;
            Painter::buildPath(cr, item.path, true);
          } else {
            const LineStyle& l = item.line;
            const double alpha = l.alpha * op.alpha;
            if (alpha <= 0) continue;
            c.kind = Command::Kind::Stroke;
            c.source = rgba(l.color, alpha);
            c.cap = capOf(l.caps);
            c.join = joinOf(l.joints);
            // A miter is never shorter than the line is wide, so a limit below 1 has no meaning.
            c.miterLimit = std::max(1.0, l.miterLimit);
            // A thickness that isn't above 0 becomes a one pixel line. With scaleMode "none" the
            // thickness counts as pixels: 2 stays 2 wide under a scale of 3.
            c.inPixels = !(l.thickness > 0) || l.scaleMode == "none";
            c.lineWidth = c.inPixels ? (l.thickness > 0 ? l.thickness : 1) : l.thickness;
            if (!c.inPixels && l.scaleMode != "normal") refuse("a stroke scaled on one axis");
            Painter::buildPath(cr, item.path, false);
          }
          c.path = cairo_copy_path(cr);
          // cairo_copy_path leaves the path in the context; clearing it keeps it out of the next
          // item's path.
          cairo_new_path(cr);
          commands_.push_back(std::move(c));
        }
        break;
      case PaintOp::Kind::Bitmap: {
        if (op.alpha < 1) refuse("a translucent bitmap");
        Command c;
        c.kind = Command::Kind::Bitmap;
        c.matrix = m;
        cairo_surface_t* surface = Painter::surfaceOf(*op.bitmap);
        c.source = cairo_pattern_create_for_surface(surface);
        cairo_surface_destroy(surface);  // the pattern holds it
        cairo_pattern_set_filter(c.source,
                                 op.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        // Repeats the edge pixels outwards, so smoothing at the border doesn't blend in
        // transparency.
        cairo_pattern_set_extend(c.source, CAIRO_EXTEND_PAD);
        c.width = op.bitmap->width();
        c.height = op.bitmap->height();
        commands_.push_back(std::move(c));
        break;
      }
      case PaintOp::Kind::Text: {
        const TextBox& box = op.text->box();
        if (op.alpha < 1 || box.background || box.border || box.focused)
          refuse("a text field with a box, a focus or an alpha");
        Command c;
        c.kind = Command::Kind::Text;
        c.matrix = m;
        c.width = box.width();
        c.height = box.height();
        op.layout->forEachShownLine(
            c.width, c.height, box.scrollV(),
            [&](std::size_t, double x, double y, const TextGlyphs& glyphs) {
              if (!glyphs.complete()) refuse("a line drawn through pango");
              cairo_move_to(cr, x, y);
              // Reading the point back changes x and y: cairo keeps it in fixed steps of a device
              // pixel, and the glyphs have to start from that rounded place.
              cairo_get_current_point(cr, &x, &y);
              for (const TextGlyphs::Run& r : glyphs.runs()) {
                if (!r.colored) refuse("a run without its colour");
                Command::Run run;
                run.rectangle = r.rectangle;
                run.red = r.red;
                run.green = r.green;
                run.blue = r.blue;
                run.alpha = r.alpha;
                // Run offsets count from the line's start in kUnits per user unit: x = 10 and r.x
                // = 2 * kUnits give 12.
                run.x = x + r.x / TextGlyphs::kUnits;
                run.y = y + r.y / TextGlyphs::kUnits;
                run.width = r.width / TextGlyphs::kUnits;
                run.height = r.height / TextGlyphs::kUnits;
                if (!r.rectangle) {
                  // A reference of its own keeps the font alive after the layout drops it.
                  run.font = cairo_scaled_font_reference(r.font);
                  for (const TextGlyphs::Glyph& g : r.glyphs)
                    run.glyphs.push_back(
                        {g.index, TextGlyphs::glyphX(x, r, g), TextGlyphs::glyphY(y, r, g)});
                }
                c.runs.push_back(std::move(run));
              }
            });
        // Removes the point left by the last cairo_move_to, which would otherwise stay in the
        // context for the next operation.
        cairo_new_path(cr);
        commands_.push_back(std::move(c));
        break;
      }
      default:
        refuse("a group or a kept picture");
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

void CairoReplay::draw(BitmapData& target) const {
  cairo_surface_t* surface = Painter::surfaceOf(target);
  cairo_t* cr = cairo_create(surface);
  Painter::prepare(cr);
  Painter::paintBackground(cr, background_);
  // Cairo's default winding rule could fill the holes that overlapping outlines cut under this
  // one.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (const Command& c : commands_) {
    cairo_set_matrix(cr, &c.matrix);
    switch (c.kind) {
      case Command::Kind::Fill:
        cairo_set_source(cr, c.source);
        cairo_append_path(cr, c.path);
        cairo_fill(cr);
        break;
      case Command::Kind::MaskedFill: {
        cairo_surface_t* mask = cairo_image_surface_create(
            CAIRO_FORMAT_A8, static_cast<int>(c.area.width), static_cast<int>(c.area.height));
        // Places the mask over its area of the frame: with area.x = 100, device column 103 lands
        // in mask column 3. The command's matrix can then be used unchanged.
        cairo_surface_set_device_offset(mask, -c.area.x, -c.area.y);
        cairo_t* inner = cairo_create(mask);
        Painter::prepare(inner);
        cairo_set_matrix(inner, &c.matrix);
        cairo_append_path(inner, c.path);
        cairo_set_fill_rule(inner, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(inner);
        cairo_destroy(inner);
        cairo_surface_flush(mask);
        // cairo_mask_surface gets the position as arguments, so an offset left here would count
        // twice.
        cairo_surface_set_device_offset(mask, 0, 0);
        cairo_identity_matrix(cr);
        // The colour and its alpha come in only here; the mask holds the shape's coverage.
        cairo_set_source(cr, c.source);
        cairo_mask_surface(cr, mask, c.area.x, c.area.y);
        cairo_surface_destroy(mask);
        break;
      }
      case Command::Kind::Stroke:
        cairo_append_path(cr, c.path);
        cairo_set_source(cr, c.source);
        cairo_set_line_cap(cr, c.cap);
        cairo_set_line_join(cr, c.join);
        cairo_set_miter_limit(cr, c.miterLimit);
        // The path was already converted to device space when it was appended, so the identity
        // matrix changes only the pen: the line keeps its place and its width is measured in
        // pixels.
        if (c.inPixels) cairo_identity_matrix(cr);
        cairo_set_line_width(cr, c.lineWidth);
        cairo_stroke(cr);
        break;
      case Command::Kind::Bitmap:
        cairo_set_source(cr, c.source);
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        cairo_fill(cr);
        break;
      case Command::Kind::Text:
        // Confines the clip to this text; without the restore it would cut every later command.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        cairo_clip(cr);
        for (const Command::Run& run : c.runs) {
          cairo_set_source_rgba(cr, run.red, run.green, run.blue, run.alpha);
          if (run.rectangle) {
            cairo_rectangle(cr, run.x, run.y, run.width, run.height);
            cairo_fill(cr);
          } else {
            cairo_set_scaled_font(cr, run.font);
            cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
          }
        }
        cairo_restore(cr);
        break;
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  target.touch();
}

}  // namespace bench_support
