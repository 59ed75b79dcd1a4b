// The frame tween on the virtual clock: precomputed values along the speed curves, the
// frame on which each value and the final arrive, replacement by name, the fade-out before
// destruction and the stepped tint.
#include <cmath>

#include "LinkedToolkitTest.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe_test {
namespace {

using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

std::vector<double> rounded(const platform::List& l) {
  std::vector<double> out;
  // Rounding to three decimals lets the tables spell out thirds: 37.777... is compared as 37.778.
  for (const Value& v : l.items()) out.push_back(std::round(v.toNumber() * 1000) / 1000);
  return out;
}

// Every test gets a fresh clip already on the stage, plus a frame counter that starts wherever
// startCounting() is called.
class TweenTest : public LinkedToolkitTest {
 protected:
  TweenTest() {
    clip = std::make_shared<MovieClip>();
    stage.addChild(clip);
  }
  // A final that notes the frame event on which it ran.
  Value finalNoting(int& frame) {
    // During the first frame event after startCounting() the count still equals start, so adding 1
    // numbers that event 1. The frame variable is captured by reference and must live as long as
    // the tween can run.
    return Value(platform::Function::make([this, &frame](const platform::Args&) {
      // The frame count grows at the end of each frame.
      frame = static_cast<int>(loop().frameCount()) - start + 1;
      return Value();
    }));
  }
  // Call this before the tween starts, since finalNoting() measures from here.
  void startCounting() { start = static_cast<int>(loop().frameCount()); }
  // x after each of the next n frame events.
  std::vector<double> xOverFrames(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      // x is read after the frame has run, so the first entry is what the first frame event set,
      // not the value before the tween.
      loop().stepFrame();
      out.push_back(std::round(clip->x() * 1000) / 1000);
    }
    return out;
  }

  std::shared_ptr<MovieClip> clip;
  int start = 0;
};

