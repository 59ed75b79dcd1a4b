/*
 * Checks the quiz's small helpers one group at a time: time texts, letters and numbers, paths,
 * picture sizes, random orders, display search and errors. The tests share no state of their own,
 * and most compare a result with a fixed value. The random ones check the range, the contents or
 * the spread of many draws instead.
 */
#include <gtest/gtest.h>

#include <map>

#include "QZZ/TimeFormat.h"
#include "QZZ/com/pelorin/engine/errors/GameEngineError.h"
#include "QZZ/com/pelorin/engine/init/commands/AbstractCommand.h"
#include "QZZ/com/pelorin/tools/GlobalesFunctions.h"
#include "platform/display/Shape.h"
#include "support/TestRuntime.h"

using qzz::GlobalesFunctions;
using qzz::TimeFormat;

class SupportFunctionsTest : public testing_support::RuntimeTest {};

// Milliseconds are cut and not rounded, so 999 is still zero seconds. 3723000 is 3723 seconds, or
// 1 hour, 2 minutes and 3 seconds. Hours have at least two digits and no upper limit: the largest
// unsigned 32-bit value gives 1193. The format argument makes no difference to these results.
TEST_F(SupportFunctionsTest, TimeFormatWritesHoursMinutesSeconds) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "00:00:00"},
      {999, "00:00:00"},
      {59999, "00:00:59"},
      {3723000, "01:02:03"},
      {36000000, "10:00:00"},
      {360000000, "100:00:00"},
      {4294967295.0, "1193:02:47"},
  };
  for (const auto& [ms, text] : cases) {
    EXPECT_EQ(TimeFormat::formatTime(ms, TimeFormat::SECONDS), text) << ms;
    EXPECT_EQ(TimeFormat::formatTime(ms, TimeFormat::HOURS), text) << ms;
  }
}

TEST_F(SupportFunctionsTest, TextAndNumberHelpers) {
  // Letters count from 1 in either case, and anything outside A to Z gives -1, accented letters
  // included. getChar goes the other way and is undefined outside 1 to 26.
  EXPECT_EQ(GlobalesFunctions::getCharIndex("c"), 3);
  EXPECT_EQ(GlobalesFunctions::getCharIndex("Z"), 26);
  EXPECT_EQ(GlobalesFunctions::getCharIndex("é"), -1);
  EXPECT_EQ(GlobalesFunctions::getCharIndex("1"), -1);
  EXPECT_EQ(GlobalesFunctions::getChar(1).toText(), "A");
  EXPECT_EQ(GlobalesFunctions::getChar(26).toText(), "Z");
  EXPECT_TRUE(GlobalesFunctions::getChar(27).isUndefined());
  EXPECT_TRUE(GlobalesFunctions::getChar(0).isUndefined());
  EXPECT_EQ(GlobalesFunctions::gimme2digits(7), "07");
  EXPECT_EQ(GlobalesFunctions::gimme2digits(42), "42");
  EXPECT_EQ(GlobalesFunctions::gimme3digits(7), "007");
  EXPECT_EQ(GlobalesFunctions::gimme3digits(42), "042");
  EXPECT_EQ(GlobalesFunctions::gimme3digits(420), "420");
  EXPECT_TRUE(GlobalesFunctions::isEvenNumber(0));
  EXPECT_TRUE(GlobalesFunctions::isEvenNumber(-4));
  EXPECT_FALSE(GlobalesFunctions::isEvenNumber(3));
  EXPECT_EQ(GlobalesFunctions::deleteSpaceAtStringEnd("deux mots "), "deux");
  EXPECT_EQ(GlobalesFunctions::deleteSpaceAtStringEnd(" mot"), " mot");
  EXPECT_EQ(GlobalesFunctions::deleteSpaceAtStringEnd("mot"), "mot");
  // The file name is dropped, %20 becomes a space and backslashes become slashes. A bare file name
  // has no directory and gives an empty text.
  EXPECT_EQ(GlobalesFunctions::getDirectoryPathOfFile("data/QZ%20001/test_quiz.xml"),
            "data/QZ 001");
  EXPECT_EQ(GlobalesFunctions::getDirectoryPathOfFile("C:\\quiz\\a.xml"), "C:/quiz");
  EXPECT_EQ(GlobalesFunctions::getDirectoryPathOfFile("a.xml"), "");
  // The parts are minutes, seconds and hundredths: 61234 is 1 minute, 1 second and 23 hundredths,
  // and the last 4 milliseconds are dropped.
  EXPECT_EQ(GlobalesFunctions::timeToString(61234), "01:01:23");
  auto t = GlobalesFunctions::timeToObject(125670);
  EXPECT_EQ(t->at("mn").toNumber(), 2);
  EXPECT_EQ(t->at("sec").toNumber(), 5);
  EXPECT_EQ(t->at("cs").toNumber(), 67);
  // The result is a number of matches and not a position. The text "1" does not match the number
  // 1, so two of the four entries count.
  EXPECT_EQ(GlobalesFunctions::indexOfCout({1, "1", 1, 2}, platform::Value(1)), 2);
}

