#include "QZZ/com/pelorin/engine/medias/ImageViewer.h"

namespace qzz {

const platform::ClassInfo& ImageViewer::staticClassInfo() {
  static platform::ClassInfo info("ImageViewer", &platform::EventDispatcher::staticClassInfo(),
                                  "com.pelorin.engine.medias", false);
  return info;
}

}  // namespace qzz
