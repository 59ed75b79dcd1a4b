/*
 * Fixes the order in which things happen in the main loop and in event dispatch. The loop runs on
 * a virtual clock that moves when a test steps or advances it, so timers, posted work and frames
 * fall at exact times and the logs can be compared in full. Listeners are function values that
 * append to a log owned by the test. The dispatch tests build small chains of dispatchers and
 * check which listeners run, in which phase, and what happens when the listener list changes
 * during a dispatch.
 */
#include <gtest/gtest.h>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// A dispatcher with a parent, standing in for the display tree's propagation path.
class Node : public EventDispatcher {
 public:
  explicit Node(std::string name, Node* parent = nullptr) : name(std::move(name)), parent(parent) {}
  // The parent is a plain pointer and is not kept alive by its child, so a test has to hold the
  // parents for as long as it dispatches.
  EventDispatcher* eventParent() const override { return parent; }
  std::string name;
  Node* parent;
};

// The log is held by reference and must outlive the listener; the label is copied. Each call makes
// a new function, so a test that wants to remove a recorder has to keep the value.
Value recorder(std::vector<std::string>& log, std::string label) {
  return Value(Function::make1([&log, label](const Value&) { log.push_back(label); }));
}

}  // namespace

class MainLoopTest : public RuntimeTest {};

TEST_F(MainLoopTest, TimersFireInTimeOrderBetweenFrames) {
  std::vector<std::string> log;
  auto frameListener = std::make_shared<Node>("n");
  frameListener->addEventListener(events::kEnterFrame,
                                  Value(Function::make1([&](const Value&) { log.push_back("frame@" + std::to_string(rt().clock().getTimer())); })));
  loop().setTimeout(50, [&] { log.push_back("t50@" + std::to_string(rt().clock().getTimer())); });
  loop().setTimeout(10, [&] { log.push_back("t10@" + std::to_string(rt().clock().getTimer())); });
  const auto interval = loop().setInterval(25, [&] { log.push_back("i25@" + std::to_string(rt().clock().getTimer())); });
  loop().advanceTime(70);
  // The interval would fire next at 75, so it is cleared before it adds a third entry.
  loop().clearTimer(interval);
  loop().advanceTime(100);
  // Frames fall at multiples of 33.3 ms and the timer value drops the fraction, giving 33, 66,
  // 100. At 50 the timeout and the second round of the interval are due together, and the timeout,
  // which was set first, goes first.
  EXPECT_EQ(log, (std::vector<std::string>{"t10@10", "i25@25", "frame@33", "t50@50", "i25@50", "frame@66", "frame@100",
                                           "frame@133", "frame@166"}));
}

TEST_F(MainLoopTest, PostedWorkRunsOnALaterTurnInPostOrder) {
  std::vector<int> log;
  loop().post([&] {
    log.push_back(1);
    // Work posted while posted work is running waits for the next turn, so a job that keeps
    // posting itself cannot hold up the frame.
    loop().post([&] { log.push_back(3); });
  });
  loop().post([&] { log.push_back(2); });
  EXPECT_TRUE(log.empty());
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainLoopTest, FrameEventReachesListenersInTheOrderTheyBegan) {
  std::vector<std::string> log;
  auto a = std::make_shared<Node>("a"), b = std::make_shared<Node>("b"), c = std::make_shared<Node>("c");
  b->addEventListener(events::kEnterFrame, recorder(log, "b"));
  a->addEventListener(events::kEnterFrame, recorder(log, "a"));
  // c begins to listen during the frame: it gets the frame event from the next frame on.
  Value startC(Function::make1([&](const Value&) { c->addEventListener(events::kEnterFrame, recorder(log, "c")); }));
  a->addEventListener(events::kEnterFrame, startC);
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  // Without this, startC would add another new recorder to c on the next frame. Node a stays in
  // its place because its first listener remains.
  a->removeEventListener(events::kEnterFrame, startC);
  log.clear();
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
  // An object dropped before its turn gets nothing.
  log.clear();
  Value stopA(Function::make1([&](const Value&) { a.reset(); }));
  b->addEventListener(events::kEnterFrame, stopA);  // drops the last owner of a before its turn
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
}

TEST_F(MainLoopTest, FrameRateSetsTheInterval) {
  loop().setFrameRate(10);
  loop().stepFrame();
  // Ten frames a second make 1000 / 10 = 100 ms a frame, and stepFrame() moves the clock by one
  // such interval.
  EXPECT_EQ(rt().clock().getTimer(), 100);
  loop().stepFrames(3);
  EXPECT_EQ(rt().clock().getTimer(), 400);
  EXPECT_EQ(loop().frameCount(), 4u);
}

