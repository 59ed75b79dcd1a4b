// The two fingers a host makes up for a zoom: a pinch about the point, its fingers moving
// symmetrically, lifted after a pause of the wheel, at the touchpad gesture's end, before
// they go far, and never made up while another touch is down.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/input/InputManager.h"
#include "platform/input/PinchEmulation.h"
#include "platform/input/TouchEvent.h"

using namespace platform;
using namespace display_test;

namespace {

class PinchEmulationTest : public DisplayTest {
 protected:
  PinchEmulationTest() {
    auto back = sprite("back");
    back->graphics().beginFill(0x0000FF);
    back->graphics().drawRect(0, 0, 800, 800);
    stage().addChild(back);
    for (const char* t : {events::kTouchBegin, events::kTouchMove, events::kTouchEnd})
      stage().addEventListener(t, Value(Function::make1([this](const Value& v) {
                                 auto* e = v.ptr<TouchEvent>();
                                 log.push_back(e->type() + "#" + std::to_string(e->touchPointID) +
                                               (e->isPrimaryTouchPoint ? "P" : "") + "@" +
                                               numberToText(e->stageX) + "," +
                                               numberToText(e->stageY));
                               })));
  }
  InputManager& input() { return InputManager::of(rt()); }
  std::vector<std::string> take() { return std::exchange(log, {}); }

  PinchEmulation pinch{input()};
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(PinchEmulationTest, WheelNotchesSpreadTwoFingersAboutThePointUntilAPause) {
  pinch.wheel({200, 300}, 1, 0);
  EXPECT_EQ(take(), (Lines{"touchBegin#1P@120,300", "touchBegin#2@280,300", "touchMove#1P@108,300",
                           "touchMove#2@292,300"}));
  pinch.wheel({202, 301}, 1, 100);  // the pointer shook: the same pinch
  EXPECT_EQ(take(), (Lines{"touchMove#1P@96,300", "touchMove#2@304,300"}));
  pinch.idle(349);
  EXPECT_TRUE(pinch.active());
  pinch.idle(350);
  EXPECT_FALSE(pinch.active());
  EXPECT_EQ(take(), (Lines{"touchEnd#2@304,300", "touchEnd#1P@96,300"}));
  EXPECT_EQ(input().touchesDown(), 0);

  // A notch down brings them together; one about another point is a pinch of its own.
  pinch.wheel({200, 300}, -1, 1000);
  EXPECT_EQ(take(), (Lines{"touchBegin#1P@120,300", "touchBegin#2@280,300", "touchMove#1P@132,300",
                           "touchMove#2@268,300"}));
  pinch.wheel({400, 100}, -0.5, 1050);
  EXPECT_EQ(take(), (Lines{"touchEnd#2@268,300", "touchEnd#1P@132,300", "touchBegin#1P@320,100",
                           "touchBegin#2@480,100", "touchMove#1P@326,100", "touchMove#2@474,100"}));
}

TEST_F(PinchEmulationTest, FingersThatWouldGoFarLiftAndAPinchBeginsAgain) {
  struct Case {
    const char* name;
    double notches;  // per step
    int steps;
    double lastGap;  // after the steps
  };
  const std::vector<Case> cases = {
      // 160 - 24 x 5 = 40, then 16 would be too close: again from 160.
      {"together", -1, 6, 136},
      // 160 + 24 x 10 = 400, then 424 would be too far.
      {"apart", 1, 11, 184},
      {"a big step at once", 20, 1, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int begins = 0;
    for (int i = 0; i < c.steps; ++i) pinch.wheel({400, 400}, c.notches, i * 10.0);
    for (const auto& line : take()) begins += line.rfind("touchBegin#1", 0) == 0;
    EXPECT_EQ(begins, c.steps > 1 ? 2 : 1);
    pinch.end();
    const auto ended = take();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], "touchEnd#2@" + numberToText(400 + c.lastGap / 2) + ",400");
  }
}

TEST_F(PinchEmulationTest, ATouchpadPinchFollowsItsScaleUntilItEnds) {
  pinch.gestureBegin({300, 200});
  pinch.gestureScale(1.5);
  EXPECT_EQ(take(), (Lines{"touchBegin#1P@220,200", "touchBegin#2@380,200", "touchMove#1P@180,200",
                           "touchMove#2@420,200"}));
  // No pause lifts them, and the wheel's notches are no part of it.
  pinch.idle(10000);
  EXPECT_TRUE(pinch.active());
  // Three times the start would be 480 apart: a new pinch, counted from there.
  pinch.gestureScale(3);
  pinch.gestureScale(4.5);
  EXPECT_EQ(take(), (Lines{"touchEnd#2@420,200", "touchEnd#1P@180,200", "touchBegin#1P@220,200",
                           "touchBegin#2@380,200", "touchMove#1P@180,200", "touchMove#2@420,200"}));
  pinch.end();
  EXPECT_EQ(take(), (Lines{"touchEnd#2@420,200", "touchEnd#1P@180,200"}));
  pinch.gestureScale(2);
  EXPECT_TRUE(take().empty()) << "ended";
}

TEST_F(PinchEmulationTest, NoFingersAreMadeUpWhileAnotherTouchIsDown) {
  input().touchBegin(1, 10, 10);
  take();
  pinch.wheel({200, 200}, 1, 0);
  pinch.gestureBegin({200, 200});
  pinch.gestureScale(2);
  EXPECT_FALSE(pinch.active());
  EXPECT_TRUE(take().empty());
  input().touchEnd(1, 10, 10);
  input().pointerDown(50, 50);
  take();
  pinch.wheel({200, 200}, 1, 0);
  EXPECT_TRUE(take().empty());
}
