/*
 * Exposes volume and pan as readable and writable properties of the class. Values are converted to
 * numbers and stored as given; the channel or mixer that takes the transform applies the limits.
 */
#include "platform/sound/SoundTransform.h"

namespace platform {

const ClassInfo& SoundTransform::staticClassInfo() {
  static ClassInfo info("SoundTransform", &Object::staticClassInfo(), "media", false);
  // The initialiser of this static runs once, so the properties are registered a single time
  // however often the function is called.
  static const bool built = [] {
    info.prop<SoundTransform>(
        "volume", [](SoundTransform& t) { return t.volume; },
        [](SoundTransform& t, const Value& v) { t.volume = v.toNumber(); });
    info.prop<SoundTransform>(
        "pan", [](SoundTransform& t) { return t.pan; },
        [](SoundTransform& t, const Value& v) { t.pan = v.toNumber(); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
