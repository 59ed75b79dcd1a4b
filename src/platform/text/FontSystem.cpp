#include "platform/text/FontSystem.h"

#include <pango/pangocairo.h>

#include "platform/text/CharFormat.h"
#include "platform/text/FontTable.h"

namespace platform {

PangoContext* FontSystem::context() {
  static PangoContext* ctx = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* c = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, opts);
    cairo_font_options_destroy(opts);
    pango_cairo_context_set_resolution(c, 72.0);  // sizes are pixels
    pango_context_set_round_glyph_positions(c, FALSE);
    PangoLanguage* lang = pango_language_from_string("fr");
    pango_context_set_language(c, lang);
    return c;
  }();
  return ctx;
}

PangoFontDescription* FontSystem::describe(const CharFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  const FontTable::Face face = FontTable::face(f.font);
  pango_font_description_set_family(d, face.family);
  pango_font_description_set_absolute_size(d, (f.size > 0 ? f.size : 12) * PANGO_SCALE);
  pango_font_description_set_weight(d,
                                    f.bold || face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      d, f.italic || face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

}  // namespace platform

// Fontconfig keeps its font caches for the life of the process and frees them only
// through a teardown that cairo and pango may still be using at exit: for the leak
// checker of sanitizer builds, those blocks are not the program's leaks. Defined here so
// that every program that lays text out carries it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
