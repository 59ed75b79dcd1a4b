#pragma once
// The home scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVHome : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVHome)
 public:
  std::string name() const override { return "home"; }
  std::string classSection() const override { return "SectionHome"; }
  bool hasSwip() const override { return false; }
  bool hasHeaderApply() const override { return false; }
  bool offers(std::string_view operation) const override;
  // Once at 90 % of loading, before the first opening.
  void defineDesignAfterLoad() {}
  // Rebuilds the list of circuits.
  void applyList() {}
  // Lines of the list in view show their pictures from the picture index; with force
  // even when the list has not moved (ORVHome_Least.cpp until the home screen comes).
  void loopScrollWay(bool force = false);
  // After the page shown over home has closed itself (ORVHome_Least.cpp until the screen
  // comes).
  void closeWebview() override;
  // Deletes a downloaded circuit (its folder, its id in the stored list, its bookmarks).
  void removeWay(const platform::Value& id);

 protected:
  std::string traceLabel() const override { return "> HOME"; }
};

}  // namespace orv
