// The circuit screen's contest, map and plan operations, standing in until their screens
// come: they note what they were asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVWay.h"

namespace orv {

void ORVWay::openScoreProfil(const platform::Value& profile) {
  LeastCalls::note(profile.isNothing() ? "ORVWay.openScoreProfil out" : "ORVWay.openScoreProfil");
}
void ORVWay::displayScoreNumber() {
  LeastCalls::note("ORVWay.displayScoreNumber");
}
void ORVWay::openLog() {
  LeastCalls::note("ORVWay.openLog");
}
void ORVWay::closeScoreProfil() {
  LeastCalls::note("ORVWay.closeScoreProfil");
}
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
