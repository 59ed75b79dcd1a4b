/*
 * Turns dynamic values into numbers, text and truth values, compares them, and passes member
 * access and calls on to what the value holds. Conversions switch on the kind: text is read by
 * textToNumber, numbers are written by numberToText, and an object is asked for a primitive or for
 * its own text. Objects answer member calls themselves, while the other kinds go through
 * PrimitiveMembers. Loose equality uses the same conversions to bring both sides to a common kind.
 */
#include "platform/value/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"

namespace platform {

// A module's own name wins over the kind. The pointer may lead into name_, so it is valid only
// while the error lives.
const char* ScriptError::typeName() const noexcept {
  if (!name_.empty()) return name_.c_str();
  switch (type_) {
    case Type::ArgumentError: return "ArgumentError";
    case Type::ReferenceError: return "ReferenceError";
    case Type::TypeError: return "TypeError";
    case Type::RangeError: return "RangeError";
    case Type::Error: break;
  }
  return "Error";
}

std::string ScriptError::describe() const { return std::string(typeName()) + ": " + what(); }

// ---- kinds ----

bool Value::isRecord() const noexcept { return isObject() && dynamic_cast<Record*>(object()); }
// The cast also accepts derived classes, so a subclass of List counts as a list; the same holds
// for records and functions.
bool Value::isList() const noexcept { return isObject() && dynamic_cast<List*>(object()); }
bool Value::isFunction() const noexcept { return isObject() && dynamic_cast<Function*>(object()); }

// ---- number <-> text ----

std::string numberToText(double d) {
  if (std::isnan(d)) return "NaN";
  // Negative zero also ends here, so its sign is not written.
  if (d == 0) return "0";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  std::string sign;
  if (d < 0) {
    sign = "-";
    d = -d;
  }
  // Shortest round-trip digits in scientific form: d[.ddd]e±x
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  // The mantissa without its point gives the digits, and n tells where the point belongs. For
  // 1234.5 the text is 1.2345e+03, so digits is 12345, k is 5 and n is 4.
  const auto e = sci.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exp10 = std::stoi(sci.substr(e + 1));
  const int k = static_cast<int>(digits.size());
  const int n = exp10 + 1;  // value = 0.digits * 10^n
  std::string out;
  // Whole numbers are padded with zeros: 1500 has digits 15 and n = 4, so two zeros follow.
  if (k <= n && n <= 21) {
    out = digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    // Outside those ranges the exponent form is used: 1e21 has n = 22 and gives 1e+21, and 1e-7
    // has n = -6 and gives 1e-7.
    const int x = n - 1;
    out = digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += x < 0 ? "e-" : "e+";
    out += std::to_string(x < 0 ? -x : x);
  }
  return sign + out;
}

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trims ASCII blanks and the UTF-8 no-break space at both ends.
std::string_view trimBlanks(std::string_view s) {
  for (;;) {
    if (!s.empty() && isBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    else if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xC2 && static_cast<unsigned char>(s[1]) == 0xA0) s.remove_prefix(2);
    else break;
  }
  for (;;) {
    if (!s.empty() && isBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    else if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0xC2 && static_cast<unsigned char>(s.back()) == 0xA0) s.remove_suffix(2);
    else break;
  }
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Checks the whole text against the grammar by hand before from_chars sees it, because from_chars
// also accepts words such as inf and stops quietly at trailing characters.
double textToNumber(std::string_view text) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::string_view s = trimBlanks(text);
  if (s.empty()) return 0;
  bool negative = false;
  std::string_view body = s;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // At least one character must follow the prefix. A bare 0x falls through to the decimal scan,
  // which stops at the x and gives NaN.
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    double v = 0;
    for (char c : body.substr(2)) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return kNaN;
      v = v * 16 + d;
    }
    return negative ? -v : v;
  }
  // digits [. digits] | . digits, then an optional exponent
  std::size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < body.size() && isDigit(body[i])) ++i, ++intDigits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && isDigit(body[i])) ++i, ++fracDigits;
  }
  // A sign or a point on its own has no digits and is not a number.
  if (intDigits + fracDigits == 0) return kNaN;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < body.size() && isDigit(body[j])) ++j, ++expDigits;
    // An exponent mark needs digits after it, so 1e and 1e+ give NaN.
    if (expDigits == 0) return kNaN;
    i = j;
  }
  if (i != body.size()) return kNaN;
  std::string clean(body);
  if (clean.back() == '.') clean.pop_back();  // "5." reads as 5
  double v = 0;
  const char* first = clean.data();
  std::string withZero;
  // A leading zero is put in front, so .5 is read as 0.5.
  if (clean.front() == '.') {
    withZero = "0" + clean;
    first = withZero.data();
  }
  const char* last = first + std::strlen(first);
  auto r = std::from_chars(first, last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero.
    v = std::strtod(first, nullptr);
  } else if (r.ec != std::errc() || r.ptr != last) {
    return kNaN;
  }
  // The sign was taken off before parsing, so it is put back here; -0 keeps its negative zero.
  return negative ? -v : v;
}