// A single curve yields one value more than its steps because the start is included. A two-part
// curve drops the start of each part, so "Natural" over 10 steps has 10 values.
TEST_F(TweenTest, MorphNumberFollowsEachCurve) {
  struct Case {
    double from, to, steps;
    Value curve;
    std::vector<double> expected;
  } cases[] = {
      {0, 100, 10, "Constant", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {0,
       100,
       10,
       "Deceleration",
       {0, 20, 37.778, 53.333, 66.667, 77.778, 86.667, 93.333, 97.778, 100, 100}},
      {0,
       100,
       10,
       "Acceleration",
       {0, 0, 2.222, 6.667, 13.333, 22.222, 33.333, 46.667, 62.222, 80, 100}},
      {0, 100, 10, "Natural", {0, 5, 15, 30, 50, 70, 85, 95, 100, 100}},
      {0, 100, 10, "Bounce", {-10, -10, 0, 20, 50, 80, 100, 110, 110, 100}},
      {0, 100, 10, "Mecanical", {20, 35, 45, 50, 50, 50, 55, 65, 80, 100}},
      {0, 100, 10, "SuperBounce", {-30, -40, -30, 0, 50, 100, 130, 140, 130, 100}},
      {0, 100, 10, "MegaBounce", {-50, -70, -60, -20, 50, 120, 160, 170, 150, 100}},
      {0, 100, 4, "Deceleration", {0, 50, 83.333, 100, 100}},
      {-100, 100, 10, "Natural", {-100, -90, -70, -40, 0, 40, 70, 90, 100, 100}},
      // Four parts of 3, 3, 3 and 2 steps.
      {0, 100, 10, "DoubleNature", {16.667, 25, 25, 25, 33.333, 50, 66.667, 75, 75, 75, 100}},
      // A percentage given as a number or a numeric text, a list of percentages.
      {0, 100, 4, 100, {0, 50, 83.333, 100, 100}},
      {0, 100, 4, "100", {0, 50, 83.333, 100, 100}},
      {0, 100, 4, Value(makeList({-100, 100})), {0, 50, 100, 100}},
      // One step or none: the start and the end; a list curve: its parts' ends.
      {0, 100, 1, "Deceleration", {0, 100}},
      {0, 100, 0, "Constant", {0, 100}},
      {0, 100, 0, "Natural", {50, 100}},
      {0, 100, 1, "Natural", {50, 100}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rounded(*misc->MorphNumber(c.from, c.to, c.steps, c.curve)), c.expected)
        << describe(c.curve) << " " << c.steps;
  // None of the curves in the table may trigger the unknown-curve trace.
  EXPECT_TRUE(traces().empty());
}

TEST_F(TweenTest, AnUnknownCurveIsTracedAndRunsLinear) {
  EXPECT_EQ(rounded(*misc->MorphNumber(0, 10, 2, "Wobble")), (std::vector<double>{0, 5, 10}));
  // The known names are appended after errorBlock() has closed the frame, so they are expected as
  // separate lines below the final rule.
  auto expected = errorBlock(
      "MiscTools", "MorphNumber",
      {"La vitesse «Wobble» n'existe pas.", "Les vitesses nominatives existantes sont : "});
  for (const char* name :
       {"Constant", "Deceleration", "Acceleration", "Natural", "Mecanical", "DoubleNature",
        "DoubleMecanical", "Bounce", "SuperBounce", "MegaBounce"})
    expected.push_back(name);
  EXPECT_EQ(traces(), expected);
}

TEST_F(TweenTest, TenFramesSetTheValueOnElevenFrameEventsAndRunTheFinalOnTheLast) {
  clip->setX(5);
  int finalAt = 0;
  startCounting();
  misc->Next("slide", clip, Value(makeRecord({{"x", 105}})), 10, "Constant", finalNoting(finalAt));
  // The first event writes the start value 5 and each later one adds (105 - 5) / 10, so ten frames
  // need eleven events.
  EXPECT_EQ(xOverFrames(11), (std::vector<double>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105}));
  EXPECT_EQ(finalAt, 11);
  // While the tween runs, its name on the clip holds a function. Afterwards that slot is null, the
  // Change record keeps its key with a null value, and the frame listener is gone.
  EXPECT_TRUE(clip->get("slide").isNull());
  EXPECT_EQ(describe(clip->get("slideChange")), "{x: null}");
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
  loop().stepFrames(3);
  EXPECT_EQ(finalAt, 11) << "the final runs once";
}

TEST_F(TweenTest, NoneOrOneFrameSwapsOverTwoFrameEvents) {
  struct Case {
    int frames;
    Value curve;
    std::vector<double> expected;
  } cases[] = {{0, "Constant", {0, 100}},
               {0, "Deceleration", {0, 100}},
               {0, "Natural", {50, 100}},
               {1, "Constant", {0, 100}},
               {1, "Natural", {50, 100}}};
  for (const auto& c : cases) {
    // The clip and the clock are shared by all rows, so position and counter are reset before each
    // tween.
    clip->setX(0);
    int finalAt = 0;
    startCounting();
    misc->Next("swap", clip, Value(makeRecord({{"x", 100}})), c.frames, c.curve,
               finalNoting(finalAt));
    EXPECT_EQ(xOverFrames(2), c.expected) << c.frames << " " << describe(c.curve);
    EXPECT_EQ(finalAt, 2) << c.frames << " " << describe(c.curve);
  }
}

TEST_F(TweenTest, ASecondTweenOfTheSameNameDropsTheFirstFinalAndStartsFromHere) {
  int first = 0, second = 0;
  startCounting();
  misc->Next("openTransition", clip, Value(makeRecord({{"x", 100}})), 10, "Constant",
             finalNoting(first));
  EXPECT_EQ(xOverFrames(4), (std::vector<double>{0, 10, 20, 30}));
  misc->Next("openTransition", clip, Value(makeRecord({{"x", 0}})), 3, "Constant",
             finalNoting(second));
  // The new tween starts from the current 30, not from the first one's origin, and first writes
  // that value again before stepping down by 10.
  EXPECT_EQ(xOverFrames(6), (std::vector<double>{30, 20, 10, 0, 0, 0}));
  EXPECT_EQ(first, 0);
  // Four events of the first tween plus four of the second: three frames and the start value.
  EXPECT_EQ(second, 8);
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
}

TEST_F(TweenTest, TweensOfOtherNamesRunSideBySideTheLaterWinningOnASharedProperty) {
  // Both tweens write x during the same events. The one started later has the last word on x,
  // while y belongs to the first alone and reaches 10.
  misc->Next("a", clip, Value(makeRecord({{"x", 10}, {"y", 10}})), 1);
  misc->Next("b", clip, Value(makeRecord({{"x", -10}})), 1);
  loop().stepFrames(2);
  EXPECT_EQ(clip->x(), -10);
  EXPECT_EQ(clip->y(), 10);
}

TEST_F(TweenTest, HideAndRemoveComeBeforeTheFinal) {
  bool visibleAtFinal = true, onStageAtFinal = true;
  // The final records what it sees at the moment it runs; checking the clip afterwards would not
  // prove the order.
  auto final = platform::Function::make([&](const platform::Args&) {
    visibleAtFinal = clip->visible();
    onStageAtFinal = clip->parent() != nullptr;
    return Value();
  });
  misc->Next("out", clip, Value(makeRecord({{"alpha", 0}})), 2, "Constant", Value(final),
             Value(makeRecord({{"hide", true}, {"remove", true}})));
  // Starting an alpha tween switches the blend mode at once, before any frame has run.
  EXPECT_EQ(clip->blendMode(), "layer");
  loop().stepFrames(3);
  EXPECT_FALSE(visibleAtFinal);
  EXPECT_FALSE(onStageAtFinal);
  EXPECT_EQ(clip->alpha(), 0);
}

TEST_F(TweenTest, TheShortFormWordsAndOptions) {
  // Element first: "NextTransition", 10 frames, linear, the word "hide" as final.
  auto options = makeRecord({{"BlendMode", false}});
  misc->Next(Value(clip), Value(makeRecord({{"alpha", 0.5}})), Value(), 10, "hide", Value(options));
  // A running tween is found on the clip under its name, here the default one. The BlendMode
  // option set to false keeps the blend mode as it was.
  EXPECT_TRUE(clip->get("NextTransition").isFunction());
  EXPECT_EQ(clip->blendMode(), "normal");
  // Ten events leave the tween one short of its end, so the clip is still visible; the eleventh
  // applies the last value and hides it.
  loop().stepFrames(10);
  EXPECT_TRUE(clip->visible());
  loop().stepFrame();
  EXPECT_FALSE(clip->visible());
  EXPECT_DOUBLE_EQ(clip->alpha(), 0.5);

  // By name with the shifted defaults: a curve of 10 and a final "Constant" mean none.
  clip->setX(0);
  misc->callMethod("next", {Value(clip), Value(makeRecord({{"x", 20}}))});
  EXPECT_EQ(xOverFrames(11).back(), 20);
  // The caller's options record must come back unchanged, so that it can be reused for another
  // tween.
  EXPECT_EQ(describe(options), "{BlendMode: false}");
  EXPECT_TRUE(traces().empty());
}

TEST_F(TweenTest, StatesGiveTheTargetsSpeedCurveAndFinal) {
  int finalAt = 0;
  // The name of the tween doubles as the key of the target state. "speed" supplies the number of
  // frames, so 3 gives four events, and "fonctionFinal" supplies the final.
  auto states = makeRecord({{"open", Value(makeRecord({{"x", 30}}))},
                            {"speed", 3},
                            {"fonctionFinal", finalNoting(finalAt)}});
  clip->set("States", Value(states));
  startCounting();
  misc->Next("open", clip);
  EXPECT_EQ(xOverFrames(4), (std::vector<double>{0, 10, 20, 30}));
  EXPECT_EQ(finalAt, 4);
  // The first run leaves an empty parameters record for this state.
  EXPECT_EQ(describe(states->at("openParameters")), "{}");

  // Settings for one state take precedence over the shared speed of 3 and over the 99 passed
  // below. One "Natural" step from 30 to 0 goes through the midpoint, giving 15 and then 0.
  states->put("openParameters", Value(makeRecord({{"speed", 1}, {"transition", "Natural"}})));
  states->put("open", Value(makeRecord({{"x", 0}})));
  misc->Next("open", clip, Value::null(), 99);
  EXPECT_EQ(xOverFrames(2), (std::vector<double>{15, 0}));
}

TEST_F(TweenTest, ATweenWithoutTargetsEndsAtItsFirstFrameEvent) {
  int finalAt = 0;
  startCounting();
  misc->Next("empty", clip, Value::null(), 10, "Constant", finalNoting(finalAt),
             Value(makeRecord({{"hide", true}})));
  // With nothing to move, the ten frames are not waited for; the final and the hide option still
  // take effect.
  loop().stepFrame();
  EXPECT_EQ(finalAt, 1);
  EXPECT_FALSE(clip->visible());
}

TEST_F(TweenTest, AnUnknownFinalWordIsTracedAndTheTweenRunsWithoutIt) {
  misc->Next("spin", clip, Value(makeRecord({{"x", 1}})), 1, "Constant", "twirl");
  const auto lines = traces();
  ASSERT_FALSE(lines.empty());
  // The search looks for this one line, so the rest of the error block may change without breaking
  // the test.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Le raccourcie «twirl» n'existe pas."),
            lines.end());
  loop().stepFrames(2);
  EXPECT_EQ(clip->x(), 1);
}

