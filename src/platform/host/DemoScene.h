#pragma once
// The demo scene of the hosts (nested clips, vector shapes, a picture, styled text), laid
// out for 768 x 1024 and scaled to fit the stage, following its size: what the headless
// program draws and what the window shows while no application is started.

#include <memory>

namespace platform {

class Stage;
class Sprite;

class DemoScene {
 public:
  static constexpr double kWidth = 768;
  static constexpr double kHeight = 1024;

  // Adds the scene to the stage (and its background colour); answers its root.
  static std::shared_ptr<Sprite> addTo(Stage& stage);
};

}  // namespace platform
