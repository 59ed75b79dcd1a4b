#pragma once
// The root clip of a loaded movie: it shows the movie's root timeline and carries, as
// the member `Liste`, the list of the classes the movie offers. It keeps its library
// (and so every symbol of the movie) alive.

#include <memory>

#include "platform/display/MovieClip.h"

namespace platform {

class MovieLibrary;

class MovieRoot : public MovieClip {
  PLATFORM_OBJECT(MovieRoot)
 public:
  explicit MovieRoot(std::shared_ptr<const MovieLibrary> library) : library_(std::move(library)) {}
  const std::shared_ptr<const MovieLibrary>& library() const noexcept { return library_; }

 private:
  std::shared_ptr<const MovieLibrary> library_;
};

}  // namespace platform
