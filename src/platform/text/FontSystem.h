#pragma once
// The pango context every text field is laid out in: DejaVu families through
// fontconfig, hinting and hint metrics off and unrounded glyph positions, so that
// measurements are the same on every machine and at every scale. One per process
// (the program runs on one thread).

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

struct CharFormat;

class FontSystem {
 public:
  static PangoContext* context();
  // A new description (free it with pango_font_description_free).
  static PangoFontDescription* describe(const CharFormat& f);
};

}  // namespace platform
