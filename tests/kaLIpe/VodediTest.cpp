// The base class: Aspiration and the private value generators.
#include "ToolkitTest.h"

#include <cmath>

#include "platform/value/Record.h"

using namespace kaLIpe_test;
using platform::makeRecord;
using platform::Value;

namespace {

// Opens the generators to the test.
class OpenVodedi : public kaLIpe::MiscTools {
 public:
  using Vodedi::VXabsolute;
  using Vodedi::VXadd;
  using Vodedi::VXceil;
  using Vodedi::VXchaos;
  using Vodedi::VXdivide;
  using Vodedi::VXdivideMultiply;
  using Vodedi::VXexponential;
  using Vodedi::VXfloor;
  using Vodedi::VXmultiply;
  using Vodedi::VXmultiplyDivide;
  using Vodedi::VXnearColor;
  using Vodedi::VXrandom;
  using Vodedi::VXrandomColor;
  using Vodedi::VXrandomValue;
  using Vodedi::VXround;
  using Vodedi::VXsawtooth;
  using Vodedi::VXscreen;
  using Vodedi::VXsimple;
  using Vodedi::VXsinusoidal;
  using Vodedi::VXsubstract;
  using Vodedi::VXvalue;
};

}  // namespace

// A test reaches the generators through `v`, and since gtest builds a new fixture for each test,
// state kept under a name such as "s" does not leak from one test into another.
class VodediTest : public ToolkitTest {
 protected:
  // construct() is a separate step from the constructor and runs once the shared_ptr owns the
  // object.
  VodediTest() : v(std::make_shared<OpenVodedi>()) { v->construct(); }
  std::shared_ptr<OpenVodedi> v;
};

TEST_F(VodediTest, AspirationAnswersItsValue) {
  auto r = makeRecord({{"a", 1}, {"b", "x"}});
  // Comparing addresses tells the two apart: Aspiration hands back the very record it got,
  // whatever the extra argument, while AspirationObject gives another record of equal content.
  EXPECT_EQ(call("Aspiration", {Value(r), 5}).object(), r.get());
  auto copy = call("AspirationObject", {Value(r)}).as<platform::Record>();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), r.get());
  EXPECT_EQ(describe(Value(copy)), "{a: 1, b: \"x\"}");
  // The toolkit gives them no alias field.
  EXPECT_FALSE(misc->has("aspiration"));
}

// Operands are text. Those left out fall back to a default that the results show: 2 + 1 = 3, 9 / 2
// = 4.5 and 9 * 2 = 18. A half rounds up, so "2.5" gives 3.
TEST_F(VodediTest, ArithmeticGenerators) {
  struct Case {
    Value got;
    double expected;
  } cases[] = {
      {v->VXsimple("4.5"), 4.5},
      {v->VXround("2.5"), 3},
      {v->VXceil("2.1"), 3},
      {v->VXfloor("2.9"), 2},
      {v->VXabsolute("-3"), 3},
      {v->VXadd("2"), 3},
      {v->VXsubstract("2", "5"), -3},
      {v->VXdivide("9"), 4.5},
      {v->VXmultiply("9"), 18},
      {v->VXdivideMultiply("9", "3", "2"), 6},
      {v->VXmultiplyDivide("9", "2", "3"), 6},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got.toNumber(), c.expected);
}

TEST_F(VodediTest, NamedGeneratorsKeepTheirStatePerName) {
  std::vector<double> saw;
  // The value moves by the step of 1 and turns at each bound, 3 and then 0. The fresh name "other"
  // starts at its own 1, while "s" has just turned at 0 and climbs again to 1.
  for (int i = 0; i < 6; ++i) saw.push_back(v->VXsawtooth("s", "0", "3", "1").toNumber());
  EXPECT_EQ(saw, (std::vector<double>{1, 2, 3, 2, 1, 0}));
  EXPECT_EQ(v->VXsawtooth("other", "0", "3", "1").toNumber(), 1);
  EXPECT_EQ(v->VXsawtooth("s", "0", "3", "1").toNumber(), 1);

  // A spring from 10 towards 0.
  EXPECT_DOUBLE_EQ(v->VXsinusoidal("k", "0", "10", "10").toNumber(), 9);
  // The speed is kept between calls: first (0 - 10) / 10 = -1, giving 9, then -1 + (0 - 9) / 10 =
  // -1.9, giving 7.1.
  EXPECT_DOUBLE_EQ(v->VXsinusoidal("k", "0", "10", "10").toNumber(), 7.1);

  // "e" starts from 1 and doubles to 2, then 4. "f" gives no start, and -3 is 0 - 3.
  EXPECT_EQ(v->VXexponential("e", "2", "*", "1").toNumber(), 2);
  EXPECT_EQ(v->VXexponential("e", "2", "*", "1").toNumber(), 4);
  EXPECT_EQ(v->VXexponential("f", "3", "-").toNumber(), -3);
}

TEST_F(VodediTest, RandomGeneratorsAndTheMissingCentre) {
  for (int i = 0; i < 50; ++i) {
    const double r = v->VXrandom("2", "4").toNumber();
    EXPECT_TRUE(r >= 2 && r < 4);
    const double pick = v->VXrandomValue("3;7").toNumber();
    EXPECT_TRUE(pick == 3 || pick == 7);
    const double chaos = v->VXchaos("10", "1").toNumber();
    EXPECT_TRUE(chaos >= 9 && chaos <= 11);
  }
  // All three components are given, so nothing is left to chance and the text can be compared
  // exactly.
  EXPECT_EQ(v->VXrandomColor("FF", "00", "00").toText(), "FF0000");
  // Without a centre there is nothing to read; the former names live in the legacy layer.
  traces();
  EXPECT_TRUE(std::isnan(v->VXvalue("this").toNumber()));
  EXPECT_TRUE(std::isnan(v->VXscreen("hauteur").toNumber()));
  EXPECT_TRUE(v->VXnearColor().isUndefined());
  // With a centre set, "this" is the centre itself and "hauteur" is read from its stage's
  // stageHeight.
  v->VodediCenter = Value(makeRecord({{"stage", Value(makeRecord({{"stageHeight", 480}}))}}));
  EXPECT_EQ(v->VXvalue("this").object(), v->VodediCenter.object());
  EXPECT_EQ(v->VXscreen("hauteur").toNumber(), 480);
}
