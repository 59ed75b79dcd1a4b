// The circuit screen's map, plan and contest operations, standing in until the screen
// comes: they note what they were asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVWay.h"

namespace orv {

void ORVWay::downScoreEndOpen(const platform::Value&) {
  LeastCalls::note("ORVWay.downScoreEndOpen");
}
void ORVWay::cleanScoreLog() {
  LeastCalls::note("ORVWay.cleanScoreLog");
}
void ORVWay::openWorldMap() {
  LeastCalls::note("ORVWay.openWorldMap");
}
void ORVWay::openPlan(int numeroMap) {
  LeastCalls::note("ORVWay.openPlan " + std::to_string(numeroMap));
}
void ORVWay::centerWorldMap() {
  LeastCalls::note("ORVWay.centerWorldMap");
}

}  // namespace orv
