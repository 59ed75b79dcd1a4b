// What the core calls on the home screen before the screen itself is there.
#include "ORVrun/scenes/ORVHome.h"

namespace orv {

void ORVHome::loopScrollWay(bool) {}

}  // namespace orv
