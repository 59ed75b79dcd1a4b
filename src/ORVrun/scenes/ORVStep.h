#pragma once
// The step scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/SceneSkeleton.h"

namespace orv {

class ORVStep : public SceneSkeleton {
  PLATFORM_OBJECT(ORVStep)
 public:
  std::string name() const override { return "step"; }
  std::string classSection() const override { return "SectionStep"; }
  // The number of pages of the step shown, and the step (its Parametres.score "1" for a
  // quiz step).
  int numberNumero = 0;
  platform::Value actualStep = platform::Value::null();

 protected:
  std::string traceLabel() const override { return "> STEP"; }
};

}  // namespace orv
