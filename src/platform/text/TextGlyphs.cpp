/*
 * Turns one pango layout line into a list of glyph and rectangle runs and replays that list on a
 * cairo context. record() makes a short-lived GObject renderer whose callbacks append to the new
 * record's runs; a callback handed something a run cannot hold clears the complete flag, and
 * record() then empties the result. draw() works from the runs without calling pango. A glyph run
 * holds a reference on its scaled font, which release() gives back.
 */
#include "platform/text/TextGlyphs.h"

#include <pango/pangocairo.h>

#include <utility>

namespace platform {

namespace {

constexpr double kScale = TextGlyphs::kUnits;
// Runs keep pango's integer units, so the header's constant has to match pango's own or places
// would be scaled wrongly.
static_assert(PANGO_SCALE == TextGlyphs::kUnits);

// A pango renderer that keeps what it is asked to draw. pango walks the line (runs,
// rises, letter spacing, underlines) and hands each glyph string and rectangle over with
// its place, as it hands them to its cairo renderer.
struct GlyphRecorder {
  // Must stay the first member: recorderOf() casts a PangoRenderer pointer straight to the
  // recorder. GObject allocates the instance without running C++ constructors, so the fields have
  // to be plain types that record() sets by hand.
  PangoRenderer parent;
  std::vector<TextGlyphs::Run>* runs;
  bool complete;
};
struct GlyphRecorderClass {
  PangoRendererClass parent;
};

GType glyphRecorderType();

GlyphRecorder* recorderOf(PangoRenderer* r) {
  return reinterpret_cast<GlyphRecorder*>(r);
}

// The colour the cairo renderer would set for the part; false when it would keep the
// context's source (a part without colour nor alpha).
bool colourOf(PangoRenderer* r, PangoRenderPart part, TextGlyphs::Run& run) {
  const PangoColor* color = pango_renderer_get_color(r, part);
  const guint16 alpha = pango_renderer_get_alpha(r, part);
  // With neither set the run stays uncoloured, and draw() leaves the context's source in place.
  if (!color && !alpha) return true;
  if (!color) return false;  // the source's colour with another alpha: drawn through pango
  run.colored = true;
  run.red = color->red / 65535.;
  run.green = color->green / 65535.;
  run.blue = color->blue / 65535.;
  // Pango reports an unset alpha as 0, so 0 means opaque here; 32768 would give about 0.5.
  run.alpha = alpha ? alpha / 65535. : 1.;
  return true;
}

void drawGlyphs(PangoRenderer* r, PangoFont* font, PangoGlyphString* glyphs, int x, int y) {
  GlyphRecorder* self = recorderOf(r);
  if (!self->complete) return;
  TextGlyphs::Run run;
  run.x = x;
  run.y = y;
  run.font = PANGO_IS_CAIRO_FONT(font) ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font))
                                       : nullptr;
  if (!run.font || cairo_scaled_font_status(run.font) != CAIRO_STATUS_SUCCESS ||
      !colourOf(r, PANGO_RENDER_PART_FOREGROUND, run)) {
    self->complete = false;
    return;
  }
  // The pen's advance along the run. It grows for blanks and empty glyphs too, so what follows
  // them keeps its place: widths of 5120 and 6144 put the third glyph at 11264, 11 pixels in.
  int position = 0;
  run.glyphs.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& g = glyphs->glyphs[i];
    if (g.glyph != PANGO_GLYPH_EMPTY) {
      if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
        // A missing glyph shows as a box of its code; a blank shows nothing.
        if (g.glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) {
          self->complete = false;
          return;
        }
      } else {
        run.glyphs.push_back({g.glyph, position + g.geometry.x_offset, g.geometry.y_offset});
      }
    }
    position += g.geometry.width;
  }
  // The reference is taken after the last early return, so a refused run has nothing to give back.
  cairo_scaled_font_reference(run.font);
  self->runs->push_back(std::move(run));
}

void drawRectangle(PangoRenderer* r, PangoRenderPart part, int x, int y, int width, int height) {
  GlyphRecorder* self = recorderOf(r);
  if (!self->complete) return;
  TextGlyphs::Run run;
  run.rectangle = true;
  run.x = x;
  run.y = y;
  run.width = width;
  run.height = height;
  if (!colourOf(r, part, run)) {
    self->complete = false;
    return;
  }
  self->runs->push_back(std::move(run));
}

void drawOther(PangoRenderer* r) {
  recorderOf(r)->complete = false;
}

