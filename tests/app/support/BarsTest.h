#pragma once
// The started guide as its bars meet the user: a phone or a tablet, French or English,
// taps and drags on the bars' clips through the headless host (stage pixels worked out
// from the clips' places on the stage), and frames on the virtual clock.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/HeadlessWebView.h"
#include "platform/display/Point.h"
#include "platform/value/Value.h"
#include "support/GuideTest.h"

namespace platform {
class DisplayObject;
class HeadlessNativeAlert;
}  // namespace platform

namespace app_test {

class BarsTest : public GuideTest {
 protected:
  using Value = platform::Value;

  // Starts the guide with the language stored (home first) and runs until the bars have
  // settled.
  void startGuide(int width = 375, int height = 667, const std::string& language = "fr");
  static Value record(std::initializer_list<std::pair<std::string_view, Value>> fields);
  platform::HeadlessNativeAlert& alerts();
  // Runs frames.
  void frames(int n);
  // The next host frame.
  int next();
  // A tap on the middle of the clip (or at a point of it, in its own units), then frames
  // until the release is in.
  void tap(const Value& clip);
  void tapAt(const Value& clip, double localX, double localY);
  // A press on the middle of the clip that moves `distance` stage pixels to the right
  // before the release.
  void dragFrom(const Value& clip, double distance);
  // The clip's middle on the stage, in stage pixels.
  platform::Point middle(const Value& clip);
  // Frames for a bar's slide to end.
  static constexpr int kSlide = 12;

  // The clip is on the display, visible and not transparent.
  static bool shown(const Value& clip);
  static double alpha(const Value& clip, const char* part);
  static bool reacts(const Value& clip);
  // The footer's buttons on display, by clip name, left to right.
  std::vector<std::string> footerButtons();
  // What the stand-ins of the screens were asked since the last call.
  std::vector<std::string> asked();

  std::shared_ptr<platform::HeadlessWebViewHost> views =
      std::make_shared<platform::HeadlessWebViewHost>();
};

}  // namespace app_test
