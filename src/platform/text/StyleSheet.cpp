/*
 * Keeps CSS-like rules as property records keyed by lower-case selector and turns a record into a
 * text format on request. Styles come in through parseCSS, which merges into what is stored, or
 * setStyle, which replaces it. Values stay as they were given until transform reads them, so a bad
 * number or colour shows up there as an unset field and not as a parse failure. applyTo joins the
 * two ends: it looks a name up, transforms its record and lays the result over a character format.
 */
#include "platform/text/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "platform/text/CharFormat.h"
#include "platform/text/TextFormat.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "font-size" becomes "fontSize": the hyphen is dropped and raises the next letter. A leading
// hyphen raises nothing, since the output is still empty.
std::string camelCase(std::string_view s) {
  std::string out;
  bool up = false;
  for (char c : s) {
    if (c == '-') {
      up = !out.empty();
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

// Strips one pair of matching quotes. The size test keeps a lone quote character from counting as
// both ends.
std::string unquote(std::string_view s) {
  s = trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// "12", "12px", 12 -> 12; NaN when there is no number.
double numberOf(const Value& v) {
  if (v.isNumber()) return v.asNumber();
  const std::string t = v.toText();
  char* end = nullptr;
  const double d = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it can't use, so the unit in "12px" is ignored, while
  // "bold" moves nothing and gives NaN. Callers test for that with d == d.
  return end == t.c_str() ? std::numeric_limits<double>::quiet_NaN() : d;
}

// "#RRGGBB", "#RGB", "0xRRGGBB" or a number.
bool colorOf(const Value& v, std::uint32_t& out) {
  if (v.isNumber()) {
    // Keeps the low 24 bits: 0xFF112233 gives 0x112233.
    out = v.toUint32() & 0xFFFFFF;
    return true;
  }
  std::string t(trim(v.toText()));
  if (!t.empty() && t[0] == '#')
    t = t.substr(1);
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    t = t.substr(2);
  // The short form doubles each digit: "F80" becomes "FF8800". The digit check comes after, so
  // "red" turns into "rreedd" and is then refused.
  if (t.size() == 3) t = {t[0], t[0], t[1], t[1], t[2], t[2]};
  if (t.empty() || t.size() > 6 ||
      !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return false;
  out = static_cast<std::uint32_t>(std::strtoul(t.c_str(), nullptr, 16));
  return true;
}

}  // namespace

const ClassInfo& StyleSheet::staticClassInfo() {
  static ClassInfo info("StyleSheet", &Object::staticClassInfo(), "text", true);
  // The second static runs the registration once, on the first call, after info has been
  // constructed.
  static const bool built = [] {
    info.def<StyleSheet>(
        {"parseCSS"},
        [](StyleSheet& s, const Args& a) {
          s.parseCSS(arg(a, 0).toText());
          return Value();
        },
        1, 1);
    info.def<StyleSheet>(
        {"setStyle"},
        [](StyleSheet& s, const Args& a) {
          s.setStyle(arg(a, 0).toText(), arg(a, 1));
          return Value();
        },
        2, 2);
    info.def<StyleSheet>(
        {"getStyle"},
        [](StyleSheet& s, const Args& a) { return Value(s.getStyle(arg(a, 0).toText())); }, 1, 1);
    info.def<StyleSheet>(
        {"clear"},
        [](StyleSheet& s, const Args&) {
          s.clear();
          return Value();
        },
        0, 0);
    info.def<StyleSheet>(
        {"transform"},
        [](StyleSheet&, const Args& a) { return Value(StyleSheet::transform(arg(a, 0))); }, 1, 1);
    info.property("styleNames", [](Object& o) {
      auto list = makeList();
      for (auto& n : static_cast<StyleSheet&>(o).styleNames()) list->push(Value(n));
      return Value(list);
    });
    return true;
  }();
  (void)built;
  return info;
}

// Works in two passes, first copying the text without comments, then cutting it into rules. A
// missing brace ends the reading with false, but rules already stored stay stored.
bool StyleSheet::parseCSS(std::string_view css) {
  // Comments out first.
  std::string text;
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t end = css.find("*/", i + 2);
      // An unclosed comment swallows the rest of the text.
      if (end == std::string_view::npos) break;
      // Lands on the closing slash, and the loop's own step then moves past it.
      i = end + 1;
      continue;
    }
    text += css[i];
  }
  // A view into the local text, as are all the pieces cut from it below; whatever is stored must
  // be copied out.
  std::string_view rest = text;
  while (!trim(rest).empty()) {
    const std::size_t open = rest.find('{');
    const std::size_t close = open == std::string_view::npos ? open : rest.find('}', open);
    if (close == std::string_view::npos) return false;
    auto style = makeRecord();
    std::string_view body = rest.substr(open + 1, close - open - 1);
    while (!body.empty()) {
      const std::size_t semi = body.find(';');
      std::string_view decl = body.substr(0, semi);
      body = semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
      const std::size_t colon = decl.find(':');
      // Also passes over the blank piece left after the last semicolon.
      if (colon == std::string_view::npos) continue;
      const std::string name = camelCase(trim(decl.substr(0, colon)));
      // The value is everything after the first colon, kept as text; "12px" becomes a number only
      // in transform.
      if (!name.empty()) style->put(name, Value(unquote(decl.substr(colon + 1))));
    }
    std::string_view selectors = rest.substr(0, open);
    while (!selectors.empty()) {
      const std::size_t comma = selectors.find(',');
      const std::string_view sel = trim(selectors.substr(0, comma));
      selectors =
          comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
      if (sel.empty()) continue;
      // Later rules add to earlier ones of the same selector.
      auto& slot = styles_[lower(sel)];
      if (!slot) slot = makeRecord();
      for (auto& k : style->keys()) slot->put(k, style->at(k));
    }
    ++revision_;
    rest = rest.substr(close + 1);
  }
  return true;
}

// Replaces the whole style, where parseCSS would merge. The members are copied, so later
// assignments to the caller's object don't reach the sheet.
void StyleSheet::setStyle(std::string_view name, const Value& style) {
  const std::string key = lower(name);
  Object* o = style.object();
  if (!o) {
    styles_.erase(key);
  } else {
    auto copy = makeRecord();
    for (auto& k : o->memberKeys()) copy->put(k, o->tryGet(k));
    styles_[key] = copy;
  }
  ++revision_;
}

// Never answers null. Putting properties into the answer leaves the sheet as it was until it is
// handed back through setStyle.
std::shared_ptr<Record> StyleSheet::getStyle(std::string_view name) const {
  auto it = styles_.find(lower(name));
  return it == styles_.end() ? makeRecord() : it->second->shallowCopy();
}

bool StyleSheet::hasStyle(std::string_view name) const {
  return styles_.count(lower(name)) != 0;
}

std::vector<std::string> StyleSheet::styleNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : styles_) out.push_back(k);
  return out;
}

