#pragma once
// A loaded movie made ready: its symbols with their timelines built from a checked
// definition and its decoded pictures, its root timeline, and the classes it offers.
// Instances of the movie's own timelines are made from this movie's symbols; by class
// name the registry answers whichever definition of a name came first.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/BitmapData.h"
#include "platform/movie/MovieDefinition.h"
#include "platform/movie/MovieSymbol.h"

namespace platform {

class ClassObject;
class ClassRegistry;
class List;
class MovieRoot;

class MovieLibrary : public std::enable_shared_from_this<MovieLibrary> {
 public:
  using Pictures = std::map<std::string, std::shared_ptr<BitmapData>, std::less<>>;

  // `pictures` holds the decoded picture of every file the definition names.
  static std::shared_ptr<MovieLibrary> build(std::shared_ptr<const MovieDefinition> movie,
                                             Pictures pictures, std::string url);

  const MovieDefinition& definition() const noexcept { return *movie_; }
  const std::string& url() const noexcept { return url_; }
  // Library symbols in document order.
  const std::vector<std::shared_ptr<const MovieSymbol>>& symbols() const noexcept {
    return symbols_;
  }
  std::shared_ptr<const MovieSymbol> symbol(std::string_view className) const;

  // Adds the exported symbols' classes to the registry. A name it knows already keeps
  // its first class.
  struct Registration {
    std::vector<std::string> added, kept;
  };
  Registration registerClasses(ClassRegistry& registry) const;
  // The exported symbols' classes, in document order: the registry's class of that name
  // when it is this movie's symbol, else a class object of the symbol.
  std::shared_ptr<List> classList(const ClassRegistry& registry) const;
  // A new root clip showing the root timeline at its first frame.
  std::shared_ptr<MovieRoot> createRoot() const;

 private:
  MovieLibrary() = default;
  class Builder;

  std::shared_ptr<const MovieDefinition> movie_;
  std::string url_;
  std::vector<std::shared_ptr<const MovieSymbol>> symbols_;
  std::map<std::string, std::shared_ptr<const MovieSymbol>, std::less<>> byClass_;
  std::shared_ptr<const MovieSymbol> root_;
};

}  // namespace platform