void glyphRecorderClassInit(gpointer klass, gpointer) {
  auto* c = static_cast<PangoRendererClass*>(klass);
  c->draw_glyphs = drawGlyphs;
  c->draw_rectangle = drawRectangle;
  c->draw_trapezoid = [](PangoRenderer* r, PangoRenderPart, double, double, double, double, double,
                         double) { drawOther(r); };
  c->draw_error_underline = [](PangoRenderer* r, int, int, int, int) { drawOther(r); };
  c->draw_shape = [](PangoRenderer* r, PangoAttrShape*, int, int) { drawOther(r); };
  c->draw_glyph = [](PangoRenderer* r, PangoFont*, PangoGlyph, double, double) { drawOther(r); };
}

GType glyphRecorderType() {
  static const GType type = g_type_register_static_simple(
      PANGO_TYPE_RENDERER, "GuideGlyphRecorder", sizeof(GlyphRecorderClass), glyphRecorderClassInit,
      sizeof(GlyphRecorder), nullptr, GTypeFlags(0));
  return type;
}

}  // namespace

TextGlyphs::~TextGlyphs() {
  release();
}

TextGlyphs::TextGlyphs(TextGlyphs&& other) noexcept
    : runs_(std::move(other.runs_)), complete_(std::exchange(other.complete_, false)) {
  // The fonts now belong to this record; emptying the source keeps its destructor from dropping
  // the same references again.
  other.runs_.clear();
}

TextGlyphs& TextGlyphs::operator=(TextGlyphs&& other) noexcept {
  if (this != &other) {
    release();
    runs_ = std::move(other.runs_);
    other.runs_.clear();
    complete_ = std::exchange(other.complete_, false);
  }
  return *this;
}

void TextGlyphs::release() noexcept {
  for (Run& run : runs_)
    if (run.font) cairo_scaled_font_destroy(run.font);
  runs_.clear();
}

TextGlyphs TextGlyphs::record(PangoLayoutLine* line) {
  TextGlyphs out;
  auto* recorder = static_cast<GlyphRecorder*>(g_object_new(glyphRecorderType(), nullptr));
  recorder->runs = &out.runs_;
  recorder->complete = true;
  // The line is drawn at (0, 0), so the recorded places are relative to its origin. Pango calls
  // back before this returns, so the recorder's pointer to out.runs_ is no longer used once the
  // record is handed out.
  pango_renderer_draw_layout_line(&recorder->parent, line, 0, 0);
  out.complete_ = recorder->complete;
  g_object_unref(recorder);
  if (!out.complete_) out.release();
  return out;
}

double TextGlyphs::glyphX(double originX, const Run& run, const Glyph& g) {
  const double base = originX + run.x / kScale;
  return base + g.x / kScale;
}

double TextGlyphs::glyphY(double originY, const Run& run, const Glyph& g) {
  const double base = originY + run.y / kScale;
  return g.y == 0 ? base : base + g.y / kScale;
}

void TextGlyphs::draw(cairo_t* cr) const {
  double x = 0, y = 0;
  // Read before drawing, since filling a rectangle clears the path and showing glyphs moves the
  // current point; cairo_restore() does not bring it back, hence the move at the end.
  cairo_get_current_point(cr, &x, &y);
  constexpr std::size_t kStack = 64;
  cairo_glyph_t stack[kStack];
  std::vector<cairo_glyph_t> heap;
  for (const Run& run : runs_) {
    // Paired with the restore below, this confines a run's colour and font to it, so a later
    // uncoloured run still gets the caller's source.
    cairo_save(cr);
    if (run.colored) cairo_set_source_rgba(cr, run.red, run.green, run.blue, run.alpha);
    if (run.rectangle) {
      cairo_rectangle(cr, x + run.x / kScale, y + run.y / kScale, run.width / kScale,
                      run.height / kScale);
      cairo_fill(cr);
    } else {
      cairo_glyph_t* glyphs = stack;
      if (run.glyphs.size() > kStack) {
        heap.resize(run.glyphs.size());
        glyphs = heap.data();
      }
      for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        const Glyph& g = run.glyphs[i];
        glyphs[i] = {g.index, glyphX(x, run, g), glyphY(y, run, g)};
      }
      cairo_set_scaled_font(cr, run.font);
      cairo_show_glyphs(cr, glyphs, static_cast<int>(run.glyphs.size()));
    }
    cairo_restore(cr);
  }
  cairo_move_to(cr, x, y);
}

}  // namespace platform
