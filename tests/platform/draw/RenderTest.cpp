/*
 * Draws display objects and checks the resulting pixels, by two routes. BitmapData::draw paints
 * one object into a bitmap, with an optional matrix, colour transform and clip;
 * HeadlessHost::render paints the whole stage and may reuse pictures kept from earlier frames.
 * Where reuse matters, the tests compare the host's frame with one that Renderer paints into a new
 * bitmap, or look into the RenderCache itself. Most expected values are worked out by hand, and
 * one scene is compared with a stored picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/RenderCache.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// The position goes into the drawing itself, not into the shape's own x and y, so it still counts
// when the shape is the source of a draw, whose own transform is ignored.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t color,
                            double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(color, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// Channels within `tolerance` of each other.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  // Goes through the four bytes of the pixel, alpha included, so equal colours with different
  // alpha do not match.
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
        tolerance)
      return false;
  return true;
}

}  // namespace

class RenderTest : public RuntimeTest {};

TEST_F(RenderTest, DrawIntoBitmapDataAndReadPixelsBack) {
  struct Probe {
    int x, y;
    std::uint32_t argb;
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> build;
    // Maps the source into the target. With 2, 0, 0, 2, 4, 4 a square from 0 to 5 lands on 0 * 2 +
    // 4 = 4 to 5 * 2 + 4 = 14, so probes at 5 and 13 hit it and those at 3 and 15 miss.
    Matrix matrix;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"solid fill",
       [] { return rect(0, 0, 10, 10, 0xFF0000); },
       {},
       {{5, 5, 0xFFFF0000}, {15, 15, 0}}},
      {"own transform ignored",
       [] {
         // Any one of these three settings would spoil the probe at 5,5 if draw applied them to
         // its source. It must ignore them, which is why the cases below put an object under a
         // parent when its own alpha, scale or colour is what they test.
         auto s = rect(0, 0, 10, 10, 0xFF0000);
         s->setX(100);
         s->setAlpha(0.1);
         s->setVisible(false);
         return s;
       },
       {},
       {{5, 5, 0xFFFF0000}}},
      {"child alpha",
       [] {
         auto p = std::make_shared<Sprite>();
         auto c = rect(0, 0, 10, 10, 0xFF0000);
         // Half of 255 rounds to 0x80, and the red stays at full value beside it.
         c->setAlpha(0.5);
         p->addChild(c);
         return p;
       },
       {},
       {{5, 5, 0x80FF0000}}},
      {"full tint",
       [] {
         auto p = std::make_shared<Sprite>();
         auto c = rect(0, 0, 10, 10, 0xFF0000);
         // A full tint replaces the colour but not the coverage: pixels outside the square stay
         // empty.
         c->setColorTransform(ColorTransform::tint(0x00FF00));
         p->addChild(c);
         return p;
       },
       {},
       {{5, 5, 0xFF00FF00}, {15, 5, 0}}},
      {"multipliers and offsets",
       [] {
         auto p = std::make_shared<Sprite>();
         auto c = rect(0, 0, 10, 10, 0xFF8040);
         ColorTransform ct;
         // Per channel, value times multiplier plus offset: red 255 * 0.5 gives 0x80, green 128 *
         // 0 gives 0, and blue 64 + 100 = 164 gives 0xA4.
         ct.redMultiplier = 0.5;
         ct.greenMultiplier = 0;
         ct.blueOffset = 100;
         ct.alphaMultiplier = 1;
         c->setColorTransform(ct);
         p->addChild(c);
         return p;
       },
       {},
       {{5, 5, 0xFF8000A4}}},
      {"mask clips to its shape",
       [] {
         auto p = std::make_shared<Sprite>();
         auto c = rect(0, 0, 20, 20, 0x0000FF);
         auto m = rect(0, 0, 10, 20, 0x000000, 0);  // an invisible fill still masks
         p->addChild(c);
         p->addChild(m);
         // The mask is half as wide as the blue square, so x 5 shows blue and x 15 is cut away.
         // Its black is not seen, although it is a child as well.
         c->setMask(m);
         return p;
       },
       {},
       {{5, 10, 0xFF0000FF}, {15, 10, 0}}},
      {"invisible child",
       [] {
         auto p = std::make_shared<Sprite>();
         auto c = rect(0, 0, 10, 10, 0xFF0000);
         c->setVisible(false);
         p->addChild(c);
         p->addChild(rect(10, 10, 10, 10, 0x00FF00));
         return p;
       },
       {},
       {{5, 5, 0}, {15, 15, 0xFF00FF00}}},
      {"matrix moves and scales",
       [] { return rect(0, 0, 5, 5, 0xFF0000); },
       Matrix{2, 0, 0, 2, 4, 4},
       {{3, 3, 0}, {5, 5, 0xFFFF0000}, {13, 13, 0xFFFF0000}, {15, 15, 0}}},
      {"nearest-neighbour bitmap",
       [] {
         auto data = BitmapData::create(2, 1, true, 0);
         data->setPixel32(0, 0, 0xFFFF0000);
         data->setPixel32(1, 0, 0xFF0000FF);
         auto b = std::make_shared<Bitmap>(data);
         // Each source pixel becomes a block of five: columns 0 to 4 are red and 5 to 9 blue.
         // Smoothing would mix the colours at columns 4 and 5, where the probes look.
         b->setScaleX(5);
         b->setScaleY(5);
         auto p = std::make_shared<Sprite>();
         p->addChild(b);
         return p;
       },
       {},
       {{4, 2, 0xFFFF0000}, {5, 2, 0xFF0000FF}, {9, 4, 0xFF0000FF}, {10, 2, 0}}},
  };
  for (const auto& c : cases) {
    // A new transparent target for each case, so that a probe expecting 0 cannot meet paint from
    // the case before.
    auto target = BitmapData::create(20, 20, true, 0);
    auto source = c.build();
    ASSERT_TRUE(target->draw(*source, c.matrix)) << c.name;
    for (const auto& p : c.probes)
      EXPECT_TRUE(near(target->getPixel32(p.x, p.y), p.argb, 1))
          << c.name << " at " << p.x << "," << p.y << ": " << std::hex
          << target->getPixel32(p.x, p.y) << " not " << p.argb;
  }
}

TEST_F(RenderTest, DrawWithColorTransformClipAndBitmapSource) {
  auto target = BitmapData::create(10, 10, false, 0xFFFFFF);
  auto s = rect(0, 0, 10, 10, 0x000000);
  const ColorTransform ct = ColorTransform::tint(0x123456);
  // The clip is in target pixels and covers columns 0 to 4, so the tint shows at x 2 while x 7
  // keeps the white.
  target->draw(*s, Matrix{}, &ct, PixelRect{0, 0, 5, 10});
  EXPECT_EQ(target->getPixel32(2, 2), 0xFF123456u);
  EXPECT_EQ(target->getPixel32(7, 2), 0xFFFFFFFFu);  // outside the clip
  // A bitmap drawn into another, then into itself (reads a copy).
  auto dot = BitmapData::create(1, 1, true, 0xFF00FF00);
  target->draw(*dot, Matrix{1, 0, 0, 1, 9, 9});
  EXPECT_EQ(target->getPixel32(9, 9), 0xFF00FF00u);
  // Source and target are the same bitmap: the shift by -9 brings the green dot from 9,9 to 0,0.
  target->draw(*target, Matrix{1, 0, 0, 1, -9, -9});
  EXPECT_EQ(target->getPixel32(0, 0), 0xFF00FF00u);
  // A disposed target draws nothing and reports it.
  target->dispose();
  EXPECT_FALSE(target->draw(*s, Matrix{}));
}

// A small translucent fill is composited through its coverage at once, a clipped one row
// by row: both give the same pixels, on the canvas or partly off it.
TEST_F(RenderTest, TranslucentFillsGiveTheSamePixelsClippedOrNot) {
  // On whole pixels, off them by a fraction, and far enough left for part of the shape to leave
  // the canvas.
  for (const double dx : {0.0, 0.3, -6.6}) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x3E7CB1, 0.8);
    s->graphics().drawCircle(8.4, 9.7, 7.2);
    s->graphics().drawRoundRect(12.25, 3.5, 14, 16, 6);
    s->graphics().endFill();
    s->graphics().beginFill(0xC04020, 0.35);
    s->graphics().drawEllipse(2, 12, 24.5, 9);
    s->graphics().endFill();
    auto plain = BitmapData::create(48, 32, false, 0xF0E0D0);
    auto clipped = BitmapData::create(48, 32, false, 0xF0E0D0);
    // Scale and skew put edges at odd places between pixels, so that many pixels are partly
    // covered.
    const Matrix at{1.5, 0.2, -0.1, 1, dx, 0};
    plain->draw(*s, at);
    // The clip is the whole canvas and cuts nothing off; passing it just selects the other way of
    // filling.
    clipped->draw(*s, at, nullptr, PixelRect{0, 0, 48, 32});
    int differ = 0, drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) {
        differ += plain->getPixel32(x, y) != clipped->getPixel32(x, y);
        // Counts pixels that differ from the background. Without it, two blank pictures would pass
        // as equal.
        drawn += plain->getPixel32(x, y) != 0xFFF0E0D0u;
      }
    EXPECT_EQ(differ, 0) << "offset " << dx;
    EXPECT_GT(drawn, 100) << "offset " << dx;
  }
}

TEST_F(RenderTest, TextFieldsDrawInsideTheirBox) {
  auto t = std::make_shared<TextField>();
  TextFormat f;
  f.font = "Arial";
  f.size = 20;
  f.color = 0x000000;
  t->box().setDefaultTextFormat(f);
  // Eight capital W at size 20 are far wider than 30, so the text would run past the box if it
  // were not clipped.
  t->box().setWidth(30);
  t->box().setHeight(30);
  t->box().background = true;
  t->box().backgroundColor = 0xFFFF00;
  t->setText("WWWWWWWW");
  auto target = BitmapData::create(60, 40, true, 0);
  target->draw(*t, Matrix{});
  EXPECT_EQ(target->getPixel32(1, 28), 0xFFFFFF00u);  // background in the gutter
  EXPECT_EQ(target->getPixel32(45, 10), 0u);          // the text is clipped to the box
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) dark += (target->getPixel(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 30);
}

// The golden picture of a small scene. Regenerate with GUIDE_UPDATE_GOLDEN=1.
TEST_F(RenderTest, SmallSceneMatchesGoldenPicture) {
  HeadlessOptions o;
  o.width = 160;
  o.height = 120;
  o.color = 0xF0F0F0;
  HeadlessHost host(rt(), o);
  Stage& stage = host.stage();
  auto group = std::make_shared<Sprite>();
  group->setX(10);
  group->setY(10);
  group->setRotation(10);
  stage.addChild(group);
  group->addChild(rect(0, 0, 60, 40, 0xC92A2A));
  auto ring = std::make_shared<Shape>();
  ring->graphics().lineStyle(4, 0x1864AB, 1);
  // The gradient box is 50 wide and high from 90,10, so its centre is 115,35, the centre of the
  // circle drawn next.
  ring->graphics().beginGradientFill("radial", {0xFFFFFF, 0x4DABF7}, {1, 1}, {0, 255},
                                     Graphics::gradientBox(50, 50, 0, 90, 10));
  ring->graphics().drawCircle(115, 35, 25);
  ring->graphics().endFill();
  stage.addChild(ring);
  auto tinted = rect(0, 0, 30, 30, 0x000000);
  tinted->setX(20);
  tinted->setY(70);
  tinted->setColorTransform(ColorTransform::tint(0x2B8A3E));
  tinted->setAlpha(0.6);
  stage.addChild(tinted);
  auto text = std::make_shared<TextField>();
  TextFormat f;
  f.font = "Arial";
  f.size = 18;
  f.bold = true;
  f.color = 0x212529;
  text->box().setDefaultTextFormat(f);
  text->box().setAutoSize(AutoSize::Left);
  text->setText("Golden");
  text->setX(60);
  text->setY(80);
  stage.addChild(text);

  auto picture = host.render();
  ASSERT_TRUE(picture);
  const auto golden = std::filesystem::path(GUIDE_TEST_DATA) / "golden" / "small_scene.png";
  std::string error;
  // Any value other than "1" leaves the stored picture alone and goes on to the comparison.
  if (const char* update = std::getenv("GUIDE_UPDATE_GOLDEN");
      update && std::string(update) == "1") {
    ASSERT_TRUE(PictureCodec::writePng(*picture, golden, error)) << error;
    // Skipped rather than passed, since nothing has been compared in this run.
    GTEST_SKIP() << "golden picture written: " << golden;
  }
  auto expected = PictureCodec::readFile(golden, error);
  ASSERT_TRUE(expected) << error << " (GUIDE_UPDATE_GOLDEN=1 writes it)";
  // The sizes must match before the loop below, which reads both pictures with the same
  // coordinates.
  ASSERT_EQ(expected->width(), picture->width());
  ASSERT_EQ(expected->height(), picture->height());
  // Counts pixels with a channel more than 8 away. Up to a thousandth of the picture may be off,
  // here 19200 / 1000 = 19 pixels, which leaves room for small differences at edges.
  int off = 0;
  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x)
      off += !near(picture->getPixel32(x, y), expected->getPixel32(x, y), 8);
  EXPECT_LE(off, picture->width() * picture->height() / 1000)
      << off << " pixels differ from " << golden;
}

// Stage frames keep the pictures of unchanged leaves; every kind of change must show.
TEST_F(RenderTest, StageFramesFollowChangesOfKeptPictures) {
  HeadlessOptions o;
  o.width = 40;
  o.height = 40;
  HeadlessHost host(rt(), o);
  auto shape = rect(0, 0, 10, 10, 0xFF0000);
  host.stage().addChild(shape);
  auto fillData = BitmapData::create(4, 4, false, 0x0000FF);
  auto filled = std::make_shared<Shape>();
  // The fill refers to the bitmap, so a later change of its pixels has to show on the stage even
  // though the shape's own graphics are not touched.
  filled->graphics().beginBitmapFill(fillData);
  filled->graphics().drawRect(20, 0, 10, 10);
  filled->graphics().endFill();
  host.stage().addChild(filled);
  auto text = std::make_shared<TextField>();
  text->box().background = true;
  text->box().backgroundColor = 0x00FF00;
  text->box().setWidth(10);
  text->box().setHeight(10);
  text->setY(20);
  host.stage().addChild(text);
  struct Step {
    const char* change;
    std::function<void()> apply;
    int x, y;
    std::uint32_t rgb;
  };
  // The steps share one stage and build on each other, so their order matters. Moved to x 3, the
  // square covers 3 to 12: the probe at 12 finds it, and the next step, which changes nothing,
  // checks that column 1 has gone back to white.
  const std::vector<Step> steps = {
      {"first frame", [] {}, 5, 5, 0xFF0000},
      {"redrawn graphics",
       [&] {
         shape->graphics().clear();
         shape->graphics().beginFill(0x00FFFF, 1);
         shape->graphics().drawRect(0, 0, 10, 10);
         shape->graphics().endFill();
       },
       5, 5, 0x00FFFF},
      {"moved by whole pixels", [&] { shape->setX(3); }, 12, 5, 0x00FFFF},
      {"left behind", [] {}, 1, 5, 0xFFFFFF},
      {"moved by a fraction", [&] { shape->setX(3.5); }, 12, 5, 0x00FFFF},
      {"scaled", [&] { shape->setScaleY(2); }, 5, 15, 0x00FFFF},
      {"partly off the canvas", [&] { shape->setX(-5); }, 2, 5, 0x00FFFF},
      {"wholly off and back",
       [&] {
         // The frame drawn while the shape is out of sight is part of the test: the shape must
         // come back correctly after a frame that did not show it.
         shape->setX(-50);
         host.render();
         shape->setX(0);
       },
       5, 5, 0x00FFFF},
      {"bitmap fill pixels",
       [&] {
         // Writes into the bitmap alone, with no call on the shape that is filled with it.
         fillData->fillRect({0, 0, 4, 4}, 0xFFFFFF00);
       },
       25, 5, 0xFFFF00},
      {"text background", [&] { text->box().backgroundColor = 0xFF00FF; }, 5, 25, 0xFF00FF},
      {"removed", [&] { host.stage().removeChild(filled); }, 25, 5, 0xFFFFFF},
  };
  for (const auto& s : steps) {
    s.apply();
    auto frame = host.render();
    EXPECT_EQ(frame->getPixel(s.x, s.y), s.rgb)
        << s.change << ": " << std::hex << frame->getPixel(s.x, s.y);
  }
}

TEST_F(RenderTest, VectorFillsStrokesAndTheLayerBlend) {
  struct Probe {
    int x, y;
    std::uint32_t argb;
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> build;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"linear gradient runs left to right",
       [] {
         // The gradient box matches the rectangle, and colour is taken at pixel centres: pixel 0
         // lies at 0.5 / 20 = 2.5 %, so red is about 249 (0xF9) and blue about 6.
         auto s = std::make_shared<Shape>();
         s->graphics().beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                         Graphics::gradientBox(20, 4));
         s->graphics().drawRect(0, 0, 20, 4);
         s->graphics().endFill();
         return s;
       },
       {{0, 1, 0xFFF90006}, {19, 1, 0xFF0600F9}, {10, 1, 0xFF7A0085}}},
      {"bitmap fill repeats",
       [] {
         // One white pixel in a two by two tile: white returns where both coordinates are even, so
         // 4,4 is white and 5,4 is black.
         auto tile = BitmapData::create(2, 2, false, 0x000000);
         tile->setPixel(0, 0, 0xFFFFFF);
         auto s = std::make_shared<Shape>();
         s->graphics().beginBitmapFill(tile);
         s->graphics().drawRect(0, 0, 6, 6);
         s->graphics().endFill();
         return s;
       },
       {{0, 0, 0xFFFFFFFF}, {1, 0, 0xFF000000}, {4, 4, 0xFFFFFFFF}, {5, 4, 0xFF000000}}},
      {"even-odd fill leaves a hole",
       [] {
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0x00FF00, 1);
         s->graphics().drawRect(0, 0, 20, 20);
         // Both rectangles belong to one fill. The inner area is covered twice, an even count, and
         // stays empty.
         s->graphics().drawRect(5, 5, 10, 10);
         s->graphics().endFill();
         return s;
       },
       {{2, 2, 0xFF00FF00}, {10, 10, 0}}},
      {"hairline stroke is one pixel at any scale",
       [] {
         auto p = std::make_shared<Sprite>();
         auto s = std::make_shared<Shape>();
         // Thickness 0 asks for a hairline, which the scale of 3 must not widen. The line at y 2.5
         // lands on 7.5, the middle of row 7, so rows 6 and 8 stay empty.
         s->graphics().lineStyle(0, 0x000000, 1);
         s->graphics().moveTo(0, 2.5);
         s->graphics().lineTo(5, 2.5);
         s->setScaleX(3);
         s->setScaleY(3);
         p->addChild(s);
         return p;
       },
       {{5, 7, 0xFF000000}, {5, 6, 0}, {5, 8, 0}}},
      {"overlapping children at half alpha",
       [] {
         auto p = std::make_shared<Sprite>();
         p->addChild(rect(0, 0, 10, 10, 0xFF0000));
         p->addChild(rect(5, 0, 10, 10, 0xFF0000));
         auto outer = std::make_shared<Sprite>();
         outer->addChild(p);
         // Without a layer the alpha goes to each child in turn. Where the two squares overlap, 1
         // - 0.5 * 0.5 = 0.75 is covered, which is 0xBF.
         p->setAlpha(0.5);
         return outer;
       },
       {{2, 2, 0x80FF0000}, {7, 2, 0xBFFF0000}}},
      {"the same as one layer",
       [] {
         auto p = std::make_shared<Sprite>();
         p->addChild(rect(0, 0, 10, 10, 0xFF0000));
         p->addChild(rect(5, 0, 10, 10, 0xFF0000));
         auto outer = std::make_shared<Sprite>();
         outer->addChild(p);
         p->setAlpha(0.5);
         // As a layer the children are first joined at full strength and then halved once, so the
         // overlap has the same 0x80 as the rest.
         p->setBlendMode("layer");
         return outer;
       },
       {{2, 2, 0x80FF0000}, {7, 2, 0x80FF0000}}},
  };
  for (const auto& c : cases) {
    auto target = BitmapData::create(20, 20, true, 0);
    target->draw(*c.build(), Matrix{});
    for (const auto& p : c.probes)
      EXPECT_TRUE(near(target->getPixel32(p.x, p.y), p.argb, 2))
          << c.name << " at " << p.x << "," << p.y << ": " << std::hex
          << target->getPixel32(p.x, p.y) << " not " << p.argb;
  }
}

TEST_F(RenderTest, ScrolledTextShowsTheLinesFromScrollV) {
  auto make = [](const char* text, int scrollV) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Arial";
    f.size = 14;
    t->box().setDefaultTextFormat(f);
    t->box().setMultiline(true);
    t->box().setWidth(60);
    t->box().setHeight(22);
    t->setText(text);
    t->box().setScrollV(scrollV);
    auto b = BitmapData::create(60, 22, false, 0xFFFFFF);
    b->draw(*t, Matrix{});
    return b;
  };
  // Scrolling to the second of three lines must give the same pixels as a text that starts with
  // that line. The unscrolled text is the control: the picture has to differ from it, or the
  // scroll did nothing.
  auto scrolled = make("AAA\rBBB\rCCC", 2), direct = make("BBB\rCCC", 1),
       first = make("AAA\rBBB\rCCC", 1);
  int same = 0, differ = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 60; ++x) {
      same += scrolled->getPixel32(x, y) == direct->getPixel32(x, y);
      differ += scrolled->getPixel32(x, y) != first->getPixel32(x, y);
    }
  EXPECT_EQ(same, 60 * 22);
  EXPECT_GT(differ, 20);
}

// A text field drawn without a box of its own keeps a picture of its lines only; the kept
// picture follows its lines wherever the layout puts them, and shows what a fresh frame
// shows.
TEST_F(RenderTest, KeptPicturesOfTextsFollowTheirLines) {
  HeadlessOptions o;
  o.width = 200;
  o.height = 60;
  HeadlessHost host(rt(), o);
  auto t = std::make_shared<TextField>();
  TextFormat f;
  f.font = "Arial";
  f.size = 20;
  f.italic = true;
  t->box().setDefaultTextFormat(f);
  t->box().setWidth(190);
  t->box().setHeight(50);
  t->setText("Étape jour");
  // A quarter pixel off the grid, so the glyph edges depend on the fraction. The last step moves
  // to 40.25, a whole 36 pixels on, and keeps that fraction.
  t->setX(4.25);
  host.stage().addChild(t);
  // Counts pixels that are not white in columns x0 up to but not including x1, over the full
  // height.
  auto inkIn = [](const BitmapData& b, int x0, int x1) {
    int ink = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = x0; x < x1; ++x) ink += b.getPixel(x, y) != 0xFFFFFF;
    return ink;
  };
  const struct {
    const char* change;
    std::function<void()> apply;
    bool inkOnTheLeft;
  } steps[] = {
      {"first frame", [] {}, true},
      {"aligned right",
       [&] {
         // Just the alignment is set in this format. In a box 190 wide the short text then moves
         // out of the left 80 columns, so a kept picture pasted at its old place would leave ink
         // there.
         TextFormat right;
         right.align = "right";
         t->box().setTextFormat(right);
       },
       false},
      {"scrolled to a second line",
       [&] {
         // New text brings the lines back to the left, and the scroll puts the second one at the
         // top.
         t->setText("Étape\rjour");
         t->box().setScrollV(2);
       },
       true},
      {"moved by whole pixels", [&] { t->setX(40.25); }, true},
  };
  for (const auto& s : steps) {
    s.apply();
    host.render();
    // Rendered twice with no change between, so that the second frame can draw on the picture kept
    // by the first.
    auto kept = host.render();
    // The reference is painted into a bitmap that holds nothing from earlier frames, so a stale
    // picture shows up as a difference.
    auto fresh = BitmapData::create(200, 60, false, 0);
    Renderer::renderStage(host.stage(), *fresh, false);
    int off = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x)
        off += !near(kept->getPixel32(x, y), fresh->getPixel32(x, y), 1);
    EXPECT_EQ(off, 0) << s.change;
    EXPECT_EQ(inkIn(*kept, 0, 80) > 0, s.inkOnTheLeft) << s.change;
  }
}

// Pictures of leaves that left the stage are kept for a while, so that a scene coming
// back finds them; unused ones are kept within their own budget (the least recently used
// go first), and those of leaves that are gone go at once.
TEST_F(RenderTest, PicturesOfLeavesAwayAreKeptWithinTheirBudget) {
  HeadlessOptions o;
  o.width = 1024;
  o.height = 1024;
  HeadlessHost host(rt(), o);
  // The cache belongs to the runtime, so this is the one the host's frames fill.
  RenderCache& cache = rt().get<RenderCache>();
  // Pictures of nearly a million pixels each: six unused ones fit their budget.
  static_assert(RenderCache::kUnusedBudget / (963 * 963) == 6);
  std::vector<std::shared_ptr<Shape>> leaves;
  // Each leaf has its own colour, so a picture handed to the wrong leaf would show in the
  // comparison below.
  for (int i = 0; i < 9; ++i) leaves.push_back(rect(0, 0, 960, 960, 0x102030u * (i + 1), 0.5));
  // Clears the stage first, which leaves the pictures of the leaves shown before unused.
  auto show = [&](int i) {
    host.stage().removeChildren();
    host.stage().addChild(leaves[std::size_t(i)]);
    host.render();
  };
  // Afterwards leaf 8 is in use and leaves 0 to 7 are unused, used last in that order; the oldest
  // two, 0 and 1, are those to go.
  for (int i = 0; i < 9; ++i) show(i);
  for (int frame = 0; frame < 10; ++frame) host.render();
  // Eight unused pictures: the six last used stay, and the one in use.
  EXPECT_EQ(cache.size(), 7u);
  // A leaf back on the stage shows as it did.
  show(4);
  // Leaf 4 is among the six that stayed, 2 to 7.
  auto kept = host.render();
  auto fresh = BitmapData::create(1024, 1024, false, 0);
  Renderer::renderStage(host.stage(), *fresh, false);
  // Looks at one pixel in seven each way, enough for a plain square and far quicker than a million
  // comparisons.
  int off = 0;
  for (int y = 0; y < 1024; y += 7)
    for (int x = 0; x < 1024; x += 7)
      off += !near(kept->getPixel32(x, y), fresh->getPixel32(x, y), 1);
  EXPECT_EQ(off, 0);
  // Gone leaves take their pictures with them.
  host.stage().removeChildren();
  // The vector holds the last references once the stage has let go, so clearing it destroys the
  // shapes. The size is read after one more frame, in which the cache can drop their pictures.
  leaves.clear();
  host.render();
  EXPECT_EQ(cache.size(), 0u);
}
