#pragma once
// Names from outside (keys, paths) as a trace line shows them: control bytes escaped.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

inline std::string printable(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace platform
