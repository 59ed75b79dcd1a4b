/*
 * Lays out a text with one pango layout per paragraph and answers geometry questions about the
 * resulting lines. update() comes first: it rebuilds paras_ and lines_ when an input changed, and
 * the queries read them. Lines are numbered across the whole text and point back to their
 * paragraph's layout, where offsets are bytes from the paragraph's start; byteOfChar and
 * charOfByte() translate to and from characters. Drawing adds a per-line glyph cache, filled on
 * demand and dropped with the layouts.
 */
#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/text/FontSystem.h"
#include "platform/text/TextContent.h"

namespace platform {

namespace {

constexpr double kScale = PANGO_SCALE;

void addAttr(PangoAttrList* list, PangoAttribute* a, int start, int end) {
  a->start_index = static_cast<guint>(start);
  a->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, a);
}

void addRunAttrs(PangoAttrList* list, const CharFormat& f, int start, int end) {
  PangoFontDescription* d = FontSystem::describe(f);
  addAttr(list, pango_attr_font_desc_new(d), start, end);
  pango_font_description_free(d);
  // Widens an 8-bit channel to pango's 16 bits: 255 * 257 = 65535 and 128 * 257 = 32896, so full
  // stays full.
  const auto ch = [&](int shift) { return static_cast<guint16>(((f.color >> shift) & 255) * 257); };
  addAttr(list, pango_attr_foreground_new(ch(16), ch(8), ch(0)), start, end);
  if (f.underline) addAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
  if (f.letterSpacing != 0)
    addAttr(list, pango_attr_letter_spacing_new(static_cast<int>(f.letterSpacing * kScale)), start,
            end);
  if (!f.kerning) addAttr(list, pango_attr_font_features_new("kern 0"), start, end);
}

}  // namespace

TextLayout::~TextLayout() {
  release();
}

// The glyph records go with the lines: glyphsOf() compares sizes alone, so records left over from
// an equal number of lines would be drawn for the new text.
void TextLayout::release() {
  for (auto& p : paras_)
    if (p.layout) g_object_unref(p.layout);
  paras_.clear();
  lines_.clear();
  glyphs_.clear();
}

bool TextLayout::update(const TextContent& content, const CharFormat& fallback, double boxWidth,
                        bool wordWrap) {
  // The box width counts only when wrapping; an unwrapped text is not laid out again on a resize,
  // since alignment is worked out later in lineX().
  if (source_ == &content && revision_ == content.revision() && wordWrap == wordWrap_ &&
      (!wordWrap || boxWidth == wrapWidth_) && fallback == fallback_)
    return false;
  release();
  source_ = &content;
  revision_ = content.revision();
  wordWrap_ = wordWrap;
  wrapWidth_ = boxWidth;
  fallback_ = fallback;
  ++layoutsMade_;

  const std::u32string& chars = content.chars();
  double cursor = 0, lastLeading = 0;
  textWidth_ = 0;
  int paraIndex = 0;
  for (const auto& pr : content.paragraphs()) {
    // Margins, alignment and leading come from the format at the paragraph's start and hold for
    // all its lines.
    const CharFormat& pf = content.formatAt(pr.begin, fallback);
    Para para;
    para.begin = pr.begin;
    std::string text;
    // One entry more than there are characters, so that an end can be looked up too: "aéb" gives
    // 0, 1, 3, 4.
    para.byteOfChar.reserve(pr.end - pr.begin + 1);
    for (std::size_t i = pr.begin; i < pr.end; ++i) {
      para.byteOfChar.push_back(static_cast<int>(text.size()));
      TextContent::encodeOne(chars[i], text);
    }
    para.byteOfChar.push_back(static_cast<int>(text.size()));

    PangoLayout* layout = pango_layout_new(FontSystem::context());
    PangoFontDescription* d = FontSystem::describe(pf);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t i = pr.begin; i < pr.end;) {
      const CharFormat& f = content.formatAt(i, fallback);
      std::size_t j = i + 1;
      while (j < pr.end && content.formatAt(j, fallback) == f) ++j;
      addRunAttrs(attrs, f, para.byteOfChar[i - pr.begin], para.byteOfChar[j - pr.begin]);
      i = j;
    }
    if (pr.begin == pr.end) addRunAttrs(attrs, pf, 0, 0);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    const double inset = pf.leftMargin + pf.blockIndent;
    if (wordWrap) {
      // A box of 200 with an inset of 10 and a right margin of 6 leaves 200 - 4 - 10 - 6 = 180
      // pixels. The floor of one pixel keeps the width from going negative, which pango takes as
      // no wrapping.
      const double room = boxWidth - 2 * kGutter - inset - pf.rightMargin;
      pango_layout_set_width(layout, static_cast<int>(std::max(1.0, room) * kScale));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_indent(layout, static_cast<int>(pf.indent * kScale));
      pango_layout_set_justify(layout, pf.align == TextAlign::Justify);
    }
    para.layout = layout;

    PangoLayoutIter* it = pango_layout_get_iter(layout);
    int lineNo = 0;
    do {
      PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
      PangoRectangle logical, own, ink;
      // The iterator's extents are in layout coordinates, as the baseline is, and give the ascent:
      // a top of 0, a baseline of 12288 and a height of 16384 make 12 up and 4 down. The line's
      // own extents are measured from its origin on the baseline.
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      pango_layout_line_get_extents(pl, &ink, &own);
      const int baseline = pango_layout_iter_get_baseline(it);
      Line line;
      line.begin = pr.begin + static_cast<std::size_t>(charOfByte(para, pl->start_index));
      line.end =
          pr.begin + static_cast<std::size_t>(charOfByte(para, pl->start_index + pl->length));
      line.ascent = (baseline - logical.y) / kScale;
      line.height = logical.height / kScale;
      line.descent = line.height - line.ascent;
      line.leading = pf.leading;
      line.width = own.width / kScale;
      line.inset = inset + (lineNo == 0 ? pf.indent : 0);
      line.logicalX = own.x / kScale;
      line.ink = Rect{ink.x / kScale, ink.y / kScale, ink.width / kScale, ink.height / kScale};
      line.room = pf.rightMargin;  // completed by lineX with the box width
      line.align = pf.align;
      line.paragraph = paraIndex;
      line.indexInParagraph = lineNo;
      line.y = cursor;
      cursor += line.height + line.leading;
      lastLeading = line.leading;
      textWidth_ =
          std::max(textWidth_, inset + (lineNo == 0 ? pf.indent : 0) + line.width + pf.rightMargin);
      lines_.push_back(line);
      ++lineNo;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    paras_.push_back(std::move(para));
    ++paraIndex;
  }
  // The leading after the last line is not part of the text: three lines of 16 with a leading of 2
  // measure 54 - 2 = 52.
  textHeight_ = content.empty() ? 0 : cursor - lastLeading;
  if (content.empty()) textWidth_ = 0;
  return true;
}