TEST_F(TweenTest, DisappearShrinksOrFadesThenDestroys) {
  struct Case {
    Value type;
    int frames;
    const char* property;
  } cases[] = {
      {"Taille 5", 6, "scaleX"}, {"Alpha 10 Natural", 10, "alpha"}, {"Alpha", 21, "alpha"}};
  for (const auto& c : cases) {
    auto holder = std::make_shared<MovieClip>();
    stage.addChild(holder);
    const Value element = misc->NewElement(Value::null(), holder, "gone");
    misc->Disappear(element, c.type);
    // Stopping one event early shows that the element is still there; the next event must both
    // remove it and clear its name on the holder.
    loop().stepFrames(c.frames - 1);
    EXPECT_EQ(holder->numChildren(), 1) << describe(c.type);
    EXPECT_TRUE(element.get(c.property).isNumber()) << describe(c.type);
    loop().stepFrame();
    EXPECT_EQ(holder->numChildren(), 0) << describe(c.type);
    EXPECT_TRUE(holder->get("gone").isNull()) << describe(c.type);
  }
}

TEST_F(TweenTest, SetNextColorStepsOneDigitPerFrame) {
  EXPECT_EQ(describe(clip->get("CouleurActuelle")), "undefined");
  misc->SetNextColor(clip, "FF0000");
  // The first colour has nothing to start from, so it is applied at once and no frame listener is
  // added.
  EXPECT_EQ(clip->colorTransform().color(), 0xFF0000u);
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
  misc->SetNextColor(clip, "00FF00");
  loop().stepFrame();
  // Each hexadecimal digit moves by one towards its target: F to E in the red pair, 0 to 1 in the
  // green pair. F to 0 takes 15 frames, so after 14 the colour is 11EE00.
  EXPECT_EQ(clip->colorTransform().color(), 0xEE1100u);
  loop().stepFrames(13);
  EXPECT_EQ(clip->colorTransform().color(), 0x11EE00u);
  loop().stepFrame();
  EXPECT_EQ(clip->colorTransform().color(), 0x00FF00u);
  // The listener outlives the last colour step by one event, on which it removes itself.
  EXPECT_EQ(clip->listenerCount("enterFrame"), 1u);
  loop().stepFrame();
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
  EXPECT_EQ(clip->get("CouleurActuelle").get("Couleur").toText(), "00FF00");
}

TEST_F(TweenTest, BumpNumberClampsWithOpenBounds) {
  struct Case {
    Value number, min, max;
    double expected;
  } cases[] = {
      {5, 0, 3, 3},   {5, Value(makeList({0, 3})), NAN, 3}, {5, NAN, NAN, 5}, {-2, 0, NAN, 0},
      {9, NAN, 4, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(misc->BumpNumber(c.number, c.min, c.max), c.expected) << describe(c.number);
}

}  // namespace
}  // namespace kaLIpe_test
