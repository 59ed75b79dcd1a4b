#pragma once
// The complete format of one character of a text field (every setting has a value),
// with the paragraph settings that the first character of a paragraph gives it.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TextFormat;

enum class TextAlign { Left, Center, Right, Justify };

struct CharFormat {
  std::string font = "Times New Roman";
  double size = 12;
  std::uint32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::string url;
  std::string target;
  double letterSpacing = 0;
  bool kerning = false;
  // Paragraph settings.
  TextAlign align = TextAlign::Left;
  double leftMargin = 0;
  double rightMargin = 0;
  double indent = 0;
  double blockIndent = 0;
  double leading = 0;

  void apply(const TextFormat& f);
  std::shared_ptr<TextFormat> toTextFormat() const;
  bool operator==(const CharFormat&) const = default;

  static TextAlign alignFromText(const std::string& a);
  static const char* alignText(TextAlign a);
};

}  // namespace platform
