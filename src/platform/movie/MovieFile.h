#pragma once
// Reads a graphics movie and the pictures beside it straight from disk, at once: for
// tools, benchmarks and tests. A running program loads movies through a Loader instead
// (MovieDecoder), which reads the same files through the runtime's loading.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieParser.h"

namespace platform {

struct MovieReadResult {
  std::shared_ptr<const MovieDefinition> definition;  // set once the text is read
  std::shared_ptr<MovieLibrary> library;              // set once the pictures are in too
  MovieError error;
  bool ok() const noexcept { return library != nullptr; }
};

class MovieFile {
 public:
  static MovieReadResult read(const std::filesystem::path& file);
  // A movie text whose pictures lie in `folder`; `url` names it in the library.
  static MovieReadResult fromText(std::string_view text, const std::filesystem::path& folder,
                                  std::string url);
  // The error of a picture file that cannot be used, at the element that first names it.
  static MovieError pictureError(const MovieDefinition::FileUse& use, const std::string& reason);
};

}  // namespace platform
