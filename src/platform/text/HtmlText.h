#pragma once
// The HTML text of text fields, both ways. Read: <p align class>, <br>, <b>, <i>, <u>,
// <font face size color letterSpacing kerning>, <a href target>, <span class>,
// <textformat leftmargin rightmargin indent blockindent leading>, entities; with a
// style sheet every tag takes the style named after it and after its class ("." +
// class). Unknown tags keep their text; a tag left open ends with the text. Written:
// the runtime's own form (<P ALIGN><FONT ...><B>...).

#include <string>
#include <string_view>

#include "platform/text/CharFormat.h"
#include "platform/text/TextContent.h"

namespace platform {

class StyleSheet;

class HtmlText {
 public:
  struct Options {
    const StyleSheet* styleSheet = nullptr;
    // Runs of blanks and line breaks in the source count as one blank.
    bool condenseWhite = false;
  };

  static void parse(std::string_view html, const CharFormat& base, const Options& options,
                    TextContent& out);
  static std::string write(const TextContent& content, const CharFormat& fallback);
  // "&amp;" etc. in a text; unknown entities are kept as written.
  static std::string decodeEntities(std::string_view text);
};

}  // namespace platform
