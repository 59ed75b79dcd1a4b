/*
 * Turns HTML text into formatted characters and writes them back as HTML. parse cuts the input
 * into text pieces and tags; Reader keeps a stack of formats, one level per open tag, and appends
 * text in the format on top. Paragraph breaks are held back until more content comes, so the last
 * paragraph end adds no empty line. write goes the other way, paragraph by paragraph, with one
 * FONT element for each run of equal format.
 */
#include "platform/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/text/StyleSheet.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  bool selfClosing = false;
  std::vector<std::pair<std::string, std::string>> attrs;  // names in lower case, values decoded

  // When an attribute is repeated, the first one counts. The pointer is into this tag and lives no
  // longer than its attribute list.
  const std::string* attr(std::string_view n) const {
    for (auto& a : attrs)
      if (a.first == n) return &a.second;
    return nullptr;
  }
};

// Reads a tag at s[i] == '<'; answers false when the text there is not a tag.
bool readTag(std::string_view s, std::size_t& i, Tag& tag) {
  // Scans with its own position and moves i only once the tag is complete, so after a false answer
  // the caller can treat the "<" as text. The tag may be partly filled by then.
  std::size_t p = i + 1;
  if (p < s.size() && s[p] == '/') {
    tag.closing = true;
    ++p;
  }
  const std::size_t nameStart = p;
  while (p < s.size() && (std::isalnum(static_cast<unsigned char>(s[p])) || s[p] == ':' ||
                          s[p] == '-' || s[p] == '_'))
    ++p;
  // The name must begin with a letter, so "<3" and "< b" stay text.
  if (p == nameStart || !std::isalpha(static_cast<unsigned char>(s[nameStart]))) return false;
  tag.name = lower(s.substr(nameStart, p - nameStart));
  while (p < s.size()) {
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    // The input ended before the closing ">", so this is not a tag.
    if (p >= s.size()) return false;
    if (s[p] == '>') {
      i = p + 1;
      return true;
    }
    if (s[p] == '/' && p + 1 < s.size() && s[p + 1] == '>') {
      tag.selfClosing = true;
      i = p + 2;
      return true;
    }
    const std::size_t an = p;
    while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p])) && s[p] != '=' &&
           s[p] != '>' && s[p] != '/')
      ++p;
    std::string name = lower(s.substr(an, p - an));
    if (name.empty()) {
      // Stepping over it is what keeps the loop moving, for example at a lone "/" or "=".
      ++p;  // stray character inside the tag
      continue;
    }
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    std::string value;
    if (p < s.size() && s[p] == '=') {
      ++p;
      while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
      if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
        const char q = s[p];
        // A quoted value may contain ">" or blanks. Without the closing quote, the whole tag is
        // taken as text.
        const std::size_t end = s.find(q, p + 1);
        if (end == std::string_view::npos) return false;
        value = HtmlText::decodeEntities(s.substr(p + 1, end - p - 1));
        p = end + 1;
      } else {
        // An unquoted value ends at a blank or ">", so a slash belongs to it, as in a path.
        const std::size_t vs = p;
        while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p])) && s[p] != '>') ++p;
        value = HtmlText::decodeEntities(s.substr(vs, p - vs));
      }
    }
    // An attribute without "=" is kept with an empty value.
    tag.attrs.emplace_back(std::move(name), std::move(value));
  }
  return false;
}

