// The step screen's picture close that the header uses, standing in until the screen comes.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVStep.h"

namespace orv {

void ORVStep::closeImage() {
  LeastCalls::note("ORVStep.closeImage");
}

}  // namespace orv
