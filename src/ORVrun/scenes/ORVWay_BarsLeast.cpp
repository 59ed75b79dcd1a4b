// The circuit screen's contest state and log-out that the header uses, standing in until
// the screen comes.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVWay.h"

namespace orv {

namespace {
struct WayBarsState {
  bool isScoreSave = false;
};
}  // namespace

bool& ORVWay::isScoreSave() {
  return platform::Runtime::current().get<WayBarsState>().isScoreSave;
}
void ORVWay::closeScoreProfil() {
  LeastCalls::note("ORVWay.closeScoreProfil");
}

}  // namespace orv
