#pragma once
// The real guide on the demo board, driven as a user meets its screens: a start in a
// chosen language (or none), circuits downloaded from the board beforehand, taps on named
// clips, typing, alerts answered, screens opened, and each screen's picture compared
// with its golden PNG.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "support/GuideTest.h"

namespace platform {
class DisplayObject;
class HeadlessBrowser;
class HeadlessMailComposer;
class HeadlessSocialNetwork;
}  // namespace platform

namespace app_test {

class ScreensTest : public GuideTest {
 protected:
  ScreensTest();

  // Starts at that size with the language stored ("" none), until the first screen is
  // active; the circuits are downloaded from the board first (their packages in the
  // stored language, or French).
  void startGuide(const std::string& language, std::vector<std::string> circuits = {},
                  int width = 375, int height = 667);
  // Frames until nothing slides and nothing loads (or the limit).
  void settle(int frames = 40);
  // Opens the screen as the core does and lets it settle.
  void openScreen(const std::string& name);
  // The clip of the current screen's section at those names, or null.
  platform::DisplayObject* clip(std::initializer_list<const char*> names);
  platform::DisplayObject* sectionClip(const std::string& scene,
                                       std::initializer_list<const char*> names);
  // A tap (a press, then a release on the next frame) at the middle of the clip, or at
  // a point of it given as fractions of its size; then the guide settles.
  void tap(const platform::DisplayObject* target, double fx = 0.5, double fy = 0.5);
  void tapAt(double stageX, double stageY);
  // A press held still, released that many frames after it came down.
  void press(const platform::DisplayObject* target, int frames);
  void pressAt(double stageX, double stageY, int frames);
  // A tap on the header's return button.
  void tapReturn();
  // Types into the focused field, one frame per character.
  void type(const std::string& text);
  // Presses button "0" or "1" of the alert on top; false when none is open.
  bool answer(const std::string& index);
  // The last alert shown: title, message and buttons joined by " | ".
  std::string lastAlert();
  std::string currentScene();
  // Compares the stage with tests/data/golden/<name>_<width>x<height>.png.
  void matchesPicture(const std::string& name);

  std::shared_ptr<platform::HeadlessMailComposer> mail;
  std::shared_ptr<platform::HeadlessBrowser> browser;
  std::shared_ptr<platform::HeadlessSocialNetwork> social;
  int width_ = 375, height_ = 667;
};

}  // namespace app_test
