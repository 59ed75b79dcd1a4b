#include "platform/xml/XmlParser.h"

#include <algorithm>
#include <cctype>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlScanner.h"

namespace platform {

namespace {

enum class Encoding { Utf8, Latin1, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

unsigned byteAt(std::string_view t, std::size_t i) {
  return static_cast<unsigned char>(t[i]);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding named in an XML declaration at the very start is Latin-1.
bool declaresLatin1(std::string_view t) {
  if (t.size() < 6 || t.substr(0, 5) != "<?xml" || !isBlank(t[5])) return false;
  const std::size_t close = t.find("?>");
  const std::string_view decl = t.substr(0, close);
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return false;
  std::size_t i = at + 8;
  while (i < decl.size() && isBlank(decl[i])) ++i;
  if (i >= decl.size() || decl[i] != '=') return false;
  ++i;
  while (i < decl.size() && isBlank(decl[i])) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return false;
  const std::size_t end = decl.find(decl[i], i + 1);
  if (end == std::string_view::npos) return false;
  std::string name(decl.substr(i + 1, end - i - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "iso-8859-1" || name == "latin1";
}

// The encoding, by byte-order mark, by the way "<" is written, or by the declaration;
// `bom` is the length of the mark.
Encoding detect(std::string_view t, std::size_t& bom) {
  bom = 0;
  const std::size_t n = t.size();
  auto starts = [&](std::initializer_list<unsigned> bytes) {
    if (n < bytes.size()) return false;
    std::size_t i = 0;
    for (unsigned b : bytes)
      if (byteAt(t, i++) != b) return false;
    return true;
  };
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return bom = 4, Encoding::Utf32Be;
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return bom = 4, Encoding::Utf32Le;
  if (starts({0x00, 0x00, 0x00, 0x3C})) return Encoding::Utf32Be;
  if (starts({0x3C, 0x00, 0x00, 0x00})) return Encoding::Utf32Le;
  if (starts({0xFE, 0xFF})) return bom = 2, Encoding::Utf16Be;
  if (starts({0xFF, 0xFE})) return bom = 2, Encoding::Utf16Le;
  if (starts({0xEF, 0xBB, 0xBF})) return bom = 3, Encoding::Utf8;
  if (starts({0x00, 0x3C})) return Encoding::Utf16Be;
  if (starts({0x3C, 0x00})) return Encoding::Utf16Le;
  return declaresLatin1(t) ? Encoding::Latin1 : Encoding::Utf8;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  char bytes[4];
  out.append(bytes, XmlScanner::writeUtf8(code, bytes));
}

// Bytes of one code unit.
std::size_t unitOf(Encoding e) {
  if (e == Encoding::Utf32Le || e == Encoding::Utf32Be) return 4;
  if (e == Encoding::Utf16Le || e == Encoding::Utf16Be) return 2;
  return 1;
}

// Calls fn(at, code) for each character of a text that is not UTF-8, `at` being the
// place of its first byte in the text.
template <class Fn>
void eachCharacter(std::string_view t, Encoding e, std::size_t bom, Fn fn) {
  if (e == Encoding::Latin1) {
    for (std::size_t i = 0; i < t.size(); ++i) fn(i, byteAt(t, i));
    return;
  }
  const std::size_t unit = unitOf(e);
  const bool wide = unit == 4;
  const bool little = e == Encoding::Utf16Le || e == Encoding::Utf32Le;
  auto read = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < unit; ++k)
      v |= static_cast<std::uint32_t>(byteAt(t, i + k)) << (8 * (little ? k : unit - 1 - k));
    return v;
  };
  for (std::size_t i = bom; i + unit <= t.size(); i += unit) {
    const std::size_t at = i;
    std::uint32_t code = read(i);
    if (!wide && code >= 0xD800 && code < 0xDC00 && i + 2 * unit <= t.size()) {
      const std::uint32_t low = read(i + unit);
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += unit;
      }
    }
    fn(at, code > 0x10FFFF ? 0xFFFD : code);
  }
}

// The text as UTF-8 into `out`; answers where reading starts (past a UTF-8 mark, which
// is kept so that places in the text stay the same) and its encoding.
std::size_t toUtf8(std::string_view t, std::string& out, Encoding& e, std::size_t& bom) {
  e = detect(t, bom);
  if (e == Encoding::Utf8) {
    out.reserve(t.size() + XmlScanner::kPadding);
    out.assign(t);
    return bom;
  }
  out.reserve(t.size() + (e == Encoding::Latin1 ? t.size() / 8 : 0) + XmlScanner::kPadding);
  eachCharacter(t, e, bom, [&](std::size_t, std::uint32_t code) { appendUtf8(out, code); });
  return 0;
}

XmlParseError errorAt(std::string message, std::size_t offset, int line, std::size_t lineStart) {
  return {std::move(message), offset, line, static_cast<int>(offset - lineStart + 1)};
}

// The error at a place of the UTF-8 reading of a converted text, placed in the text as
// given: its offset and column count the bytes of that text.
XmlParseResult convertedFailure(std::string_view text, Encoding e, std::size_t bom,
                                std::string message, std::size_t at) {
  std::size_t read = 0, offset = text.size(), lineStart = 0;
  int line = 1;
  bool found = false;
  eachCharacter(text, e, bom, [&](std::size_t place, std::uint32_t code) {
    if (found) return;
    char bytes[4];
    const auto length = static_cast<std::size_t>(XmlScanner::writeUtf8(code, bytes) - bytes);
    if (at < read + length) {
      offset = place;
      found = true;
      return;
    }
    read += length;
    if (code == '\n') {
      ++line;
      lineStart = place + unitOf(e);
    }
  });
  XmlParseResult r;
  r.error = errorAt(std::move(message), offset, line, lineStart);
  return r;
}

XmlParseResult failure(std::string_view text, std::string message, std::size_t at) {
  XmlParseResult r;
  const std::size_t offset = std::min(at, text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  r.error = errorAt(std::move(message), offset, line, lineStart);
  return r;
}

}  // namespace

std::string XmlParseError::describe() const {
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

XmlParseResult XmlParser::parse(std::string_view text) {
  auto doc = std::make_shared<XmlDocument>();
  Encoding encoding = Encoding::Utf8;
  std::size_t bom = 0;
  const std::size_t start = toUtf8(text, doc->pool, encoding, bom);
  if (doc->pool.size() >= XmlDocument::kNone) return failure(text, "Document too large", 0);
  // One node per few dozen bytes is usual; the lists grow beyond that.
  doc->nodes.reserve(doc->pool.size() / 64 + 4);
  doc->attributes.reserve(doc->pool.size() / 48 + 4);
  doc->pool.append(XmlScanner::kPadding, '\0');
  XmlScanner scanner(*doc, start, kMaxDepth);
  XmlScanFailure failed = scanner.scan();
  if (!failed.message.empty()) {
    // The scanner counts in the UTF-8 reading; a converted text is placed back in its own.
    if (encoding != Encoding::Utf8)
      return convertedFailure(text, encoding, bom, std::move(failed.message), failed.offset);
    return failure(text, std::move(failed.message), failed.offset);
  }
  XmlParseResult r;
  r.root = doc->node(0);
  return r;
}

}  // namespace platform
