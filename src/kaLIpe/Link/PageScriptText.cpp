/*
 * Turns values into pieces of script source. `argument` chooses the form (bare number, null or
 * quoted text) and leaves the quoting to `literal`; `isFunctionPath` tests names, which have to be
 * written without quotes. The functions share no state and walk the text byte by byte, so UTF-8
 * letters pass through as they are.
 */
#include "kaLIpe/Link/PageScriptText.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace kaLIpe::pageScript {

namespace {

// The unsigned parameter keeps bytes above 0x7F within the range `isalpha` accepts.
bool isNameStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c == '$';
}

}  // namespace

std::string literal(std::string_view text, char quote) {
  std::string out(1, quote);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\'':
        out += "\\'";
        continue;
      case '"':
        out += "\\\"";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '%':
        out += "\\x25";
        continue;
      default:
        break;
    }
    // Two digits even for small codes, since `\x` takes exactly two: a tab becomes `\x09`.
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else if (c == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      // The line and paragraph separators end a line in the script language.
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // U+2028 is E2 80 A8 in UTF-8: the loop's own step passes E2, this one the other two bytes.
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + quote;
}

std::string argument(const platform::Value& value, char quote) {
  double n = NAN;
  if (value.isNumber()) {
    n = value.asNumber();
  } else if (value.isText()) {
    const std::string& t = value.asText();
    // Blank text stays a quoted string, whatever the number conversion would make of it.
    const bool blank = t.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank) n = platform::textToNumber(t);
  }
  // Written in our own form, never as the text given.
  if (std::isfinite(n)) return platform::numberToText(n);
  if (value.isNothing()) return "null";
  return literal(value.toText(), quote);
}

// `start` is true where a name must begin, at the front and after each dot. So "a..b" fails at the
// second dot, and "a." or an empty text ends with `start` still true and is refused.
bool isFunctionPath(std::string_view text) {
  bool start = true;
  for (unsigned char c : text) {
    if (start) {
      if (!isNameStart(c)) return false;
      start = false;
    } else if (c == '.') {
      start = true;
    } else if (!isNameStart(c) && !std::isdigit(c)) {
      return false;
    }
  }
  return !start;
}

}  // namespace kaLIpe::pageScript
