// Attribute values of the movie format: numbers, colours, flags, lists, names.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/movie/MovieFormat.h"
#include "platform/movie/MovieParserState.h"

namespace platform::movieparse {

namespace {

// A text made only of blanks gives an empty view. The result points into s and lives no longer
// than it.
std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\n");
  return s.substr(b, e - b + 1);
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

}  // namespace

// ---- State ----

State::State(std::string_view in) {
  // Must happen before newlines_ is built, since line numbers are counted on the stored text.
  if (in.substr(0, 3) == "\xEF\xBB\xBF") in.remove_prefix(3);
  text.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      // "\r\n" becomes one line end and a lone "\r" becomes one too, so "a\r\nb\rc" is stored as
      // three lines.
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
      text.push_back('\n');
    } else {
      text.push_back(in[i]);
    }
  }
  // The positions come out in rising order, as the binary search in lineAt() needs. Changing text
  // after this would make them wrong.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') newlines_.push_back(i);
}

int State::lineAt(std::size_t offset) const {
  return 1 + static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) -
                              newlines_.begin());
}

int State::lineOf(const pugi::xml_node& node) const {
  const std::ptrdiff_t off = node.offset_debug();
  return off < 0 ? 0 : lineAt(static_cast<std::size_t>(off));
}

bool State::fail(const pugi::xml_node& node, std::string message) {
  return failAt(node.name(), lineOf(node), std::move(message));
}

bool State::failAt(std::string element, int line, std::string message) {
  // Later problems are often consequences of the first, so they are dropped.
  if (!failed_) {
    failed_ = true;
    error_ = MovieError{std::move(message), std::move(element), line};
  }
  return false;
}

// An empty answer from besideMovie() marks the name as unacceptable. movie must be set before this
// is called, as it is used without a test.
bool State::noteFile(const Element& e, const std::string& file) {
  if (MovieFormat::besideMovie("", file).empty())
    return e.fail("the file " + quoted(file) +
                  " must be a relative path inside the movie's folder");
  auto& files = movie->files;
  // A file named again keeps the element and line of its first use.
  if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.file == file; }))
    files.push_back({file, e.name(), e.line()});
  return true;
}

// ---- plain values ----

