/*
 * Turns the UTF-8 text in a document's pool into its lists of nodes and attributes in one forward
 * pass. The loop in scan() hands "<" to markup(), which picks the step for that construct, and
 * other content inside an element to text(). Texts and attribute values are unescaped in place, so
 * nodes hold only offsets and lengths into the pool. The steps share the cursor p_ and the
 * parallel stacks open_ and lastChild_; a step that fails records the error and its false ends the
 * loop. The pool must already end in kPadding NULs and must not be reallocated meanwhile, since
 * look-ahead relies on both.
 */
#include "platform/xml/XmlScanner.h"

#include <array>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Bits, so one table entry can hold several kinds: a carriage return is kBlank, kTextStop and
// kValueStop, 1 + 8 + 16 = 25.
enum : std::uint8_t {
  kBlank = 1,       // the four XML blanks
  kNameStart = 2,   // letters, "_", ":" and every byte of a multi-byte character
  kNameChar = 4,    // the above, digits, "-" and "."
  kTextStop = 8,    // where plain text stops: "<", "&", carriage return, NUL
  kValueStop = 16,  // where a plain attribute value stops: quotes, "&", blanks but space, NUL
};

constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t v = 0;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') v |= kBlank;
    if (letter || c == '_' || c == ':' || c >= 0x80) v |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kNameChar;
    if (c == '<' || c == '&' || c == '\r' || c == 0) v |= kTextStop;
    if (c == '"' || c == '\'' || c == '&' || c == '\r' || c == '\n' || c == '\t' || c == 0)
      v |= kValueStop;
    t[static_cast<std::size_t>(c)] = v;
  }
  return t;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

// The cast matters where char is signed: a byte from 0x80 up would otherwise index before the
// table.
inline bool is(char c, std::uint8_t kind) {
  return kTable[static_cast<unsigned char>(c)] & kind;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first byte from `r` on of the kind (the marks find it sixteen bytes at a time where the
// processor can: the pool is padded, so reading past its text stays inside it).
template <class Marks>
inline char* scanTo(char* r, std::uint8_t kind, Marks marks) {
#if defined(__SSE2__)
  (void)kind;
  // There is no bound here: the loop ends because both mark functions also mark NUL, and the
  // padding after the text is made of NULs.
  for (;;) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    const int hits = _mm_movemask_epi8(marks(v));
    // Bit i of the mask stands for byte i, so the lowest set bit is the earliest hit: a mask of
    // binary 11000 gives r + 3.
    if (hits) return r + __builtin_ctz(static_cast<unsigned>(hits));
    r += 16;
  }
#else
  (void)marks;
  while (!is(*r, kind)) ++r;
  return r;
#endif
}

#if defined(__SSE2__)
inline __m128i equal(__m128i v, char c) {
  return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
// Quotes, "&" and every control character (tab, line feed and carriage return become
// spaces, NUL ends the text, the others are copied as they stand).
inline __m128i valueMarks(__m128i v) {
  // The unsigned minimum equals the byte just when the byte is at most 0x1F. A signed comparison
  // would also take the bytes of multi-byte characters, 0x80 and up, for control characters.
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  return _mm_or_si128(_mm_or_si128(equal(v, '"'), equal(v, '\'')),
                      _mm_or_si128(equal(v, '&'), control));
}
// "<", "&", carriage return and NUL.
inline __m128i textMarks(__m128i v) {
  return _mm_or_si128(_mm_or_si128(equal(v, '<'), equal(v, '&')),
                      _mm_or_si128(equal(v, '\r'), equal(v, 0)));
}
#else
inline int valueMarks(int) {
  return 0;
}
inline int textMarks(int) {
  return 0;
}
#endif

constexpr std::uint32_t kNone = XmlDocument::kNone;

// A name's hash for the duplicate check, from its length and its first and last eight
// bytes (names that differ mostly differ there: "title1" and "title2", "textFR" and
// "textEN"). The pool is padded, so eight bytes can always be read from a name's start.
inline std::uint32_t nameHash(std::string_view n) {
  std::uint64_t head, tail = 0;
  std::memcpy(&head, n.data(), 8);
  // The eight bytes read may run past a short name into whatever follows it, so those bytes are
  // masked off; otherwise equal names could hash differently. Three bytes give a shift of 40,
  // which keeps 24 bits. The empty name is apart because a shift by 64 is undefined.
  if (n.empty())
    head = 0;
  else if (n.size() < 8)
    head &= ~0ull >> (64 - 8 * n.size());
  else
    std::memcpy(&tail, n.data() + n.size() - 8, 8);
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n.size();
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h * 0xBF58476D1CE4E5B9ull >> 32);
}
// One past the last code point; reference() also uses it as the ceiling at which a growing number
// is held.
constexpr std::uint32_t kBeyondUnicode = 0x110000;

}  // namespace

