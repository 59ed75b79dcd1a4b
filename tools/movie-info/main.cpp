// movie-info: prints a graphics movie's symbols and the tree of its root, or the first
// problem that keeps it from loading (with its element and line).
//
//   movie-info [--symbols] [--tree] FILE.gmovie

#include <cstring>
#include <iostream>
#include <string>

#include "MovieReport.h"
#include "platform/movie/MovieFile.h"
#include "platform/movie/MovieFormat.h"

namespace {

int usage() {
  std::cerr << "usage: movie-info [--symbols] [--tree] FILE" << platform::MovieFormat::kExtension
            << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool symbols = false, tree = false;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--symbols")) {
      symbols = true;
    } else if (!std::strcmp(argv[i], "--tree")) {
      tree = true;
    } else if (argv[i][0] == '-' || !file.empty()) {
      return usage();
    } else {
      file = argv[i];
    }
  }
  if (file.empty()) return usage();
  if (!symbols && !tree) symbols = tree = true;
  const platform::MovieReadResult r = platform::MovieFile::read(file);
  if (!r.ok()) {
    std::cerr << file << ": " << r.error.describe() << "\n";
    return 1;
  }
  movieinfo::printFacts(std::cout, *r.definition, file);
  if (symbols) movieinfo::printSymbols(std::cout, *r.definition);
  if (tree) movieinfo::printTree(std::cout, *r.definition);
  return 0;
}
