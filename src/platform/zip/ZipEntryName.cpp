/*
 * Judges a name by its text alone, first by its opening characters and forbidden bytes, then
 * segment by segment, without looking at the disk.
 */
#include "platform/zip/ZipEntryName.h"

namespace platform {

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return false;
  const char c0 = name[0];
  if (name.size() >= 2 && name[1] == ':' && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z')))
    return false;
  // Only one slash goes: "a//" becomes "a/", whose last segment is empty, and is refused.
  if (name.back() == '/') name.remove_suffix(1);
  if (name.empty()) return false;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = name.find('/', begin);
    const std::string_view seg =
        name.substr(begin, end == std::string_view::npos ? end : end - begin);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (end == std::string_view::npos) return true;
    begin = end + 1;
  }
}

}  // namespace platform
