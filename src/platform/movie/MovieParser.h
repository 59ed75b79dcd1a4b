#pragma once
// Reads a graphics movie file (XML, UTF-8) into a MovieDefinition and checks it: every
// element and attribute known, numbers, colours and flags well formed, symbols defined
// once and never containing themselves, instances naming symbols of the library, masks
// naming siblings, frames and labels consistent. The first problem found is reported
// with its element and line; nothing is ever thrown. Picture files are not read here.

#include <memory>
#include <string>
#include <string_view>

#include "platform/movie/MovieDefinition.h"

namespace platform {

struct MovieError {
  std::string message;
  std::string element;  // the element at fault, without brackets; empty for the document
  int line = 0;         // from 1; 0 when not known
  // "line 12, <instance>: the library has no symbol "Foo""
  std::string describe() const;
};

struct MovieParseResult {
  std::shared_ptr<MovieDefinition> movie;  // null on failure
  MovieError error;
  bool ok() const noexcept { return movie != nullptr; }
};

class MovieParser {
 public:
  static MovieParseResult parse(std::string_view text);
};

}  // namespace platform
