#pragma once
// The step scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVStep : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVStep)
 public:
  std::string name() const override { return "step"; }
  std::string classSection() const override { return "SectionStep"; }
  // The number of pages of the step shown, and the step (its Parametres.score "1" for a
  // quiz step).
  int numberNumero = 0;
  platform::Value actualStep = platform::Value::null();
  // The step's attributes (id, image, target, mapNumero), the page record (module,
  // facebookDescription, facebookImage, title), the page number from 1, the circuit's
  // configuration entry and its folder "ways/" + id + "/".
  platform::Value actualStepData = platform::Value::null();
  platform::Value actualStepPage = platform::Value::null();
  int actualNumero = 0;
  platform::Value actualWay = platform::Value::null();
  std::string actualPathLocal;

  // ---- Used by the core and the footer actions (ORVStep_Least.cpp until the screen
  //      comes) ----
  // Makes data the current step and its page valuePage the current page, for the circuit
  // entry dataWay.
  void openPage(const platform::Value& data, int valuePage = 1, int direction = 0,
                bool isOpenStep = true, const platform::Value& dataWay = platform::Value());
  void nextPage();
  // The picture window's close function.
  static void hidePicture();
  // The open functions of the profile, form and score windows.
  void defineLogProfil();
  void defineLogSub();
  void defineScore();
  // The picture viewer's close, run by the header's return while the picture window is
  // open (ORVStep_BarsLeast.cpp until the screen comes).
  void closeImage();

 protected:
  std::string traceLabel() const override { return "> STEP"; }
};

}  // namespace orv
