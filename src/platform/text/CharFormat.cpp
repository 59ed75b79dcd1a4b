/*
 * Converts between the complete character format and a TextFormat, where a setting may be absent.
 * apply overlays the settings that are present; toTextFormat fills them all, so applying its
 * result to another CharFormat makes the two equal. A new setting must be added to both methods,
 * or it is lost on the way.
 */
#include "platform/text/CharFormat.h"

#include "platform/text/TextFormat.h"

namespace platform {

// Matching is case sensitive and an unknown word gives Left, so callers with mixed-case input
// lower it first.
TextAlign CharFormat::alignFromText(const std::string& a) {
  if (a == "center") return TextAlign::Center;
  if (a == "right") return TextAlign::Right;
  if (a == "justify") return TextAlign::Justify;
  return TextAlign::Left;
}

const char* CharFormat::alignText(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
    case TextAlign::Justify:
      return "justify";
    case TextAlign::Left:
      break;
  }
  return "left";
}

// An absent setting keeps the value already here, which lets several formats be layered, the later
// ones winning.
void CharFormat::apply(const TextFormat& f) {
  if (f.font) font = *f.font;
  if (f.size) size = *f.size;
  if (f.color) color = *f.color;
  if (f.bold) bold = *f.bold;
  if (f.italic) italic = *f.italic;
  if (f.underline) underline = *f.underline;
  if (f.url) url = *f.url;
  if (f.target) target = *f.target;
  if (f.letterSpacing) letterSpacing = *f.letterSpacing;
  if (f.kerning) kerning = *f.kerning;
  if (f.align) align = alignFromText(*f.align);
  if (f.leftMargin) leftMargin = *f.leftMargin;
  if (f.rightMargin) rightMargin = *f.rightMargin;
  if (f.indent) indent = *f.indent;
  if (f.blockIndent) blockIndent = *f.blockIndent;
  if (f.leading) leading = *f.leading;
}

std::shared_ptr<TextFormat> CharFormat::toTextFormat() const {
  auto f = std::make_shared<TextFormat>();
  f->font = font;
  f->size = size;
  f->color = color;
  f->bold = bold;
  f->italic = italic;
  f->underline = underline;
  f->url = url;
  f->target = target;
  f->letterSpacing = letterSpacing;
  f->kerning = kerning;
  f->align = alignText(align);
  f->leftMargin = leftMargin;
  f->rightMargin = rightMargin;
  f->indent = indent;
  f->blockIndent = blockIndent;
  f->leading = leading;
  return f;
}

}  // namespace platform