// Accepts one to six hex digits, bare or after "#" or "0x", and reads them as one number:
// "#FF8000" gives 0xFF8000, and "F00" gives 0x000F00. On false, out is left untouched.
bool hexColor(const std::string& t, std::uint32_t& out) {
  std::string h = t;
  if (!h.empty() && h[0] == '#')
    h = h.substr(1);
  else if (h.size() > 2 && h[0] == '0' && (h[1] == 'x' || h[1] == 'X'))
    h = h.substr(2);
  if (h.empty() || h.size() > 6 ||
      !std::all_of(h.begin(), h.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return false;
  out = static_cast<std::uint32_t>(std::strtoul(h.c_str(), nullptr, 16));
  return true;
}

// Builds the content from the pieces parse hands over in document order. It keeps references to
// the options and the output, so both must outlive it.
class Reader {
 public:
  Reader(const CharFormat& base, const HtmlText::Options& o, TextContent& out)
      : opts_(o), out_(out) {
    // The bottom level holds the base format and is never closed, so current always has a level to
    // return.
    stack_.push_back({"", base});
  }

  void text(std::string_view raw) {
    // Entities are decoded before blanks are condensed, so a blank written as a numeric entity
    // condenses too, while a no-break space is kept.
    std::string t = HtmlText::decodeEntities(raw);
    if (opts_.condenseWhite) {
      std::string c;
      for (char ch : t) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (blank) {
          // Looks at what is already written, so blanks on both sides of a tag condense as well:
          // "a " followed by " b" in a bold tag gives "a b".
          const bool atStart =
              out_.empty() || out_.chars().back() == '\r' || out_.chars().back() == ' ';
          if ((c.empty() && atStart && !pendingBreak_) || (!c.empty() && c.back() == ' ')) continue;
          c += ' ';
        } else {
          c += ch;
        }
      }
      t = std::move(c);
    }
    // Must come before flushBreak: the empty piece between two adjacent tags would otherwise
    // release the held break.
    if (t.empty()) return;
    flushBreak();
    out_.append(std::string_view(t), current());
  }

  void tag(const Tag& t) {
    if (t.closing) {
      close(t.name);
      return;
    }
    if (t.name == "br") {
      // The held break goes first, so a br after a closed paragraph gives two breaks: one ends the
      // paragraph, one is the br itself.
      flushBreak();
      out_.append(std::u32string_view(U"\r"), current());
      return;
    }
    if (t.name == "p" || t.name == "li") {
      // Text before an opening p or li ends its own paragraph, but an existing break is not
      // doubled.
      if (!out_.empty() && out_.chars().back() != '\r') pendingBreak_ = true;
    }
    // Starts from the enclosing format, then applies the tag's style, the link style, the classes
    // in written order and last the attributes. Later steps override earlier ones, so this order
    // is the precedence.
    CharFormat f = current();
    if (opts_.styleSheet) {
      opts_.styleSheet->applyTo(t.name, f);
      if (t.name == "a") opts_.styleSheet->applyTo("a:link", f);
      if (const std::string* cls = t.attr("class")) {
        // Several classes may be given, separated by blanks.
        std::size_t s = 0;
        while (s < cls->size()) {
          std::size_t e = cls->find(' ', s);
          if (e == std::string::npos) e = cls->size();
          if (e > s) opts_.styleSheet->applyTo("." + cls->substr(s, e - s), f);
          s = e + 1;
        }
      }
    }
    attributes(t, f);
    // No closing tag is expected for these, so a pushed level would leave its format on the text
    // that follows.
    if (t.selfClosing || t.name == "img") return;
    stack_.push_back({t.name, f});
  }

  // Drops a break still held at the end of the input.
  void finish() { pendingBreak_ = false; }

 private:
  struct Level {
    std::string tag;
    CharFormat format;
  };

  const CharFormat& current() const { return stack_.back().format; }

  void flushBreak() {
    if (pendingBreak_) {
      // The break takes the format current when it is released, that of the content after it, not
      // of the paragraph it ends.
      out_.append(std::u32string_view(U"\r"), current());
      pendingBreak_ = false;
    }
  }

  // Closes the innermost open tag of that name with everything opened inside it: if b holds an
  // unclosed i, closing b ends both. A closing tag that matches nothing is ignored. The search
  // stops above the base level.
  void close(const std::string& name) {
    for (std::size_t i = stack_.size(); i-- > 1;) {
      if (stack_[i].tag != name) continue;
      stack_.resize(i);
      // This is a flag, not a count: several paragraph ends with no text between them release one
      // break.
      if (name == "p" || name == "li") pendingBreak_ = !out_.empty();
      return;
    }
  }

  // Changes just what the tag states; everything else keeps the value inherited or set by the
  // style sheet.
  static void attributes(const Tag& t, CharFormat& f) {
    const std::string& n = t.name;
    if (n == "b") f.bold = true;
    if (n == "i") f.italic = true;
    if (n == "u") f.underline = true;
    if (n == "p" || n == "li") {
      if (const std::string* a = t.attr("align")) f.align = CharFormat::alignFromText(lower(*a));
    }
    if (n == "a") {
      if (const std::string* h = t.attr("href")) f.url = *h;
      if (const std::string* g = t.attr("target")) f.target = *g;
    }
    if (n == "font") {
      if (const std::string* a = t.attr("face")) f.font = *a;
      if (const std::string* a = t.attr("size")) {
        const double v = std::atof(a->c_str());
        // A sign makes the size relative to the format so far: at 12, "+2" gives 14 and "-20"
        // stops at 1. An unsigned size that is zero or unreadable changes nothing.
        if (!a->empty() && ((*a)[0] == '+' || (*a)[0] == '-'))
          f.size = std::max(1.0, f.size + v);
        else if (v > 0)
          f.size = v;
      }
      if (const std::string* a = t.attr("color")) {
        std::uint32_t c;
        if (hexColor(*a, c)) f.color = c;
      }
      if (const std::string* a = t.attr("letterspacing")) f.letterSpacing = std::atof(a->c_str());
      if (const std::string* a = t.attr("kerning")) f.kerning = *a == "1" || lower(*a) == "true";
    }
    if (n == "textformat") {
      // A missing attribute keeps the inherited value; one that does not begin with a number sets
      // 0.
      auto num = [&](const char* name, double& into) {
        if (const std::string* a = t.attr(name)) into = std::atof(a->c_str());
      };
      num("leftmargin", f.leftMargin);
      num("rightmargin", f.rightMargin);
      num("indent", f.indent);
      num("blockindent", f.blockIndent);
      num("leading", f.leading);
    }
  }

  const HtmlText::Options& opts_;
  TextContent& out_;
  std::vector<Level> stack_;
  bool pendingBreak_ = false;
};

// Serves both text and attribute values. The values are written in double quotes, so a single
// quote needs no escape.
void escapeInto(std::string_view s, std::string& out) {
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

std::string upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return out;
}

// Six significant digits without trailing zeros: 12 gives "12", 1.5 gives "1.5".
std::string num(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

}  // namespace

// Decodes in one pass and never looks at its own output again, so "&amp;lt;" gives "&lt;" and not
// "<". An unknown entity stays as written: its "&" is copied here and the rest follows as plain
// characters.
std::string HtmlText::decodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const std::size_t semi = s.find(';', i + 1);
    // Allows names of up to nine characters, enough for the highest code point in decimal or hex,
    // so a distant semicolon does not make an entity.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += '&';
      continue;
    }
    const std::string name(s.substr(i + 1, semi - i - 1));
    char32_t cp = 0;
    if (name == "amp")
      cp = '&';
    else if (name == "lt")
      cp = '<';
    else if (name == "gt")
      cp = '>';
    else if (name == "quot")
      cp = '"';
    else if (name == "apos")
      cp = '\'';
    else if (name == "nbsp")
      cp = 0xA0;
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits = name.substr(hex ? 2 : 1);
      char* end = nullptr;
      const unsigned long v =
          digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // The number must use all the digits and be a valid code point: not zero, a surrogate or
      // above 0x10FFFF. "#xE9" gives 233; "#12z" is refused.
      if (!digits.empty() && end && *end == 0 && v > 0 && v <= 0x10FFFF &&
          !(v >= 0xD800 && v <= 0xDFFF))
        cp = static_cast<char32_t>(v);
    }
    // Zero stands for "not recognised", which is why a numeric zero is refused above.
    if (!cp) {
      out += '&';
      continue;
    }
    TextContent::encodeOne(cp, out);
    // The loop's own step then moves past the semicolon.
    i = semi;
  }
  return out;
}

