// Writing values as JSON text, stored and plain forms.
#include <charconv>
#include <cmath>

#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/xml/XmlNode.h"

namespace platform {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char c = p[0];
  std::size_t len;
  std::uint32_t cp;
  // C0 and C1 could only start overlong forms, and bytes above F4 only code points beyond
  // U+10FFFF; continuation bytes cannot start a sequence either.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Refuses overlong forms and values out of range: E0 80 80 decodes to 0, below 0x800, and F4 90
  // 80 80 to 0x110000.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  // Surrogate halves are not characters in UTF-8: ED A0 80 would give 0xD800.
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return len;
}

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
void appendQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  // start marks the first byte not yet copied. Bytes that need no change only move i on, and the
  // whole run is appended when an escape or the end is reached.
  std::size_t start = 0, i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (const std::size_t len = utf8SequenceLength(p + i, n - i)) {
        i += len;
        continue;
      }
    }
    out.append(s.data() + start, i - start);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          // The two hex digits of the byte: 0x1F gives 1 and f, so the escape ends in 001f.
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          // Only one byte is skipped, so every byte of a broken sequence gets its own replacement:
          // a lone E2 82 at the end becomes two.
          out += kReplacement;
        }
    }
    start = ++i;
  }
  out.append(s.data() + start, n - start);
  out.push_back('"');
}

// A finite number other than -0.
void appendNumber(std::string& out, double d) {
  // Below 1e15 a whole double is exact and fits a long long, so 3.0 is written as "3", with
  // neither fraction nor exponent.
  if (d == std::trunc(d) && std::fabs(d) < 1e15) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
    out.append(buf, r.ptr);
    return;
  }
  out += numberToText(d);
}

// Writes a value depth first into one string. open_ holds the records and lists being written, for
// the depth limit and to find cycles; path_ holds the keys and indexes leading to the current
// value, for the problem messages. Both must be back to their former length when a value is done.
class Writer {
 public:
  Writer(bool stored, std::vector<std::string>* problems) : stored_(stored), problems_(problems) {}

  std::string take() { return std::move(out_); }

  void value(const Value& v) {
    switch (v.kind()) {
      case Kind::Undefined:
        out_ += stored_ ? R"({"$t":"u"})" : "null";
        return;
      case Kind::Null:
        out_ += "null";
        return;
      case Kind::Boolean:
        out_ += v.asBool() ? "true" : "false";
        return;
      case Kind::Number:
        number(v.asNumber());
        return;
      case Kind::Text:
        appendQuoted(out_, v.asText());
        return;
      case Kind::Object:
        object(*v.asObject());
        return;
    }
  }

 private:
  // The key is borrowed from the record being walked, so a step must be popped before that walk
  // moves on.
  struct Step {
    const std::string* key;  // null: a list index
    std::size_t index;
  };

  void number(double d) {
    if (std::isnan(d)) {
      out_ += stored_ ? R"({"$t":"NaN"})" : "null";
    } else if (std::isinf(d)) {
      out_ += !stored_ ? "null" : d > 0 ? R"({"$t":"Infinity"})" : R"({"$t":"-Infinity"})";
    } else if (d == 0) {
      // The fraction matters: the reader's library takes "-0" as an integer, which would lose the
      // sign, but "-0.0" as a floating-point number.
      out_ += stored_ && std::signbit(d) ? "-0.0" : "0";
    } else {
      appendNumber(out_, d);
    }
  }

  // The order of the tests decides the form. XML nodes come before the stored_ test, so both forms
  // write them as text. After it only the plain form is left, where functions become null and
  // other objects, such as dates, their text.
  void object(const Object& o) {
    if (auto* r = dynamic_cast<const Record*>(&o)) {
      if (enter(o)) {
        record(*r);
        leave();
      }
    } else if (auto* l = dynamic_cast<const List*>(&o)) {
      if (enter(o)) {
        list(*l);
        leave();
      }
    } else if (auto* x = dynamic_cast<const XmlNode*>(&o)) {
      appendQuoted(out_, x->toText());
    } else if (stored_) {
      report(o.className() + " is not storable");
      out_ += "null";
    } else if (dynamic_cast<const Function*>(&o)) {
      out_ += "null";
    } else {
      appendQuoted(out_, o.toText());
    }
  }

  // Whether a value can stand in a plain record (the language leaves these keys out).
  static bool writtenInPlainRecord(const Value& v) { return !v.isUndefined() && !v.isFunction(); }

  void record(const Record& r) {
    out_.push_back('{');
    // An index would not do for placing commas, since members can be left out: with a undefined
    // and b 1, the plain form is {"b":1}.
    bool first = true;
    r.map().forEach([&](const std::string& key, const Value& v) {
      if (!stored_ && !writtenInPlainRecord(v)) return;
      if (!first) out_.push_back(',');
      first = false;
      // Keeps record keys apart from tags: a key "$t" is written as "$$t", and the reader drops
      // the extra sign.
      if (stored_ && !key.empty() && key[0] == '$')
        appendQuoted(out_, "$" + key);
      else
        appendQuoted(out_, key);
      out_.push_back(':');
      path_.push_back({&key, 0});
      value(v);
      path_.pop_back();
    });
    out_.push_back('}');
  }

  void list(const List& l) {
    out_.push_back('[');
    const auto& items = l.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out_.push_back(',');
      path_.push_back({nullptr, i});
      value(items[i]);
      path_.pop_back();
    }
    out_.push_back(']');
  }

  // On refusal the null is already written and nothing was pushed, so leave may be called only
  // after true.
  bool enter(const Object& o) {
    if (open_.size() >= Json::kMaxDepth) {
      report("nesting deeper than " + std::to_string(Json::kMaxDepth));
      out_ += "null";
      return false;
    }
    // Only enclosing values count as a cycle. An object that appears twice side by side is written
    // twice, because leave has removed it in between.
    for (const Object* p : open_)
      if (p == &o) {
        report("a reference back to an enclosing value");
        out_ += "null";
        return false;
      }
    open_.push_back(&o);
    return true;
  }
  void leave() { open_.pop_back(); }

  // Spells the path from the top, so the steps a, b and index 2 read "a.b[2]"; an empty path reads
  // "the top". The plain form passes no problem list and reports nothing.
  void report(const std::string& what) {
    if (!problems_) return;
    std::string where;
    for (const Step& s : path_) {
      if (s.key) {
        if (!where.empty()) where += '.';
        where += *s.key;
      } else {
        where += "[" + std::to_string(s.index) + "]";
      }
    }
    problems_->push_back(what + " at " + (where.empty() ? std::string("the top") : where) +
                         "; written as null");
  }

  bool stored_;
  std::vector<std::string>* problems_;
  std::string out_;
  std::vector<const Object*> open_;
  std::vector<Step> path_;
};

}  // namespace

Json::Written Json::toStored(const Value& v) {
  Written w;
  // The writer adds to w.problems while it runs, so w must outlive it.
  Writer writer(true, &w.problems);
  writer.value(v);
  w.text = writer.take();
  return w;
}

std::string Json::stringify(const Value& v) {
  Writer writer(false, nullptr);
  writer.value(v);
  return writer.take();
}

std::string Json::storedText(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n;) {
    // utf8SequenceLength answers 0 for ASCII, so those bytes are handled apart. Broken bytes are
    // replaced one by one, as appendQuoted does, which keeps this result equal to a text that was
    // written and read back.
    const std::size_t len = p[i] < 0x80 ? 1 : utf8SequenceLength(p + i, n - i);
    if (len) {
      out.append(text.data() + i, len);
      i += len;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

}  // namespace platform
