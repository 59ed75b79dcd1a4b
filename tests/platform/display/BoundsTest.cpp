/*
 * Checks how display objects are measured and resized when they and their parents are scaled,
 * turned or moved. The first tests compare bounds in a chosen target space with values worked out
 * by hand. The later ones go the other way: they set a width, height, rotation or matrix and read
 * the scales, angle and size back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DisplayTestSupport.h"

using namespace platform;
using namespace display_test;

namespace {
// The tolerance is needed because turned shapes go through sines and cosines, which do not give
// exact decimals.
void expectRect(const Rect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

class BoundsTest : public DisplayTest {};

struct BoundsCase {
  const char* name;
  // Builds the element measured (in a fresh parent) and answers it.
  std::function<std::shared_ptr<DisplayObject>(Sprite& parent)> build;
  Rect inParent;  // getBounds(parent)
};

TEST_F(BoundsTest, BoundsInTheParentThroughNestedTransforms) {
  const std::vector<BoundsCase> cases = {
      {"plain box", [](Sprite& p) { return p.addChild(box(0, 0, 100, 50)); }, {0, 0, 100, 50}},
      {"moved and scaled",
       [](Sprite& p) {
         auto s = sprite("s");
         s->addChild(box(0, 0, 100, 50));
         s->setX(10);
         s->setScaleX(2);
         return p.addChild(s);
       },
       {10, 0, 200, 50}},
      {"quarter turn",
       [](Sprite& p) {
         auto b = box(0, 0, 100, 50);
         // A quarter turn sends (x, y) to (-y, x), so the corner (100, 50) lands on (-50, 100) and
         // the box spans -50 to 0 across and 0 to 100 down.
         b->setRotation(90);
         return p.addChild(b);
       },
       {-50, 0, 50, 100}},
      {"turned outer, scaled inner",
       [](Sprite& p) {
         auto outer = sprite("outer"), inner = sprite("inner");
         inner->addChild(box(0, 0, 100, 50));
         // The inner scale applies first and makes the box 200 by 50; the outer turn then makes
         // that 50 wide and 200 high. In the other order the result would be 100 by 100.
         inner->setScaleX(2);
         outer->addChild(inner);
         outer->setRotation(90);
         return p.addChild(outer);
       },
       {-50, 0, 50, 200}},
      {"eighth turn of a square",
       [](Sprite& p) {
         auto b = box(0, 0, 100, 100);
         // The corner (0, 100) becomes the leftmost point at -100/√2, about -70.7, and the width
         // is the diagonal, about 141.4.
         b->setRotation(45);
         return p.addChild(b);
       },
       {-100 / std::sqrt(2.0), 0, 100 * std::sqrt(2.0), 100 * std::sqrt(2.0)}},
      {"invisible child counts",
       [](Sprite& p) {
         auto s = sprite("s");
         s->addChild(box(0, 0, 10, 10));
         auto hidden = box(50, 50, 10, 10);
         // The hidden box ends at 60, so the expected 60 by 60 shows that visibility plays no part
         // in measuring.
         hidden->setVisible(false);
         s->addChild(hidden);
         return p.addChild(s);
       },
       {0, 0, 60, 60}},
      {"stroke half widths",
       [](Sprite& p) {
         auto s = std::make_shared<Shape>();
         // A line of width 10 reaches 5 beyond the edge on both sides, which turns 100 into 110
         // and moves the origin to -5.
         s->graphics().lineStyle(10, 0);
         s->graphics().drawRect(0, 0, 100, 100);
         return p.addChild(s);
       },
       {-5, -5, 110, 110}},
      {"circle",
       [](Sprite& p) {
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0);
         s->graphics().drawCircle(0, 0, 50);
         return p.addChild(s);
       },
       {-50, -50, 100, 100}},
      {"empty sprite at its place",
       [](Sprite& p) {
         auto s = sprite("s");
         // With no content the bounds have no size but still sit at the sprite's own position, not
         // at the parent's origin.
         s->setX(30);
         s->setY(7);
         return p.addChild(s);
       },
       {30, 7, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parent for each row keeps earlier elements out of the measurement.
    auto parent = sprite("parent");
    auto d = c.build(*parent);
    expectRect(d->getBounds(parent.get()), c.inParent.x, c.inParent.y, c.inParent.width,
               c.inParent.height);
    // Width and height are sizes along the parent's axes, after the element's own turn and scale,
    // so they must agree with getBounds(parent).
    EXPECT_NEAR(d->width(), c.inParent.width, 1e-9);
    EXPECT_NEAR(d->height(), c.inParent.height, 1e-9);
  }
}

TEST_F(BoundsTest, RectLeavesStrokesOutAndTargetSpacesConvert) {
  auto parent = sprite("parent");
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(10, 0);
  s->graphics().drawRect(0, 0, 100, 100);
  parent->addChild(s);
  expectRect(s->getRect(parent.get()), 0, 0, 100, 100);
  // Bounds of the parent seen from a scaled sibling.
  auto sibling = sprite("sibling");
  sibling->setScaleX(0.5);
  sibling->setX(-5);
  auto top = sprite("top");
  top->addChild(parent);
  top->addChild(sibling);
  // With the stroke, the parent spans -5 to 105. The sibling sits at -5 with half scale, so x
  // becomes (x + 5) / 0.5: -5 gives 0 and 105 gives 220. The vertical values stay as they are.
  expectRect(parent->getBounds(sibling.get()), 0, -5, 220, 110);
  // Round trip through nested transforms.
  auto inner = sprite("inner");
  inner->setRotation(30);
  inner->setScaleY(3);
  inner->setX(12);
  parent->addChild(inner);
  parent->setY(40);
  const Point g = inner->localToGlobal({7, -2});
  // The way back has to undo the parent's shift first, then inner's shift, turn and scale, or the
  // point would not return to (7, -2).
  const Point back = inner->globalToLocal(g);
  EXPECT_NEAR(back.x, 7, 1e-9);
  EXPECT_NEAR(back.y, -2, 1e-9);
}

TEST_F(BoundsTest, SizeSettersScaleAlongTheParentAxes) {
  struct Case {
    const char* name;
    double rotation;
    double setWidth;  // NaN: set height instead
    double setHeight;
    double wantWidth, wantHeight, wantScaleX, wantScaleY;
  };
  // In the last row the box is turned by 90 degrees, so its 50 high side lies across the parent. A
  // width of 100 therefore doubles scaleY, and the height stays 100 because it now comes from the
  // untouched scaleX.
  const std::vector<Case> cases = {
      {"width of a plain box", 0, 200, NAN, 200, 50, 2, 1},
      {"height of a plain box", 0, NAN, 10, 100, 10, 1, 0.2},
      {"negative width ignored", 0, -5, NAN, 100, 50, 1, 1},
      {"width of a turned box stretches its height axis", 90, 100, NAN, 100, 100, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = box(0, 0, 100, 50);
    b->setRotation(c.rotation);
    // NaN marks the size that a row leaves alone. It equals nothing, not even itself, so the check
    // needs isnan.
    if (!std::isnan(c.setWidth)) b->setWidth(c.setWidth);
    if (!std::isnan(c.setHeight)) b->setHeight(c.setHeight);
    EXPECT_NEAR(b->width(), c.wantWidth, 1e-9);
    EXPECT_NEAR(b->height(), c.wantHeight, 1e-9);
    EXPECT_NEAR(b->scaleX(), c.wantScaleX, 1e-9);
    EXPECT_NEAR(b->scaleY(), c.wantScaleY, 1e-9);
    EXPECT_NEAR(b->rotation(), c.rotation, 1e-9);
  }
}

TEST_F(BoundsTest, WidthOfANestedTurnedGroupIsExactAndKeepsTheHeight) {
  auto group = sprite("group");
  auto a = box(0, 0, 80, 20), b = box(0, 0, 30, 60);
  a->setRotation(30);
  b->setX(50);
  b->setScaleY(1.5);
  group->addChild(a);
  group->addChild(b);
  group->setRotation(-20);
  const double h = group->height();
  // With the group turned by -20 degrees, both scales contribute to both its width and its height.
  // Stretching one axis alone would generally disturb the height too, so this checks that the
  // setter makes up for it.
  group->setWidth(333);
  EXPECT_NEAR(group->width(), 333, 1e-9);
  EXPECT_NEAR(group->height(), h, 1e-9);
  // A zero scale is undone from the content's own size.
  auto z = box(0, 0, 40, 40);
  z->setScaleX(0);
  EXPECT_EQ(z->width(), 0);
  // The current width is 0 and offers no ratio to scale by, so the setter must use the content's
  // 40: 80 / 40 gives a scale of 2.
  z->setWidth(80);
  EXPECT_NEAR(z->scaleX(), 2, 1e-12);
}

TEST_F(BoundsTest, RotationReadsWithinAHalfTurnAndSurvivesTheMatrix) {
  auto s = sprite("s");
  s->setRotation(270);
  EXPECT_NEAR(s->rotation(), -90, 1e-9);
  s->setScaleX(2);
  s->setScaleY(-3);
  // The same matrix could also be read as a turn of +90 with scales -2 and 3. The expected reading
  // keeps scaleX positive and puts the mirroring on scaleY.
  const Matrix m = s->matrix();
  auto t = sprite("t");
  t->setMatrix(m);
  EXPECT_NEAR(t->rotation(), -90, 1e-9);
  EXPECT_NEAR(t->scaleX(), 2, 1e-9);
  EXPECT_NEAR(t->scaleY(), -3, 1e-9);
  EXPECT_NEAR(t->matrix().c, m.c, 1e-9);
  // By name: the transform's matrix is a copy that can be set back.
  Value tm = s->get("transform").get("matrix");
  tm.set("tx", Value(99));
  EXPECT_EQ(s->x(), 0);
  s->get("transform").set("matrix", tm);
  EXPECT_EQ(s->x(), 99);
}
