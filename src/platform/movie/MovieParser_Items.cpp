// The attributes shared by every item (placement and look) and those of text fields.

#include "platform/movie/MovieParserState.h"

namespace platform::movieparse {

// Reads the values one after another and stops at the first bad one, leaving in out what was read
// before it. Absent attributes leave their fields untouched. The rules between attributes are
// checked only after the readers have run, because they depend on which values were given.
bool readDisplayState(const Element& e, DisplayStateDef& out) {
  if (!e.number("x", out.x) || !e.number("y", out.y) || !e.number("scaleX", out.scaleX) ||
      !e.number("scaleY", out.scaleY) || !e.number("rotation", out.rotation) ||
      !e.matrix("matrix", out.matrix) || !e.numberIn("alpha", out.alpha, 0, 1) ||
      !e.flag("visible", out.visible) || !e.flag("cacheAsBitmap", out.cacheAsBitmap) ||
      !e.flag("mouseEnabled", out.mouseEnabled) || !e.flag("mouseChildren", out.mouseChildren) ||
      !e.flag("buttonMode", out.buttonMode))
    return false;
  if (out.matrix && out.hasComponents())
    return e.fail("matrix cannot be given with x, y, scaleX, scaleY or rotation");
  std::string blend;
  if (!e.choice("blendMode", blend,
                {"normal", "layer", "multiply", "screen", "add", "subtract", "lighten", "darken",
                 "difference", "overlay", "hardlight", "invert", "alpha", "erase"}))
    return false;
  // The empty string is not an allowed mode, so an empty blend can only mean that the attribute
  // was absent.
  if (!blend.empty()) out.blendMode = blend;
  std::optional<std::uint32_t> tint;
  std::vector<double> ct;
  // The list must hold exactly eight numbers, so an empty ct likewise means absent and the indexes
  // up to 7 below are valid.
  if (!e.color("tint", tint) || !e.numbers("colorTransform", ct, 8, 8)) return false;
  // Both would write the same field, and the later one would silently win.
  if (tint && !ct.empty()) return e.fail("tint cannot be given with colorTransform");
  if (tint) out.colorTransform = ColorTransform::tint(*tint);
  if (!ct.empty())
    out.colorTransform = ColorTransform{ct[0], ct[1], ct[2], ct[3], ct[4], ct[5], ct[6], ct[7]};
  return true;
}

bool readTextItem(const Element& e, TextDef& t) {
  std::string type = "dynamic";
  // font is an optional string while text() needs a plain one, so an empty value is put in place
  // before reading and taken out again below if the attribute was absent.
  if (!e.numberIn("width", t.width, 0, 1e6) || !e.numberIn("height", t.height, 0, 1e6) ||
      !e.text("font", t.font.emplace()) || !e.numberIn("size", t.size, 1, 1000) ||
      !e.color("color", t.color) || !e.flag("bold", t.bold) || !e.flag("italic", t.italic) ||
      !e.flag("underline", t.underline) || !e.flag("kerning", t.kerning) ||
      !e.number("leading", t.leading) || !e.number("letterSpacing", t.letterSpacing) ||
      !e.number("leftMargin", t.leftMargin) || !e.number("rightMargin", t.rightMargin) ||
      !e.number("indent", t.indent) || !e.number("blockIndent", t.blockIndent) ||
      !e.flag("wordWrap", t.wordWrap) || !e.flag("multiline", t.multiline) ||
      !e.choice("type", type, {"dynamic", "input"}) || !e.flag("selectable", t.selectable) ||
      !e.flag("border", t.border) || !e.color("borderColor", t.borderColor) ||
      !e.flag("background", t.background) || !e.color("backgroundColor", t.backgroundColor) ||
      !e.flag("embedFonts", t.embedFonts) ||
      !e.choice("autoSize", t.autoSize, {"none", "left", "center", "right"}) ||
      !e.integer("maxChars", t.maxChars, 0, 1 << 20) || !e.flag("html", t.html) ||
      !e.flag("condenseWhite", t.condenseWhite))
    return false;
  if (!e.has("font")) t.font.reset();
  std::string align;
  if (!e.choice("align", align, {"left", "center", "right", "justify"})) return false;
  if (!align.empty()) t.align = align;
  // An empty restrict is kept as a present, empty value, distinct from no restrict at all. The
  // result is not tested because text() cannot fail when the attribute is not required.
  if (e.has("restrict")) e.text("restrict", t.restrict.emplace());
  t.input = type == "input";
  // The default text: the element's text, without the blanks that indent it.
  std::string content;
  // Text and CDATA pieces are joined in document order; child elements add nothing.
  for (const pugi::xml_node c : e.node().children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) content += c.value();
  }
  const auto b = content.find_first_not_of(" \t\n");
  const auto end = content.find_last_not_of(" \t\n");
  // Only the two ends are trimmed, so line breaks and blanks inside stay: "\n  Hi\n  you\n"
  // becomes "Hi\n  you". Text made only of blanks becomes empty.
  t.content = b == std::string::npos ? std::string() : content.substr(b, end - b + 1);
  return true;
}

}  // namespace platform::movieparse
