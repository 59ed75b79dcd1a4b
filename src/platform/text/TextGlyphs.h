#pragma once
// A laid-out line of text as cairo draws it: the glyph strings and the filled rectangles
// (underlines) that pango's cairo renderer draws for the line, with their fonts, colours
// and places, recorded once by walking the line with pango's own renderer logic. Drawing
// the record gives the pixels pango gives, for cairo's work alone.
//
// A line that draws anything else (a glyph missing from its font, a shape, a wavy
// underline) is not recorded: it is drawn through pango.

#include <cstdint>
#include <vector>

typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace platform {

class TextGlyphs {
 public:
  // Pango units in a pixel.
  static constexpr double kUnits = 1024;

  struct Glyph {
    unsigned long index = 0;
    // From the run's place, in pango units (1/1024 pixel).
    int x = 0, y = 0;
  };
  struct Run {
    bool rectangle = false;               // else glyphs
    cairo_scaled_font_t* font = nullptr;  // glyphs; one reference held
    bool colored = false;                 // else the context's source is used
    double red = 0, green = 0, blue = 0, alpha = 1;
    // From the line's origin, in pango units.
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<Glyph> glyphs;
  };

  TextGlyphs() = default;
  ~TextGlyphs();
  TextGlyphs(TextGlyphs&& other) noexcept;
  TextGlyphs& operator=(TextGlyphs&& other) noexcept;
  TextGlyphs(const TextGlyphs&) = delete;
  TextGlyphs& operator=(const TextGlyphs&) = delete;

  // The line's record; empty and not `complete()` when the line draws something else.
  static TextGlyphs record(PangoLayoutLine* line);
  bool complete() const noexcept { return complete_; }
  const std::vector<Run>& runs() const noexcept { return runs_; }

  // Draws the line with its origin at the context's current point, as
  // pango_cairo_show_layout_line does (the current point is kept).
  void draw(cairo_t* cr) const;
  // A glyph's place in user space for a line whose origin is (x, y) (the current point,
  // as cairo answers it): the sums pango makes, in its order.
  static double glyphX(double originX, const Run& run, const Glyph& g);
  static double glyphY(double originY, const Run& run, const Glyph& g);

 private:
  void release() noexcept;

  std::vector<Run> runs_;
  bool complete_ = false;
};

}  // namespace platform
