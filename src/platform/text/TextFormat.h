#pragma once
// A text format: character and paragraph settings, each one set or not. Applied to a
// range, only the settings that are set change; read from a range, a setting that is
// not the same over the whole range reads as null.

#include <optional>
#include <string>

#include "platform/value/Object.h"

namespace platform {

class TextFormat : public Object {
  PLATFORM_OBJECT(TextFormat)
 public:
  TextFormat() = default;
  // The constructor's arguments, in the runtime's order: font, size, color, bold,
  // italic, underline, url, target, align, leftMargin, rightMargin, indent, leading.
  static std::shared_ptr<TextFormat> fromArgs(const Args& args);

  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<std::string> align;  // "left", "center", "right", "justify"
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;
  std::optional<double> blockIndent;
  std::optional<double> leading;
  std::optional<double> letterSpacing;
  std::optional<bool> kerning;

  // Copies the settings that `other` has over this one.
  void mergeFrom(const TextFormat& other);
  std::shared_ptr<TextFormat> copy() const;
};

}  // namespace platform
