// Until the window manager is there: the window clips are only taken out of the movie's
// root, so that none shows over the scenes.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orv {

void ORVCore::prepareWindows() {
  auto* movieRoot = kaLIpe::containerOf(sceneRoot());
  if (!movieRoot) return;
  for (const char* name :
       {"WindowDefault", "WindowPicture", "WindowLogProfil", "WindowLogSub", "WindowScore"})
    if (auto window = movieRoot->getChildByName(name)) movieRoot->removeChild(window.get());
}

}  // namespace orv