bool isArrayIndex(std::string_view s, std::uint32_t* out) {
  // Ten digits are enough for any 32-bit index and keep the 64-bit sum from overflowing.
  if (s.empty() || s.size() > 10) return false;
  if (s.size() > 1 && s[0] == '0') return false;
  std::uint64_t v = 0;
  for (char c : s) {
    if (!isDigit(c)) return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The largest index is 4294967294; the value above it is refused. The output is written only on
  // success.
  if (v >= 0xFFFFFFFFull) return false;
  if (out) *out = static_cast<std::uint32_t>(v);
  return true;
}

// ---- conversions ----

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null: return 0;
    case Kind::Boolean: return asBool() ? 1 : 0;
    case Kind::Number: return asNumber();
    case Kind::Text: return textToNumber(asText());
    case Kind::Object: {
      // An object is converted through its primitive. One that still gives an object becomes NaN,
      // which also keeps this from recursing without end.
      Value p = asObject()->toPrimitive();
      if (p.isObject()) return std::numeric_limits<double>::quiet_NaN();
      return p.toNumber();
    }
  }
  return std::numeric_limits<double>::quiet_NaN();
}

std::string Value::toText() const {
  switch (kind()) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Boolean: return asBool() ? "true" : "false";
    case Kind::Number: return numberToText(asNumber());
    case Kind::Text: return asText();
    case Kind::Object: return asObject()->toText();
  }
  return {};
}

// Only the empty text is false, so the texts 0 and false both count as true.
bool Value::toBool() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Boolean: return asBool();
    case Kind::Number: return asNumber() != 0 && !std::isnan(asNumber());
    case Kind::Text: return !asText().empty();
    case Kind::Object: return true;
  }
  return false;
}

double Value::toInteger() const {
  const double d = toNumber();
  if (std::isnan(d)) return 0;
  return std::trunc(d);
}

// Wraps modulo 2^32 instead of clamping: -1 becomes 4294967295 and 4294967297 becomes 1. NaN and
// the infinities give 0.
std::uint32_t Value::toUint32() const {
  const double d = toNumber();
  if (!std::isfinite(d) || d == 0) return 0;
  // The remainder keeps the sign of d, so a negative one is shifted up by 2^32 before the cast.
  const double m = std::fmod(std::trunc(d), 4294967296.0);
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(m < 0 ? m + 4294967296.0 : m));
}

// Reads the same 32 bits as signed, so 3000000000 becomes -1294967296.
std::int32_t Value::toInt32() const { return static_cast<std::int32_t>(toUint32()); }

// The exact opposite of toBool for every kind; keep the two in step.
bool Value::isEmpty() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return true;
    case Kind::Boolean: return !asBool();
    case Kind::Number: return asNumber() == 0 || std::isnan(asNumber());
    case Kind::Text: return asText().empty();
    case Kind::Object: return false;
  }
  return true;
}

// ---- member access ----

Value Value::get(std::string_view name) const {
  if (!isObject()) return PrimitiveMembers::bound(*this, name);
  return asObject()->get(name);
}

Value Value::get(std::size_t index) const {
  // A list is indexed directly; other values are asked for a member named by the decimal text of
  // the index.
  if (auto* l = ptr<List>()) return l->at(index);
  return get(std::to_string(index));
}

bool Value::set(std::string_view name, Value v) const {
  if (!isObject()) return false;
  return asObject()->trySet(name, std::move(v));
}

bool Value::has(std::string_view name) const {
  if (!isObject()) return PrimitiveMembers::find(kind(), name) != nullptr;
  return asObject()->has(name);
}

Value Value::call(const Args& args) const {
  if (auto* f = ptr<Function>()) return f->call(args);
  throw ScriptError("Value is not a function: " + toText(), ScriptError::Type::TypeError);
}

Value Value::callMethod(std::string_view name, const Args& args) const {
  // Null and undefined are refused first, so the error names both the method and the absent value.
  if (isNothing())
    throw ScriptError("Cannot call " + std::string(name) + " on " + toText() + ".", ScriptError::Type::TypeError);
  if (!isObject()) return PrimitiveMembers::call(*this, name, args);
  return asObject()->callMethod(name, args);
}

// ---- equality ----

bool strictEquals(const Value& a, const Value& b) {
  // No conversion takes place here: the number 1 and the text 1 differ.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Undefined:
    case Kind::Null: return true;
    case Kind::Boolean: return a.asBool() == b.asBool();
    // NaN differs from itself, so a container comparing keys with this will not find a NaN key
    // again. Both zeros are equal.
    case Kind::Number: return a.asNumber() == b.asNumber();
    case Kind::Text: return a.asText() == b.asText();
    case Kind::Object: return a.asObject() == b.asObject();
  }
  return false;
}

bool looseEquals(const Value& a, const Value& b) {
  if (a.kind() == b.kind()) return strictEquals(a, b);
  if (a.isNothing() && b.isNothing()) return true;
  // Decided before booleans are turned into numbers, so null equals neither false nor 0.
  if (a.isNothing() || b.isNothing()) return false;
  // Booleans become numbers and the comparison starts over: true against the text 1 becomes 1
  // against the text, which reads as 1, so they are equal.
  if (a.isBool()) return looseEquals(Value(a.asBool() ? 1.0 : 0.0), b);
  if (b.isBool()) return looseEquals(a, Value(b.asBool() ? 1.0 : 0.0));
  if (a.isNumber() && b.isText()) return a.asNumber() == textToNumber(b.asText());
  if (a.isText() && b.isNumber()) return textToNumber(a.asText()) == b.asNumber();
  if (a.isObject() && !b.isObject()) {
    // Only a primitive result is compared further, so an object that yields another object is
    // unequal and the recursion ends.
    Value p = a.asObject()->toPrimitive();
    return !p.isObject() && looseEquals(p, b);
  }
  if (b.isObject() && !a.isObject()) {
    Value p = b.asObject()->toPrimitive();
    return !p.isObject() && looseEquals(a, p);
  }
  return false;
}

}  // namespace platform