TEST_F(SupportFunctionsTest, SizeInBoundFitsOrFills) {
  using S = GlobalesFunctions::Size;
  struct Case {
    S cadre, image;
    // A Value and not a bool, because undefined is a third case beside fit and crop.
    platform::Value crop;
    S expected;
  };
  const std::vector<Case> cases = {
      {{300, 300}, {400, 200}, false, {300, 150}},              // wider, fit: full width
      {{300, 300}, {400, 200}, true, {600, 300}},               // wider, crop: full height
      {{300, 300}, {200, 400}, true, {300, 600}},               // taller, crop: full width
      {{300, 300}, {200, 400}, false, {150, 300}},              // taller, fit: full height
      {{300, 300}, {400, 200}, platform::Value(), {600, 300}},  // neither: height
  };
  for (const auto& c : cases) {
    // For 400 by 200 in a 300 square, fitting scales by 300/400 and gives 300 by 150, while
    // cropping scales by 300/200 and gives 600 by 300.
    const S s = GlobalesFunctions::getSizeInBound(c.cadre, c.image, c.crop);
    EXPECT_DOUBLE_EQ(s.w, c.expected.w);
    EXPECT_DOUBLE_EQ(s.h, c.expected.h);
  }
}

TEST_F(SupportFunctionsTest, RandomOrdersAreUniform) {
  // Both ends belong to the range, so 0 to 0 holds one number; an end below the start gives an
  // empty list.
  EXPECT_EQ(GlobalesFunctions::randomArrayFromXtoY(0, 0), std::vector<int>{0});
  EXPECT_TRUE(GlobalesFunctions::randomArrayFromXtoY(0, -1).empty());
  std::map<std::vector<int>, int> counts;
  const int draws = 6000;
  // Three numbers have 6 orders, so each is expected about 1000 times in 6000 draws. The tolerance
  // of 120 is a little over four standard deviations, which leaves room for chance but not for a
  // skewed shuffle.
  for (int i = 0; i < draws; ++i) ++counts[GlobalesFunctions::randomArrayFromXtoY(0, 2)];
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, draws / 6, 120) << order[0] << order[1];

  std::vector<std::string> list = {"a", "b", "c"};
  auto shuffled = GlobalesFunctions::randomArray(list);
  // The source list is used up by the shuffle; a caller that still needs it must pass a copy.
  EXPECT_TRUE(list.empty());
  // Sorting removes the random order, so the comparison only asks that no entry was lost or
  // doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<std::string>{"a", "b", "c"}));
  for (int i = 0; i < 200; ++i) {
    const int r = GlobalesFunctions::randomInt(3, 5);
    EXPECT_GE(r, 3);
    EXPECT_LE(r, 5);
  }
}

TEST_F(SupportFunctionsTest, DisplayHelpers) {
  // The surface comes back hidden, so a caller has to make it visible. Without a record the width
  // falls back to 800.
  auto surface = GlobalesFunctions::createRectangle(
      platform::Value(platform::makeRecord({{"color", 0xFF0000}, {"w", 40}, {"h", 30}})));
  EXPECT_FALSE(surface->visible());
  EXPECT_EQ(surface->width(), 40);
  EXPECT_EQ(surface->height(), 30);
  EXPECT_EQ(GlobalesFunctions::createRectangle(platform::Value())->width(), 800);

  auto make = [](const char* name) {
    auto s = std::make_shared<platform::Sprite>();
    s->setName(name);
    return s;
  };
  auto outer = make("outer"), a = make("a"), b = make("b"), deep = make("deep");
  outer->addChild(a);
  outer->addChild(b);
  b->addChild(deep);
  EXPECT_EQ(GlobalesFunctions::parentsByPoints(*deep), "outer.b.deep");
  // The search passes a, an empty container, and goes on into b. Only a child that is no
  // container, like the Shape below, stops it.
  EXPECT_EQ(GlobalesFunctions::getChildByNameRecursive(*outer, "deep"), deep);
  EXPECT_EQ(GlobalesFunctions::getChildByNameRecursive(*outer, "a"), a);
  EXPECT_FALSE(GlobalesFunctions::getChildByNameRecursive(*outer, "none"));
  // A leaf before the container that holds the name ends the search.
  auto leafFirst = make("leafFirst");
  leafFirst->addChild(std::make_shared<platform::Shape>());
  leafFirst->addChild(outer);
  EXPECT_FALSE(GlobalesFunctions::getChildByNameRecursive(*leafFirst, "deep"));
}

TEST_F(SupportFunctionsTest, ErrorAndAbstractCommand) {
  qzz::GameEngineError e("config file not found, check test_quiz.xml : gone");
  EXPECT_STREQ(e.name(), "GameEngineError");
  EXPECT_EQ(e.describe(), "GameEngineError: config file not found, check test_quiz.xml : gone");
  qzz::AbstractCommand command("Nothing");
  // Caught by hand, because the text of the error is checked and not just its type. FAIL reports
  // the case where nothing was raised.
  try {
    command.execute();
    FAIL() << "execute of the base command must raise";
  } catch (const platform::ScriptError& err) {
    EXPECT_EQ(err.describe(),
              "IllegalOperationError: Abstract method execute: must be overridden in a subclass");
  }
}