int TextLayout::charOfByte(const Para& p, int byte) const {
  // A byte inside a character resolves to the next one: with offsets 0, 1, 3, byte 2 gives
  // character 2.
  auto it = std::lower_bound(p.byteOfChar.begin(), p.byteOfChar.end(), byte);
  return static_cast<int>(it - p.byteOfChar.begin());
}

double TextLayout::lineX(std::size_t i, double boxWidth) const {
  if (i >= lines_.size()) return kGutter;
  const Line& l = lines_[i];
  // l.room holds the right margin. In a box of 200 with an inset of 10, a right margin of 6 and a
  // width of 100, 180 are free: centred text starts at 2 + 10 + 40 = 52, right-aligned text at 92.
  // A line wider than the room starts at its inset, as the offset is held at 0.
  const double room = boxWidth - 2 * kGutter - (l.inset + l.room);
  double offset = 0;
  if (l.align == TextAlign::Center) offset = (room - l.width) / 2;
  if (l.align == TextAlign::Right) offset = room - l.width;
  return kGutter + l.inset + std::max(0.0, offset);
}

double TextLayout::lineTop(std::size_t i, int scrollV) const {
  if (lines_.empty()) return kGutter;
  // A scroll position past the end counts as the last line. With tops 0, 18, 36 and scrollV 2, the
  // lines land at -16, 2 and 20.
  const std::size_t first = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(1, scrollV)) - 1, 0, lines_.size() - 1);
  const double base = lines_[first].y;
  return kGutter + (i < lines_.size() ? lines_[i].y : 0) - base;
}

std::size_t TextLayout::lineOf(std::size_t index) const {
  std::size_t found = 0;
  // A wrapped line begins where the one before it ends, so that shared index goes to the later
  // line; an index past the end gives the last.
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].begin <= index) found = i;
  return found;
}

int TextLayout::charIndexAt(double x, double y, double boxWidth, int scrollV) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const double top = lineTop(i, scrollV);
    if (y < top || y >= top + l.height + l.leading) continue;
    const double left = lineX(i, boxWidth);
    if (x < left || x >= left + l.width || l.begin == l.end) return -1;
    const Para& p = paras_[static_cast<std::size_t>(l.paragraph)];
    PangoLayoutLine* pl = pango_layout_get_line_readonly(p.layout, l.indexInParagraph);
    PangoRectangle own;
    pango_layout_line_get_extents(pl, nullptr, &own);
    int byte = 0, trailing = 0;
    pango_layout_line_x_to_index(pl, static_cast<int>((x - left) * kScale) + own.x, &byte,
                                 &trailing);
    // trailing is ignored: the character under the point is wanted, whichever half was hit.
    return static_cast<int>(p.begin) + charOfByte(p, byte);
  }
  return -1;
}

