#pragma once
// The one table from the font names the graphics use to the DejaVu families installed
// with the program, so that every machine lays text out with the same fonts.

#include <string>
#include <string_view>

namespace platform {

class FontTable {
 public:
  static constexpr const char* kSans = "DejaVu Sans";
  static constexpr const char* kSerif = "DejaVu Serif";
  static constexpr const char* kMono = "DejaVu Sans Mono";

  struct Face {
    const char* family = kSans;
    bool bold = false;    // the name asks for a heavy face ("Gotham Bold", "Arial Black")
    bool italic = false;  // the name asks for a slanted face ("Garamond Italic")
  };

  // A name or a comma-separated list of names (the first one known wins); unknown
  // names give DejaVu Sans.
  static const char* family(std::string_view fontName);
  // The family, and the weight and slant that a face name carries in its words.
  static Face face(std::string_view fontName);
};

}  // namespace platform
