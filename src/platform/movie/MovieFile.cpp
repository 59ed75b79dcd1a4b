/*
 * Loads a movie synchronously: the text is parsed, its pictures are read from the folder, then the
 * library is built. Each stage returns at the first problem, with the error filled in and the
 * library left null, which is what ok() tests. MovieDecoder shares the wording of picture errors
 * through pictureError().
 */
#include "platform/movie/MovieFile.h"

#include <fstream>
#include <sstream>

#include "platform/graphics/PictureCodec.h"

namespace platform {

MovieError MovieFile::pictureError(const MovieDefinition::FileUse& use, const std::string& reason) {
  return MovieError{"the picture file \"" + use.file + "\" cannot be used: " + reason, use.element,
                    use.line};
}

MovieReadResult MovieFile::read(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    MovieReadResult r;
    r.error.message = "the movie file cannot be read: " + file.string();
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return fromText(text.str(), file.parent_path(), file.string());
}

MovieReadResult MovieFile::fromText(std::string_view text, const std::filesystem::path& folder,
                                    std::string url) {
  MovieReadResult r;
  MovieParseResult parsed = MovieParser::parse(text);
  if (!parsed.ok()) {
    r.error = parsed.error;
    return r;
  }
  // Set before the pictures are read, so a caller still gets the definition when one of them
  // fails.
  r.definition = parsed.movie;
  MovieLibrary::Pictures pictures;
  for (const auto& use : parsed.movie->files) {
    std::string error;
    auto picture = PictureCodec::readFile(folder / use.file, error);
    if (!picture) {
      r.error = pictureError(use, error);
      return r;
    }
    pictures.emplace(use.file, std::move(picture));
  }
  r.library = MovieLibrary::build(parsed.movie, std::move(pictures), std::move(url));
  return r;
}

}  // namespace platform
