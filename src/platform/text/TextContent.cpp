/*
 * Keeps text as code points, with a parallel array that gives each character a number into a
 * shared palette of formats. UTF-8 enters through decode() and leaves through encode(). Apart from
 * clear(), text is put in and taken out by replace(), which edits both arrays at the same position
 * so that their lengths stay equal. formatIndex() finds or adds palette entries during an edit,
 * and compactPalette() drops unused ones at its end. An edit also raises the revision and may
 * invalidate references that formatAt() gave out.
 */
#include "platform/text/TextContent.h"

#include <algorithm>

#include "platform/text/TextFormat.h"

namespace platform {

// A sequence that fails keeps n at 1, so one U+FFFD stands for its first byte and the scan resumes
// at the very next byte.
std::u32string TextContent::decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 || (c >> 4) == 14 || (c >> 3) == 30) {
      const std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      // The lead byte gives the top bits and each following byte adds six: E2 82 AC starts as 2,
      // becomes 0x82, then 0x20AC.
      char32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      bool ok = i + len <= s.size();
      for (std::size_t k = 1; ok && k < len; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) ok = false;
        v = (v << 6) | (d & 0x3F);
      }
      if (ok && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        n = len;
      }
    }
    i += n;
    if (cp == '\n') {
      // The raw byte before "\n" is tested as well as the output, because a stored "\r" may itself
      // come from "\n": "\r\n" gives one break, "\n\n" gives two.
      if (!out.empty() && out.back() == '\r' && i >= 2 && s[i - 2] == '\r') continue;
      cp = '\r';
    }
    out.push_back(cp);
  }
  return out;
}

// Takes six bits per trailing byte, the lowest last: 0xE9 becomes C3 A9.
void TextContent::encodeOne(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string TextContent::encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) encodeOne(c, out);
  return out;
}

std::string TextContent::utf8() const {
  return encode(chars_);
}

std::string TextContent::utf8(std::size_t begin, std::size_t end) const {
  end = std::min(end, chars_.size());
  if (begin >= end) return {};
  return encode(std::u32string_view(chars_).substr(begin, end - begin));
}

void TextContent::clear() {
  chars_.clear();
  formatOf_.clear();
  palette_.clear();
  ++revision_;
}

// f must not be a reference into this object's palette, since clear() empties that before append()
// reads f.
void TextContent::assign(std::string_view utf8Text, const CharFormat& f) {
  clear();
  append(utf8Text, f);
}

void TextContent::append(std::string_view utf8Text, const CharFormat& f) {
  append(decode(utf8Text), f);
}

void TextContent::append(std::u32string_view text, const CharFormat& f) {
  replace(chars_.size(), chars_.size(), text, f);
}

void TextContent::replace(std::size_t begin, std::size_t end, std::u32string_view text,
                          const CharFormat& f) {
  begin = std::min(begin, chars_.size());
  // begin is limited first, since clamp needs its lower bound not to exceed the upper. A reversed
  // range becomes an empty one at begin, which makes this an insertion.
  end = std::clamp(end, begin, chars_.size());
  // Empty text needs no format, so a plain deletion adds nothing to the palette; the 0 is then
  // inserted zero times.
  const std::uint16_t idx = text.empty() ? 0 : formatIndex(f);
  chars_.replace(begin, end - begin, text);
  formatOf_.erase(formatOf_.begin() + static_cast<std::ptrdiff_t>(begin),
                  formatOf_.begin() + static_cast<std::ptrdiff_t>(end));
  formatOf_.insert(formatOf_.begin() + static_cast<std::ptrdiff_t>(begin), text.size(), idx);
  ++revision_;
  compactPalette();
}

std::uint16_t TextContent::formatIndex(const CharFormat& f) {
  for (std::size_t i = 0; i < palette_.size(); ++i)
    if (palette_[i] == f) return static_cast<std::uint16_t>(i);
  palette_.push_back(f);
  return static_cast<std::uint16_t>(palette_.size() - 1);
}

// Renumbers formats in order of first use: numbers 5, 5, 2 become 0, 0, 1, and the palette keeps
// old entries 5 and 2. Below 32 entries the scan over the text is skipped.
void TextContent::compactPalette() {
  if (palette_.size() < 32) return;
  std::vector<int> remap(palette_.size(), -1);
  std::vector<CharFormat> kept;
  for (auto& idx : formatOf_) {
    if (remap[idx] < 0) {
      remap[idx] = static_cast<int>(kept.size());
      kept.push_back(palette_[idx]);
    }
    idx = static_cast<std::uint16_t>(remap[idx]);
  }
  palette_ = std::move(kept);
}

