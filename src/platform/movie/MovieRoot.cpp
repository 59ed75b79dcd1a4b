/*
 * Gives MovieRoot's class record, built on the first call, under MovieClip's.
 */
#include "platform/movie/MovieRoot.h"

#include "platform/movie/MovieLibrary.h"

namespace platform {

const ClassInfo& MovieRoot::staticClassInfo() {
  static const ClassInfo info("MovieRoot", &MovieClip::staticClassInfo(), "display", true);
  return info;
}

}  // namespace platform
