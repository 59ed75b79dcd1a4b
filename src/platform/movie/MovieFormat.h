#pragma once
// Facts of the graphics movie format: its file extension, the format versions and the
// script generation this runtime reads and drives, and the links that name movies.

#include <string>
#include <string_view>

namespace platform {

struct MovieFormat {
  // The movie file's extension, appended to a link that lacks it.
  static constexpr std::string_view kExtension = ".gmovie";
  // The newest format version this runtime reads (older ones are read too).
  static constexpr int kFormat = 1;
  // The script generation this runtime drives. A movie of an earlier generation loads as
  // a LegacyMovie that shows nothing and offers no classes.
  static constexpr int kGeneration = 2;
  // Limits that keep a hostile or broken file from exhausting the program.
  static constexpr int kMaxFrames = 16000;
  static constexpr int kMaxNesting = 64;  // nested symbols and inline clips

  // The link with backslashes turned into "/" and the extension appended unless the link
  // holds it anywhere already.
  static std::string linkWithExtension(std::string_view link);
  // Whether bytes (or their address) look like a graphics movie.
  static bool looksLikeMovie(std::string_view bytes, std::string_view url);
  // The address of a file named by a movie, beside it: "" when the name is not a plain
  // relative path inside the movie's folder (absolute, "..", a scheme, a backslash).
  static std::string besideMovie(std::string_view movieUrl, std::string_view file);
};

}  // namespace platform
