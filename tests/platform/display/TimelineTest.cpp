/*
 * Drives movie clips over small hand-built timelines and checks which frame they stand on, which
 * children they hold and when frame scripts run. Clips on the stage move with the steps of the
 * loop; the others move only when told to, and such a jump updates frame and children at once.
 * Children come from the timeline's instances, but what the program does to them is respected
 * until their span ends. Frames count from 1, except in addFrameScript called by name, which
 * counts from 0.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/value/ScriptError.h"

using namespace platform;
using namespace display_test;

namespace {
// Frames 1-10, labels "start"@1 "middle"@5 "end"@9; "keeper" spans 1-10, "blink" 3-4 and 7-8.
std::shared_ptr<Timeline> sampleTimeline() {
  auto t = std::make_shared<Timeline>(10);
  t->addLabel("start", 1);
  t->addLabel("middle", 5);
  t->addLabel("end", 9);
  // Makes a new box at each call, so a child that returns can be told from the earlier one by its
  // pointer.
  auto make = [] { return std::static_pointer_cast<DisplayObject>(box(0, 0, 10, 10)); };
  TimelineInstance keeper;
  keeper.name = "keeper";
  keeper.create = make;
  keeper.firstFrame = 1;
  keeper.lastFrame = 10;
  // The authored place is x = 5, which differs from both the default 0 and the 40 a test sets
  // later.
  keeper.keyframes[1].matrix = Matrix::translation(5, 0);
  t->addInstance(keeper);
  // Two instances share one name, at 3-4 and at 7-8, with a gap between. Depth 1 puts each above
  // "keeper", hence at child index 1.
  for (int first : {3, 7}) {
    TimelineInstance blink;
    blink.name = "blink";
    blink.depth = 1;
    blink.create = make;
    blink.firstFrame = first;
    blink.lastFrame = first + 1;
    blink.keyframes[first].alpha = 0.5;
    t->addInstance(blink);
  }
  return t;
}
}  // namespace

class TimelineTest : public DisplayTest {};

TEST_F(TimelineTest, PlayingClipOnStageAdvancesAndLoops) {
  auto mc = MovieClip::create(sampleTimeline());
  stage().addChild(mc);
  std::vector<int> frames;
  for (int i = 0; i < 12; ++i) {
    loop().stepFrame();
    frames.push_back(mc->currentFrame());
  }
  // Added before the first frame: frame 1 is drawn once, then one frame per frame.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
  // This clip is not on the stage, so the steps of the loop leave it on frame 1.
  auto off = MovieClip::create(sampleTimeline());
  loop().stepFrames(3);
  EXPECT_EQ(off->currentFrame(), 1);
}

TEST_F(TimelineTest, LabelsAndGoto) {
  auto mc = MovieClip::create(sampleTimeline());
  EXPECT_TRUE(mc->gotoAndStop(Value("middle")));
  EXPECT_EQ(mc->currentFrame(), 5);
  EXPECT_EQ(mc->currentLabel(), "middle");
  EXPECT_EQ(mc->currentFrameLabel(), "middle");
  // Frame 6 carries no label: currentLabel still gives the last one passed, "middle" from frame 5,
  // while currentFrameLabel looks at the frame itself and is empty.
  mc->nextFrame();
  EXPECT_EQ(mc->currentLabel(), "middle");
  EXPECT_EQ(mc->currentFrameLabel(), "");
  EXPECT_FALSE(mc->isPlaying());
  EXPECT_THROW(mc->callMethod("gotoAndStop", {Value("nowhere")}), ScriptError);
  // The failed jump has left the clip where it was.
  EXPECT_EQ(mc->currentFrame(), 6);
  // No label is called "3", so the text is read as a frame number.
  mc->callMethod("gotoAndPlay", {Value("3")});
  EXPECT_EQ(mc->currentFrame(), 3);
  EXPECT_TRUE(mc->isPlaying());
  // A number past the end stops at the last frame: 99 becomes 10.
  mc->gotoAndStop(Value(99));
  EXPECT_EQ(mc->currentFrame(), 10);
}

TEST_F(TimelineTest, SpanningChildKeepsStateAndReturningChildIsAuthoredAgain) {
  auto mc = MovieClip::create(sampleTimeline());
  mc->stop();
  auto keeper = mc->getChildByName("keeper");
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->x(), 5);
  EXPECT_EQ(mc->get("keeper").as<DisplayObject>(), keeper);
  // "keeper" spans all ten frames, so the same object must come through the jumps below with this
  // x.
  keeper->setX(40);
  EXPECT_EQ(mc->getChildByName("blink"), nullptr);
  mc->gotoAndStop(Value(3));
  auto blink = mc->getChildByName("blink");
  ASSERT_TRUE(blink);
  EXPECT_EQ(blink->alpha(), 0.5);
  EXPECT_EQ(mc->getChildIndex(blink.get()), 1);
  // Differs from the authored 0.5, so it shows that frame 4 keeps the child as it is and that
  // frame 7 makes a new one, although the jump skips the gap between the spans.
  blink->setAlpha(1);
  mc->gotoAndStop(Value(4));
  EXPECT_EQ(mc->getChildByName("blink"), blink);
  EXPECT_EQ(blink->alpha(), 1);
  mc->gotoAndStop(Value(7));
  auto again = mc->getChildByName("blink");
  ASSERT_TRUE(again);
  EXPECT_NE(again, blink);
  EXPECT_EQ(again->alpha(), 0.5);
  EXPECT_EQ(mc->getChildByName("keeper"), keeper);
  EXPECT_EQ(keeper->x(), 40);
}

TEST_F(TimelineTest, FrameSentToDuringAFrameIsDrawnBeforeMovingOn) {
  auto mc = MovieClip::create(sampleTimeline());
  stage().addChild(mc);
  std::vector<int> seen;
  // The render phase sees what a frame shows.
  loop().addFrameHook(MainLoop::Phase::Render, [&] { seen.push_back(mc->currentFrame()); });
  auto driver = sprite("driver");
  bool jumped = false;
  // The driver is not on the stage; enterFrame reaches it all the same.
  driver->addEventListener(events::kEnterFrame, Value(Function::make1([&](const Value&) {
                             if (mc->currentFrame() == 3 && !jumped) {
                               jumped = true;
                               mc->gotoAndPlay(Value("end"));
                             }
                           })));
  loop().stepFrames(6);
  // In the fourth step the clip still stands on 3 when enterFrame runs. The jump takes it to 9,
  // and that step must not move it on to 10 before rendering, or 9 would not be seen.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 9, 10, 1}));
}

TEST_F(TimelineTest, FrameScriptsRunOnEntryAndFailuresAreTraced) {
  auto mc = MovieClip::create(sampleTimeline());
  stage().addChild(mc);
  std::vector<int> log;
  mc->addFrameScript(2, [&](MovieClip& m) { log.push_back(m.currentFrame()); });
  mc->addFrameScript(3, [&](MovieClip& m) {
    log.push_back(m.currentFrame());
    // Stopping before the failure matters: the stop holds, so five steps end on frame 3, and the
    // error becomes one trace instead of breaking the loop.
    m.stop();
    Value().call();
  });
  loop().stepFrames(5);
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
  EXPECT_EQ(mc->currentFrame(), 3);
  EXPECT_EQ(traces().size(), 1u);
  // By name: frames from 0, scripts as functions; labels as frame-label objects.
  int calls = 0;
  // Index 4 is frame 5 here, whereas the typed calls above name frames 2 and 3 directly. The jump
  // below runs the script at once, with no step of the loop.
  mc->callMethod("addFrameScript", {Value(4), Value(Function::make0([&] { ++calls; }))});
  mc->callMethod("gotoAndStop", {Value(5)});
  EXPECT_EQ(calls, 1);
  Value labels = mc->get("currentLabels");
  EXPECT_EQ(labels.get("length").toNumber(), 3);
  EXPECT_EQ(labels.get(1).get("name").toText(), "middle");
  EXPECT_EQ(labels.get(1).get("frame").toNumber(), 5);
}

TEST_F(TimelineTest, KeyframesMoveUntouchedChildrenAndRemovedChildrenStayGone) {
  auto t = std::make_shared<Timeline>(4);
  // The three are authored alike, moving from x = 0 to x = 30 at frame 3, so any difference comes
  // from what the test does to them.
  for (const char* name : {"free", "moved", "taken"}) {
    TimelineInstance i;
    i.name = name;
    i.create = [] { return std::static_pointer_cast<DisplayObject>(box(0, 0, 5, 5)); };
    i.firstFrame = 1;
    i.lastFrame = 4;
    i.keyframes[1].matrix = Matrix::translation(0, 0);
    i.keyframes[3].matrix = Matrix::translation(30, 0);
    t->addInstance(i);
  }
  auto mc = MovieClip::create(t);
  auto moved = mc->getChildByName("moved");
  // Setting y alone takes the child out of the timeline's hands: at frame 3 its x stays 0 instead
  // of becoming 30.
  moved->setY(7);
  // The span still runs to frame 4 and has a keyframe at 3, yet neither brings the child back.
  mc->removeChild(mc->getChildByName("taken"));
  mc->gotoAndStop(Value(3));
  EXPECT_EQ(mc->getChildByName("free")->x(), 30);
  EXPECT_EQ(moved->x(), 0);
  EXPECT_EQ(moved->y(), 7);
  EXPECT_EQ(mc->getChildByName("taken"), nullptr);
  // Leaving the whole span and coming back brings every one back authored.
  auto again = MovieClip::create(t);
  // The removal belonged to the first clip and did not touch the shared Timeline.
  EXPECT_EQ(again->numChildren(), 3);
  // Timeline children stack below what the program added.
  auto own = sprite("own");
  again->addChild(own);
  again->gotoAndStop(Value(2));
  // The timeline's children hold indexes 0 to 2, and the jump to frame 2 has not moved the added
  // one from 3.
  EXPECT_EQ(again->getChildAt(3), own);
}
