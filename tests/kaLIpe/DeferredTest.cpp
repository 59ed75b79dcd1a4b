// Deferred calls counted on the virtual clock: the frame events at which countdowns,
// repetitions and waits run, stacks, timers and their links.
#include "LinkedToolkitTest.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

// GoogleTest builds a new fixture for each test, so runs and stack names do not pass from one test
// to the next. Loops over cases inside a test share one fixture and have to clean up between
// passes.
class DeferredTest : public LinkedToolkitTest {};

TEST_F(DeferredTest, FrameEventsAtWhichEachRunnerRuns) {
  struct Case {
    const char* name;
    std::function<void(kaLIpe::MiscTools&, const Value&)> start;
    // Frame events are counted from 1, the first one after the start. A countdown of n runs at
    // event n + 1, so the default result of 2 matches a count of 1; an instant of n runs at events
    // 1 to n.
    std::vector<int> frames;
  };
  const std::vector<Case> cases = {
      {"countdown by default", [](auto& m, const Value& e) { m.CountdownLaunch(e); }, {2}},
      {"countdown 0", [](auto& m, const Value& e) { m.CountdownLaunch(e, 0); }, {1}},
      {"countdown 10", [](auto& m, const Value& e) { m.CountdownLaunch(e, 10); }, {11}},
      {"countdown given as text", [](auto& m, const Value& e) { m.CountdownLaunch(e, "3"); }, {4}},
      {"a negative countdown runs as 0 does",
       [](auto& m, const Value& e) { m.CountdownLaunch(e, -1); },
       {1}},
      {"a count set below 0 by a stack word runs at the next frame event",
       [](auto& m, const Value& e) {
         // The second call addresses the same stack S and overwrites its count of 5 with -3, so
         // the element runs at event 1 instead of 6.
         m.CountdownLaunch(e, 5, "S");
         m.CountdownLaunch(e, -3, "SContre");
       },
       {1}},
      {"instant 3", [](auto& m, const Value& e) { m.InstantLaunch(e, 3); }, {1, 2, 3}},
      {"instant by default",
       [](auto& m, const Value& e) { m.InstantLaunch(e); },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"instant 1", [](auto& m, const Value& e) { m.InstantLaunch(e, 1); }, {1}},
      {"instant 0 never runs", [](auto& m, const Value& e) { m.InstantLaunch(e, 0); }, {}},
      {"a negative instant never runs",
       [](auto& m, const Value& e) { m.InstantLaunch(e, -2); },
       {}},
      {"a record with Countdown 2",
       [](auto& m, const Value& e) {
         m.Launch(Value(makeRecord({{"Fonction", e}, {"Countdown", 2}})), "lost");
       },
       {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    c.start(*misc, log.fn(name));
    // Fourteen events go past the latest expected run, at 11, so an unwanted repeat shortly after
    // it would show up too.
    EXPECT_EQ(framesOf(name, 14), c.frames);
    // Clears whatever the case left behind, so that the next one starts with no pending run.
    misc->RefreshAllEvents();
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(DeferredTest, RunsLeaveNothingOnTheCarrierWhenTheyEnd) {
  misc->CountdownLaunch(log.fn("e"), 1);
  misc->CountdownLaunch(log.fn("n"), -4);
  misc->InstantLaunch(log.fn("i"), 2);
  misc->InstantLaunch(log.fn("z"), 0);
  EXPECT_EQ(misc->TransitionCountdown->memberKeys().size(), 5u);  // 2 steps, 2 counts, EventsObject
  // The longest runs here, the countdown of 1 and the instant of 2, finish at event 2; the third
  // event leaves a margin.
  loop().stepFrames(3);
  EXPECT_EQ(misc->TransitionCountdown->memberKeys(), std::vector<std::string>{"EventsObject"});
  EXPECT_EQ(misc->TransitionInstant->memberKeys(), std::vector<std::string>{"EventsObject"});
  // With no run left the carrier also gives up its frame listener, so an idle toolkit does no work
  // per frame.
  EXPECT_FALSE(misc->TransitionCountdown->hasEventListener("enterFrame"));
  EXPECT_EQ(misc->RefreshAllEvents(), 0);
}

TEST_F(DeferredTest, StackWords) {
  // e1 for 5 frames under P; two frame events later, e2 for 5 frames under the second text.
  struct Case {
    const char* second;
    std::vector<int> e1;  // frame events after the first call
  };
  // A count of 5 alone runs at event 6. Two events later 3 remain. "Contre" sets the count back to
  // 5, giving 2 + 6 = 8; "Addition" makes it 3 + 5 = 8, giving 2 + 9 = 11.
  const std::vector<Case> cases = {
      {"PContre", {8}},     // the count set again: the sixth frame event after the second call
      {"PAddition", {11}},  // the counts added: the eleventh after the first call
      {"P", {6}},           // nothing changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    misc->CountdownLaunch(log.fn("e1"), 5, "P");
    loop().stepFrames(2);
    misc->CountdownLaunch(log.fn("e2"), 5, c.second);
    std::vector<int> e1 = framesOf("e1", 14);
    // framesOf counts from the second call, so the two events already stepped are added back.
    for (int& f : e1) f += 2;
    EXPECT_EQ(e1, c.e1);
    // A stack word changes the count of the run in progress, not its element: e2 is ignored in all
    // three cases.
    EXPECT_EQ(log.count("e2"), 0u);
    log.take();
  }
}

TEST_F(DeferredTest, AnEndedStackCanStartAgainFromItsOwnElement) {
  int runs = 0;
  std::function<void()> again;
  // The element restarts its own stack through "again", which launches the element once more. Both
  // lambdas capture by reference, so "again" can be assigned after this point, as long as that
  // happens before the first run. The stack name has to be free by the time the element is called;
  // otherwise the new call would count as one on a running stack and be ignored.
  const Value element = Value(platform::Function::make0([&] {
    if (++runs < 3) misc->CountdownLaunch(Value(platform::Function::make0(again)), 2, "Again");
  }));
  again = [&] { misc->Launch(element); };
  misc->CountdownLaunch(element, 2, "Again");
  loop().stepFrames(3);
  EXPECT_EQ(runs, 1);
  loop().stepFrames(3);  // the new run starts with its full count
  EXPECT_EQ(runs, 2);
  loop().stepFrames(3);
  EXPECT_EQ(runs, 3);
  // The third run starts nothing, so further frames must leave the count at 3.
  loop().stepFrames(6);
  EXPECT_EQ(runs, 3);
}

TEST_F(DeferredTest, RefreshCancelsRunsAndFreesTheirStackNames) {
  misc->CountdownLaunch(log.fn("gone"), 2, "S");
  // The return value is the number of runs cancelled.
  EXPECT_EQ(misc->RefreshAllEvents(), 1);
  loop().stepFrames(5);
  EXPECT_TRUE(log.take().empty());
  // Reusing S proves that the name was released: on a stack still held, this second element would
  // be ignored.
  misc->CountdownLaunch(log.fn("again"), 0, "S");
  EXPECT_EQ(framesOf("again", 3), std::vector<int>{1});
}

TEST_F(DeferredTest, WaitsTestAWatchedValue) {
  struct Case {
    const char* name;
    Value value;
    Value options;
    std::vector<double> scores;  // the watched value at frame events 1, 2, ...
    std::vector<int> frames;
    bool endsRegistered;
  };
  // The watched value stands on the left of the operator, so ">" with 5 is met by 6. A limit of n
  // frames allows n + 1 tests: with 2, a match at event 3 still counts and one at event 4 comes
  // too late. Without options the test is equality, and the text "4" matches the number 4. A plain
  // 0 as options means no limit.
  const std::vector<Case> cases = {
      {"met on the second test",
       5,
       Value(makeRecord({{"operator", ">"}, {"frames", 2}})),
       {1, 6, 7, 8},
       {2},
       false},
      {"met on the last test",
       5,
       Value(makeRecord({{"operator", ">"}, {"frames", 2}})),
       {1, 2, 9, 9},
       {3},
       false},
      {"too late",
       5,
       Value(makeRecord({{"operator", ">"}, {"frames", 2}})),
       {1, 2, 3, 9},
       {},
       false},
      {"equal, a numeric text", "4", Value(), {1, 4, 4}, {2}, false},
      {"different", 1, Value(makeRecord({{"operator", "!"}})), {1, 1, 1, 2}, {4}, false},
      {"smaller", 3, Value(makeRecord({{"operator", "<"}})), {5, 4, 2}, {3}, false},
      {"no limit", 5, 0, {1, 1, 1, 1, 1, 1, 1, 1}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->set("score", c.scores.front());
    misc->WaitLaunch(log.fn("met"), "score", c.value, c.options);
    std::vector<int> frames;
    for (std::size_t f = 0; f < c.scores.size(); ++f) {
      // The score is set before the step, so event f + 1 tests scores[f].
      root->set("score", c.scores[f]);
      loop().stepFrame();
      if (!log.take().empty()) frames.push_back(static_cast<int>(f) + 1);
    }
    EXPECT_EQ(frames, c.frames);
    // A wait that was met or ran out must have removed its listener; the unlimited one is still
    // waiting and keeps it.
    EXPECT_EQ(misc->TransitionWait->hasEventListener("enterFrame"), c.endsRegistered);
    misc->RefreshAllEvents();
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(DeferredTest, WaitStacks) {
  root->set("flag", false);
  misc->WaitLaunch(log.fn("w1"), "flag", true, Value(makeRecord({{"frames", 1}, {"pile", "W"}})));
  // "Contre" gives the running wait a new limit; the second element is ignored.
  misc->WaitLaunch(log.fn("w2"), "flag", true,
                   Value(makeRecord({{"frames", 4}, {"pile", "WContre"}})));
  // The first limit of 1 would have ended the wait after event 2. With the new limit of 4 it lasts
  // until event 5, so the flag raised before event 4 is still seen.
  loop().stepFrames(3);
  root->set("flag", true);
  loop().stepFrame();
  EXPECT_EQ(log.take(), std::vector<std::string>{"w1()"});
}

TEST_F(DeferredTest, TimeLaunchRunsOnceAfterItsDelay) {
  const Value id = misc->TimeLaunch(log.fn("later"), 100);
  EXPECT_TRUE(id.isNumber());
  // Stopping one unit short of the delay checks that the call is not early; the next unit must
  // trigger it.
  loop().advanceTime(99);
  EXPECT_TRUE(log.take().empty());
  loop().advanceTime(1);
  EXPECT_EQ(log.take().size(), 1u);
  loop().advanceTime(1000);
  EXPECT_TRUE(log.take().empty());
  // The delay runs on a timer and leaves no member on the countdown carrier.
  EXPECT_EQ(misc->TransitionCountdown->memberKeys().size(), 0u);
}

TEST_F(DeferredTest, IntervalsRepeatAndAreReplacedByName) {
  misc->AddInterval("x", log.fn("e"));
  loop().advanceTime(100);
  // Four calls in 100 units and two in 50 fit a default period of 25.
  EXPECT_EQ(log.take().size(), 4u);
  misc->AddInterval("x", log.fn("g"));
  loop().advanceTime(50);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"g()", "g()"}));
  // Removing an unknown name does nothing and traces nothing, as the end of the test checks.
  misc->RemoveInterval("y");
  misc->RemoveInterval("x");
  loop().advanceTime(100);
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(traces().empty());
}

TEST_F(DeferredTest, ALinkedIntervalStopsAtTheFirstTickAfterItsMemberWent) {
  auto r = makeRecord({{"k", true}});
  for (const char* key : {"Nom", "Name"}) {
    SCOPED_TRACE(key);
    // The previous pass left k null, and a link to a null member would stop the new interval at
    // its first tick.
    r->put("k", true);
    misc->AddInterval("x", log.fn("e"), 100, Value(makeRecord({{"Cible", Value(r)}, {key, "k"}})));
    loop().advanceTime(200);
    EXPECT_EQ(log.take().size(), 2u);
    r->put("k", Value::null());
    loop().advanceTime(100);
    EXPECT_EQ(log.take().size(), 1u);  // it still ran at that tick
    loop().advanceTime(500);
    EXPECT_TRUE(log.take().empty());
  }
  // A link with a target alone stops at the first tick.
  misc->AddInterval("y", log.fn("e"), 100, Value(makeRecord({{"Cible", Value(r)}})));
  loop().advanceTime(500);
  // With no member name there is nothing to find in the target, so the interval runs once and
  // stops.
  EXPECT_EQ(log.take().size(), 1u);
}

TEST_F(DeferredTest, AnIntervalRestartedByItsOwnElementKeepsRunning) {
  int ticks = 0;
  const Value restart = Value(platform::Function::make0([&] {
    if (++ticks == 1)
      misc->AddInterval("x", Value(platform::Function::make0([&] { ++ticks; })), 10);
  }));
  // The first interval stops itself through its link; the one its element started stays.
  misc->AddInterval("x", restart, 10, Value(makeRecord({{"Cible", Value(makeRecord())}})));
  // The tick at 10 runs the first element, which starts a new "x"; the ticks at 20, 30, 40 and 50
  // add four more, making 5. If the first interval ended itself by name, it would take the new one
  // down too and the count would stay at 1.
  loop().advanceTime(50);
  EXPECT_EQ(ticks, 5);
  // The running element holds ticks by reference, so the interval must be gone before this local
  // variable is.
  misc->RemoveInterval("x");
}