void HtmlText::parse(std::string_view html, const CharFormat& base, const Options& options,
                     TextContent& out) {
  out.clear();
  Reader reader(base, options, out);
  // textStart marks where the text not yet handed over begins. It moves only past a complete tag
  // or a comment, so a lone "<" stays in the surrounding piece.
  std::size_t i = 0, textStart = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      ++i;
      continue;
    }
    // Comments are skipped whole.
    if (html.substr(i, 4) == "<!--") {
      reader.text(html.substr(textStart, i - textStart));
      const std::size_t end = html.find("-->", i + 4);
      // An unclosed comment swallows the rest of the input.
      i = textStart = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    Tag tag;
    std::size_t next = i;
    if (!readTag(html, next, tag)) {
      ++i;  // a lone "<" stays text
      continue;
    }
    // The text before the tag must be handed over first, while the old format is still on top of
    // the stack.
    reader.text(html.substr(textStart, i - textStart));
    reader.tag(tag);
    i = textStart = next;
  }
  reader.text(html.substr(textStart));
  reader.finish();
}

std::string HtmlText::write(const TextContent& content, const CharFormat& fallback) {
  std::string out;
  const std::u32string& chars = content.chars();
  for (const auto& para : content.paragraphs()) {
    // The paragraph's settings are taken at its first position; those of later characters are not
    // written.
    const CharFormat& pf = content.formatAt(para.begin, fallback);
    const bool hasMargins =
        pf.leftMargin || pf.rightMargin || pf.indent || pf.blockIndent || pf.leading;
    if (hasMargins)
      out += "<TEXTFORMAT LEFTMARGIN=\"" + num(pf.leftMargin) + "\" RIGHTMARGIN=\"" +
             num(pf.rightMargin) + "\" INDENT=\"" + num(pf.indent) + "\" BLOCKINDENT=\"" +
             num(pf.blockIndent) + "\" LEADING=\"" + num(pf.leading) + "\">";
    out += "<P ALIGN=\"" + upper(CharFormat::alignText(pf.align)) + "\">";
    std::size_t i = para.begin;
    auto openRun = [&](const CharFormat& f) {
      char color[8];
      // The mask limits the number to six digits, which with the terminator fit the buffer.
      std::snprintf(color, sizeof color, "%06X", f.color & 0xFFFFFF);
      out += "<FONT FACE=\"";
      escapeInto(f.font, out);
      out += "\" SIZE=\"" + num(f.size) + "\" COLOR=\"#" + color + "\" LETTERSPACING=\"" +
             num(f.letterSpacing) + "\" KERNING=\"" + (f.kerning ? "1" : "0") + "\">";
      if (!f.url.empty()) {
        out += "<A HREF=\"";
        escapeInto(f.url, out);
        out += "\" TARGET=\"";
        escapeInto(f.target, out);
        out += "\">";
      }
      if (f.bold) out += "<B>";
      if (f.italic) out += "<I>";
      if (f.underline) out += "<U>";
    };
    // Closes in the reverse order of openRun. A tag added to one must be added to the other.
    auto closeRun = [&](const CharFormat& f) {
      if (f.underline) out += "</U>";
      if (f.italic) out += "</I>";
      if (f.bold) out += "</B>";
      if (!f.url.empty()) out += "</A>";
      out += "</FONT>";
    };
    // An empty paragraph has no run, so an empty one is written to carry its font and size.
    if (i == para.end) {
      openRun(pf);
      closeRun(pf);
    }
    while (i < para.end) {
      const CharFormat& f = content.formatAt(i, fallback);
      // Extends the run while the whole format is equal, paragraph settings included. Starting one
      // further on means each pass takes at least one character.
      std::size_t j = i + 1;
      while (j < para.end && content.formatAt(j, fallback) == f) ++j;
      openRun(f);
      // Positions count char32_t elements, so the run is sliced before it is encoded; escaping
      // comes last.
      escapeInto(TextContent::encode(std::u32string_view(chars).substr(i, j - i)), out);
      closeRun(f);
      i = j;
    }
    out += "</P>";
    if (hasMargins) out += "</TEXTFORMAT>";
  }
  return out;
}

}  // namespace platform
