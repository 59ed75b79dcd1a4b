// The contest's operations on the circuit screen, standing in until they come: they note
// what they were asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVWay.h"

namespace orv {

using platform::Value;

void ORVWay::addScore(double score, double) {
  LeastCalls::note("ORVWay.addScore " + platform::numberToText(score));
}
void ORVWay::openScore() {
  LeastCalls::note("ORVWay.openScore");
}
void ORVWay::downScoreEndFacebook(const Value&) {
  LeastCalls::note("ORVWay.downScoreEndFacebook");
}
void ORVWay::downScoreEndBack(const Value&) {
  LeastCalls::note("ORVWay.downScoreEndBack");
}
void ORVWay::downScoreLogProfil(const Value&) {
  LeastCalls::note("ORVWay.downScoreLogProfil");
}
void ORVWay::downScoreUserRemove(const Value&) {
  LeastCalls::note("ORVWay.downScoreUserRemove");
}
void ORVWay::downScoreLogSub(const Value&) {
  LeastCalls::note("ORVWay.downScoreLogSub");
}
void ORVWay::downScoreSubSave(const Value&) {
  LeastCalls::note("ORVWay.downScoreSubSave");
}
void ORVWay::downScoreLogFacebook(const Value&) {
  LeastCalls::note("ORVWay.downScoreLogFacebook");
}
void ORVWay::applyLogSubInputs() {}

}  // namespace orv