std::size_t TextLayout::caretIndexAt(double x, double y, double boxWidth, int scrollV) const {
  if (lines_.empty()) return 0;
  const std::size_t first =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(1, scrollV)) - 1, lines_.size() - 1);
  std::size_t li = first;
  for (std::size_t i = first; i < lines_.size(); ++i)
    if (y >= lineTop(i, scrollV)) li = i;
  const Line& l = lines_[li];
  const Para& p = paras_[static_cast<std::size_t>(l.paragraph)];
  PangoLayoutLine* pl = pango_layout_get_line_readonly(p.layout, l.indexInParagraph);
  PangoRectangle own;
  pango_layout_line_get_extents(pl, nullptr, &own);
  int byte = 0, trailing = 0;
  pango_layout_line_x_to_index(pl, static_cast<int>((x - lineX(li, boxWidth)) * kScale) + own.x,
                               &byte, &trailing);
  // A hit on the trailing half puts the caret after the character: on character 4 that gives 5.
  // The clamp keeps it within the line that was hit.
  const std::size_t at =
      p.begin + static_cast<std::size_t>(charOfByte(p, byte)) + (trailing > 0 ? 1 : 0);
  return std::clamp(at, l.begin, l.end);
}

void TextLayout::caretAt(std::size_t index, double boxWidth, int scrollV, double& x, double& top,
                         double& height) const {
  x = kGutter;
  top = kGutter;
  height = 0;
  if (lines_.empty()) return;
  const std::size_t li = lineOf(index);
  const Line& l = lines_[li];
  const Para& p = paras_[static_cast<std::size_t>(l.paragraph)];
  PangoLayoutLine* pl = pango_layout_get_line_readonly(p.layout, l.indexInParagraph);
  PangoRectangle own;
  pango_layout_line_get_extents(pl, nullptr, &own);
  // An index past the line's end, such as on the paragraph's separator, puts the caret at the end
  // of the line.
  const std::size_t local = std::min(index, l.end) - p.begin;
  int px = 0;
  pango_layout_line_index_to_x(pl, p.byteOfChar[std::min(local, p.byteOfChar.size() - 1)], 0, &px);
  x = lineX(li, boxWidth) + (px - own.x) / kScale;
  top = lineTop(li, scrollV);
  height = l.height;
}

PangoLayoutLine* TextLayout::pangoLine(std::size_t i) const {
  const Line& l = lines_[i];
  return pango_layout_get_line_readonly(paras_[static_cast<std::size_t>(l.paragraph)].layout,
                                        l.indexInParagraph);
}

const TextGlyphs& TextLayout::glyphsOf(std::size_t i) const {
  if (glyphs_.size() != lines_.size()) glyphs_.resize(lines_.size());
  // An incomplete record is kept as well, so a line that pango has to draw is not recorded again
  // on each draw.
  if (!glyphs_[i]) glyphs_[i] = TextGlyphs::record(pangoLine(i));
  return *glyphs_[i];
}

bool TextLayout::drawnBounds(double boxWidth, double boxHeight, int scrollV, Rect& out) const {
  // Glyphs are antialiased a pixel beyond their ink; underlines lie inside the logical box.
  constexpr double kMargin = 2;
  bool any = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Not clamped as in lineTop(): a scroll position past the end shows no line, and out is then
  // left untouched.
  const std::size_t first = static_cast<std::size_t>(std::max(1, scrollV)) - 1;
  for (std::size_t i = first; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const double top = lineTop(i, scrollV);
    if (top > boxHeight) break;
    const double x = originX(i, boxWidth), y = top + l.ascent;
    const double left = x + std::min(l.ink.x, l.logicalX) - kMargin;
    const double right = x + std::max(l.ink.x + l.ink.width, l.logicalX + l.width) + kMargin;
    // Ink and logical box are both covered, since either can reach further: an ascent of 12 with
    // ink from -13 puts the edge 13 + 2 = 15 above the baseline.
    const double up = y + std::min(l.ink.y, -l.ascent) - kMargin;
    const double down = y + std::max(l.ink.y + l.ink.height, l.descent) + kMargin;
    x1 = any ? std::min(x1, left) : left;
    y1 = any ? std::min(y1, up) : up;
    x2 = any ? std::max(x2, right) : right;
    y2 = any ? std::max(y2, down) : down;
    any = true;
  }
  if (any) out = Rect::fromEdges(x1, y1, x2, y2);
  return any;
}

void TextLayout::draw(cairo_t* cr, double boxWidth, double boxHeight, int scrollV) const {
  forEachShownLine(boxWidth, boxHeight, scrollV,
                   [&](std::size_t i, double x, double y, const TextGlyphs& glyphs) {
                     cairo_move_to(cr, x, y);
                     if (glyphs.complete())
                       glyphs.draw(cr);
                     else
                       pango_cairo_show_layout_line(cr, pangoLine(i));
                   });
}

}  // namespace platform
