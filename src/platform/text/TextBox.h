#pragma once
// The state of a text field apart from the display tree: its characters and formats,
// the default format, the style sheet and the HTML it came from, the box with its
// automatic sizing, scrolling, the input rules (type, maxChars, restrict, multiline),
// caret and selection, and the layout, made again only after a change.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/CharFormat.h"
#include "platform/text/TextContent.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextRestrict.h"

namespace platform {

class StyleSheet;
class TextFormat;

enum class AutoSize { None, Left, Center, Right };

class TextBox {
 public:
  TextBox();

  // Content. Setting text uses the default format.
  std::string text() const { return content_.utf8(); }
  void setText(std::string_view t);
  std::string htmlText() const;
  void setHtmlText(std::string_view html);
  void appendText(std::string_view t);
  void replaceText(std::size_t begin, std::size_t end, std::string_view t);
  std::size_t length() const { return content_.length(); }
  const TextContent& content() const { return content_; }

  // Formats. Answers false (nothing done) while a style sheet is set.
  bool setTextFormat(const TextFormat& f, long begin = -1, long end = -1);
  std::shared_ptr<TextFormat> getTextFormat(long begin = -1, long end = -1) const;
  const CharFormat& defaultFormat() const noexcept { return default_; }
  void setDefaultTextFormat(const TextFormat& f);
  const std::shared_ptr<StyleSheet>& styleSheet() const noexcept { return styleSheet_; }
  // Reads the last HTML text again with the new sheet.
  void setStyleSheet(std::shared_ptr<StyleSheet> sheet);
  bool condenseWhite() const noexcept { return condenseWhite_; }
  void setCondenseWhite(bool on) { condenseWhite_ = on; }

  // Box. With autoSize the box follows the text; `settle` answers how far the left
  // edge moved (in the field's units) so the owner can move the field.
  double width() const noexcept { return width_; }
  double height() const noexcept { return height_; }
  void setWidth(double w);
  void setHeight(double h);
  AutoSize autoSize() const noexcept { return autoSize_; }
  void setAutoSize(AutoSize a);
  static AutoSize autoSizeFromText(std::string_view s);
  static const char* autoSizeText(AutoSize a);
  bool wordWrap() const noexcept { return wordWrap_; }
  void setWordWrap(bool on);
  bool multiline() const noexcept { return multiline_; }
  void setMultiline(bool on) { multiline_ = on; }
  // Lays out when needed; answers the shift of the left edge.
  double settle();

  // Measures (laid out on demand).
  double textWidth();
  double textHeight();
  int numLines();
  struct LineMetrics {
    double x, width, height, ascent, descent, leading;
  };
  // False for a line that does not exist.
  bool lineMetrics(int line, LineMetrics& out);
  int lineIndexOfChar(std::size_t index);
  // Characters of a line, its line break included; false for a line that does not exist.
  bool lineRange(int line, std::size_t& begin, std::size_t& end);
  int charIndexAtPoint(double x, double y);
  std::size_t caretIndexAtPoint(double x, double y);
  int scrollV() const noexcept { return scrollV_; }
  void setScrollV(int v);
  int maxScrollV();
  int bottomScrollV();

  // Input.
  bool isInput() const noexcept { return input_; }
  void setInput(bool on) { input_ = on; }
  int maxChars() const noexcept { return maxChars_; }
  void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
  const TextRestrict& restrict() const noexcept { return restrict_; }
  void setRestrict(std::optional<std::string> spec) { restrict_ = TextRestrict(std::move(spec)); }
  bool selectable() const noexcept { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }
  std::size_t caretIndex() const noexcept { return caret_; }
  std::size_t selectionBegin() const noexcept { return std::min(anchor_, caret_); }
  std::size_t selectionEnd() const noexcept { return std::max(anchor_, caret_); }
  void setSelection(long begin, long end);
  // Typed text: restriction, maxChars and (unless multiline) line breaks applied; it
  // replaces the selection. Answers whether the text changed.
  bool typeText(std::u32string_view typed);
  enum class EditKey { Backspace, Delete, Left, Right, Home, End, Up, Down };
  bool editKey(EditKey k, bool extendSelection = false);

  // Look.
  bool border = false;
  std::uint32_t borderColor = 0;
  bool background = false;
  std::uint32_t backgroundColor = 0xFFFFFF;
  bool embedFonts = false;
  std::string antiAliasType = "normal";
  bool mouseWheelEnabled = true;
  bool focused = false;

  // The layout, up to date.
  const TextLayout& layout();
  // Raised by every change that may alter how the field looks.
  std::uint64_t revision() const noexcept { return revision_; }

 private:
  void changed();
  void clampCaret();
  const CharFormat& insertionFormat() const;
  void reparseHtml();

  TextContent content_;
  CharFormat default_;
  std::shared_ptr<StyleSheet> styleSheet_;
  std::optional<std::string> htmlSource_;  // kept while a style sheet is set
  bool condenseWhite_ = false;
  TextLayout layout_;
  double width_ = 100, height_ = 100;
  AutoSize autoSize_ = AutoSize::None;
  bool wordWrap_ = false;
  bool multiline_ = false;
  int scrollV_ = 1;
  bool input_ = false;
  int maxChars_ = 0;
  TextRestrict restrict_;
  bool selectable_ = true;
  std::size_t caret_ = 0, anchor_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
