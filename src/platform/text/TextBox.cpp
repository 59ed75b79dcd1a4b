/*
 * Holds a text field's content, box, scrolling and selection, and routes each edit through the
 * same few steps. An edit changes content_, then calls changed(), which raises the revision and
 * pulls the caret back into range. Nothing is laid out at that point: measuring, scrolling and
 * line-based caret moves go through layout(), which first hands the present content, width and
 * wrapping to layout_. Plain edits drop the kept HTML source, because it no longer describes the
 * characters.
 */
#include "platform/text/TextBox.h"

#include <algorithm>

#include "platform/text/HtmlText.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextFormat.h"

namespace platform {

TextBox::TextBox() = default;

// Must follow every change of content_, since caret_ and anchor_ are used as indexes into it. They
// are only cut back to the new length, not shifted with the text around them.
void TextBox::changed() {
  ++revision_;
  clampCaret();
}

void TextBox::clampCaret() {
  caret_ = std::min(caret_, content_.length());
  anchor_ = std::min(anchor_, content_.length());
}

void TextBox::setText(std::string_view t) {
  htmlSource_.reset();
  content_.assign(t, default_);
  changed();
}

// With a sheet the source is kept as well as the parsed result, so that a later sheet can be
// applied to the original tags.
void TextBox::setHtmlText(std::string_view html) {
  if (styleSheet_) htmlSource_ = std::string(html);
  HtmlText::Options o;
  o.styleSheet = styleSheet_.get();
  o.condenseWhite = condenseWhite_;
  HtmlText::parse(html, default_, o, content_);
  changed();
}

std::string TextBox::htmlText() const {
  // Writing from content_ here would give the styled result as plain formats and lose the tags and
  // classes the sheet works on.
  if (styleSheet_ && htmlSource_) return *htmlSource_;
  return HtmlText::write(content_, default_);
}

void TextBox::setStyleSheet(std::shared_ptr<StyleSheet> sheet) {
  styleSheet_ = std::move(sheet);
  if (htmlSource_) {
    // A copy is needed because setHtmlText may assign htmlSource_ while still reading from its
    // argument.
    const std::string html = *htmlSource_;
    setHtmlText(html);
  }
  // Comes after the parse above, so removing the sheet first reads the HTML once more without
  // styles and then lets the source go.
  if (!styleSheet_) htmlSource_.reset();
  ++revision_;
}

void TextBox::appendText(std::string_view t) {
  replaceText(content_.length(), content_.length(), t);
}

void TextBox::replaceText(std::size_t begin, std::size_t end, std::string_view t) {
  htmlSource_.reset();
  content_.replace(begin, end, TextContent::decode(t), default_);
  changed();
}

// A negative begin means the whole text; a negative end means the one character at begin, so (3,
// -1) covers [3, 4).
bool TextBox::setTextFormat(const TextFormat& f, long begin, long end) {
  if (styleSheet_) return false;
  const long n = static_cast<long>(content_.length());
  if (begin < 0) {
    begin = 0;
    end = n;
  } else if (end < 0) {
    end = begin + 1;
  }
  content_.applyFormat(static_cast<std::size_t>(std::min(begin, n)),
                       static_cast<std::size_t>(std::clamp(end, begin, n)), f);
  changed();
  return true;
}

std::shared_ptr<TextFormat> TextBox::getTextFormat(long begin, long end) const {
  const long n = static_cast<long>(content_.length());
  if (begin < 0) {
    begin = 0;
    end = n;
  } else if (end < 0) {
    end = begin + 1;
  }
  if (n == 0) return default_.toTextFormat();
  return content_.commonFormat(static_cast<std::size_t>(std::min(begin, n)),
                               static_cast<std::size_t>(std::max(end, begin)), default_);
}

// Characters already in the text keep their own formats; text set or inserted afterwards takes the
// new default.
void TextBox::setDefaultTextFormat(const TextFormat& f) {
  default_.apply(f);
  ++revision_;
}

void TextBox::setWidth(double w) {
  // Written as a negation so that NaN is refused along with negative widths.
  if (!(w >= 0)) return;
  width_ = w;
  ++revision_;
}

void TextBox::setHeight(double h) {
  if (!(h >= 0)) return;
  height_ = h;
  ++revision_;
}

// The match is exact and case-sensitive; anything unknown means None.
AutoSize TextBox::autoSizeFromText(std::string_view s) {
  if (s == "left") return AutoSize::Left;
  if (s == "center") return AutoSize::Center;
  if (s == "right") return AutoSize::Right;
  return AutoSize::None;
}

const char* TextBox::autoSizeText(AutoSize a) {
  switch (a) {
    case AutoSize::Left:
      return "left";
    case AutoSize::Center:
      return "center";
    case AutoSize::Right:
      return "right";
    case AutoSize::None:
      break;
  }
  return "none";
}

void TextBox::setAutoSize(AutoSize a) {
  autoSize_ = a;
  ++revision_;
}

void TextBox::setWordWrap(bool on) {
  wordWrap_ = on;
  ++revision_;
}

// With word wrap the width is fixed and only the height follows the text. Without it the width
// follows too, and the shift keeps the centre or right edge in place: going from 100 to 60 gives
// 20 for Center and 40 for Right, and growth gives negative values. The caller has to use the
// answer at once, because width_ already holds the new width and the difference can't be worked
// out again.
double TextBox::settle() {
  layout_.update(content_, default_, width_, wordWrap_);
  if (autoSize_ == AutoSize::None) return 0;
  double shift = 0;
  if (!wordWrap_) {
    const double w = layout_.textWidth() + 2 * TextLayout::kGutter;
    if (autoSize_ == AutoSize::Center) shift = (width_ - w) / 2;
    if (autoSize_ == AutoSize::Right) shift = width_ - w;
    width_ = w;
  }
  height_ = layout_.textHeight() + 2 * TextLayout::kGutter;
  return shift;
}

const TextLayout& TextBox::layout() {
  layout_.update(content_, default_, width_, wordWrap_);
  return layout_;
}

double TextBox::textWidth() {
  return layout().textWidth();
}
double TextBox::textHeight() {
  return layout().textHeight();
}
int TextBox::numLines() {
  return static_cast<int>(layout().lines().size());
}

bool TextBox::lineMetrics(int line, LineMetrics& out) {
  // Calling layout() first brings layout_ up to date for the lineX call below.
  const auto& lines = layout().lines();
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  const auto& l = lines[static_cast<std::size_t>(line)];
  out = {layout_.lineX(static_cast<std::size_t>(line), width_),
         l.width,
         l.height + l.leading,
         l.ascent,
         l.descent,
         l.leading};
  return true;
}

// The position after the last character is a valid caret place but not a character, so it gives
// -1.
int TextBox::lineIndexOfChar(std::size_t index) {
  if (index >= content_.length()) return -1;
  return static_cast<int>(layout().lineOf(index));
}

bool TextBox::lineRange(int line, std::size_t& begin, std::size_t& end) {
  const auto& lines = layout().lines();
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  const auto& l = lines[static_cast<std::size_t>(line)];
  begin = l.begin;
  // Takes in the line break standing at l.end. The step below then stretches the range to the
  // start of the next line, so no characters fall between two lines.
  end = l.end < content_.length() && content_.chars()[l.end] == '\r' ? l.end + 1 : l.end;
  if (static_cast<std::size_t>(line) + 1 < lines.size())
    end = std::max(end, lines[static_cast<std::size_t>(line) + 1].begin);
  return true;
}

std::size_t TextBox::caretIndexAtPoint(double x, double y) {
  return layout().caretIndexAt(x, y, width_, scrollV_);
}

int TextBox::charIndexAtPoint(double x, double y) {
  return layout().charIndexAt(x, y, width_, scrollV_);
}

void TextBox::setScrollV(int v) {
  // maxScrollV never answers less than 1, which keeps the clamp bounds in order.
  scrollV_ = std::clamp(v, 1, maxScrollV());
  ++revision_;
}

int TextBox::maxScrollV() {
  const auto& lines = layout().lines();
  if (lines.empty()) return 1;
  const double room = height_ - 2 * TextLayout::kGutter;
  const auto& last = lines.back();
  const double bottom = last.y + last.height;
  for (std::size_t s = 0; s < lines.size(); ++s)
    if (bottom - lines[s].y <= room + 1e-9) return static_cast<int>(s) + 1;
  return static_cast<int>(lines.size());
}

int TextBox::bottomScrollV() {
  const auto& lines = layout().lines();
  if (lines.empty()) return 1;
  const double room = height_ - 2 * TextLayout::kGutter;
  // scrollV_ isn't adjusted when the text gets shorter, so it is limited to the present line count
  // here.
  const std::size_t first =
      static_cast<std::size_t>(std::min<int>(scrollV_, static_cast<int>(lines.size())) - 1);
  // The first shown line counts as visible even when it is taller than the box.
  int bottom = static_cast<int>(first) + 1;
  for (std::size_t i = first; i < lines.size(); ++i)
    if (lines[i].y + lines[i].height - lines[first].y <= room + 1e-9)
      bottom = static_cast<int>(i) + 1;
  return bottom;
}

// The order is kept: (5, 2) puts the anchor at 5 and the caret at 2, so extending with the keys
// goes on from 2.
void TextBox::setSelection(long begin, long end) {
  const long n = static_cast<long>(content_.length());
  anchor_ = static_cast<std::size_t>(std::clamp(begin, 0L, n));
  caret_ = static_cast<std::size_t>(std::clamp(end, 0L, n));
  ++revision_;
}

// New text takes the format of the character before the selection; at the very start it takes that
// of the first character.
const CharFormat& TextBox::insertionFormat() const {
  const std::size_t at = selectionBegin();
  if (content_.empty()) return default_;
  return content_.formatAt(at > 0 ? at - 1 : 0, default_);
}

bool TextBox::typeText(std::u32string_view typed) {
  if (!input_) return false;
  std::u32string accepted;
  for (char32_t c : typed) {
    if (c == '\r' || c == '\n') {
      if (!multiline_) continue;
      accepted.push_back('\r');
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (auto f = restrict_.filter(c)) accepted.push_back(*f);
  }
  const std::size_t b = selectionBegin(), e = selectionEnd();
  if (maxChars_ > 0) {
    // Selected characters are about to go, so they free room: with maxChars 10, length 9 and 2
    // selected, 3 characters may come in. What exceeds the room is cut from the end of the typed
    // text.
    const long room = maxChars_ - static_cast<long>(content_.length() - (e - b));
    accepted.resize(
        static_cast<std::size_t>(std::clamp<long>(room, 0, static_cast<long>(accepted.size()))));
  }
  // When nothing is accepted, the selected text stays too.
  if (accepted.empty()) return false;
  // Copied before the replacement, as the reference may point into the content being changed.
  const CharFormat f = insertionFormat();
  htmlSource_.reset();
  content_.replace(b, e, accepted, f);
  caret_ = anchor_ = b + accepted.size();
  changed();
  return true;
}

// Answers true only when the text changed; caret moves raise the revision but answer false.
bool TextBox::editKey(EditKey k, bool extend) {
  const std::size_t b = selectionBegin(), e = selectionEnd();
  auto moveTo = [&](std::size_t to) {
    caret_ = std::min(to, content_.length());
    if (!extend) anchor_ = caret_;
    ++revision_;
    return false;
  };
  switch (k) {
    case EditKey::Backspace:
    case EditKey::Delete: {
      if (!input_) return false;
      std::size_t from = b, to = e;
      // With no selection, the range grows by one character before or after the caret. At either
      // end of the text there is nothing to take.
      if (from == to) {
        if (k == EditKey::Backspace) {
          if (from == 0) return false;
          --from;
        } else {
          if (to >= content_.length()) return false;
          ++to;
        }
      }
      htmlSource_.reset();
      content_.replace(from, to, std::u32string_view(), default_);
      caret_ = anchor_ = from;
      changed();
      return true;
    }
    case EditKey::Left:
      // A plain arrow key on a selection collapses it to that side instead of moving one further.
      return moveTo(b != e && !extend ? b : (caret_ > 0 ? caret_ - 1 : 0));
    case EditKey::Right:
      return moveTo(b != e && !extend ? e : caret_ + 1);
    case EditKey::Home: {
      const auto& lines = layout().lines();
      return moveTo(lines.empty() ? 0 : lines[layout_.lineOf(caret_)].begin);
    }
    case EditKey::End: {
      const auto& lines = layout().lines();
      return moveTo(lines.empty() ? content_.length() : lines[layout_.lineOf(caret_)].end);
    }
    case EditKey::Up:
    case EditKey::Down: {
      const auto& lines = layout().lines();
      const std::size_t li = layout_.lineOf(caret_);
      if (lines.empty() || (k == EditKey::Up && li == 0) ||
          (k == EditKey::Down && li + 1 >= lines.size()))
        return moveTo(k == EditKey::Up ? 0 : content_.length());
      // The column is counted in characters, not in pixels, and cut to the target line: caret 14
      // on a line starting at 10 is column 4, and on a line from 16 to 18 it lands at 18.
      const std::size_t column = caret_ - lines[li].begin;
      const auto& target = lines[k == EditKey::Up ? li - 1 : li + 1];
      return moveTo(std::min(target.begin + column, target.end));
    }
  }
  return false;
}

}  // namespace platform
