#pragma once
// What a movie of an earlier script generation loads as: an element that shows nothing
// and that the program cannot drive (no timeline, no members); the movie's classes are
// not offered. A loader of movies recognises it and refuses it.

#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

class LegacyMovie : public DisplayObject {
  PLATFORM_OBJECT(LegacyMovie)
 public:
  explicit LegacyMovie(int generation) : generation_(generation) {}
  int generation() const noexcept { return generation_; }
  bool canCarryMembers() const override { return false; }

 private:
  int generation_;
};

}  // namespace platform
