#pragma once
// Names and texts from outside (keys, paths, a page's arguments) as a trace line shows
// them: control bytes escaped, and cut after kPrintableBytes bytes (at a character's
// start) with the size of the whole, so that a huge input never makes a huge line.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kPrintableBytes = 160;

inline std::string printable(std::string_view name) {
  std::string_view shown = name;
  if (name.size() > kPrintableBytes) {
    std::size_t cut = kPrintableBytes;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    shown = name.substr(0, cut);
  }
  std::string out;
  out.reserve(shown.size() + 24);
  for (unsigned char c : shown) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown.size() < name.size()) out += "\xE2\x80\xA6 (" + std::to_string(name.size()) + " bytes)";
  return out;
}

}  // namespace platform
