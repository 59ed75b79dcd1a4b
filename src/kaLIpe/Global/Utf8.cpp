/*
 * Converts between UTF-8 bytes and code points, and builds the text operations on top. Length,
 * case mapping and splitting into characters pass through decode, while searching, joining and
 * replacing work directly on bytes. Byte search is enough there because a valid UTF-8 sequence
 * cannot match in the middle of another character. Decode and encode must agree on how invalid
 * bytes are represented, so that case mapping returns them unchanged.
 */
#include "kaLIpe/Global/Utf8.h"

namespace kaLIpe::utf8 {

namespace {

// Invalid bytes travel as lone low surrogates, which valid UTF-8 never yields.
constexpr char32_t kRawByte = 0xDC00;

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

// Reads a lead byte for the number n of continuation bytes, then shifts in six bits from each. For
// the bytes C3 A9, n is 1 and c starts at 3, then becomes (3 << 6) | 0x29 = 0xE9, and i advances
// by 2.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    if ((b0 & 0xE0) == 0xC0)
      n = 1, c = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
      n = 2, c = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0)
      n = 3, c = b0 & 0x07;
    // A stray continuation byte or an unknown lead byte leaves n at 0 and is treated as invalid.
    bool ok = n > 0;
    for (std::size_t k = 1; ok && k <= n; ++k) {
      if (i + k >= s.size() || !isContinuation(static_cast<unsigned char>(s[i + k]))) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (ok) {
      // Indexed by n: the smallest value that needs that many continuation bytes. C0 80 decodes to
      // 0, below 0x80, so it is refused.
      static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ok = false;
    }
    if (!ok) {
      out.push_back(kRawByte + b0);
      // Only the lead byte is consumed, so decoding resumes at the next byte and a valid character
      // right after a broken sequence is still found.
      ++i;
      continue;
    }
    out.push_back(c);
    i += n + 1;
  }
  return out;
}

std::string encode(char32_t c) {
  std::string out;
  // Must come before the three-byte case, which would otherwise write these markers as surrogates.
  // 0xDCE9 goes back to the single byte E9.
  if (c >= kRawByte + 0x80 && c <= kRawByte + 0xFF) {
    out.push_back(static_cast<char>(c - kRawByte));
  } else if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) out += encode(c);
  return out;
}

// Pure ASCII has one byte per character, so its size is the answer and no decoding is needed.
std::size_t length(std::string_view text) {
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  return ascii ? text.size() : decode(text).size();
}

char32_t lowerChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c == 0x178) return 0xFF;
  // In these ranges the capital is even and its small letter is the next odd value: 0x152 becomes
  // 0x153. The ranges on the next line have the opposite parity, so there an odd capital gains
  // one.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  return c;
}

char32_t upperChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Leaves 0xDF as it is, since its capital is not a single letter in this block.
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  return c;
}

std::string lower(std::string_view text) {
  std::u32string chars = decode(text);
  for (char32_t& c : chars) c = lowerChar(c);
  return encode(chars);
}

std::string upper(std::string_view text) {
  std::u32string chars = decode(text);
  for (char32_t& c : chars) c = upperChar(c);
  return encode(chars);
}

// Pieces beyond the limit are dropped, not merged into the last one: "a,b,c" with limit 2 gives
// "a" and "b". A trailing separator yields a final empty piece, and an empty text with a non-empty
// separator yields one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view sep, std::size_t limit) {
  std::vector<std::string> out;
  if (limit == 0) return out;
  if (sep.empty()) {
    for (char32_t c : decode(text)) {
      if (out.size() >= limit) break;
      out.push_back(encode(c));
    }
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    if (out.size() >= limit) break;
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  return out;
}

std::string join(const std::vector<std::string>& pieces, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) out += sep;
    out += pieces[i];
  }
  return out;
}

// The search resumes after each match and never rescans the replacement, so it ends even when repl
// contains target. Replacing "aa" by "b" in "aaa" gives "ba".
std::string replaceAll(std::string_view text, std::string_view target, std::string_view repl) {
  if (target.empty()) return join(split(text, target), repl);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(target, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(repl);
    start = at + target.size();
  }
  out.append(text.substr(start));
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string repeat(std::string_view text, std::size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) out.append(text);
  return out;
}

}  // namespace kaLIpe::utf8
