#pragma once
// The characters of a text field with the format of each one. Line breaks are kept as
// "\r" (a "\n" or "\r\n" given in is stored as one "\r"); each "\r" ends a paragraph,
// whose paragraph settings come from its first character. Positions count characters
// (code points).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/CharFormat.h"

namespace platform {

class TextFormat;

class TextContent {
 public:
  std::size_t length() const noexcept { return chars_.size(); }
  bool empty() const noexcept { return chars_.empty(); }
  const std::u32string& chars() const noexcept { return chars_; }
  std::string utf8() const;
  std::string utf8(std::size_t begin, std::size_t end) const;
  // Raised by every change; layouts compare it.
  std::uint64_t revision() const noexcept { return revision_; }

  void clear();
  void assign(std::string_view utf8Text, const CharFormat& f);
  void append(std::u32string_view text, const CharFormat& f);
  void append(std::string_view utf8Text, const CharFormat& f);
  // Replaces [begin, end) with the text in format f.
  void replace(std::size_t begin, std::size_t end, std::u32string_view text, const CharFormat& f);

  // The character's format; past the end, the last character's (or `fallback` when empty).
  const CharFormat& formatAt(std::size_t i, const CharFormat& fallback) const;
  // Character settings change over [begin, end); paragraph settings over every
  // paragraph that the range touches.
  void applyFormat(std::size_t begin, std::size_t end, const TextFormat& f);
  // Settings shared by the whole range; the others null. An empty range reads the
  // character at begin.
  std::shared_ptr<TextFormat> commonFormat(std::size_t begin, std::size_t end,
                                           const CharFormat& fallback) const;

  // Paragraphs as [begin, end) ranges without their "\r".
  struct Paragraph {
    std::size_t begin, end;
  };
  std::vector<Paragraph> paragraphs() const;

  // UTF-8 <-> code points; invalid bytes become U+FFFD; "\n" and "\r\n" become "\r".
  static std::u32string decode(std::string_view utf8Text);
  static std::string encode(std::u32string_view text);
  static void encodeOne(char32_t c, std::string& out);

 private:
  std::uint16_t formatIndex(const CharFormat& f);
  void compactPalette();

  std::u32string chars_;
  std::vector<std::uint16_t> formatOf_;
  std::vector<CharFormat> palette_;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
