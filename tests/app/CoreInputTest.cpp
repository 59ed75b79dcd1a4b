/*
 * Feeds pointer, touch, wheel and frame events to the core through the platform's input manager
 * and checks which registered handlers ran, in which order. Handlers push their names into one
 * shared list, and take() hands that list over and empties it, so each check covers only what
 * happened since the last one. The ratio, the lock, the pause and the current scene are core state
 * that the tests set directly between events. The core hears nothing until its stage listeners are
 * attached, which the fixture does before the first event and undoes at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/input/InputManager.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"
#include "support/TestRuntime.h"

using orv::Constants;
using orv::ORVCore;
using platform::Value;

namespace {

// Starts each test with a 640 by 960 stage, a new core with its listeners attached, ratio 1, and
// neither lock nor pause.
class CoreInputTest : public testing_support::RuntimeTest {
 protected:
  CoreInputTest() {
    platform::StageSettings settings;
    settings.width = 640;
    settings.height = 960;
    auto& stage = platform::Stage::install(rt(), settings);
    // shared_from_this shares the ownership the stage already has; wrapping the raw address in a
    // new shared_ptr would give it a second owner and a double delete.
    Constants::STAGE() =
        std::static_pointer_cast<platform::DisplayObject>(stage.shared_from_this());
    Constants::MISC() = kaLIpe::MiscTools::create();
    Constants::CORE() = std::make_shared<ORVCore>();
    core().addStageListeners();
    setRatio(1);
    open();
  }
  // This body runs before the base class is torn down, and Constants::CORE() must still be set
  // here because core() dereferences it.
  ~CoreInputTest() override { core().removeStageListeners(); }

  ORVCore& core() { return *Constants::CORE(); }
  platform::InputManager& input() { return platform::InputManager::of(rt()); }
  // Replaces the whole screen record, so only the ratio can be read from it in these tests. Stage
  // pixels are divided by it: 300 px at ratio 2 is 150 units.
  void setRatio(double ratio) { ORVCore::screen() = platform::makeRecord({{"ratio", ratio}}); }
  void open() {
    core().isLocked() = false;
    core().isPaused() = false;
  }
  // A handler noting its name in `calls`, then running `then`.
  Value note(const std::string& name, std::function<void()> then = {}) {
    // The name is noted before `then` runs, so a handler that removes itself still shows up in the
    // list. An empty `then` has to be skipped, since calling an empty std::function throws.
    return Value(platform::Function::make0([this, name, then] {
      calls.push_back(name);
      if (then) then();
    }));
  }
  // A touch handler noting "name id x,y" from the record it receives.
  Value noteTouch(const std::string& name) {
    // The position noted is the one in the record, in design units: a touch at 100,200 with ratio
    // 2 reads "50,100".
    return Value(platform::Function::make1([this, name](const Value& touch) {
      calls.push_back(name + " " + touch.get("id").toText() + " " + touch.get("x").toText() + "," +
                      touch.get("y").toText());
    }));
  }
  // Exchanging with an empty list keeps one check's names out of the next.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
};

// A press counts as a tap until the pointer is more than 20 design units from where it went down;
// from then on it is a drag until the next press.
TEST_F(CoreInputTest, PressMoveReleaseDecideTapOrDragInDesignUnits) {
  struct Case {
    const char* name;
    double ratio;
    std::vector<std::pair<double, double>> moves;  // stage pixels after the press at 200,300
    // Exactly one of the two is expected to hold at the release.
    bool click, move;
    double x, y;  // design units at the release (the last move's position)
  };
  // Each axis is judged alone: the last case moves 16.7 units on x and 330 / 1.5 - 300 / 1.5 = 20
  // on y, about 26 in a straight line, and is still a tap. The limit follows units and not pixels,
  // so 10.5 px is already a drag at ratio 0.5.
  const std::vector<Case> cases = {
      {"still", 1, {}, true, false, 200, 300},
      {"20 on x is a tap", 1, {{220, 300}}, true, false, 220, 300},
      {"21 on x is a drag", 1, {{221, 300}}, false, true, 221, 300},
      {"21 up on y", 1, {{200, 279}}, false, true, 200, 279},
      {"out and back stays a drag", 1, {{260, 300}, {200, 300}}, false, true, 200, 300},
      {"ratio 2: 40 px is 20 units", 2, {{240, 300}}, true, false, 120, 150},
      {"ratio 2: 42 px is 21 units", 2, {{242, 300}}, false, true, 121, 150},
      {"ratio 0.5: 10.5 px is 21 units", 0.5, {{210.5, 300}}, false, true, 421, 600},
      {"ratio 1.5", 1.5, {{225, 330}}, true, false, 150, 220},
  };
  for (const Case& c : cases) {
    setRatio(c.ratio);
    input().pointerDown(200, 300);
    // A reference to the core's own mouse state, so the checks after the release read the new
    // values through the same name.
    const auto& m = ORVCore::mouse();
    EXPECT_TRUE(m.down && m.click && !m.move) << c.name;
    EXPECT_DOUBLE_EQ(m.xInit, 200 / c.ratio) << c.name;
    EXPECT_DOUBLE_EQ(m.yInit, 300 / c.ratio) << c.name;
    for (const auto& [x, y] : c.moves) input().pointerMove(x, y);
    // The release lands on the last move, or on the press point when there was none, so it adds no
    // distance of its own.
    const auto last = c.moves.empty() ? std::pair{200.0, 300.0} : c.moves.back();
    input().pointerUp(last.first, last.second);
    EXPECT_FALSE(m.down) << c.name;
    EXPECT_EQ(m.click, c.click) << c.name;
    EXPECT_EQ(m.move, c.move) << c.name;
    EXPECT_DOUBLE_EQ(m.x, c.x) << c.name;
    EXPECT_DOUBLE_EQ(m.y, c.y) << c.name;
  }
  // The next press starts a fresh decision; xMemo holds the position before the last move.
  setRatio(1);
  input().pointerDown(10, 10);
  input().pointerMove(15, 12);
  EXPECT_TRUE(ORVCore::mouse().click && !ORVCore::mouse().move);
  // The press put 10,10 in place and the move to 15,12 pushed it into the memo.
  EXPECT_EQ(ORVCore::mouse().xMemo, 10);
  EXPECT_EQ(ORVCore::mouse().yMemo, 10);
  EXPECT_TRUE(traces().empty());
}

// A down handler runs when its scene is "global" or the current one, its active flag is set and
// its condition, if it has one, holds. Those that run do so in the order they were registered.
TEST_F(CoreInputTest, DispatchFollowsSceneActiveFlagAndCondition) {
  auto window = platform::makeRecord({{"isOpen", false}});
  // The clip starts visible but without a parent, so of the two conditions on it only "visible"
  // holds at first.
  auto clip = std::make_shared<platform::MovieClip>();
  core().addGlobalDown("global", note("global"));
  core().addGlobalDown("way", note("way"), "way");
  core().addGlobalDown("home", note("home"), "home");
  core().addGlobalDown("inactive", note("inactive"), "global", false);
  core().addGlobalDown(
      "window", note("window"), "global", true,
      Value(platform::makeRecord({{"target", Value(window)}, {"state", "isOpen"}})));
  core().addGlobalDown("onDisplay", note("onDisplay"), "global", true,
                       Value(platform::makeRecord({{"target", Value(clip)}, {"state", "parent"}})));
  core().addGlobalDown(
      "visible", note("visible"), "global", true,
      Value(platform::makeRecord({{"target", Value(clip)}, {"state", "visible"}})));

  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> ran;
  };
  // The changes add up from case to case: the window opened in the third stays open to the end,
  // and the hidden clip keeps "visible" out of the later lists. Reordering the cases changes what
  // they expect.
  const std::vector<Case> cases = {
      {"home is current", [] {}, {"global", "home", "visible"}},
      {"way is current", [&] { core().actualSceneName() = "way"; }, {"global", "way", "visible"}},
      {"window open",
       [&] {
         core().actualSceneName() = "home";
         window->put("isOpen", true);
       },
       {"global", "home", "window", "visible"}},
      {"clip on display and hidden",
       [&] {
         Constants::STAGE()->asContainer()->addChild(clip);
         clip->setVisible(false);
       },
       {"global", "home", "window", "onDisplay"}},
      {"set active, and inactive",
       [&] {
         // Without a second argument the call switches the entry on.
         core().setGlobalDown("inactive");
         core().setGlobalDown("global", false);
       },
       {"home", "inactive", "window", "onDisplay"}},
      {"replaced by id keeps its place",
       [&] { core().addGlobalDown("inactive", note("again")); },
       {"home", "again", "window", "onDisplay"}},
      {"removed", [&] { core().removeGlobalDown("home"); }, {"again", "window", "onDisplay"}},
  };
  for (const Case& c : cases) {
    c.change();
    input().pointerDown(5, 5);
    // The release ends the press so that the next case starts with a new one; no up handler is
    // registered, so it notes nothing.
    input().pointerUp(5, 5);
    EXPECT_EQ(take(), c.ran) << c.name;
  }
  EXPECT_TRUE(traces().empty());
}

// Removing and replacing an entry take effect within the running walk, while an entry added during
// it waits for the next frame.
TEST_F(CoreInputTest, HandlersChangingTheRegistryDuringAWalk) {
  // The first handler removes the third, replaces the fourth and adds a fifth.
  core().addGlobalLoop("a", note("a", [&] {
                         core().removeGlobalLoop("c");
                         core().addGlobalLoop("d", note("d replaced"));
                         core().addGlobalLoop("e", note("e"));
                       }));
  // "b" removes itself after noting its name, so it appears in the first frame and not in the
  // second.
  core().addGlobalLoop("b", note("b", [&] { core().removeGlobalLoop("b"); }));
  core().addGlobalLoop("c", note("c"));
  core().addGlobalLoop("d", note("d"));
  loop().stepFrame();
  EXPECT_EQ(take(), (std::vector<std::string>{"a", "b", "d replaced"}));
  // The removed ids stay mapped to nothing; the one added during the walk runs from now on.
  core().removeGlobalLoop("a");
  loop().stepFrame();
  EXPECT_EQ(take(), (std::vector<std::string>{"d replaced", "e"}));
  EXPECT_TRUE(core().listFunctionLoop().knows("b"));
  EXPECT_EQ(core().listFunctionLoop().find("b"), nullptr);
  // Removed ids still count: a, b and c are mapped to nothing, d and e are live, which makes five.
  EXPECT_EQ(core().listFunctionLoop().size(), 5u);
  EXPECT_TRUE(traces().empty());
}

// Setting the flag of an absent entry leaves a trace, and so does removing an absent touch
// handler; removing an absent loop or up handler is silent.
TEST_F(CoreInputTest, MissingIdsOnSetAndRemove) {
  core().addGlobalDown("gone", note("gone"));
  core().removeGlobalDown("gone");
  // A removed id counts as absent, and setting it active does not bring its handler back, as the
  // press at the end shows.
  core().setGlobalDown("gone", true);
  core().setGlobalLoop("never");
  core().removeGlobalLoop("never");
  core().removeGlobalUp("never");
  core().removeGlobalTouchEnd("never");
  core().addGlobalTouchBegin("t", noteTouch("t"));
  core().removeGlobalTouchBegin("t");
  // Only this second removal is traced; the first one found its entry.
  core().removeGlobalTouchBegin("t");
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "ORVCore.setGlobalDown: no entry \"gone\"",
                          "ORVCore.setGlobalLoop: no entry \"never\"",
                          "ORVCore.removeGlobalTouchEnd: no entry \"never\"",
                          "ORVCore.removeGlobalTouchBegin: no entry \"t\"",
                      }));
  input().pointerDown(1, 1);
  EXPECT_TRUE(take().empty());
}

// The lock stops input but lets the frame loop run; the pause stops both.
TEST_F(CoreInputTest, LockAndPauseDropInputAndPauseStopsTheLoop) {
  core().addGlobalLoop("loop", note("loop"));
  core().addGlobalDown("down", note("down"));
  core().addGlobalUp("up", note("up"));
  core().addGlobalMove("move", note("move"));
  core().addGlobalTouchBegin("touch", noteTouch("touch"));

  struct Case {
    const char* name;
    bool locked, paused;
    std::vector<std::string> ran;
  };
  // One touch yields both kinds of event: the touch handler first, then the pointer it drives,
  // which reports a move to the place before the down.
  const std::vector<Case> cases = {
      {"open", false, false, {"loop", "touch 7 50,60", "move", "down", "up"}},
      {"locked", true, false, {"loop"}},
      {"paused", false, true, {}},
      {"both", true, true, {}},
  };
  for (const Case& c : cases) {
    core().isLocked() = c.locked;
    core().isPaused() = c.paused;
    // A copy, unlike a reference, keeps the press position from before the events for the
    // comparison below.
    const auto before = ORVCore::mouse();
    loop().stepFrame();
    input().touchBegin(7, 50, 60);
    input().touchEnd(7, 50, 60);
    EXPECT_EQ(take(), c.ran) << c.name;
    // Dropped input must leave no mark in the state either: no new press position, no counted
    // finger and no record under its id.
    if (c.locked || c.paused) {
      EXPECT_EQ(ORVCore::mouse().xInit, before.xInit) << c.name;
      EXPECT_EQ(ORVCore::numberTouch(), 0) << c.name;
      EXPECT_TRUE(ORVCore::listTouch()->at("7").isNothing()) << c.name;
    }
  }
  // A press let through, a release while locked: still down until a release goes through.
  open();
  input().pointerDown(100, 100);
  core().isLocked() = true;
  input().pointerUp(100, 100);
  EXPECT_TRUE(ORVCore::mouse().down);
  open();
  input().pointerUp(100, 100);
  EXPECT_FALSE(ORVCore::mouse().down);
  loop().stepFrame();
  // There is a single "up" for two releases, because the locked one never reached the handlers.
  EXPECT_EQ(take(), (std::vector<std::string>{"move", "down", "up", "loop"}));
}

// Every finger has its own record under its id; the count and the id list cover only the fingers
// still down.
TEST_F(CoreInputTest, TouchRecordsFollowEachFinger) {
  setRatio(2);
  core().addGlobalTouchBegin("begin", noteTouch("begin"));
  core().addGlobalTouchMove("move", noteTouch("move"));
  core().addGlobalTouchEnd("end", noteTouch("end"));
  input().touchBegin(1, 100, 200);
  input().touchBegin(2, 300, 400);
  input().touchMove(1, 120, 220);
  input().touchEnd(1, 500, 500);
  EXPECT_EQ(ORVCore::numberTouch(), 1);
  EXPECT_EQ(ORVCore::listAllTouch(), std::vector<std::string>{"2"});
  // The ended finger reads as null and not as its last position, while finger 2 keeps its record:
  // 300 / 2 = 150.
  EXPECT_TRUE(ORVCore::listTouch()->at("1").isNull());
  EXPECT_EQ(ORVCore::listTouch()->at("2").get("x").toNumber(), 150);
  // The end reports the last begin or move position, not the end's.
  EXPECT_EQ(take(), (std::vector<std::string>{"begin 1 50,100", "begin 2 150,200", "move 1 60,110",
                                              "end 1 60,110"}));
  input().touchEnd(2, 300, 400);
  EXPECT_EQ(ORVCore::numberTouch(), 0);
  EXPECT_TRUE(ORVCore::listAllTouch().empty());
  EXPECT_EQ(take(), std::vector<std::string>{"end 2 150,200"});
}

// With touch listeners attached, the mouse plays a finger called "mouse" until the first real
// touch arrives.
TEST_F(CoreInputTest, ThePointerStandsInForTouchesUntilARealTouch) {
  core().addGlobalTouchBegin("begin", noteTouch("begin"));
  core().addGlobalTouchMove("move", noteTouch("move"));
  core().addGlobalTouchEnd("end", noteTouch("end"));
  input().pointerMove(10, 10);  // not pressed: ignored
  input().pointerDown(10, 10);
  input().pointerMove(30, 10);
  // A positive wheel step puts down a second finger at the wheel's position and a negative one
  // lifts it, which gives two touches from one mouse.
  input().wheel(30, 10, 1);
  EXPECT_EQ(ORVCore::numberTouch(), 2);
  EXPECT_EQ(ORVCore::listAllTouch(), (std::vector<std::string>{"mouse", "mouseSecond"}));
  input().wheel(30, 10, -1);
  input().pointerUp(30, 10);
  EXPECT_EQ(take(), (std::vector<std::string>{"begin mouse 10,10", "move mouse 30,10",
                                              "begin mouseSecond 30,10", "end mouseSecond 30,10",
                                              "end mouse 30,10"}));
  EXPECT_EQ(ORVCore::numberTouch(), 0);

  // A real touch ends the stand-in for good; without touch listeners it never ends.
  input().touchBegin(4, 50, 50);
  input().touchEnd(4, 50, 50);
  input().pointerDown(10, 10);
  input().pointerUp(10, 10);
  EXPECT_EQ(take(), (std::vector<std::string>{"begin 4 50,50", "end 4 50,50"}));
  core().addStageListeners(false);
  input().touchBegin(5, 50, 50);  // seen through the pointer it drives
  input().touchEnd(5, 50, 50);
  EXPECT_EQ(take(), (std::vector<std::string>{"begin mouse 50,50", "end mouse 50,50"}));
}

// What a handler throws is caught for that handler alone, so the walk goes on to "last" and the
// next frame runs as well.
TEST_F(CoreInputTest, AFailingHandlerIsTracedAndTheOthersRun) {
  core().addGlobalLoop("first", note("first"));
  core().addGlobalLoop(
      "broken",
      Value(platform::Function::make0([] { throw platform::ScriptError("broken handler"); })));
  core().addGlobalLoop("last", note("last"));
  loop().stepFrame();
  loop().stepFrame();
  EXPECT_EQ(take(), (std::vector<std::string>{"first", "last", "first", "last"}));
  // The lines are joined so that the check does not depend on which of them holds the word.
  std::string all;
  for (const auto& line : traces()) all += line + "\n";
  EXPECT_NE(all.find("Launch"), std::string::npos) << all;
}

// Taking the listeners off stops the frame loop as well as the input, but the registrations stay:
// "loop" runs again after attaching, without being added anew.
TEST_F(CoreInputTest, StageListenersComeOffTogether) {
  core().addGlobalLoop("loop", note("loop"));
  core().addGlobalDown("down", note("down"));
  core().addGlobalTouchBegin("touch", noteTouch("touch"));
  core().removeStageListeners();
  loop().stepFrame();
  input().touchBegin(3, 1, 1);
  input().touchEnd(3, 1, 1);
  EXPECT_TRUE(take().empty());
  core().addStageListeners();
  core().addStageListeners();  // once only
  loop().stepFrame();
  // Doubled listeners would note "loop" twice for this one frame.
  EXPECT_EQ(take(), std::vector<std::string>{"loop"});
}

}  // namespace
