#pragma once
// Inside the movie parser only: the text being read (with its line index), the first
// error, and the attribute reader of one element.

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/movie/MovieDefinition.h"
#include "platform/movie/MovieParser.h"

namespace platform::movieparse {

using Names = std::vector<std::string_view>;

class Element;

class State {
 public:
  explicit State(std::string_view text);

  // The text with line ends made "\n" and a byte-order mark taken off, so that node
  // offsets count lines exactly.
  std::string text;
  MovieDefinition* movie = nullptr;

  int lineAt(std::size_t offset) const;
  int lineOf(const pugi::xml_node& node) const;
  // Records the first error only; answers false so that callers can `return fail(...)`.
  bool fail(const pugi::xml_node& node, std::string message);
  bool failAt(std::string element, int line, std::string message);
  bool failed() const noexcept { return failed_; }
  const MovieError& error() const noexcept { return error_; }

  // Notes a picture file that an element names (first use only); a name that is not a
  // relative path inside the movie's folder is an error.
  bool noteFile(const Element& e, const std::string& file);

 private:
  std::vector<std::size_t> newlines_;
  MovieError error_;
  bool failed_ = false;
};

// Reads the attributes of one element, reporting bad values at that element.
class Element {
 public:
  Element(State& state, pugi::xml_node node) : st_(state), node_(node) {}

  pugi::xml_node node() const { return node_; }
  std::string name() const { return node_.name(); }
  int line() const { return st_.lineOf(node_); }
  bool fail(std::string message) const { return st_.fail(node_, std::move(message)); }

  // Refuses an attribute outside the given sets.
  bool only(std::initializer_list<const Names*> sets) const;
  bool has(const char* attr) const { return !node_.attribute(attr).empty(); }
  // Each reader leaves `out` alone when the attribute is absent; `required` makes an
  // absent attribute an error.
  bool number(const char* attr, std::optional<double>& out, bool required = false) const;
  bool number(const char* attr, double& out, bool required = false) const;
  // A number within [min, max].
  bool numberIn(const char* attr, std::optional<double>& out, double min, double max) const;
  bool numberIn(const char* attr, double& out, double min, double max) const;
  bool integer(const char* attr, int& out, int min, int max, bool required = false) const;
  bool flag(const char* attr, std::optional<bool>& out) const;
  bool flag(const char* attr, bool& out) const;
  bool color(const char* attr, std::optional<std::uint32_t>& out) const;
  bool color(const char* attr, std::uint32_t& out) const;
  bool text(const char* attr, std::string& out, bool required = false) const;
  bool choice(const char* attr, std::string& out,
              std::initializer_list<std::string_view> allowed) const;
  bool numbers(const char* attr, std::vector<double>& out, std::size_t min, std::size_t max) const;
  bool colors(const char* attr, std::vector<std::uint32_t>& out) const;
  bool matrix(const char* attr, std::optional<Matrix>& out) const;

 private:
  const char* raw(const char* attr) const;
  bool missing(const char* attr) const;

  State& st_;
  pugi::xml_node node_;
};

// Values of the format, alone (no element): false for a malformed text.
bool parseNumber(std::string_view text, double& out);
bool parseColor(std::string_view text, std::uint32_t& out);
bool parseNumberList(std::string_view text, std::vector<double>& out);
// A class name: identifiers joined by ".".
bool isClassName(std::string_view text);
// Calls `each` with every word of a list (apart by blanks or commas) until it answers false.
template <class F>
bool eachWord(std::string_view s, F each) {
  std::size_t i = 0;
  while ((i = s.find_first_not_of(" ,\t\n", i)) != std::string_view::npos) {
    const auto end = std::min(s.find_first_of(" ,\t\n", i), s.size());
    if (!each(s.substr(i, end - i))) return false;
    i = end;
  }
  return true;
}

// The readers of the shape drawing and of the shared display attributes.
bool readDrawing(State& st, pugi::xml_node shape, std::vector<DrawCommand>& out);
bool readDisplayState(const Element& e, DisplayStateDef& out);
bool readTextItem(const Element& e, TextDef& out);

}  // namespace platform::movieparse
