/*
 * Feeds raw pointer, touch, key and wheel input to the input manager and checks the events that
 * elements receive. Most tests place a few pads on the stage, attach listeners that append to a
 * log, and compare the whole log, so order and missing events count as much as the events
 * themselves. Double clicks also depend on the loop's time, which the tests advance by hand.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/input/InputManager.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

using namespace platform;
using namespace display_test;

namespace {
// The fill starts at the pad's own origin and the pad is then moved, so local and stage
// coordinates differ and a mix-up would show.
std::shared_ptr<Sprite> pad(std::string name, double x, double y, double w, double h) {
  auto s = sprite(std::move(name));
  s->graphics().beginFill(0x0000FF);
  s->graphics().drawRect(0, 0, w, h);
  s->setX(x);
  s->setY(y);
  return s;
}

// Logs "<name>:<type>" for each listed type reaching d (target and bubble phases).
void logTypes(std::vector<std::string>& log, DisplayObject& d,
              std::initializer_list<const char*> types) {
  for (const char* t : types) d.addEventListener(t, recorder(log, d.name() + ":" + t));
}
}  // namespace

class InputTest : public DisplayTest {
 protected:
  InputManager& input() { return InputManager::of(rt()); }
};

TEST_F(InputTest, PhasesRunCaptureTargetBubbleUpToTheStage) {
  auto a = pad("a", 100, 0, 200, 200), b = sprite("b"), c = pad("c", 10, 0, 50, 50);
  stage().addChild(a);
  a->addChild(b);
  b->addChild(c);
  std::vector<std::string> log;
  // The local position is read while the listener runs, because it is relative to the element then
  // handling the event.
  auto phaseLogger = [&log](const std::string& who) {
    return Value(Function::make1([&log, who](const Value& ev) {
      auto* e = ev.ptr<MouseEvent>();
      log.push_back(who + ":" + std::to_string(static_cast<int>(e->phase())) + ":" +
                    numberToText(e->local().x));
    }));
  };
  // The casts give the list a single pointer type. The last argument, true, registers these
  // listeners for the capture phase, which runs from the stage down before the target is reached.
  for (EventDispatcher* d :
       {static_cast<EventDispatcher*>(&stage()), static_cast<EventDispatcher*>(a.get()),
        static_cast<EventDispatcher*>(b.get())})
    d->addEventListener(events::kClick,
                        phaseLogger(static_cast<DisplayObject*>(d)->name() + "/capture"), true);
  c->addEventListener(events::kClick, phaseLogger("c"));
  b->addEventListener(events::kClick, phaseLogger("b"));
  a->addEventListener(events::kClick, phaseLogger("a"));
  stage().addEventListener(events::kClick, phaseLogger("stage"));
  input().pointerDown(150, 10);
  input().pointerUp(150, 10);
  // The click is at stage x 150. Pad a starts at 100, so a and b, which has no shift of its own,
  // see 50; c lies 10 further in and sees 40. The middle number is the phase: 1 capture, 2 target,
  // 3 bubble.
  EXPECT_EQ(log,
            (std::vector<std::string>{"stage/capture:1:150", "a/capture:1:50", "b/capture:1:50",
                                      "c:2:40", "b:3:50", "a:3:50", "stage:3:150"}));
}

TEST_F(InputTest, ListenersRemovedOrStoppedDuringDispatchDoNotRun) {
  auto a = pad("a", 0, 0, 100, 100), c = pad("c", 0, 0, 10, 10);
  stage().addChild(a);
  a->addChild(c);
  std::vector<std::string> log;
  Value second = recorder(log, "c:second");
  Value onA = recorder(log, "a");
  // This listener removes one that is next in line on the same element and one on the parent. Both
  // were registered when the dispatch began, yet neither may run.
  c->addEventListener(events::kMouseDown, Value(Function::make1([&](const Value&) {
                        log.push_back("c:first");
                        c->removeEventListener(events::kMouseDown, second);
                        a->removeEventListener(events::kMouseDown, onA);
                      })));
  c->addEventListener(events::kMouseDown, second);
  a->addEventListener(events::kMouseDown, onA);
  stage().addEventListener(events::kMouseDown, recorder(log, "stage"));
  input().pointerDown(5, 5);
  // Removing listeners does not stop the event itself, so the stage still hears it.
  EXPECT_EQ(log, (std::vector<std::string>{"c:first", "stage"}));
  log.clear();
  c->addEventListener(events::kMouseUp, Value(Function::make1([&](const Value& ev) {
                        log.push_back("c:up");
                        // Stopping propagation, by contrast, keeps the event from the stage.
                        ev.ptr<Event>()->stopPropagation();
                      })));
  stage().addEventListener(events::kMouseUp, recorder(log, "stage:up"));
  input().pointerUp(5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"c:up"}));
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  auto a = pad("a", 0, 0, 100, 100), b = pad("b", 200, 0, 100, 100);
  stage().addChild(a);
  stage().addChild(b);
  std::vector<std::string> log;
  for (auto* d : {a.get(), b.get()})
    logTypes(log, *d,
             {events::kMouseDown, events::kMouseUp, events::kClick, events::kReleaseOutside,
              events::kDoubleClick});
  input().pointerDown(10, 10);
  input().pointerUp(20, 20);
  input().pointerDown(10, 10);
  input().pointerUp(210, 10);
  // The second press starts on a but ends over b. So b gets the mouseUp, a gets releaseOutside,
  // and nobody gets a click.
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click", "a:mouseDown",
                                           "b:mouseUp", "a:releaseOutside"}));
  // A second click soon on a double-click element is a double click.
  log.clear();
  // Lets enough time pass that the clicks above cannot pair with the next one.
  loop().advanceTime(1000);
  a->setDoubleClickEnabled(true);
  input().pointerDown(10, 10);
  input().pointerUp(10, 10);
  // A gap of 200 is short enough for a pair, and doubleClick then takes the place of the second
  // click. The later gap of 1000 starts afresh with a plain click.
  loop().advanceTime(200);
  input().pointerDown(10, 10);
  input().pointerUp(10, 10);
  loop().advanceTime(1000);
  input().pointerDown(10, 10);
  input().pointerUp(10, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click", "a:mouseDown",
                                           "a:mouseUp", "a:doubleClick", "a:mouseDown", "a:mouseUp",
                                           "a:click"}));
}

TEST_F(InputTest, HoverSendsOutRollOutRollOverOver) {
  auto p = pad("p", 0, 0, 300, 100), a = pad("a", 0, 0, 100, 100), b = pad("b", 200, 0, 100, 100);
  stage().addChild(p);
  p->addChild(a);
  p->addChild(b);
  std::vector<std::string> log;
  for (auto* d : {p.get(), a.get(), b.get()})
    logTypes(log, *d, {events::kMouseOver, events::kMouseOut, events::kRollOver, events::kRollOut});
  // Roll events go to every element entered, outermost first, and do not bubble. The mouseOver
  // goes to a alone and reaches p by bubbling, which is why p logs it last.
  input().pointerMove(10, 10);
  EXPECT_EQ(log,
            (std::vector<std::string>{"p:rollOver", "a:rollOver", "a:mouseOver", "p:mouseOver"}));
  log.clear();
  // The pointer goes from a to b without leaving p, so p gets no roll events, just the bubbled
  // mouseOut and mouseOver.
  input().pointerMove(210, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseOut", "p:mouseOut", "a:rollOut", "b:rollOver",
                                           "b:mouseOver", "p:mouseOver"}));
  log.clear();
  // Now p is left as well, and rollOut runs from the inner element outwards.
  input().pointerMove(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"b:mouseOut", "p:mouseOut", "b:rollOut", "p:rollOut"}));
}

TEST_F(InputTest, TapOnTouchGivesTouchTapAndClick) {
  auto a = pad("a", 0, 0, 100, 100);
  stage().addChild(a);
  std::vector<std::string> log;
  logTypes(log, *a,
           {events::kTouchBegin, events::kTouchEnd, events::kTouchTap, events::kMouseDown,
            events::kMouseUp, events::kClick});
  input().touchBegin(7, 50, 50);
  // Lifting the finger a little away from where it landed, by 2 and 1, must still count as a tap.
  input().touchEnd(7, 52, 51);
  // At both press and release, the touch events come before the mouse events made from them.
  EXPECT_EQ(log, (std::vector<std::string>{"a:touchBegin", "a:mouseDown", "a:touchEnd",
                                           "a:touchTap", "a:mouseUp", "a:click"}));
  // Without touch events the primary point still drives the pointer.
  log.clear();
  input().multitouch().setInputMode("none");
  input().touchBegin(8, 50, 50);
  input().touchEnd(8, 50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click"}));
}

TEST_F(InputTest, TwoTouchesOnlyThePrimaryMovesThePointer) {
  auto a = pad("a", 0, 0, 400, 400);
  stage().addChild(a);
  std::vector<std::string> log;
  // One log entry holds type, point id, a P for the primary point and the stage x, so
  // touchBegin#1P@10 is the primary point 1 landing at 10.
  auto touchLogger = Value(Function::make1([&](const Value& ev) {
    auto* e = ev.ptr<TouchEvent>();
    log.push_back(e->type() + "#" + std::to_string(e->touchPointID) +
                  (e->isPrimaryTouchPoint ? "P" : "") + "@" + numberToText(e->stageX));
  }));
  for (const char* t : {events::kTouchBegin, events::kTouchMove, events::kTouchEnd})
    a->addEventListener(t, touchLogger);
  int moves = 0;
  a->addEventListener(events::kMouseMove, Value(Function::make1([&](const Value&) { ++moves; })));
  input().touchBegin(1, 10, 10);
  input().touchBegin(2, 100, 100);
  EXPECT_EQ(input().touchesDown(), 2);
  input().touchMove(2, 120, 100);
  input().touchMove(1, 20, 10);
  input().touchEnd(1, 20, 10);
  // The second finger is not promoted when the primary one lifts. Its moves stay touch events and
  // leave the pointer where it was.
  input().touchMove(2, 140, 100);
  input().touchEnd(2, 140, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin#1P@10", "touchBegin#2@100",
                                           "touchMove#2@120", "touchMove#1P@20", "touchEnd#1P@20",
                                           "touchMove#2@140", "touchEnd#2@140"}));
  EXPECT_EQ(moves, 2);  // to the press point, then the primary's move
  // The pointer rests at 20, where the primary finger was lifted, not at the second finger's 140.
  EXPECT_EQ(stage().mouseStageX(), 20);
  // After both are up, the next first point is primary again.
  log.clear();
  input().touchBegin(3, 30, 30);
  EXPECT_EQ(log.front(), "touchBegin#3P@30");
}

TEST_F(InputTest, DragFollowsThePointerWithinBounds) {
  auto a = pad("a", 100, 100, 50, 50);
  auto holder = sprite("holder");
  // The shift makes stage and parent coordinates differ, since x and the drag bounds are both in
  // the holder's space.
  holder->setX(10);
  stage().addChild(holder);
  holder->addChild(a);
  // With false, the pad keeps the distance between its origin and the pointer instead of jumping
  // to centre on it.
  a->addEventListener(events::kMouseDown, Value(Function::make1([&](const Value&) {
                        a->startDrag(false, Rect{0, 0, 200, 150});
                      })));
  input().pointerDown(120, 110);  // 10,10 into the pad
  input().pointerMove(150, 130);
  // Stage x 150 is 140 in the holder, less the 10 by which the pad was gripped, which gives 130.
  // The holder has no vertical shift, so y is 130 - 10 = 120.
  EXPECT_EQ(a->x(), 130);
  EXPECT_EQ(a->y(), 120);
  input().pointerMove(400, 400);
  // Without limits the pad would go to (380, 390); the bounds hold its origin at (200, 150).
  EXPECT_EQ(a->x(), 200);
  EXPECT_EQ(a->y(), 150);
  // Once the drag has stopped, further pointer moves must leave the pad in place.
  a->stopDrag();
  input().pointerUp(400, 400);
  input().pointerMove(0, 0);
  EXPECT_EQ(a->x(), 200);
}

TEST_F(InputTest, KeysGoToTheFocusedElementAndBubble) {
  auto a = pad("a", 0, 0, 100, 100);
  a->setTabEnabled(true);
  stage().addChild(a);
  std::vector<std::string> log;
  auto keyLogger = [&log](std::string who) {
    return Value(Function::make1([&log, who](const Value& ev) {
      auto* e = ev.ptr<KeyboardEvent>();
      log.push_back(who + ":" + e->type() + ":" + std::to_string(e->keyCode) + "/" +
                    std::to_string(e->charCode));
    }));
  };
  a->addEventListener(events::kKeyDown, keyLogger("a"));
  stage().addEventListener(events::kKeyDown, keyLogger("stage"));
  // Nothing has the focus yet, so the key goes straight to the stage.
  input().keyDown(keys::kEnter);
  input().pointerDown(10, 10);
  EXPECT_EQ(stage().focus(), a);
  // The letter takes two bytes in UTF-8 but gives one event, with character code 233 and key code
  // 0 because no particular key is known.
  input().typeText("é");
  // A press on the empty stage takes the focus away from the pad.
  input().pointerDown(300, 300);
  EXPECT_EQ(stage().focus(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"stage:keyDown:13/0", "a:keyDown:0/233",
                                           "stage:keyDown:0/233"}));
}

TEST_F(InputTest, ListenerFailureIsTracedAndInputGoesOn) {
  auto a = pad("a", 0, 0, 100, 100);
  stage().addChild(a);
  // Calling an empty value raises a TypeError inside the listener.
  a->addEventListener(events::kMouseDown,
                      Value(Function::make1([](const Value&) { Value().call(); })));
  int downs = 0;
  stage().addEventListener(events::kMouseDown,
                           Value(Function::make1([&](const Value&) { ++downs; })));
  input().pointerDown(5, 5);
  // The error ends that one listener, and the event still bubbles to the stage.
  EXPECT_EQ(downs, 1);
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Uncaught TypeError"), std::string::npos);
}

TEST_F(InputTest, WheelGoesUnderThePointerWithItsDelta) {
  auto a = pad("a", 0, 0, 100, 100);
  stage().addChild(a);
  std::vector<int> deltas;
  stage().addEventListener(events::kMouseWheel, Value(Function::make1([&](const Value& ev) {
                             auto* e = ev.ptr<MouseEvent>();
                             // The listener is on the stage, but the target must be the pad under
                             // the pointer. The two deltas checked below also prove that this line
                             // ran.
                             EXPECT_EQ(e->target(), a);
                             deltas.push_back(e->delta);
                           })));
  input().wheel(50, 50, 3);
  input().wheel(50, 50, -1);
  EXPECT_EQ(deltas, (std::vector<int>{3, -1}));
}