// The reference points into the palette or is the fallback itself, so use it before the next edit.
const CharFormat& TextContent::formatAt(std::size_t i, const CharFormat& fallback) const {
  if (chars_.empty()) return fallback;
  return palette_[formatOf_[std::min(i, chars_.size() - 1)]];
}

// There is one paragraph even for empty text, and a final "\r" leaves an empty one after it:
// "ab\r" gives [0, 2) and [3, 3).
std::vector<TextContent::Paragraph> TextContent::paragraphs() const {
  std::vector<Paragraph> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars_.size(); ++i)
    if (chars_[i] == '\r') {
      out.push_back({start, i});
      start = i + 1;
    }
  out.push_back({start, chars_.size()});
  return out;
}

void TextContent::applyFormat(std::size_t begin, std::size_t end, const TextFormat& f) {
  begin = std::min(begin, chars_.size());
  end = std::clamp(end, begin, chars_.size());
  // Past this point end is at least 1, which the backward look at pEnd - 1 below relies on. In
  // "ab\rcd" the range [1, 2) widens to [0, 3) for paragraph settings.
  if (begin == end) return;
  TextFormat charPart, paraPart;
  charPart.mergeFrom(f);
  charPart.align.reset();
  charPart.leftMargin.reset();
  charPart.rightMargin.reset();
  charPart.indent.reset();
  charPart.blockIndent.reset();
  charPart.leading.reset();
  paraPart.align = f.align;
  paraPart.leftMargin = f.leftMargin;
  paraPart.rightMargin = f.rightMargin;
  paraPart.indent = f.indent;
  paraPart.blockIndent = f.blockIndent;
  paraPart.leading = f.leading;
  // Paragraph settings reach from the start of the first paragraph touched to the end
  // of the last one (its "\r" included).
  std::size_t pBegin = begin, pEnd = end;
  while (pBegin > 0 && chars_[pBegin - 1] != '\r') --pBegin;
  while (pEnd < chars_.size() && chars_[pEnd - 1] != '\r') ++pEnd;
  // A new format depends only on the old one and on being inside the range: memoised.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> memo;
  for (std::size_t i = pBegin; i < pEnd; ++i) {
    const bool inChars = i >= begin && i < end;
    // The low bit keeps characters inside and outside the range apart: format 3 gives key 7 inside
    // and 6 outside.
    const std::uint32_t key = (static_cast<std::uint32_t>(formatOf_[i]) << 1) | (inChars ? 1u : 0u);
    auto hit =
        std::find_if(memo.begin(), memo.end(), [key](const auto& m) { return m.first == key; });
    if (hit != memo.end()) {
      formatOf_[i] = hit->second;
      continue;
    }
    // This has to be a copy, because formatIndex() may grow the palette and move its entries.
    CharFormat nf = palette_[formatOf_[i]];
    nf.apply(paraPart);
    if (inChars) nf.apply(charPart);
    formatOf_[i] = formatIndex(nf);
    memo.emplace_back(key, formatOf_[i]);
  }
  ++revision_;
  // Compacting waits until the loop is over; renumbering earlier would make the numbers held in
  // memo stale.
  compactPalette();
}

std::shared_ptr<TextFormat> TextContent::commonFormat(std::size_t begin, std::size_t end,
                                                      const CharFormat& fallback) const {
  if (chars_.empty()) return fallback.toTextFormat();
  begin = std::min(begin, chars_.size() - 1);
  // At least one character is read, even for an empty or reversed range.
  end = std::clamp(end, begin + 1, chars_.size());
  auto out = palette_[formatOf_[begin]].toTextFormat();
  for (std::size_t i = begin + 1; i < end; ++i) {
    // Neighbours with the same number share a palette entry, so only changes of format need
    // comparing.
    if (formatOf_[i] == formatOf_[i - 1]) continue;
    const CharFormat& c = palette_[formatOf_[i]];
    const auto other = c.toTextFormat();
    // A setting survives only while both sides have it and agree, and once reset it stays null.
    // Bold text in sizes 12 and 14 reports bold as true and size as null.
    auto keep = [](auto& mine, const auto& theirs) {
      if (mine && (!theirs || *mine != *theirs)) mine.reset();
    };
    keep(out->font, other->font);
    keep(out->size, other->size);
    keep(out->color, other->color);
    keep(out->bold, other->bold);
    keep(out->italic, other->italic);
    keep(out->underline, other->underline);
    keep(out->url, other->url);
    keep(out->target, other->target);
    keep(out->letterSpacing, other->letterSpacing);
    keep(out->kerning, other->kerning);
    keep(out->align, other->align);
    keep(out->leftMargin, other->leftMargin);
    keep(out->rightMargin, other->rightMargin);
    keep(out->indent, other->indent);
    keep(out->blockIndent, other->blockIndent);
    keep(out->leading, other->leading);
  }
  return out;
}

}  // namespace platform
