#pragma once
// The program's class domain as movies see it (a runtime service): a loaded movie's
// classes join the runtime's class registry, where the first definition of a name wins
// (a class the program or an earlier movie already gave keeps its definition; a trace
// names them unless they came from the same movie file). Classes stay registered after
// their movie is unloaded.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class MovieLibrary;
class MovieRoot;
class Runtime;

class MovieDomain {
 public:
  static MovieDomain& of(Runtime& rt);

  // Registers the library's classes and makes the movie's root, carrying `Liste`.
  std::shared_ptr<MovieRoot> admit(const std::shared_ptr<const MovieLibrary>& library, Runtime& rt);
  // The address of the movie that registered that class ("" for none).
  std::string origin(std::string_view className) const;

 private:
  std::map<std::string, std::string, std::less<>> origins_;
};

}  // namespace platform