bool parseNumber(std::string_view s, double& out) {
  s = trim(s);
  // std::from_chars does not take a leading plus, so one is removed by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Comparing end refuses trailing characters, as in "12px". The isfinite test is needed because
  // from_chars accepts "inf" and "nan".
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The prefix is required and exactly six digits must follow, so short forms such as "#F80" fail.
// "#FF8000" gives 0xFF8000, that is 16744448.
bool parseColor(std::string_view s, std::uint32_t& out) {
  s = trim(s);
  if (s.substr(0, 1) == "#")
    s.remove_prefix(1);
  else if (s.substr(0, 2) == "0x" || s.substr(0, 2) == "0X")
    s.remove_prefix(2);
  else
    return false;
  if (s.size() != 6 || !std::all_of(s.begin(), s.end(), isHex)) return false;
  // Cannot throw, as the text is known to be six hexadecimal digits.
  out = static_cast<std::uint32_t>(std::stoul(std::string(s), nullptr, 16));
  return true;
}

// A list of blanks only succeeds with no numbers. On failure out holds the words before the bad
// one, so callers that must keep their old value should pass a temporary.
bool parseNumberList(std::string_view s, std::vector<double>& out) {
  out.clear();
  return eachWord(s, [&](std::string_view word) {
    double v = 0;
    if (!parseNumber(word, v)) return false;
    out.push_back(v);
    return true;
  });
}

bool isClassName(std::string_view s) {
  if (s.empty()) return false;
  // True while the next character must begin an identifier. This is what refuses ".a", "a..b" and
  // "a1.2b", and, through the final test, a trailing dot as in "a.".
  bool start = true;
  for (char c : s) {
    if (c == '.') {
      if (start) return false;
      start = true;
      continue;
    }
    if (start ? !isIdentStart(c) : !(isIdentStart(c) || (c >= '0' && c <= '9'))) return false;
    start = false;
  }
  return !start;
}

// ---- Element ----

const char* Element::raw(const char* attr) const {
  const pugi::xml_attribute a = node_.attribute(attr);
  return a.empty() ? nullptr : a.value();
}

bool Element::missing(const char* attr) const {
  return fail(std::string("the attribute ") + attr + " is required");
}

bool Element::only(std::initializer_list<const Names*> sets) const {
  for (const pugi::xml_attribute a : node_.attributes()) {
    const std::string_view n = a.name();
    const bool known = std::any_of(sets.begin(), sets.end(), [n](const Names* set) {
      return std::find(set->begin(), set->end(), n) != set->end();
    });
    if (!known) return fail("unknown attribute " + std::string(n));
  }
  return true;
}

// The base of the other number readers. out is written only after the whole value has been
// accepted.
bool Element::number(const char* attr, std::optional<double>& out, bool required) const {
  const char* v = raw(attr);
  if (!v) return required ? missing(attr) : true;
  double d = 0;
  if (!parseNumber(v, d)) return fail(std::string(attr) + " is not a number: " + quoted(v));
  out = d;
  return true;
}

// Goes through an optional so that an absent attribute can be told from a given one and the
// default in out survives.
bool Element::number(const char* attr, double& out, bool required) const {
  std::optional<double> v;
  if (!number(attr, v, required)) return false;
  if (v) out = *v;
  return true;
}

bool Element::numberIn(const char* attr, std::optional<double>& out, double min, double max) const {
  std::optional<double> v;
  if (!number(attr, v)) return false;
  // Both bounds are allowed values. The test comes before out is written, so a refused value never
  // reaches the caller.
  if (v && (*v < min || *v > max))
    return fail(std::string(attr) + " must lie between " + numberToText(min) + " and " +
                numberToText(max) + ": " + quoted(raw(attr)));
  if (v) out = v;
  return true;
}

bool Element::numberIn(const char* attr, double& out, double min, double max) const {
  std::optional<double> v;
  if (!numberIn(attr, v, min, max)) return false;
  if (v) out = *v;
  return true;
}

bool Element::integer(const char* attr, int& out, int min, int max, bool required) const {
  const char* v = raw(attr);
  if (!v) return required ? missing(attr) : true;
  const std::string_view s = trim(v);
  // Read into a wider type so that a value too big for int, such as 3000000000, gets the range
  // message instead of being cut off by the cast below.
  long long n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // Unlike number(), this takes no leading plus, and "2.0" is refused because the point is left
  // over.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    return fail(std::string(attr) + " is not a whole number: " + quoted(v));
  if (n < min || n > max)
    return fail(std::string(attr) + " must lie between " + std::to_string(min) + " and " +
                std::to_string(max) + ": " + quoted(v));
  out = static_cast<int>(n);
  return true;
}

// Only the lowercase words count, with blanks around them allowed; "1" or "True" is an error.
bool Element::flag(const char* attr, std::optional<bool>& out) const {
  const char* v = raw(attr);
  if (!v) return true;
  const std::string_view s = trim(v);
  if (s == "true")
    out = true;
  else if (s == "false")
    out = false;
  else
    return fail(std::string(attr) + " must be true or false: " + quoted(v));
  return true;
}

bool Element::flag(const char* attr, bool& out) const {
  std::optional<bool> v;
  if (!flag(attr, v)) return false;
  if (v) out = *v;
  return true;
}

bool Element::color(const char* attr, std::optional<std::uint32_t>& out) const {
  const char* v = raw(attr);
  if (!v) return true;
  std::uint32_t c = 0;
  if (!parseColor(v, c))
    return fail(std::string(attr) + " is not a colour (#RRGGBB or 0xRRGGBB): " + quoted(v));
  out = c;
  return true;
}

bool Element::color(const char* attr, std::uint32_t& out) const {
  std::optional<std::uint32_t> v;
  if (!color(attr, v)) return false;
  if (v) out = *v;
  return true;
}

// The value is taken as written, without trimming. Only a required attribute must be non-empty; an
// optional empty one overwrites out with "".
bool Element::text(const char* attr, std::string& out, bool required) const {
  const char* v = raw(attr);
  if (!v) return required ? missing(attr) : true;
  if (required && !*v) return fail(std::string(attr) + " must not be empty");
  out = v;
  return true;
}

bool Element::choice(const char* attr, std::string& out,
                     std::initializer_list<std::string_view> allowed) const {
  const char* v = raw(attr);
  if (!v) return true;
  // The comparison is exact, without trimming or case folding. An empty value is refused unless
  // listed, which lets callers treat a string that is still empty as an absent attribute.
  if (std::find(allowed.begin(), allowed.end(), std::string_view(v)) == allowed.end()) {
    std::string list;
    for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    return fail(std::string(attr) + " must be one of " + list + ": " + quoted(v));
  }
  out = v;
  return true;
}

bool Element::numbers(const char* attr, std::vector<double>& out, std::size_t min,
                      std::size_t max) const {
  const char* v = raw(attr);
  if (!v) return true;
  // Filled aside and moved into out only after the count has been checked, so a bad list leaves
  // out as it was.
  std::vector<double> list;
  if (!parseNumberList(v, list))
    return fail(std::string(attr) + " is not a list of numbers: " + quoted(v));
  if (list.size() < min || list.size() > max)
    return fail(
        std::string(attr) + " must hold " +
        (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
        " numbers: " + quoted(v));
  out = std::move(list);
  return true;
}

bool Element::colors(const char* attr, std::vector<std::uint32_t>& out) const {
  const char* v = raw(attr);
  if (!v) return true;
  // Words go straight into out, so on failure it holds only the colours before the bad one; an
  // absent attribute leaves it untouched.
  out.clear();
  const bool ok = eachWord(v, [&](std::string_view word) {
    std::uint32_t c = 0;
    if (!parseColor(word, c)) return false;
    out.push_back(c);
    return true;
  });
  if (!ok) return fail(std::string(attr) + " is not a list of colours: " + quoted(v));
  if (out.empty()) return fail(std::string(attr) + " must name at least one colour");
  return true;
}

bool Element::matrix(const char* attr, std::optional<Matrix>& out) const {
  std::vector<double> m;
  if (!numbers(attr, m, 6, 6)) return false;
  // numbers() allows exactly six values, so an empty list here means that the attribute is absent
  // and out stays as it is.
  if (!m.empty()) out = Matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
  return true;
}

}  // namespace platform::movieparse