TEST_F(MainLoopTest, RepeatingTimerTicksThenCompletes) {
  auto t = std::make_shared<Timer>(1000, 3);
  std::vector<std::string> log;
  t->addEventListener(events::kTimer, recorder(log, "tick"));
  t->addEventListener(events::kTimerComplete, recorder(log, "done"));
  t->start();
  loop().advanceTime(2500);
  // Ticks fall at 1000 and 2000; the third would come at 3000, after this point.
  EXPECT_EQ(t->currentCount(), 2);
  loop().advanceTime(5000);
  // The completion event follows the last tick, and the timer then stops by itself: the clock
  // reaches 7500 without a fourth tick.
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "tick", "done"}));
  EXPECT_FALSE(t->running());
}

class EventDispatchTest : public RuntimeTest {};

TEST_F(EventDispatchTest, CaptureTargetAndBubblePhases) {
  auto root = std::make_shared<Node>("root");
  auto mid = std::make_shared<Node>("mid", root.get());
  auto leaf = std::make_shared<Node>("leaf", mid.get());
  std::vector<std::string> log;
  for (auto* n : {root.get(), mid.get(), leaf.get()}) {
    // The name is copied for the listeners to capture.
    std::string name = n->name;
    n->addEventListener("ping", Value(Function::make1([&log, name](const Value& e) {
                          log.push_back(name + ":capture:" + std::to_string(e.get("eventPhase").toInt32()));
                        })),
                        true);
    n->addEventListener("ping", Value(Function::make1([&log, name](const Value& e) {
                          log.push_back(name + ":" + std::to_string(e.get("eventPhase").toInt32()) + ":" +
                                        e.get("currentTarget").ptr<Node>()->name);
                        })));
  }
  leaf->dispatchEvent(std::make_shared<Event>("ping", true));
  // The event travels down from the root through the capture listeners (phase 1), reaches the
  // target (2) and climbs back (3). The capture listener on the leaf does not run, because the
  // leaf is the target. currentTarget changes along the way to the node whose listener is being
  // called.
  EXPECT_EQ(log, (std::vector<std::string>{"root:capture:1", "mid:capture:1", "leaf:2:leaf", "mid:3:mid", "root:3:root"}));
  log.clear();
  leaf->dispatchEvent(std::make_shared<Event>("ping", false));
  // An event that does not bubble still passes the capture listeners on its way down; just the
  // climb back is left out.
  EXPECT_EQ(log, (std::vector<std::string>{"root:capture:1", "mid:capture:1", "leaf:2:leaf"}));
}

TEST_F(EventDispatchTest, RemovalDuringDispatchSkipsListenersNotYetRun) {
  auto n = std::make_shared<Node>("n");
  std::vector<std::string> log;
  Value second = recorder(log, "second");
  Value late = recorder(log, "late");
  n->addEventListener("x", Value(Function::make1([&](const Value&) {
                        log.push_back("first");
                        // A removal takes effect at once, even for a listener that was about to
                        // run, while an addition waits for the next dispatch. In the second
                        // dispatch this listener adds "late" again, which is ignored as a
                        // duplicate.
                        n->removeEventListener("x", second);
                        n->addEventListener("x", late);
                      })));
  n->addEventListener("x", second);
  n->dispatch("x");
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  n->dispatch("x");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventDispatchTest, PriorityDuplicatesAndFailingListeners) {
  auto n = std::make_shared<Node>("n");
  std::vector<std::string> log;
  Value low = recorder(log, "low");
  n->addEventListener("x", low);
  n->addEventListener("x", low);  // ignored
  n->addEventListener("x", Value(Function::make0([] {})), false, 0);  // takes no event: a script error
  n->addEventListener("x", recorder(log, "high"), false, 5);
  n->dispatch("x");
  // The higher priority runs first although it was added last. The listener that fails, between
  // the two, is traced and does not keep "low" from running.
  EXPECT_EQ(log, (std::vector<std::string>{"high", "low"}));
  auto lines = traces();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ArgumentError"), std::string::npos);
  EXPECT_TRUE(n->hasEventListener("x"));
  n->removeEventListener("x", low);
  // The failing listener and "high" are left. Had the repeated "low" been counted, one more would
  // remain.
  EXPECT_EQ(n->listenerCount("x"), 2u);
}
