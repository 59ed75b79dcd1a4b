/*
 * Parses a restriction into inclusive character ranges that each allow or exclude, and tests typed
 * characters against them in order; without a specification every character passes.
 */
#include "platform/text/TextRestrict.h"

#include <cwctype>

#include "platform/text/TextContent.h"

namespace platform {

TextRestrict::TextRestrict(std::optional<std::string> spec) : spec_(std::move(spec)) {
  if (!spec_) return;
  const std::u32string s = TextContent::decode(*spec_);
  bool include = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c == '^') {
      if (items_.empty() && include) startsExcluding_ = true;
      include = !include;
      continue;
    }
    if (c == '\\' && i + 1 < s.size()) c = s[++i];
    char32_t to = c;
    // A "-" makes a range just when something follows it, so in "a-" it stands for itself; "C-A"
    // is turned round into A to C.
    if (i + 2 < s.size() && s[i + 1] == '-') {
      to = s[i + 2];
      if (to == '\\' && i + 3 < s.size()) {
        to = s[i + 3];
        ++i;
      }
      i += 2;
      if (to < c) std::swap(to, c);
    }
    items_.push_back({c, to, include});
  }
}

bool TextRestrict::allows(char32_t c) const {
  if (!spec_) return true;
  bool allowed = startsExcluding_;
  for (const Item& it : items_)
    if (c >= it.from && c <= it.to) allowed = it.include;
  return allowed;
}

std::optional<char32_t> TextRestrict::filter(char32_t c) const {
  if (allows(c)) return c;
  const auto w = static_cast<std::wint_t>(c);
  const char32_t other = std::iswupper(w) ? static_cast<char32_t>(std::towlower(w))
                                          : static_cast<char32_t>(std::towupper(w));
  // With "A-Z", a typed q is refused but Q passes, so Q is the answer.
  if (other != c && allows(other)) return other;
  return std::nullopt;
}

}  // namespace platform
