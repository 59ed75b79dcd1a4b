#pragma once
// The quiz movie of the application package, put into a test's package folder and
// loaded through the runtime's loading.

#include <filesystem>
#include <string>

#include "QZZ/QuizMovie.h"
#include "platform/core/Runtime.h"
#include "platform/movie/MovieFormat.h"

namespace quiz_test {

inline const std::string kMovieFile =
    platform::MovieFormat::linkWithExtension(qzz::QuizMovie::kLink);

// Copies data/<kMovieFile> of the repository into the package folder.
inline void copyQuizMovie(platform::Runtime& rt) {
  const auto target = rt.settings().packageDir / kMovieFile;
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(std::filesystem::path(GUIDE_PACKAGE_DATA) / kMovieFile, target,
                             std::filesystem::copy_options::overwrite_existing);
}

// Copies and loads it; answers whether QUIZ became available.
inline bool loadQuizMovie(platform::Runtime& rt) {
  copyQuizMovie(rt);
  bool done = false, usable = false;
  qzz::QuizMovie::of(rt).load([&](bool ok) {
    done = true;
    usable = ok;
  });
  rt.loop().pumpUntil([&] { return done; }, 5000);
  return usable;
}

}  // namespace quiz_test
