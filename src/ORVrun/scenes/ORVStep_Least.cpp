// The step screen's operations that the core and the footer actions use, standing in
// until the screen comes: they note what they were asked and keep the current step.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVStep.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

void ORVStep::openPage(const Value& data, int valuePage, int direction, bool isOpenStep,
                       const Value& dataWay) {
  actualStep = data;
  actualStepData = readMember(data, "Parametres");
  actualStepPage = readMember(data, "page" + std::to_string(valuePage));
  actualNumero = valuePage;
  if (!dataWay.isNothing()) actualWay = dataWay;
  LeastCalls::note("ORVStep.openPage " + kaLIpe::textOf(readMember(actualWay, "id")) + " " +
                   kaLIpe::textOf(readMember(actualStepData, "id")) + " page " +
                   std::to_string(valuePage) + " direction " + std::to_string(direction) +
                   (isOpenStep ? "" : " not opening the step"));
}
void ORVStep::nextPage() {
  LeastCalls::note("ORVStep.nextPage");
}
void ORVStep::hidePicture() {
  LeastCalls::note("ORVStep.hidePicture");
}
void ORVStep::defineLogProfil() {
  LeastCalls::note("ORVStep.defineLogProfil");
}
void ORVStep::defineLogSub() {
  LeastCalls::note("ORVStep.defineLogSub");
}
void ORVStep::defineScore() {
  LeastCalls::note("ORVStep.defineScore");
}

}  // namespace orv
