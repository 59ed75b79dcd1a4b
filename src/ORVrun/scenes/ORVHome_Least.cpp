// What the core calls on the home screen before the screen itself is there: it notes
// what it was asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVHome.h"

namespace orv {

void ORVHome::loopScrollWay(bool force) {
  LeastCalls::note(std::string("ORVHome.loopScrollWay") + (force ? " forced" : ""));
}

void ORVHome::closeWebview() {
  LeastCalls::note("ORVHome.closeWebview");
}

}  // namespace orv