// Fills in only the fields whose property is present and readable; the others stay as a new
// TextFormat has them. A value that isn't an object gives such an untouched format.
std::shared_ptr<TextFormat> StyleSheet::transform(const Value& style) {
  auto f = std::make_shared<TextFormat>();
  Object* o = style.object();
  if (!o) return f;
  auto read = [o](const char* name) { return o->tryGet(name); };
  if (Value v = read("fontFamily"); !v.isNothing()) f->font = unquote(v.toText());
  if (Value v = read("fontSize"); !v.isNothing()) {
    const double d = numberOf(v);
    if (d == d) f->size = d;
  }
  if (Value v = read("color"); !v.isNothing()) {
    std::uint32_t c;
    if (colorOf(v, c)) f->color = c;
  }
  // Any value other than "bold" sets false instead of leaving the field alone, so "normal" can
  // switch off bold. fontStyle and textDecoration work the same way.
  if (Value v = read("fontWeight"); !v.isNothing()) f->bold = lower(v.toText()) == "bold";
  if (Value v = read("fontStyle"); !v.isNothing()) f->italic = lower(v.toText()) == "italic";
  if (Value v = read("textDecoration"); !v.isNothing())
    f->underline = lower(v.toText()) == "underline";
  if (Value v = read("textAlign"); !v.isNothing())
    f->align = CharFormat::alignText(CharFormat::alignFromText(lower(v.toText())));
  auto number = [&](const char* name, std::optional<double>& into) {
    if (Value v = read(name); !v.isNothing()) {
      const double d = numberOf(v);
      if (d == d) into = d;
    }
  };
  number("leading", f->leading);
  number("letterSpacing", f->letterSpacing);
  number("marginLeft", f->leftMargin);
  number("marginRight", f->rightMargin);
  number("textIndent", f->indent);
  // parseCSS stores text, so the word itself is compared; a value of another type set from code
  // goes through toBool.
  if (Value v = read("kerning"); !v.isNothing())
    f->kerning = v.isText() ? lower(v.toText()) == "true" : v.toBool();
  return f;
}

// Transforms the stored record anew on each call, so a changed style counts from the next call on.
// An unknown name leaves the format untouched.
void StyleSheet::applyTo(std::string_view name, CharFormat& format) const {
  auto it = styles_.find(lower(name));
  if (it == styles_.end()) return;
  format.apply(*transform(Value(it->second)));
}

}  // namespace platform
