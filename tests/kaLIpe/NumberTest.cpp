// Number helpers and random draws, called by their alias fields. Draws come from the
// runtime's generator, which the test runtime seeds.
#include "ToolkitTest.h"

#include <cmath>
#include <map>
#include <set>

#include "platform/core/Runtime.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::Value;

// Calls the toolkit's number helpers through their lower-case names and compares each described
// answer with a text. The random helpers are tested on properties every draw must have: its range,
// length, alphabet and, for one of them, how often each value comes. Exact draws are compared only
// by seeding the runtime's generator again, which replays the same sequence, so the order of the
// draws after a seed matters.
class NumberTest : public ToolkitTest {};

TEST_F(NumberTest, TestsAndRanges) {
  // Both ends of isBetween are excluded: 3 and 5 fail for the range 3 to 5, while 4 passes.
  // nearEqual includes its tolerance, so 6 is near 5 but 6.5 is not. addBoolean is true only when
  // no argument is false-like, hence true for none at all.
  check({
      {"isEven", {0}, "true"},
      {"isEven", {-4}, "true"},
      {"isEven", {3}, "false"},
      {"isEven", {2.5}, "false"},
      {"isEven", {"8"}, "true"},
      {"isBetween", {3, Value(makeList({3, 5}))}, "false"},
      {"isBetween", {4, 3, 5}, "true"},
      {"isBetween", {5, 3, 5}, "false"},
      {"isBetween", {-1, -3}, "true"},
      {"nearEqual", {6, 5}, "true"},
      {"nearEqual", {6.5, 5}, "false"},
      {"nearEqual", {4, 5, 1}, "true"},
      {"addBoolean", {}, "true"},
      {"addBoolean", {true, 1, "x"}, "true"},
      {"addBoolean", {true, 0}, "false"},
  });
}

TEST_F(NumberTest, RoundingsAndSteps) {
  // Halves round upwards, so -2.5 gives -2, and 1.005 gives 1 because its binary value lies just
  // below the half. cutDivision floors its quotient: -7 by 2 is -4 with remainder 1, since -4 * 2
  // + 1 = -7. equalNear keeps the first of two equally near values, which is why 6 wins over 4 for
  // 5.
  check({
      {"round", {2.5}, "3"},
      {"round", {-2.5}, "-2"},
      {"round", {1.005, 2}, "1"},
      {"round", {1.234, 2}, "1.23"},
      {"round", {1.235, 2, "ceil"}, "1.24"},
      {"round", {1.239, 2, "floor"}, "1.23"},
      {"round", {17.6, -1}, "18"},
      {"numberBetween", {0, 10}, "5"},
      {"numberBetween", {10, 0, 20}, "2"},
      {"numberBetween", {Value(makeList({0, 200})), 25}, "50"},
      {"numberBetween", {Value(makeList({0, 200}))}, "100"},
      {"equalNear", {5, 5, 7}, "5"},
      {"equalNear", {5, 4, 6}, "4"},
      {"equalNear", {5, Value(makeList({1, 9, 6, 4}))}, "6"},
      {"equalNear", {50, 10}, "10"},
      {"cutDivision", {-7, 2}, "[-4, 1]"},
      {"cutDivision", {7}, "[3, 1]"},
      {"cutDivision", {Value(makeList({3725, 60}))}, "[62, 5]"},
      {"numberGoTo", {0, 100}, "10"},
      {"numberGoTo", {99.5, 100}, "100"},
      {"numberGoTo", {0, -100, 4}, "-25"},
  });
}

TEST_F(NumberTest, RelativeArithmetic) {
  // A plain positive number replaces the value, while a negative one is added: 20 with -5 gives
  // 15. Text that holds no number leaves the value alone.
  check({
      {"mathOperator", {10, "/4"}, "2.5"},
      {"mathOperator", {10, "%3"}, "10"},
      {"mathOperator", {10, "+10"}, "20"},
      {"mathOperator", {10, "*2"}, "20"},
      {"mathOperator", {10, "=5"}, "5"},
      {"mathOperator", {10, 5}, "5"},
      {"mathOperator", {20, -5}, "15"},
      {"mathOperator", {20, " 5"}, "5"},
      {"mathOperator", {20, "abc"}, "20"},
      {"mathOperator", {20, 3, "-"}, "17"},
      {"mathCheck", {5, "<5"}, "true"},
      {"mathCheck", {5, ">5"}, "false"},
      {"mathCheck", {5, "5"}, "true"},
      {"mathCheck", {5, "!4"}, "true"},
      {"mathCheck", {5, "?4"}, "false"},
  });
}

