/*
 * Holds text settings that may each be unset, and exposes them to scripts with null standing for
 * unset. Script values pass through the same converters whether they come by property or through
 * fromArgs(), so both routes apply the same rules. mergeFrom() lays the set values of one format
 * over another, and copy() is built on it.
 */
#include "platform/text/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

template <class T>
Value optValue(const std::optional<T>& v) {
  return v ? Value(*v) : Value::null();
}

std::optional<std::string> optText(const Value& v) {
  if (v.isNothing()) return std::nullopt;
  return v.toText();
}
std::optional<double> optNumber(const Value& v) {
  if (v.isNothing()) return std::nullopt;
  return v.toNumber();
}
std::optional<bool> optBool(const Value& v) {
  if (v.isNothing()) return std::nullopt;
  return v.toBool();
}
// Keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
std::optional<std::uint32_t> optColor(const Value& v) {
  if (v.isNothing()) return std::nullopt;
  return v.toUint32() & 0xFFFFFF;
}
std::optional<std::string> optAlign(const Value& v) {
  if (v.isNothing()) return std::nullopt;
  std::string a = v.toText();
  // The character is taken as unsigned because tolower() is undefined for negative values. Case is
  // ignored and unknown words fall back: "CENTER" gives "center", "middle" gives "left".
  std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
  if (a != "left" && a != "center" && a != "right" && a != "justify") return std::string("left");
  return a;
}

}  // namespace

const ClassInfo& TextFormat::staticClassInfo() {
  static ClassInfo info("TextFormat", &Object::staticClassInfo(), "text", false);
  static const bool built = [] {
// name serves as both the script's property name and the C++ member, so the two must match; conv
// is one of the converters above.
#define TF_PROP(name, conv)                                                        \
  info.property(                                                                   \
      #name, [](Object& o) { return optValue(static_cast<TextFormat&>(o).name); }, \
      [](Object& o, const Value& v) { static_cast<TextFormat&>(o).name = conv(v); })
    TF_PROP(font, optText);
    TF_PROP(size, optNumber);
    TF_PROP(color, optColor);
    TF_PROP(bold, optBool);
    TF_PROP(italic, optBool);
    TF_PROP(underline, optBool);
    TF_PROP(url, optText);
    TF_PROP(target, optText);
    TF_PROP(align, optAlign);
    TF_PROP(leftMargin, optNumber);
    TF_PROP(rightMargin, optNumber);
    TF_PROP(indent, optNumber);
    TF_PROP(blockIndent, optNumber);
    TF_PROP(leading, optNumber);
    TF_PROP(letterSpacing, optNumber);
    TF_PROP(kerning, optBool);
#undef TF_PROP
    return true;
  }();
  (void)built;
  return info;
}

// The order of the arguments is fixed by position. blockIndent, letterSpacing and kerning have no
// place in it and stay unset.
std::shared_ptr<TextFormat> TextFormat::fromArgs(const Args& a) {
  auto f = std::make_shared<TextFormat>();
  f->font = optText(arg(a, 0));
  f->size = optNumber(arg(a, 1));
  f->color = optColor(arg(a, 2));
  f->bold = optBool(arg(a, 3));
  f->italic = optBool(arg(a, 4));
  f->underline = optBool(arg(a, 5));
  f->url = optText(arg(a, 6));
  f->target = optText(arg(a, 7));
  f->align = optAlign(arg(a, 8));
  f->leftMargin = optNumber(arg(a, 9));
  f->rightMargin = optNumber(arg(a, 10));
  f->indent = optNumber(arg(a, 11));
  f->leading = optNumber(arg(a, 12));
  return f;
}

// An unset value in o leaves the current one alone, so merging can replace a setting but not clear
// it. Size 12 and bold merged with size 14 gives size 14 and bold.
void TextFormat::mergeFrom(const TextFormat& o) {
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(font, o.font);
  take(size, o.size);
  take(color, o.color);
  take(bold, o.bold);
  take(italic, o.italic);
  take(underline, o.underline);
  take(url, o.url);
  take(target, o.target);
  take(align, o.align);
  take(leftMargin, o.leftMargin);
  take(rightMargin, o.rightMargin);
  take(indent, o.indent);
  take(blockIndent, o.blockIndent);
  take(leading, o.leading);
  take(letterSpacing, o.letterSpacing);
  take(kerning, o.kerning);
}

std::shared_ptr<TextFormat> TextFormat::copy() const {
  auto f = std::make_shared<TextFormat>();
  // Merging into a blank format copies every setting, so a new member must be added to mergeFrom()
  // or copies will lose it.
  f->mergeFrom(*this);
  return f;
}

}  // namespace platform
