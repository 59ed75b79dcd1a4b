// Design values, width conditions, sizes and positions.
#include <cmath>

#include "EngineTest.h"
#include "plug/DesignEntry.h"

namespace plug_test {
namespace {

using platform::Record;
using platform::Value;

double num(const std::shared_ptr<Record>& r, const char* key) {
  return r->at(key).toNumber();
}

class GeometryTest : public EngineTest {};

struct ValueCase {
  const char* value;
  const char* axis;
  double base;
  const char* range;  // nullptr: none
  double stageWidth;
  double expected;
};

TEST_F(GeometryTest, DesignValuesFollowTheWorkedTable) {
  // Reference width 640; the stage width and the ratio (stage / 640) change per case.
  const std::vector<ValueCase> cases = {
      {"50%", "horizontal", 0, nullptr, 1280, 320},     // the middle of the screen
      {"20¤", "horizontal", 0, nullptr, 1280, 1024},    // stage pixels, not divided
      {"100%", "horizontal", 200, nullptr, 1280, 100},  // r 200 clamped to 100
      {"100%", "horizontal", 200, nullptr, 320, 200},   // r 50, ratio 0.5
      {"50¤", "horizontal", 200, nullptr, 320, 200 + (20000.0 / 75 - 200) / 2},
      {"50¤", "horizontal", 200, nullptr, 1280, 200},
      {"12px", "horizontal", 0, nullptr, 1280, 12},
      {"12", "horizontal", 0, nullptr, 320, 12},
      {"12px", "vertical", 300, nullptr, 320, 12},
      // A range of its own, in stage pixels: 1280 is half way from 640 to 1920.
      {"100%", "horizontal", 300, "640-1920", 1280, 300 * 50 / 100.0 / 2},
      // Equal ends: a step at that width, no division by zero.
      {"50%", "horizontal", 200, "1000-1000", 1280, 200 * 50 / 100.0 / 2},
      {"50%", "horizontal", 200, "2000-2000", 1280, 0},
      // A growth at the low end of its range is not computed: the size stays.
      {"50¤", "horizontal", 200, "1280-2000", 1280, 200},
      // Vertical values read the height (800) and the reference height (480).
      {"50%", "vertical", 0, nullptr, 1280, 800 * 50 / 100.0 / 2},
  };
  for (const auto& c : cases) {
    useScreen(640, 480, c.stageWidth, 800);
    const Value range = c.range ? Value(c.range) : Value::null();
    const double got = engine->getValue(Value(c.value), Value(c.axis), c.base, range);
    EXPECT_NEAR(got, c.expected, 1e-9)
        << c.value << " " << c.axis << " base " << c.base << " on " << c.stageWidth;
    EXPECT_TRUE(std::isfinite(got));
  }
}

TEST_F(GeometryTest, WidthConditionsCompareTheStageWidth) {
  useScreen(640, 480, 768, 1024);
  const std::vector<std::pair<const char*, bool>> cases = {
      {"768)", true}, {"(768", false},    {"320()768", false}, {"320()769", true}, {"769)", false},
      {"(769", true}, {"768()900", true}, {"anything", true},  {"", true},
  };
  for (const auto& [condition, holds] : cases)
    EXPECT_EQ(engine->getCondition(Value(condition)), holds) << condition;
}

TEST_F(GeometryTest, ScreenSizeComesFromTheStageWhenNoneIsGiven) {
  engine->setScreenSize();
  EXPECT_EQ(engine->screen.width, 1280);
  EXPECT_EQ(engine->screen.height, 800);
  EXPECT_EQ(engine->screenWidthDefault, 1024);
  engine->setScreenSize(640.7, 480.2, 1, true);
  EXPECT_EQ(engine->screenWidthDefault, 640);
  EXPECT_EQ(engine->screenHeightDefault, 480);
  engine->setScreenSize(0, 0, 2);
  EXPECT_EQ(engine->screen.width, 1280);
  EXPECT_EQ(engine->screenRatio, 2);
}

class PositionTest : public EngineTest {
 protected:
  PositionTest() {
    useScreen(640, 480, 1280, 800);  // 640 by 400 design units
    clip = box("_Clip", 100, 40, scene);
    clip->setX(7);
    clip->setY(9);
  }
  std::shared_ptr<Record> place(std::initializer_list<std::pair<std::string_view, Value>> attrs) {
    last = platform::makeRecord(attrs);
    return engine->getPosition(Value(clip), Value(last));
  }
  std::shared_ptr<platform::MovieClip> clip;
  std::shared_ptr<Record> last;
};

TEST_F(PositionTest, AlignsAgainstTheScreen) {
  struct Case {
    std::vector<std::pair<std::string_view, Value>> attrs;
    double x, y;
  };
  const std::vector<Case> cases = {
      // Counted leftward from the right edge, the gyzmo defaulting to right-top.
      {{{"align", "right"}, {"position", "10,0"}}, 640 - 10 - 100, 0},
      {{{"align", "right-bottom"}, {"position", "10,20"}}, 640 - 10 - 100, 400 - 20 - 40},
      {{{"align", "center-center"}, {"position", "0,0"}}, 320 - 50, 200 - 20},
      {{{"align", "center"}, {"gyzmo", "left"}, {"position", "5,6"}}, 320 + 5, 6},
      // Without position the clip's own coordinates stand where the align is left/top.
      {{{"align", "left-bottom"}}, 7, 400 - 40},
      {{}, 7, 9},
      {{{"position", "50%,25%"}}, 320, 100},
      {{{"position", "20¤,0"}}, 1280 * 80 / 100.0, 0},
  };
  for (const auto& c : cases) {
    auto attrs = std::make_shared<Record>();
    for (const auto& [k, v] : c.attrs) attrs->put(k, v);
    const auto p = engine->getPosition(Value(clip), Value(attrs));
    EXPECT_DOUBLE_EQ(num(p, "x"), c.x) << attrs->at("align").toText();
    EXPECT_DOUBLE_EQ(num(p, "y"), c.y) << attrs->at("align").toText();
  }
}

TEST_F(PositionTest, DefaultsAreWrittenIntoTheEntry) {
  place({{"align", "center"}, {"gyzmo", "right"}});
  EXPECT_EQ(last->at("align").toText(), "center-top");
  EXPECT_EQ(last->at("gyzmo").toText(), "right-top");
  EXPECT_EQ(last->at("target").toText(), "screen");
  EXPECT_EQ(last->at("xTarget").toText(), "screen");
  EXPECT_EQ(last->at("yTarget").toText(), "screen");
  place({{"target", "parent"}, {"yTarget", "screen"}});
  EXPECT_EQ(last->at("align").toText(), "left-top");
  EXPECT_EQ(last->at("gyzmo").toText(), "left-top");
  EXPECT_EQ(last->at("xTarget").toText(), "parent");
  EXPECT_EQ(last->at("yTarget").toText(), "screen");
}

TEST_F(PositionTest, TargetsAClipByName) {
  auto t = box("_Target", 50, 30, scene);
  t->setX(300);
  t->setY(40);
  auto p = place({{"align", "left-top"}, {"position", "5,0"}, {"target", "_Target"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 295);
  EXPECT_DOUBLE_EQ(num(p, "y"), 40);
  p = place({{"align", "left-top"}, {"position", "5,0"}, {"xTarget", "_Target"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 305);
  EXPECT_DOUBLE_EQ(num(p, "y"), 0);
  // Its right edge and centre; a name that no clip has is 0.
  p = place({{"align", "right-center"},
             {"gyzmo", "left-top"},
             {"position", "0,0"},
             {"xTarget", "_Target"},
             {"yTarget", "_Target"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 350);
  EXPECT_DOUBLE_EQ(num(p, "y"), 55);
  p = place({{"position", "5,6"}, {"target", "_Nobody"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), -5);
  EXPECT_DOUBLE_EQ(num(p, "y"), -6);
}

TEST_F(PositionTest, ParentReferenceAndConversion) {
  auto holder = box("_Holder", 200, 100, scene);
  holder->setX(100);
  holder->setY(50);
  scene->removeChild(clip);
  holder->addChild(clip);
  // The parent's far edge, counted leftward.
  auto p = place({{"align", "right-bottom"}, {"position", "10,10"}, {"target", "parent"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 200 - 10 - 100);
  EXPECT_DOUBLE_EQ(num(p, "y"), 100 - 10 - 40);
  // Root coordinates turned into the parent's: every ancestor below the root counts.
  scene->setX(3);
  p = place({{"position", "20,30"}, {"parent", "_Holder"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 20 - 100 - 3);
  EXPECT_DOUBLE_EQ(num(p, "y"), 30 - 50);
}

TEST_F(PositionTest, ConversionTakesASlidingSectionAtItsOpenPlace) {
  // A section waiting one screen to the right for its slide, with the slide states.
  auto section = box("SectionWay", 0, 0, scene);
  auto inner = box("_Scene", 0, 0, section);
  inner->setX(12);  // the section's content is centred
  scene->removeChild(clip);
  inner->addChild(clip);
  auto states = platform::makeRecord({{"open", platform::makeRecord({{"x", 0}, {"y", 0}})},
                                      {"rightClose", platform::makeRecord({{"x", 640}})}});
  section->set("States", Value(states));
  section->setX(640);
  auto p = place({{"position", "20,30"}, {"parent", "_Scene"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 20 - 12);
  EXPECT_DOUBLE_EQ(num(p, "y"), 30);
  // Once the slide has brought the section to its open place, the clip shows where the
  // design put it on the screen (counted at the parked place, it would be a screen to
  // the left, out of sight).
  clip->setX(num(p, "x"));
  clip->setY(num(p, "y"));
  section->setX(0);
  const platform::Point shown = clip->localToGlobal({0, 0});
  EXPECT_DOUBLE_EQ(shown.x, scene->x() + 20);
  EXPECT_DOUBLE_EQ(shown.y, scene->y() + 30);
  section->setX(640);
  // Without slide states the place it stands at counts.
  section->remove("States");
  p = place({{"position", "20,30"}, {"parent", "_Scene"}});
  EXPECT_DOUBLE_EQ(num(p, "x"), 20 - 12 - 640);
}

class SizeTest : public EngineTest {
 protected:
  SizeTest() { useScreen(640, 480, 1280, 800); }
};

TEST_F(SizeTest, SizesComeFromTheFirstMeasure) {
  auto clip = box("_Clip", 200, 50, scene);
  auto attrs = platform::makeRecord({{"width", "100%"}});
  auto s = engine->getSize(Value(clip), Value(attrs));
  EXPECT_DOUBLE_EQ(num(s, "width"), 100);
  EXPECT_DOUBLE_EQ(num(s, "height"), 50);
  auto init = clip->get("ResponsiveInit").as<Record>();
  ASSERT_TRUE(init);
  EXPECT_EQ(init->at("widthInit").toNumber(), 200);
  clip->setWidth(100);
  s = engine->getSize(Value(clip), Value(attrs));
  EXPECT_DOUBLE_EQ(num(s, "width"), 100) << "computed from the first measure again";

  // `size` keeps the proportion; `height` is its own.
  s = engine->getSize(Value(clip), Value(platform::makeRecord({{"size", "50"}})));
  EXPECT_DOUBLE_EQ(num(s, "width"), 50);
  EXPECT_DOUBLE_EQ(num(s, "height"), 12.5);
  s = engine->getSize(Value(clip),
                      Value(platform::makeRecord({{"size", "50"}, {"height", "9px"}})));
  EXPECT_DOUBLE_EQ(num(s, "height"), 9);
}

TEST_F(SizeTest, AClipFirstMeasuredZeroWide) {
  auto clip = box("_Empty", 0, 0, scene);
  // A share of a base of 0 is a share of the screen; no proportion to keep.
  auto s = engine->getSize(Value(clip), Value(platform::makeRecord({{"size", "50%"}})));
  EXPECT_DOUBLE_EQ(num(s, "width"), 1280 * 50 / 100.0 / 2);
  EXPECT_DOUBLE_EQ(num(s, "height"), 0);
  EXPECT_TRUE(std::isfinite(num(s, "height")));
  // Measured again once it has content.
  clip->graphics().beginFill(0);
  clip->graphics().drawRect(0, 0, 80, 20);
  s = engine->getSize(Value(clip), Value(platform::makeRecord({{"size", "40"}})));
  EXPECT_DOUBLE_EQ(num(s, "width"), 40);
  EXPECT_DOUBLE_EQ(num(s, "height"), 10);
}

TEST_F(SizeTest, ShiftsKeepTheGyzmoPointInPlace) {
  auto clip = box("_Clip", 140, 60, scene);
  struct Case {
    std::vector<std::pair<std::string_view, Value>> attrs;
    double xShift, yShift;
  };
  const std::vector<Case> cases = {
      {{{"width", "100"}, {"gyzmo", "right"}}, 40, 0},
      {{{"width", "100"}, {"height", "20"}, {"gyzmo", "center-bottom"}}, 20, 40},
      {{{"width", "100"}, {"height", "20"}, {"gyzmo", "center-center"}}, 20, 20},
      // An align that is not left (or not top) leaves that shift to the position.
      {{{"width", "100"}, {"gyzmo", "right"}, {"align", "right"}}, 0, 0},
      {{{"height", "20"}, {"align", "left-bottom"}}, 0, 0},
      {{{"width", "100"}}, 0, 0},
  };
  for (const auto& c : cases) {
    auto attrs = std::make_shared<Record>();
    for (const auto& [k, v] : c.attrs) attrs->put(k, v);
    const auto s = engine->getSize(Value(clip), Value(attrs));
    EXPECT_DOUBLE_EQ(num(s, "xShift"), c.xShift) << attrs->at("gyzmo").toText();
    EXPECT_DOUBLE_EQ(num(s, "yShift"), c.yShift) << attrs->at("gyzmo").toText();
  }
}

TEST_F(SizeTest, ApplySizeKeepsTheRightEdge) {
  loadDesign(R"(<scene><clip width="100" gyzmo="right"/></scene>)");
  auto clip = box("_Clip", 140, 60, scene);
  clip->setX(100);
  engine->applySize(Value(clip), Value("clip"));
  EXPECT_DOUBLE_EQ(clip->width(), 100);
  EXPECT_DOUBLE_EQ(clip->x(), 140);
  EXPECT_DOUBLE_EQ(clip->x() + clip->width(), 240);
}

TEST_F(SizeTest, ValuesOfALayoutWithoutApplyingThem) {
  loadDesign(R"(<scene><clip width="50%" position="10,20"/><bare position="1,2"/></scene>)");
  auto clip = box("_Clip", 200, 60, scene);
  auto v = engine->getValues(Value("clip"), Value(clip));
  EXPECT_DOUBLE_EQ(num(v, "width"), 100);
  EXPECT_DOUBLE_EQ(num(v, "height"), 60);
  EXPECT_DOUBLE_EQ(num(v, "x"), 10);
  EXPECT_DOUBLE_EQ(num(v, "y"), 20);
  EXPECT_DOUBLE_EQ(clip->width(), 200) << "nothing applied";
  v = engine->getValues(Value("bare"), Value(clip));
  EXPECT_DOUBLE_EQ(num(v, "width"), 0);
  EXPECT_DOUBLE_EQ(num(v, "x"), 1);
  traces();
  v = engine->getValues(Value("none"), Value(clip));
  EXPECT_DOUBLE_EQ(num(v, "x"), 0);
  EXPECT_FALSE(traces().empty());
}

}  // namespace
}  // namespace plug_test
