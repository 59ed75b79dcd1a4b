/*
 * Registers the class description once, on first use, with the script generation as a property
 * that has only a getter.
 */
#include "platform/movie/LegacyMovie.h"

namespace platform {

const ClassInfo& LegacyMovie::staticClassInfo() {
  static ClassInfo info("LegacyMovie", &DisplayObject::staticClassInfo(), "display", false);
  static const bool built = [] {
    info.prop<LegacyMovie>("generation", [](LegacyMovie& m) { return m.generation(); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
