/*
 * Checks which element lies under a point, first through the input manager and then through the
 * elements' own geometry tests. One scene holds overlapping elements, each set up for a different
 * rule, and a table names the expected target at chosen points. The two ways differ on purpose:
 * the pointer skips invisible elements, while hitTestPoint looks at shape and mask.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/input/InputManager.h"

using namespace platform;
using namespace display_test;

namespace {
std::shared_ptr<Sprite> filled(std::string name, double x, double y, double w, double h,
                               double alpha = 1) {
  auto s = sprite(std::move(name));
  s->graphics().beginFill(0x00FF00, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}
}  // namespace

class HitTestTest : public DisplayTest {};

// A 400 × 400 background and, over it, one element per rule.
TEST_F(HitTestTest, TopmostTargetRespectsTheRules) {
  auto root = sprite("root");
  stage().addChild(root);
  root->addChild(filled("back", 0, 0, 400, 400));
  auto button = filled("button", 0, 0, 100, 100);
  button->setX(10);
  button->setY(10);
  auto label = filled("label", 10, 10, 20, 20);
  // A label that takes no mouse input must pass the hit to the button it sits on, not to the
  // background.
  label->setMouseEnabled(false);
  button->addChild(label);
  auto icon = filled("icon", 60, 60, 20, 20);
  button->addChild(icon);
  root->addChild(button);
  // Masked: drawn over 200..300, mask leaves 200..250.
  auto masked = filled("masked", 200, 0, 100, 100);
  auto mask = box(200, 0, 50, 100);
  root->addChild(mask);
  masked->setMask(mask);
  root->addChild(masked);
  auto hidden = filled("hidden", 0, 300, 100, 100);
  hidden->setVisible(false);
  root->addChild(hidden);
  auto group = sprite("group");
  group->setX(300);
  group->setY(300);
  group->addChild(filled("inner", 0, 0, 50, 50));
  // With its children closed to the mouse, the group becomes the target even though only inner
  // draws anything there.
  group->setMouseChildren(false);
  root->addChild(group);
  auto ghost = filled("ghost", 0, 200, 100, 50);
  ghost->setMouseEnabled(false);
  root->addChild(ghost);
  // A fill with alpha 0 cannot be seen but still takes the pointer.
  root->addChild(filled("clear", 120, 200, 50, 50, 0));
  auto disc = sprite("disc");
  disc->graphics().beginFill(0);
  disc->graphics().drawCircle(150, 350, 20);
  root->addChild(disc);
  auto hot = sprite("hot");
  auto area = filled("area", 300, 150, 50, 50);
  // The area is invisible and hot draws nothing, yet points inside the area must count as hits on
  // hot.
  area->setVisible(false);
  root->addChild(area);
  hot->setHitArea(area);
  root->addChild(hot);

  struct Case {
    double x, y;
    const char* want;
  };
  // The disc has its centre at (150, 350) and radius 20. The point (168, 350) is 18 away and hits;
  // (168, 368) is about 25.5 away and falls through to the background, although it lies within the
  // disc's bounding box.
  const std::vector<Case> cases = {
      {5, 5, "back"},      {50, 50, "button"},  {25, 25, "button"}, {75, 75, "icon"},
      {220, 50, "masked"}, {270, 50, "back"},   {50, 350, "back"},  {310, 310, "group"},
      {50, 220, "back"},   {140, 220, "clear"}, {168, 350, "disc"}, {168, 368, "back"},
      {320, 170, "hot"},   {500, 500, "stage"},
  };
  auto& input = InputManager::of(rt());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    auto t = input.targetAt(c.x, c.y);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), c.want);
  }
  // Geometry tests by the element: bounds or shape, masks applied.
  EXPECT_TRUE(disc->hitTestPoint(168, 368, false));
  EXPECT_FALSE(disc->hitTestPoint(168, 368, true));
  EXPECT_FALSE(masked->hitTestPoint(270, 50, true));
  // This test by shape ignores visibility, so the hidden element answers true at a point where the
  // pointer found the background.
  EXPECT_TRUE(hidden->hitTestPoint(50, 350, true));
  EXPECT_TRUE(button->hitTestObject(*root));
  // The disc ends at x 170 and the group starts at 300, so their bounds do not meet.
  EXPECT_FALSE(disc->hitTestObject(*group));
}

TEST_F(HitTestTest, AHitAreaOffTheListIsKeptAndUsed) {
  auto hot = sprite("hot");
  stage().addChild(hot);
  {
    // The test's own pointer ends with this block, so the hit below works only if hot keeps the
    // area alive.
    auto area = filled("area", 0, 0, 40, 40);
    hot->setHitArea(area);
  }
  auto t = InputManager::of(rt()).targetAt(20, 20);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "hot");
}
