#pragma once
// Lines of a text field laid out by pango, one pango layout per paragraph. Positions
// are in the field's own units, the 2-pixel gutter included; a layout is made again
// only when the text, its formats, the wrap width or the fallback format change.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Rect.h"
#include "platform/text/CharFormat.h"
#include "platform/text/TextGlyphs.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace platform {

class TextContent;

class TextLayout {
 public:
  static constexpr double kGutter = 2;

  struct Line {
    std::size_t begin = 0, end = 0;  // characters, the paragraph's "\r" excluded
    double y = 0;                    // top, from the first line (gutter not included)
    double width = 0;                // of the glyphs
    double height = 0;               // ascent + descent
    double ascent = 0, descent = 0, leading = 0;
    double inset = 0;     // margins and indent before the line
    double logicalX = 0;  // left of the line's logical extents, from its origin
    Rect ink;             // the ink of its glyphs, from its origin (on the baseline)
    double room = 0;      // width available before alignment, given a box width
    TextAlign align = TextAlign::Left;
    int paragraph = 0;
    int indexInParagraph = 0;
  };

  TextLayout() = default;
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Answers whether it laid out again.
  bool update(const TextContent& content, const CharFormat& fallback, double boxWidth,
              bool wordWrap);

  const std::vector<Line>& lines() const noexcept { return lines_; }
  // Widest line with its margins; sum of line heights with the leading between lines.
  double textWidth() const noexcept { return textWidth_; }
  double textHeight() const noexcept { return textHeight_; }
  std::uint64_t layoutsMade() const noexcept { return layoutsMade_; }

  // Left of the line's glyphs in a box of that width (gutter included).
  double lineX(std::size_t line, double boxWidth) const;
  // Where the line's origin (on its baseline) is, across a box of that width.
  double originX(std::size_t line, double boxWidth) const {
    return lineX(line, boxWidth) - (line < lines_.size() ? lines_[line].logicalX : 0);
  }
  // The top of a line counted from scroll line (1-based) `scrollV`, gutter included.
  double lineTop(std::size_t line, int scrollV) const;
  // The character under a point of the box, or -1 when no character is there.
  int charIndexAt(double x, double y, double boxWidth, int scrollV) const;
  // Where a press at a point puts the caret: the nearest place between characters of
  // the nearest line.
  std::size_t caretIndexAt(double x, double y, double boxWidth, int scrollV) const;
  // The line holding a character index (the end of the text counts as the last line).
  std::size_t lineOf(std::size_t index) const;
  // The caret's left, top and height for a character index.
  void caretAt(std::size_t index, double boxWidth, int scrollV, double& x, double& top,
               double& height) const;
  // Draws the lines from `scrollV` inside a box of that size (not clipped here).
  void draw(cairo_t* cr, double boxWidth, double boxHeight, int scrollV) const;
  // Where the lines from `scrollV` that show in a box of that size may draw (their ink and
  // logical extents, with a margin for antialiasing), in the box's units; false when no
  // line shows.
  bool drawnBounds(double boxWidth, double boxHeight, int scrollV, Rect& out) const;
  // The lines from `scrollV` that show in a box of that size, each with the place of its
  // origin in the box (what draw moves to) and its glyphs as cairo draws them (recorded on
  // first use; not complete for a line drawn through pango).
  template <class F>
  void forEachShownLine(double boxWidth, double boxHeight, int scrollV, F&& f) const;

 private:
  struct Para {
    PangoLayout* layout = nullptr;
    std::size_t begin = 0;        // first character in the text
    std::vector<int> byteOfChar;  // byte offset of each character, and of the end
  };
  void release();
  int charOfByte(const Para& p, int byte) const;
  PangoLayoutLine* pangoLine(std::size_t line) const;
  const TextGlyphs& glyphsOf(std::size_t line) const;

  std::vector<Para> paras_;
  std::vector<Line> lines_;
  // Per line, what it draws, recorded when first drawn.
  mutable std::vector<std::optional<TextGlyphs>> glyphs_;
  double textWidth_ = 0, textHeight_ = 0;
  // What the layout was made from.
  std::uint64_t revision_ = ~0ull;
  const TextContent* source_ = nullptr;
  CharFormat fallback_;
  double wrapWidth_ = -1;
  bool wordWrap_ = false;
  std::uint64_t layoutsMade_ = 0;
};

template <class F>
void TextLayout::forEachShownLine(double boxWidth, double boxHeight, int scrollV, F&& f) const {
  const std::size_t first = static_cast<std::size_t>(scrollV > 1 ? scrollV : 1) - 1;
  for (std::size_t i = first; i < lines_.size(); ++i) {
    const double top = lineTop(i, scrollV);
    if (top > boxHeight) break;
    f(i, originX(i, boxWidth), top + lines_[i].ascent, glyphsOf(i));
  }
}

}  // namespace platform
