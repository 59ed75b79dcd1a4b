/*
 * Checks that a stage drawn in horizontal bands comes out pixel for pixel like one drawn in a
 * single pass, and that the rows chosen as band edges keep clear of groups. The first test builds
 * the same busy scene anew for each band count, draws three frames of it and compares them with
 * the one-band frames, which therefore have to come first in the loop. The second test needs no
 * runtime: it hands hand-made group operations to StageBands::split and compares the rows it
 * returns.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/render/StageBands.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// A height of 300 splits into whole rows for 2, 3 and 5 bands (edges at 150, 100 and 60), while 7
// bands give 42.86, so uneven bands are covered too. The scene's positions are chosen for these
// numbers; changing the size moves the edges off the things meant to cross them.
constexpr int kWidth = 200, kHeight = 300;

std::shared_ptr<Shape> shapeAt(double x, double y, double rotation = 0) {
  auto s = std::make_shared<Shape>();
  s->setX(x);
  s->setY(y);
  s->setRotation(rotation);
  return s;
}

// Everything the renderer draws, much of it across the rows where bands meet (every
// fifth, third and half of the height, and the edges of seven bands).
std::shared_ptr<Sprite> scene() {
  auto root = std::make_shared<Sprite>();
  // The index picks the styles through different remainders, so the twelve shapes mix caps,
  // joints, scale modes, fills and widths. The tops run from 3.3 to 278.3 in steps of 25, and the
  // fraction keeps edges off whole rows, where antialiasing differences would not show.
  for (int i = 0; i < 12; ++i) {
    const double y = i * 25 + 3.3;
    auto s = shapeAt(i * 13.7 - 10, y, i * 17.0);
    Graphics& g = s->graphics();
    const char* joints[] = {"round", "miter", "bevel"};
    LineStyle line;
    // Gives a width of 0 for i = 0, 4 and 8, and otherwise 0.5 to 4.5: i = 5 gives 0.5, i = 9
    // gives 4.5.
    line.thickness = i % 4 == 0 ? 0 : 0.5 + i % 5;
    line.color = 0x102030 + i * 0x0F0A05;
    line.alpha = i % 3 ? 1 : 0.6;
    line.scaleMode = i % 2 ? "none" : "normal";
    line.caps = i % 3 == 0 ? "square" : "round";
    line.joints = joints[i % 3];
    line.miterLimit = 4;
    g.lineStyle(line);
    g.beginFill(0x3E7CB1 + i * 0x101010, i % 2 ? 0.8 : 1);
    if (i % 3 == 0)
      g.drawRoundRect(0, 0, 48, 30.5, 9);
    else if (i % 3 == 1)
      g.drawCircle(14, 14, 13.6);
    else
      g.drawEllipse(0, 0, 70, 22);
    g.endFill();
    // The fill has ended but the line style is still set, so this curve is a stroke without a
    // fill. It has to come before the next lineStyle or its look changes.
    g.moveTo(-4, 40);
    g.curveTo(20, -10, 60, 42);
    root->addChild(s);
  }
  auto gradient = shapeAt(120.5, 40.25, 30);
  gradient->graphics().beginGradientFill("radial", {0xFF0000, 0x00FF00, 0x0000FF}, {1, 0.5, 1},
                                         {0, 128, 255}, Graphics::gradientBox(60, 90, 0.4));
  gradient->graphics().drawRect(0, 0, 60, 90);
  gradient->graphics().endFill();
  root->addChild(gradient);

  // Alpha rises from left to right, from 0x60 to 252 at x = 39 (96 + 39 * 4), so it stays within
  // its byte. The unsigned 0x60u makes the shift into the top byte well defined.
  auto picture = BitmapData::create(40, 30, true, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      picture->setPixel32(x, y, (0x60u + x * 4) << 24 | (x * 6 << 16) | (y * 8 << 8) | 0x40);
  // Covers upright, turned, enlarged, smoothed and unsmoothed pictures. Only the entry turned by
  // -40 is also drawn at alpha 0.7, and the vertical scale below is 0.9 of the horizontal one, so
  // no picture is scaled evenly.
  const struct {
    double x, y, scale, rotation;
    bool smooth;
  } bitmaps[] = {{10, 85.5, 1.5, 0, true},
                 {90, 180, 1, 25, true},
                 {150, 50, 1.3, -40, false},
                 {20, 190.4, 1, 0, false},
                 {-12, 270, 2.2, 10, true}};
  for (const auto& b : bitmaps) {
    auto bitmap = std::make_shared<Bitmap>(picture, "never", b.smooth);
    bitmap->setX(b.x);
    bitmap->setY(b.y);
    bitmap->setScaleX(b.scale);
    bitmap->setScaleY(b.scale * 0.9);
    bitmap->setRotation(b.rotation);
    bitmap->setAlpha(b.rotation < 0 ? 0.7 : 1);
    root->addChild(bitmap);
  }

  TextFormat f;
  f.font = "Arial";
  f.size = 15;
  f.color = 0x202020;
  for (int k = 0; k < 4; ++k) {
    auto t = std::make_shared<TextField>();
    t->box().setDefaultTextFormat(f);
    t->box().setWidth(150);
    t->box().setHeight(40);
    t->box().setWordWrap(true);
    t->box().border = k % 2 == 0;
    t->box().background = k == 1;
    t->box().backgroundColor = 0xFFFFCC;
    t->setText("Étape " + std::to_string(k) + " : la porte du treizième siècle");
    t->setX(5 + k * 9);
    // With a height of 40, the boxes cover rows 38.6 to 78.6, 110.6 to 150.6, 182.6 to 222.6 and
    // 254.6 to 294.6. They cross the edges at 60, 120 and 150, 200, and 257.1 (six sevenths of
    // 300), so glyphs are cut by a band edge.
    t->setY(k * 72 + 38.6);
    t->setAlpha(k == 3 ? 0.6 : 1);
    root->addChild(t);
  }

  // Groups: a colour transform, a layer at half alpha, a mask; each across a band edge.
  auto tinted = std::make_shared<Sprite>();
  // The disc inside spans rows 89 to 117, across the edge at 100 used by three bands.
  tinted->setY(88);
  auto disc = shapeAt(0, 0);
  disc->graphics().beginFill(0x808080, 0.9);
  disc->graphics().drawCircle(150, 15, 14);
  disc->graphics().endFill();
  tinted->addChild(disc);
  tinted->setColorTransform(ColorTransform{0.5, 1, 0.2, 1, 40, 0, 20, 0});
  root->addChild(tinted);
  auto layer = std::make_shared<Sprite>();
  // Rows 140 to 170, across the middle edge at 150. The two squares overlap from x = 122 to 140,
  // where fading the group as a whole and fading each square by itself give different colours.
  layer->setY(140);
  for (int k = 0; k < 2; ++k) {
    auto s = shapeAt(110 + k * 12, 0);
    s->graphics().beginFill(0xC02020, 1);
    s->graphics().drawRect(0, 0, 30, 30);
    s->graphics().endFill();
    layer->addChild(s);
  }
  layer->setAlpha(0.5);
  layer->setBlendMode("layer");
  root->addChild(layer);
  auto masked = std::make_shared<Sprite>();
  masked->setY(228);
  auto under = shapeAt(0, 0);
  under->graphics().beginFill(0x20A040, 1);
  under->graphics().drawRect(100, 0, 90, 50);
  under->graphics().endFill();
  masked->addChild(under);
  auto hole = shapeAt(140, 250, 0);
  hole->graphics().beginFill(0, 1);
  hole->graphics().drawCircle(0, 0, 20);
  hole->graphics().endFill();
  // The mask is a child of the root, not of the group it masks, so its position (140, 250) is in
  // the root's coordinates. It covers rows 230 to 270 and the masked rectangle rows 228 to 278;
  // both cross the edges at 240 and 257.1.
  root->addChild(hole);
  masked->setMask(hole);
  root->addChild(masked);
  return root;
}

}  // namespace

class StageBandsTest : public RuntimeTest {};

// Banded frames, from scratch or from kept pictures (first made, then reused, some
// moved), give the pixels of one pass.
TEST_F(StageBandsTest, BandedFramesGiveThePixelsOfOnePass) {
  HeadlessOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.color = 0xF4EEE0;
  HeadlessHost host(rt(), o);
  for (const bool reuse : {false, true}) {
    // Reference frames of the one-band run, indexed by frame. The list is made anew for each reuse
    // mode, so banded frames are compared with a single pass of the same mode.
    std::vector<std::vector<std::uint32_t>> single;
    for (const int bands : {1, 2, 3, 5, 7}) {
      // A fresh scene: its pictures are made anew.
      host.stage().removeChildren();
      auto root = scene();
      host.stage().addChild(root);
      auto target = BitmapData::create(kWidth, kHeight, false, 0);
      for (int frame = 0; frame < 3; ++frame) {
        // Frames 0 and 1 show the same scene, so with reuse the second can draw from what the
        // first kept. Before frame 2 one of the twelve styled shapes moves 2 to the right; the
        // one-band run makes the same move, so equal frame numbers show equal scenes.
        if (frame == 2) root->getChildAt(3)->setX(root->getChildAt(3)->x() + 2);
        Renderer::renderStage(host.stage(), *target, reuse, bands);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) pixels.push_back(target->getPixel32(x, y));
        if (bands == 1) {
          single.push_back(std::move(pixels));
          continue;
        }
        int differ = 0, first = -1;
        for (std::size_t i = 0; i < pixels.size(); ++i)
          if (pixels[i] != single[static_cast<std::size_t>(frame)][i]) {
            // Keeps the first differing index only, which the message turns back into a position:
            // index 20130 is x = 130, y = 100.
            if (first < 0) first = static_cast<int>(i);
            ++differ;
          }
        EXPECT_EQ(differ, 0) << bands << " bands, frame " << frame
                             << (reuse ? " from kept pictures" : " from scratch") << ", first at "
                             << first % kWidth << "," << first / kWidth;
      }
    }
  }
}

TEST(StageBandsSplit, BandEdgesStayOutsideGroups) {
  // Makes a group operation covering the rows from y to y + height. The box is set to the same
  // rectangle as the group's clip, so both agree on the rows it takes up.
  auto groupAt = [](double y, double height) {
    PaintOp op;
    op.kind = PaintOp::Kind::Group;
    op.group = std::make_unique<PaintGroup>();
    op.group->clip = Rect{0, y, 50, height};
    op.box = op.group->clip;
    return op;
  };
  // The expected rows are edges, not bands: they start at 0, end at the target's height, and n
  // bands need n + 1 of them. A result can hold fewer bands than asked for.
  struct Case {
    const char* name;
    int count;
    std::vector<std::pair<double, double>> groups;
    std::vector<int> rows;
  };
  // Target height 400. In the second case the edge at 200 falls in the group 190 to 230 and goes
  // to 190, 10 away, not to 230, 30 away. In the third, 195 is nearest but lies inside the group
  // 140 to 200, so the edge goes to 255, which is 55 away, against 60 for row 140. In the last,
  // the group covers rows -2 to 403, no inner edge is possible and one band remains.
  const std::vector<Case> cases = {
      {"even bands", 4, {}, {0, 100, 200, 300, 400}},
      {"an edge moved to the nearer side of a group", 2, {{190, 40}}, {0, 190, 400}},
      {"past a run of groups", 2, {{140, 60}, {195, 60}}, {0, 255, 400}},
      {"a group as high as the target", 3, {{-2, 405}}, {0, 400}},
  };
  for (const auto& c : cases) {
    std::vector<PaintOp> ops;
    for (const auto& [y, h] : c.groups) ops.push_back(groupAt(y, h));
    EXPECT_EQ(StageBands::split(400, c.count, ops), c.rows) << c.name;
  }
}
