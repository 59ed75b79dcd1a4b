#pragma once
// The guide on the demo board walked through as a user walks through it, at one screen
// size, with the picture of every screen and window met on the way compared with its golden
// PNG (tests/data/golden/screens/<name>_<width>x<height>.png; each run also writes it to
// build/default/tests/app/snapshots/screens/). Taps land on the clips a user sees, alerts
// are answered by their buttons, text is typed, the device is turned.

#include <string>

#include "platform/value/Value.h"
#include "support/ScreensTest.h"

namespace platform {
class DisplayObject;
}
namespace orv {
class ORVHome;
class ORVStep;
class ORVWay;
}  // namespace orv
namespace qzz {
class QUIZMain;
}

namespace app_test {

class GoldenTour : public ScreensTest {
 protected:
  // The guide started at that size with `language` stored ("" for none), up to its first
  // screen; its first start's advert and offer are left to the session when `firstStart`.
  void begin(int width, int height, const std::string& language, bool firstStart = false);
  // Frames until nothing loads, opens, slides or waits for the network, then a few more.
  void rest();
  // Rests, then compares the screen with its golden picture.
  void golden(const std::string& name);
  // The same without resting first (a splash, a screen caught on its way).
  void goldenNow(const std::string& name);

  std::shared_ptr<orv::ORVHome> home();
  std::shared_ptr<orv::ORVWay> way();
  std::shared_ptr<orv::ORVStep> step();
  std::shared_ptr<qzz::QUIZMain> quiz();
  // A part of a circuit's line on the home list (_Back, _PictoLoad...).
  platform::DisplayObject* homePart(const std::string& id, const char* part);
  // A footer button by its form ("_share", "_page"...).
  platform::DisplayObject* footerButton(const char* form);
  // The line of a step on the circuit screen.
  platform::DisplayObject* stepLine(const std::string& id);
  // A tap on the home line's mark, the alert's first button, and the package in.
  void downloadFromHome(const std::string& id);
  bool downloaded(const std::string& id);
  // Runs until the condition holds (real time between frames while the network is out).
  bool waitFor(const std::function<bool()>& done, int maxFrames = 100000);
  // A drag upward over the middle of the screen, as a reader scrolls on.
  void scrollUp(double fraction = 0.6);
  // Two quick taps at a point of the stage.
  void doubleTapAt(double x, double y);
  // The device turned ("rotatedLeft", "default").
  void turn(const std::string& orientation);
  // The quiz of the page shown: the question's first answer block in view tapped.
  void chooseAnswer(bool right);

  std::string prefix;  // before every golden name ("en_" for the English road)
};

}  // namespace app_test
