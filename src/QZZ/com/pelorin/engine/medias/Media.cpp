#include "QZZ/com/pelorin/engine/medias/Media.h"

namespace qzz {

const platform::ClassInfo& Media::staticClassInfo() {
  static platform::ClassInfo info("Media", &platform::EventDispatcher::staticClassInfo(),
                                  "com.pelorin.engine.medias", false);
  static const bool built = [] {
    info.prop<Media>("id", [](Media& m) { return m.id; });
    info.prop<Media>("type", [](Media& m) { return m.type; });
    info.prop<Media>("isReady", [](Media& m) { return m.isReady; });
    info.prop<Media>("sizeEstimated", [](Media& m) { return m.sizeEstimated; });
    info.prop<Media>("data", [](Media& m) { return platform::Value(m.data); });
    return true;
  }();
  (void)built;
  return info;
}

void Media::init(const platform::Value&) {}

void Media::sizeEstimate(const platform::Value& action) {
  if (action.isFunction()) action.call({0});
}

}  // namespace qzz