// Answers the place after the last byte written; the caller provides room for up to four. The code
// is not checked, so range rules are the caller's. U+20AC takes the third branch and becomes E2 82
// AC.
char* XmlScanner::writeUtf8(std::uint32_t code, char* w) {
  if (code < 0x80) {
    *w++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *w++ = static_cast<char>(0xC0 | (code >> 6));
    *w++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *w++ = static_cast<char>(0xE0 | (code >> 12));
    *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *w++ = static_cast<char>(0xF0 | (code >> 18));
    *w++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return w;
}

// base_ stays at the pool's start even when reading begins past a byte-order mark, so error
// offsets count the mark. end_ excludes the padding, which tells a NUL in the text from the NULs
// after it.
XmlScanner::XmlScanner(XmlDocument& doc, std::size_t start, std::size_t maxDepth)
    : doc_(doc),
      maxDepth_(maxDepth),
      base_(doc.pool.data()),
      p_(doc.pool.data() + start),
      end_(doc.pool.data() + doc.pool.size() - kPadding) {}

// Always answers false, so a step can record the error and give up in one return. A message that
// is not empty is what marks the scan as failed.
bool XmlScanner::fail(std::string message, const char* at) {
  failure_.message = std::move(message);
  failure_.offset = static_cast<std::size_t>(at - base_);
  return false;
}

// The place must not lie past end_: the difference is taken as unsigned and would wrap to a huge
// length.
bool XmlScanner::startsWith(const char* at, std::string_view literal) const {
  return static_cast<std::size_t>(end_ - at) >= literal.size() &&
         std::memcmp(at, literal.data(), literal.size()) == 0;
}

XmlScanFailure XmlScanner::scan() {
  for (;;) {
    if (open_.empty()) {
      while (is(*p_, kBlank)) ++p_;
      // Running out of text is a normal end only here, with no element open. Inside an element
      // text() meets the padding and reports the mismatch.
      if (p_ >= end_) break;
      if (*p_ != '<') {
        fail(*p_ ? "Text outside the root element" : "Invalid character", p_);
        break;
      }
      if (!markup()) break;
    } else if (!(*p_ == '<' ? markup() : text())) {
      break;
    }
  }
  if (failure_.message.empty() && !open_.empty())
    fail("Start-end tags mismatch", end_ > base_ ? end_ - 1 : end_);
  if (failure_.message.empty() && !rootSeen_) fail("No document element found", end_);
  return failure_;
}

// Expects p_ on "<". The bytes after it are read without a bounds check, as a "<" that ends the
// text is followed by padding.
bool XmlScanner::markup() {
  const char next = p_[1];
  if (is(next, kNameStart)) return startTag();
  if (next == '/') return endTag();
  if (next == '?') {
    // An instruction names its target.
    if (!is(p_[2], kNameStart))
      return fail("Error parsing document declaration/processing instruction", p_ + 2);
    p_ += 2;
    return skipPast("?>", "Error parsing document declaration/processing instruction");
  }
  if (next == '!') {
    if (startsWith(p_ + 2, "--")) {
      // The search starts after all four opening characters, so their dashes cannot serve as part
      // of the closing "-->".
      p_ += 4;
      return skipPast("-->", "Error parsing comment");
    }
    if (startsWith(p_ + 2, "[CDATA[")) {
      p_ += 9;
      return cdata();
    }
    if (startsWith(p_ + 2, "DOCTYPE")) {
      if (!open_.empty()) return fail("Error parsing document type declaration", p_);
      return skipDoctype();
    }
  }
  return fail("Could not determine tag type", p_ + 1 < end_ ? p_ + 1 : p_);
}

// Moves p_ past the first closing mark without checking what is skipped. When there is none, the
// error is placed on the last byte of the text.
bool XmlScanner::skipPast(std::string_view closing, const char* message) {
  const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
  const std::size_t at = rest.find(closing);
  if (at == std::string_view::npos) return fail(message, end_ > base_ ? end_ - 1 : end_);
  p_ += at + closing.size();
  return true;
}

// Finds the ">" that ends the declaration, passing over quoted literals and comments whole, and
// ignoring any ">" while a bracket is open. In [<!ENTITY b "x>">]> the first ">" is quoted, the
// second is inside the brackets, and the third ends it.
bool XmlScanner::skipDoctype() {
  const char* begin = p_;
  int brackets = 0;
  for (const char* s = p_ + 9; s < end_; ++s) {
    const char c = *s;
    if (c == '"' || c == '\'') {
      const void* close = std::memchr(s + 1, c, static_cast<std::size_t>(end_ - s - 1));
      if (!close) break;
      s = static_cast<const char*>(close);
    } else if (c == '<' && startsWith(s, "<!--")) {
      const std::string_view rest(s + 4, static_cast<std::size_t>(end_ - s - 4));
      const std::size_t at = rest.find("-->");
      if (at == std::string_view::npos) break;
      // Lands on the ">" of "-->", and the loop's own step then moves past it, so it is not taken
      // for the end of the declaration.
      s += 4 + at + 2;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      p_ = const_cast<char*>(s) + 1;
      return true;
    }
  }
  return fail("Error parsing document type declaration", begin);
}

// Expects p_ just after the opening mark. The section becomes a text node of its own, not joined
// to a neighbouring text, and "&" is not interpreted. The write place w never overtakes the read
// place r, so the rewriting needs no buffer.
bool XmlScanner::cdata() {
  char* begin = p_;
  const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
  const std::size_t length = rest.find("]]>");
  if (length == std::string_view::npos)
    return fail("Error parsing CDATA section", end_ > base_ ? end_ - 1 : end_);
  char* stop = p_ + length;
  p_ = stop + 3;
  // Ends of lines as in text, then trimmed like any text.
  char* w = begin;
  for (char* r = begin; r < stop;) {
    if (*r == '\r') {
      *w++ = '\n';
      if (++r < stop && *r == '\n') ++r;
    } else if (*r == 0) {
      return fail("Invalid character", r);
    } else {
      *w++ = *r++;
    }
  }
  char* s = begin;
  while (s < w && is(*s, kBlank)) ++s;
  while (w > s && is(w[-1], kBlank)) --w;
  // Tested before the check for an open element, so a blank section outside the root is dropped
  // without an error.
  if (s == w) return true;
  if (open_.empty()) return fail("Text outside the root element", s);
  XmlDocument::Node node;
  node.element = false;
  node.value = {offsetOf(s), static_cast<std::uint32_t>(w - s)};
  addChild(node);
  return true;
}

// The first run stays where it is; each later run is moved down over the space its reference
// saved. In "a&lt;b" the "&" is at 1, "<" is written there, and "b" moves from 5 to 2, giving
// "a<b". Since leading blanks are skipped before unescaping, "&#32;a&#32;" becomes " a".
bool XmlScanner::text() {
  // Blanks before the text are dropped as written; those after it once unescaped.
  char* s = p_;
  while (is(*s, kBlank)) ++s;
  char* r = scanTo(s, kTextStop, textMarks);
  char* w = r;
  while (*r != '<') {
    const char c = *r;
    if (c == 0) {
      // A NUL at end_ is padding, so the text ran out with an element still open; an earlier one
      // is a character of the document.
      if (r >= end_) return fail("Start-end tags mismatch", end_ > base_ ? end_ - 1 : end_);
      return fail("Invalid character", r);
    }
    if (c == '\r') {
      *w++ = '\n';
      if (*++r == '\n') ++r;
    } else if (!reference(r, w)) {
      return false;
    }
    char* next = scanTo(r, kTextStop, textMarks);
    // Source and target may overlap, which memcpy does not allow.
    std::memmove(w, r, static_cast<std::size_t>(next - r));
    w += next - r;
    r = next;
  }
  p_ = r;
  while (w > s && is(w[-1], kBlank)) --w;
  if (w == s) return true;
  XmlDocument::Node node;
  node.element = false;
  node.value = {offsetOf(s), static_cast<std::uint32_t>(w - s)};
  addChild(node);
  return true;
}

// Expects r on "&" and w at or before r, and advances both. False means a numeric reference
// outside the allowed range; anything unrecognised, such as "&nbsp;" or "&#;", keeps its "&" and
// the rest is read as plain characters.
bool XmlScanner::reference(char*& r, char*& w) {
  const char* q = r + 1;
  if (*q == '#') {
    ++q;
    // Held at kBeyondUnicode once it gets there, so a long row of digits cannot wrap around 32
    // bits into a valid code.
    std::uint32_t code = 0;
    int digits = 0;
    if (*q == 'x') {
      ++q;
      for (int d; (d = hexDigit(*q)) >= 0; ++q, ++digits)
        code = code >= kBeyondUnicode ? kBeyondUnicode : code * 16 + static_cast<std::uint32_t>(d);
    } else {
      for (; *q >= '0' && *q <= '9'; ++q, ++digits)
        code = code >= kBeyondUnicode ? kBeyondUnicode
                                      : code * 10 + static_cast<std::uint32_t>(*q - '0');
    }
    if (digits > 0 && *q == ';') {
      // U+0000 cannot be in a document, and a number past Unicode names no character.
      if (code == 0 || code >= kBeyondUnicode) return fail("Invalid character reference", r);
      // The output is never longer than the reference: "&#65536;" has eight bytes and yields four.
      // This is what keeps w from passing r in the callers.
      w = writeUtf8(code, w);
      r = const_cast<char*>(q) + 1;
      return true;
    }
  } else {
    char named = 0;
    std::size_t length = 0;
    if (q[0] == 'l' && q[1] == 't' && q[2] == ';') {
      named = '<', length = 4;
    } else if (q[0] == 'g' && q[1] == 't' && q[2] == ';') {
      named = '>', length = 4;
    } else if (q[0] == 'a' && q[1] == 'm' && q[2] == 'p' && q[3] == ';') {
      named = '&', length = 5;
    } else if (q[0] == 'a' && q[1] == 'p' && q[2] == 'o' && q[3] == 's' && q[4] == ';') {
      named = '\'', length = 6;
    } else if (q[0] == 'q' && q[1] == 'u' && q[2] == 'o' && q[3] == 't' && q[4] == ';') {
      named = '"', length = 6;
    }
    // The length counts the "&" and the ";", so r lands right after the reference.
    if (named) {
      *w++ = named;
      r += length;
      return true;
    }
  }
  // Not a reference: the "&" stays as written.
  *w++ = *r++;
  return true;
}

bool XmlScanner::startTag() {
  char* start = p_;
  char* name = p_ + 1;
  char* s = name;
  while (is(*s, kNameChar)) ++s;
  if (open_.size() >= maxDepth_)
    return fail("Elements nested deeper than " + std::to_string(maxDepth_), start);
  if (open_.empty() && rootSeen_) return fail("Multiple root elements", start);
  // The place the node will take in the list. It holds until addChild below, because reading
  // attributes adds to the attribute list only, and each attribute can record its element early.
  const auto index = static_cast<std::uint32_t>(doc_.nodes.size());
  XmlDocument::Node node;
  node.name = {offsetOf(name), static_cast<std::uint32_t>(s - name)};
  // An element's attributes are appended one after another, so this place and the count describe
  // them all.
  node.firstAttribute = static_cast<std::uint32_t>(doc_.attributes.size());
  p_ = s;
  bool opens = true;
  for (;;) {
    // Blanks are needed before an attribute but not before ">" or "/>", so a="1"b="2" is refused
    // at b.
    const bool blank = is(*p_, kBlank);
    while (is(*p_, kBlank)) ++p_;
    const char c = *p_;
    if (c == '>') {
      ++p_;
      break;
    }
    if (c == '/') {
      if (p_[1] != '>') return fail("Error parsing start element tag", p_ + 1);
      p_ += 2;
      opens = false;
      break;
    }
    if (!is(c, kNameStart)) return fail("Error parsing start element tag", p_);
    if (!blank) return fail("Error parsing element attribute", p_);
    if (!attribute(index)) return false;
    ++node.attributeCount;
  }
  if (duplicateAttributes(node)) return fail("Duplicate attribute", start);
  rootSeen_ = true;
  // Must come before the push onto open_: addChild takes the top of that stack as parent, and the
  // element would become its own.
  addChild(node);
  if (opens) {
    // Both stacks are pushed and popped together; an element closed by "/>" enters neither, as it
    // can have no children.
    open_.push_back(index);
    lastChild_.push_back(kNone);
  }
  return true;
}

bool XmlScanner::attribute(std::uint32_t element) {
  char* name = p_;
  while (is(*p_, kNameChar)) ++p_;
  const XmlDocument::Span nameSpan{offsetOf(name), static_cast<std::uint32_t>(p_ - name)};
  while (is(*p_, kBlank)) ++p_;
  if (*p_ != '=') return fail("Error parsing element attribute", p_);
  ++p_;
  while (is(*p_, kBlank)) ++p_;
  const char quote = *p_;
  if (quote != '"' && quote != '\'') return fail("Error parsing element attribute", p_);
  ++p_;
  XmlDocument::Span value;
  if (!attributeValue(quote, value)) return false;
  doc_.attributes.push_back({nameSpan, value, element});
  return true;
}

// Expects p_ after the opening quote and leaves it after the closing one. A line break or tab as
// written becomes a space, a carriage return with its line feed just one, while "&#10;" stays a
// line feed because unescaped characters are not looked at again. Blanks at the ends are kept.
bool XmlScanner::attributeValue(char quote, XmlDocument::Span& out) {
  char* s = p_;
  char* r = scanTo(s, kValueStop, valueMarks);
  char* w = r;
  for (;;) {
    const char c = *r;
    if (c == quote) break;
    // When the text runs out, the error points to the start of the unclosed value; a NUL inside
    // the text is reported where it stands.
    if (c == 0)
      return fail(r >= end_ ? "Error parsing element attribute" : "Invalid character",
                  r >= end_ ? s : r);
    if (c == '&') {
      if (!reference(r, w)) return false;
    } else if (c == '\r') {
      *w++ = ' ';
      if (*++r == '\n') ++r;
    } else if (c == '\n' || c == '\t') {
      *w++ = ' ';
      ++r;
    } else {
      *w++ = *r++;  // the other quote
    }
    char* next = scanTo(r, kValueStop, valueMarks);
    std::memmove(w, r, static_cast<std::size_t>(next - r));
    w += next - r;
    r = next;
  }
  out = {offsetOf(s), static_cast<std::uint32_t>(w - s)};
  p_ = r + 1;
  return true;
}

// Compares with the innermost open element's name instead of reading a name first. The byte after
// the match must not continue a name, or an end tag for "ab" would close an open "a".
bool XmlScanner::endTag() {
  char* name = p_ + 2;
  if (open_.empty()) return fail("Start-end tags mismatch", name);
  const std::string_view expected = doc_.view(doc_.nodes[open_.back()].name);
  if (static_cast<std::size_t>(end_ - name) < expected.size() ||
      std::memcmp(name, expected.data(), expected.size()) != 0 ||
      is(name[expected.size()], kNameChar))
    return fail("Start-end tags mismatch", name);
  char* s = name + expected.size();
  while (is(*s, kBlank)) ++s;
  if (*s != '>') return fail("Error parsing end element tag", s);
  p_ = s + 1;
  open_.pop_back();
  lastChild_.pop_back();
  return true;
}

// Up to eight attributes are compared pair by pair, at most 28 comparisons. Beyond that each name
// is looked up in a hash table of the names before it.
bool XmlScanner::duplicateAttributes(const XmlDocument::Node& element) {
  const std::uint32_t first = element.firstAttribute, count = element.attributeCount;
  if (count < 2) return false;
  auto name = [&](std::uint32_t i) { return doc_.view(doc_.attributes[first + i].name); };
  if (count <= 8) {
    for (std::uint32_t i = 0; i < count; ++i)
      for (std::uint32_t j = i + 1; j < count; ++j)
        if (name(i) == name(j)) return true;
    return false;
  }
  // Many attributes (configuration entries carry hundreds): an open table of their places.
  std::size_t size = 16;
  while (size < count * 2u) size <<= 1;
  // The size is a power of two, so the mask can replace a remainder, and at least twice the count,
  // so a free slot always ends the search. Nine attributes need 18 and get 32.
  seen_.assign(size, kNone);
  nameHashes_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) nameHashes_[i] = nameHash(name(i));
  const std::size_t mask = size - 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view n = name(i);
    for (std::size_t at = nameHashes_[i] & mask;; at = (at + 1) & mask) {
      if (seen_[at] == kNone) {
        seen_[at] = i;
        break;
      }
      // Different names can share a hash, so the names themselves decide; comparing hashes first
      // spares most of that work.
      if (nameHashes_[seen_[at]] == nameHashes_[i] && name(seen_[at]) == n) return true;
    }
  }
  return false;
}

// Links the node as its parent's first child or as the next sibling of the last child, which
// lastChild_ remembers so that no list is walked. The links use the index the node gets from the
// final push. With no element open the node is the root, which takes index 0 because nothing else
// is added outside it.
void XmlScanner::addChild(XmlDocument::Node node) {
  const auto index = static_cast<std::uint32_t>(doc_.nodes.size());
  if (!open_.empty()) {
    node.parent = open_.back();
    std::uint32_t& last = lastChild_.back();
    (last == kNone ? doc_.nodes[node.parent].firstChild : doc_.nodes[last].nextSibling) = index;
    last = index;
  }
  doc_.nodes.push_back(node);
}

}  // namespace platform
