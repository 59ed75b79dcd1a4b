#pragma once
// The way scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVWay : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVWay)
 public:
  std::string name() const override { return "way"; }
  std::string classSection() const override { return "SectionWay"; }
  // The circuit shown (a way entry of the configuration), or null.
  platform::Value actualWay = platform::Value::null();
  // Cleared by the core at the end of every scene slide.
  static bool& hasPlanOpen();
  // The reset list's callback of the stored profiles: forgets every profile.
  static void cleanAllUser();

  // ---- Used by the core and the footer actions (ORVWay_Actions.cpp; the map, plan and
  //      contest operations stand in until the screen comes, ORVWay_Least.cpp) ----
  // The way description of actualWay ("build/way.xml"), or null.
  platform::Value dataWay = platform::Value::null();
  // The position of the step list, restored at each opening (0: the top).
  static double& actualScrollPosition();
  // Contest mode is on (stored isScoreSave) and the circuit shown has `score` 1.
  static bool isScoreAndLog();
  // The first entry of the circuit's way description, other than "data", "localisation"
  // and "texts", whose id attribute is id; an empty record when there is none.
  static platform::Value getStepById(const platform::Value& id);
  // The contest's high-score page, or the connection alert offline.
  static void downScoreEndOpen(const platform::Value& event = platform::Value());
  // The close function of the profile window.
  static void cleanScoreLog();
  void openWorldMap();
  void openPlan(int numeroMap = -1);
  void centerWorldMap();

  // ---- Used by the bars (ORVWay_BarsLeast.cpp until the screen comes) ----
  // Contest mode is on (the save mode; stored under "isScoreSave").
  static bool& isScoreSave();
  // The header's log-out of the contest profile.
  static void closeScoreProfil();
  // The step list, whose scroll the header's return makes active again, and the step
  // records by id (the footer's step preview reads them).
  platform::Value listScroll = platform::Value::null();
  platform::Value listStepById = platform::Value::null();

 protected:
  std::string traceLabel() const override { return "> WAY"; }
};

}  // namespace orv
