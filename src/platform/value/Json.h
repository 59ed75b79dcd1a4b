#pragma once
// Values to and from JSON text, in two forms.
//
// The stored form keeps every kind a stored value can have: records stay records (key
// order kept, whatever the keys look like), lists stay lists (holes included), texts stay
// texts and numbers numbers; undefined, NaN, the infinities and -0 survive. Kinds JSON
// lacks are written as tag objects {"$t": "u" | "NaN" | "Infinity" | "-Infinity"}; a
// record key beginning with "$" is written with one more "$" in front, so no record key
// is ever read as a tag. XML values are written as their text form and read back as
// texts. Functions and other objects cannot be stored: they are written as null and
// reported.
//
// The plain form is what servers and web pages exchange: objects read as records,
// arrays as lists; writing follows the language's JSON writer (NaN and the infinities
// as null, undefined and functions left out of records and null in lists).
//
// Nothing here throws: failures come back in the result.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace platform {

class Json {
 public:
  struct Written {
    std::string text;
    // One line per value that could not be written as it is ("Function at a.b[2]...").
    std::vector<std::string> problems;
    bool complete() const noexcept { return problems.empty(); }
  };
  struct Parsed {
    Value value;             // undefined on failure
    std::string error;       // empty on success
    std::size_t offset = 0;  // where the reading stopped, on failure
    bool ok() const noexcept { return error.empty(); }
  };

  // Nesting deeper than this is refused when reading and cut (written as null) when writing.
  static constexpr std::size_t kMaxDepth = 512;

  static Written toStored(const Value& v);
  static Parsed fromStored(std::string_view text);

  static Parsed parse(std::string_view text);
  static std::string stringify(const Value& v);

  // A text as both forms write it and read it back: bytes that are not UTF-8 become U+FFFD.
  static std::string storedText(std::string_view text);
};

}  // namespace platform
