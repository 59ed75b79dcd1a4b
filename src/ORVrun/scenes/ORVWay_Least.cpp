// The circuit screen's map and plan operations, standing in until they come: they note
// what they were asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVWay.h"

namespace orv {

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
