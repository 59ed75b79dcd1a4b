#pragma once
// Named styles for HTML text: a selector ("body", "p", ".title") to a record of
// properties (fontFamily, fontSize, color "#RRGGBB", fontWeight, fontStyle,
// textDecoration, textAlign, leading, letterSpacing, marginLeft, marginRight,
// textIndent, kerning). Names are kept in lower case; styles are stored and answered
// as copies.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Object.h"

namespace platform {

class Record;
class TextFormat;
struct CharFormat;

class StyleSheet : public Object {
  PLATFORM_OBJECT(StyleSheet)
 public:
  StyleSheet() = default;

  // Reads "sel1, sel2 { font-size: 12px; color: #FF0000 }" rules; hyphenated
  // properties are taken in their camel-case form. Answers false (keeping the rules
  // read so far) on text it cannot read.
  bool parseCSS(std::string_view css);
  // A null or non-object style removes the name.
  void setStyle(std::string_view name, const Value& style);
  // A copy of the style, or an empty record when there is none.
  std::shared_ptr<Record> getStyle(std::string_view name) const;
  bool hasStyle(std::string_view name) const;
  void clear() { styles_.clear(); }
  std::vector<std::string> styleNames() const;
  // Raised by every change of the styles.
  std::uint64_t revision() const noexcept { return revision_; }

  // The text format a style record describes.
  static std::shared_ptr<TextFormat> transform(const Value& style);
  // Applies the named style, when there is one, to a character format.
  void applyTo(std::string_view name, CharFormat& format) const;

 private:
  std::map<std::string, std::shared_ptr<Record>, std::less<>> styles_;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
