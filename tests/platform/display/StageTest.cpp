/*
 * Checks how the stage answers turns, settings and changes of the application's state, through
 * direct calls and through properties by name. Listeners write to a local log, so the number and
 * order of events are compared together. The turns build on one another: each starts from the
 * orientation the last one left.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

using namespace platform;
using namespace display_test;

class StageTest : public DisplayTest {};

TEST_F(StageTest, OrientationSwapsTheSizeAndTheLockDecides) {
  std::vector<std::string> log;
  // Reads the size while the event runs, so the log shows that width and height are already
  // swapped by then and that resize comes after.
  stage().addEventListener(events::kOrientationChange, Value(Function::make1([&](const Value& ev) {
                             auto* e = ev.ptr<StageOrientationEvent>();
                             log.push_back(e->beforeOrientation + ">" + e->afterOrientation + " " +
                                           std::to_string(stage().stageWidth()) + "x" +
                                           std::to_string(stage().stageHeight()));
                           })));
  stage().addEventListener(events::kResize, recorder(log, "resize"));
  EXPECT_EQ(stage().stageWidth(), 768);
  EXPECT_EQ(stage().stageHeight(), 1024);
  // Upside down keeps 768x1024 and so brings no resize; rotatedLeft swaps the sides and brings
  // one. An unknown name returns false and logs nothing.
  EXPECT_TRUE(stage().setOrientation("upsideDown"));
  EXPECT_TRUE(stage().setOrientation("rotatedLeft"));
  EXPECT_FALSE(stage().setOrientation("sideways"));
  // The stage stands at 1024x768 here, so asking for portrait turns it back to default at once as
  // well as locking it.
  EXPECT_TRUE(stage().setAspectRatio("portrait"));
  // Locked: a device turn to landscape does not apply; unlocking follows the device.
  stage().deviceTurned("rotatedRight");
  EXPECT_EQ(stage().orientation(), "default");
  stage().setAspectRatio("any");
  EXPECT_EQ(log, (std::vector<std::string>{"default>upsideDown 768x1024",
                                           "upsideDown>rotatedLeft 1024x768", "resize",
                                           "rotatedLeft>default 768x1024", "resize",
                                           "default>rotatedRight 1024x768", "resize"}));
  // A listener may cancel a device turn.
  stage().addEventListener(
      events::kOrientationChanging,
      Value(Function::make1([](const Value& ev) { ev.ptr<Event>()->preventDefault(); })));
  stage().deviceTurned("default");
  EXPECT_EQ(stage().orientation(), "rotatedRight");
  EXPECT_FALSE(stage().setAspectRatio("square"));
}

TEST_F(StageTest, SettingsFrameRateAndApplicationStateBroadcast) {
  StageSettings s;
  s.width = 320;
  s.height = 480;
  s.contentsScaleFactor = 2;
  // From here on Stage::of gives this new stage, so the test keeps to `st`.
  Stage& st = Stage::install(rt(), s);
  EXPECT_EQ(&Stage::of(rt()), &st);
  EXPECT_EQ(st.get("stageWidth").toNumber(), 320);
  EXPECT_EQ(st.get("fullScreenHeight").toNumber(), 480);
  EXPECT_EQ(st.get("contentsScaleFactor").toNumber(), 2);
  st.set("frameRate", Value(24));
  EXPECT_EQ(loop().frameRate(), 24);
  // Names are accepted in lower case and read back in upper case.
  st.set("quality", Value("low"));
  EXPECT_EQ(st.get("quality").toText(), "LOW");
  st.set("align", Value("tl"));
  EXPECT_EQ(st.align(), "TL");
  std::vector<std::string> log;
  // Anything listening hears the application's state, on the list or not.
  auto loose = sprite("loose");
  loose->addEventListener(events::kDeactivate, recorder(log, "loose:deactivate"));
  st.addEventListener(events::kActivate, recorder(log, "stage:activate"));
  st.deactivateApplication();
  // The application is already inactive, so the second call sends nothing and the log holds one
  // deactivate.
  st.deactivateApplication();
  st.activateApplication();
  EXPECT_EQ(log, (std::vector<std::string>{"loose:deactivate", "stage:activate"}));
}