TEST_F(NumberTest, RandomRangesAndRounding) {
  rt().random().seed(7);
  std::map<double, int> counts;
  constexpr int kDraws = 20000;
  // The map gains an entry only for a value really drawn, so its size is the number of distinct
  // results.
  for (int i = 0; i < kDraws; ++i) counts[call("random", {0, 10, true}).toNumber()]++;
  ASSERT_EQ(counts.size(), 11u);
  // The two ends come half as often as each value between them.
  for (double end : {0.0, 10.0}) EXPECT_NEAR(counts[end] / double(kDraws), 0.05, 0.01) << end;
  // The ends take 0.05 each, which leaves 0.90 for nine inner values, or 0.10 apiece.
  for (int v = 1; v < 10; ++v) EXPECT_NEAR(counts[v] / double(kDraws), 0.10, 0.015) << v;

  for (int i = 0; i < 200; ++i) {
    const double r = call("random", {10, 0}).toNumber();
    EXPECT_TRUE(r >= -5 && r < 5) << r;
    // Without the rounding flag a draw must keep its fraction, so whole numbers are refused here.
    const double l = call("random", {Value(makeList({2, 4}))}).toNumber();
    EXPECT_TRUE(l >= 2 && l < 4 && l != std::floor(l)) << l;
    // With a list, the second place is the rounding flag unless it is left at 1.
    const double lr = call("random", {Value(makeList({2, 4})), 5}).toNumber();
    EXPECT_TRUE(lr == 2 || lr == 3 || lr == 4) << lr;
    // The word "Palier" allows just the two ends, with nothing between 3 and 8.
    const double step = call("random", {3, 8, "Palier"}).toNumber();
    EXPECT_TRUE(step == 3 || step == 8) << step;
  }
  EXPECT_EQ(call("random", {0, 1, false, "Autre"}).toNumber(), 0);
  EXPECT_FALSE(call("randomBoolean", {0}).toBool());
  EXPECT_TRUE(call("randomBoolean", {100}).toBool());
}

TEST_F(NumberTest, RandomIntDrawsDistinctWholeNumbers) {
  for (int round = 0; round < 20; ++round) {
    auto list = call("randomInt", {5, 1, 5}).as<platform::List>();
    ASSERT_TRUE(list);
    std::set<double> seen;
    // The set drops repeats, so five draws can fill it with 1 to 5 only if none came twice.
    for (const Value& v : list->items()) seen.insert(v.toNumber());
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3, 4, 5}));
  }
  // Once the range is used up, the further entries are undefined.
  EXPECT_EQ(describe(call("randomInt", {0, 0, 3})), "[0, undefined, undefined]");
}

TEST_F(NumberTest, RandomTextsAndCodes) {
  auto isVowel = [](char c) { return std::string("aeiouy").find(c) != std::string::npos; };
  for (int i = 0; i < 50; ++i) {
    const std::string word = call("randomWord").toText();
    EXPECT_GE(word.size(), 7u);
    EXPECT_LE(word.size(), 13u);
    // Letters alternate from a consonant at index 0, with y counted as a vowel.
    for (std::size_t k = 0; k < word.size(); ++k) EXPECT_EQ(isVowel(word[k]), k % 2 == 1) << word;
    const std::string letters = call("randomLetters", {4}).toText();
    EXPECT_LE(letters.size(), 7u);
    for (char c : letters) EXPECT_TRUE(c >= 'a' && c <= 'z');

    // Each x is a place to draw; the digits given around it must stay where they are.
    const std::string colour = call("randomHexadecimal", {"FFxx00"}).toText();
    ASSERT_EQ(colour.size(), 6u);
    EXPECT_EQ(colour.substr(0, 2), "FF");
    EXPECT_EQ(colour.substr(4), "00");
    const std::string drawnRed = call("randomHexadecimal", {"0x8800"}).toText();
    EXPECT_EQ(drawnRed.substr(2), "8800") << drawnRed;
    const std::string doubled = call("randomHexadecimal", {true}).toText();
    ASSERT_EQ(doubled.size(), 6u);
    for (int k = 0; k < 6; k += 2) EXPECT_EQ(doubled[k], doubled[k + 1]) << doubled;
    EXPECT_EQ(call("randomHexadecimal", {"ABC"}).toText().substr(0, 4), "ABCC");
    for (char c : call("randomHexadecimal").toText())
      EXPECT_NE(std::string("0123456789ABCDEF").find(c), std::string::npos);

    // Three groups of two characters and two dashes make 3 * 2 + 2 = 8.
    const std::string code = call("getEncryption", {3}).toText();
    ASSERT_EQ(code.size(), 8u) << code;
    EXPECT_EQ(code[2], '-');
    EXPECT_EQ(code[5], '-');
  }
  EXPECT_EQ(call("getEncryption", {0}).toText(), "");
}

TEST_F(NumberTest, TheSameSeedGivesTheSameDraws) {
  rt().random().seed(42);
  const std::string a = call("randomWord").toText() + call("getEncryption").toText();
  rt().random().seed(42);
  EXPECT_EQ(call("randomWord").toText() + call("getEncryption").toText(), a);
}

TEST_F(NumberTest, FreeRandomNamesAreDrawnAgainWhenTaken) {
  // The first two draws after this seed are taken: the third one is answered.
  rt().random().seed(3);
  const std::string first = "Event" + misc->RandomWord();
  const std::string second = "Event" + misc->RandomWord();
  const std::string third = "Event" + misc->RandomWord();
  auto registry = platform::makeRecord({{first, Value(1)}, {second, Value(2)}});
  // Seeding again replays the three names above, so the helper meets the two taken ones first.
  rt().random().seed(3);
  EXPECT_EQ(misc->RandomFreeName("Event", "", Value(registry)), third);
  // A key left with an empty slot is free again.
  registry->put(first, Value::null());
  rt().random().seed(3);
  EXPECT_EQ(misc->RandomFreeName("Event", "", Value(registry)), first);
}
