// Snapshots of display elements and pixel statistics, drawn through the runtime's renderer.
#include <functional>
#include <memory>

#include "ToolkitTest.h"
#include "kaLIpe/Visual/PixelTools.h"
#include "platform/display/Graphics.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace kaLIpe_test;
using kaLIpe::PixelTools;
using platform::makeRecord;
using platform::Value;

namespace {

// A rectangle in the clip's own coordinates. The colour is plain RGB without alpha, while
// getPixel32 answers with the alpha in front.
struct Fill {
  double x, y, w, h;
  std::uint32_t colour;
};

// A clip drawn with filled rectangles, its origin at its top-left corner.
std::shared_ptr<platform::MovieClip> paintedClip(std::initializer_list<Fill> fills) {
  auto clip = std::make_shared<platform::MovieClip>();
  for (const Fill& f : fills) {
    // Each rectangle has its own fill, and later ones cover earlier ones; the pixelArt test relies
    // on this to set single pixels on a white ground.
    clip->graphics().beginFill(f.colour);
    clip->graphics().drawRect(f.x, f.y, f.w, f.h);
    clip->graphics().endFill();
  }
  return clip;
}

// The record form in which the tools take both an offset and a pixel position.
Value point(double x, double y) {
  return Value(makeRecord({{"x", x}, {"y", y}}));
}

}  // namespace

// Puts a root on the current stage with a container inside, since the tools refuse elements that
// are not on the display list. Tests add their clips to either one and read the resulting pictures
// through pictureOf().
class PixelToolsTest : public ToolkitTest {
 protected:
  PixelToolsTest() : stage(platform::Stage::current()) {
    // The clip stands for the root of its elements: pixelArt called without a container puts its
    // picture here.
    root->setIsRoot(true);
    stage.addChild(root);
    root->addChild(container);
    pixel = PixelTools::create(Value(root));
    // Reading the traces empties them, so a test sees only what its own calls have written.
    traces();
  }
  // The stage is borrowed and not owned by the fixture; a root left on it would still be there for
  // the next test.
  ~PixelToolsTest() override { stage.removeChild(root); }

  // The bitmap element's picture, or null.
  static std::shared_ptr<platform::BitmapData> pictureOf(const Value& v) {
    // Null both for a value that is no bitmap element and for an element without a picture, so one
    // ASSERT_TRUE in a test covers both.
    auto b = v.as<platform::Bitmap>();
    return b ? b->bitmapData() : nullptr;
  }

  platform::Stage& stage;
  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  std::shared_ptr<platform::MovieClip> container = std::make_shared<platform::MovieClip>();
  std::shared_ptr<PixelTools> pixel;
};

TEST_F(PixelToolsTest, SnapDrawsWithTheSourceScaleAndTheOffsetAsTranslation) {
  struct Probe {
    int x, y;
    std::uint32_t argb;
  };
  // Null for offset or size asks for the default. A probe gives the full ARGB value: 0 is a pixel
  // with nothing drawn, 0xFFFF0000 is opaque red.
  struct Case {
    const char* name;
    Value offset, size;
    int width, height;
    std::vector<Probe> probes;
  } cases[] = {
      {"size given, no offset: the whole element from the picture's corner",
       Value::null(),
       Value(makeRecord({{"width", 200}, {"height", 100}})),
       200,
       100,
       {{0, 0, 0xFFFF0000}, {199, 99, 0xFFFF0000}, {99, 49, 0xFFFF0000}}},
      {"default size: the source's scaled width and height",
       Value::null(),
       Value::null(),
       200,
       100,
       {{0, 0, 0xFFFF0000}, {199, 99, 0xFFFF0000}}},
      {"offset: the origin lands on it, the rest is cut",
       point(50, 20),
       Value(makeRecord({{"width", 120}, {"height", 60}})),
       120,
       60,
       {{49, 19, 0}, {50, 20, 0xFFFF0000}, {119, 59, 0xFFFF0000}, {10, 40, 0}}},
      {"a smaller size cuts the picture",
       Value::null(),
       Value(makeRecord({{"width", 50}, {"height", 30}})),
       50,
       30,
       {{0, 0, 0xFFFF0000}, {49, 29, 0xFFFF0000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture of the previous case is still in the container; without this the count of 2
    // below would fail from the second case on.
    container->removeChildren();
    // A child that is there first, so that finding the picture at index 1 proves it was put on
    // top.
    auto other = std::make_shared<platform::Shape>();
    container->addChild(other);
    auto source = paintedClip({{0, 0, 100, 50, 0xFF0000}});
    // The position must not show in the picture: if 30 and 12 were carried over, pixel (0,0) would
    // be empty. The scale must show: 100 x 50 at 2 gives the default size of 200 x 100.
    source->setX(30);
    source->setY(12);
    source->setScaleX(2);
    source->setScaleY(2);
    root->addChild(source);
    Value shot = pixel->callMethod("snap", {Value(source), Value(container), c.offset, c.size});
    auto data = pictureOf(shot);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->transparent());
    EXPECT_EQ(data->width(), c.width);
    EXPECT_EQ(data->height(), c.height);
    // In the offset case the origin lands on (50,20), so (49,19) is still empty. Of the 200 x 100
    // element, the 120 x 60 picture keeps only the first 70 x 40 pixels.
    for (const Probe& p : c.probes)
      EXPECT_EQ(data->getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
    // On top of the container's other children; the source stays where it was.
    ASSERT_EQ(container->numChildren(), 2);
    EXPECT_EQ(container->getChildAt(1).get(), shot.object());
    EXPECT_EQ(source->parent(), root.get());
    root->removeChild(source);
  }
  EXPECT_TRUE(traces().empty());
}

// The third argument has two meanings, told apart by its type: a record or null is the offset, a
// boolean is the flag that removes the source after the snapshot.
TEST_F(PixelToolsTest, SnapTakesABooleanThirdArgumentAsTheDestroyFlag) {
  for (const bool destroy : {true, false}) {
    auto source = paintedClip({{0, 0, 20, 10, 0x00FF00}});
    source->setX(15);
    // Named on its parent, as the toolkit's elements are.
    source->setName("source");
    root->addChild(source);
    root->set("source", Value(source));
    Value shot = pixel->callMethod("snap", {Value(source), Value(container), destroy});
    auto data = pictureOf(shot);
    ASSERT_TRUE(data);
    // The offset took its default: the source's origin at the picture's corner.
    EXPECT_EQ(data->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(data->width(), 20);
    // The source has lost its parent exactly when the flag was true.
    EXPECT_EQ(source->parent() == nullptr, destroy);
    EXPECT_EQ(shot.as<platform::Bitmap>()->parent(), container.get());
    if (!destroy) root->removeChild(source);
  }
  // Reports each trace as a failure of its own, so that its text is shown; with no trace the loop
  // does nothing.
  for (const auto& line : traces()) ADD_FAILURE() << line;
}

TEST_F(PixelToolsTest, RatiosCountTheDrawnPixelsOfTheBox) {
  // The four clips overlap in one container, yet each ratio must count only the element it is
  // given. Measured in a box of 40 x 20, or 800 pixels, the half clips draw 400 of them.
  auto full = paintedClip({{0, 0, 40, 20, 0x00FF00}});
  auto leftHalf = paintedClip({{0, 0, 20, 20, 0x804020}});
  auto red = paintedClip({{0, 0, 40, 20, 0xFF0000}});
  auto blackHalf = paintedClip({{0, 0, 20, 20, 0x000000}});
  for (auto& c : {full, leftHalf, red, blackHalf}) container->addChild(c);
  const Value box40 = 40, box20 = 20;
  struct Case {
    const char* name;
    std::function<Value()> run;
    double expected;
  } cases[] = {
      {"full box", [&] { return pixel->callMethod("pixelRatio", {Value(full)}); }, 100},
      {"left half",
       [&] {
         // The box is given, because the clip's own size of 20 x 20 would be fully covered: 400 of
         // 800 pixels is 50.
         return pixel->callMethod("pixelRatio", {Value(leftHalf), box40, box20});
       },
       50},
      {"offset moves the drawing out of half the box",
       [&] {
         // Shifted by 20, the 40 pixel wide drawing starts at the middle of the box and its right
         // half is cut, leaving 400 of 800.
         return pixel->callMethod("pixelRatio", {Value(full), box40, box20, point(20, 0)});
       },
       50},
      {"black half under 10 on every channel",
       [&] {
         // The three last numbers are upper bounds for red, green and blue. Black passes them all,
         // and the undrawn half of the box is not taken for black, or the answer would be 100.
         return pixel->callMethod("colorRatio",
                                  {Value(blackHalf), box40, box20, Value::null(), 10, 10, 10});
       },
       50},
      {"red over the red bound",
       [&] {
         // Only the red bound is given and the others stay open; 255 is above 10, so no pixel
         // counts.
         return pixel->callMethod("colorRatio", {Value(red), box40, box20, Value::null(), 10});
       },
       0},
      {"red with the red channel open",
       [&] {
         // NAN opens one channel while the others keep their bounds: red may be 255, and green and
         // blue are 0, under 10.
         return pixel->callMethod("colorRatio",
                                  {Value(red), box40, box20, Value::null(), NAN, 10, 10});
       },
       100},
      {"every bound open counts every drawn pixel",
       [&] {
         // Open bounds do not turn empty pixels into counted ones, so the answer equals the plain
         // pixel ratio.
         return pixel->callMethod("colorRatio", {Value(blackHalf), box40, box20});
       },
       50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.run().toNumber(), c.expected);
    // The counting picture was taken away again.
    EXPECT_EQ(container->numChildren(), 4);
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(PixelToolsTest, CheckModeLeavesTheCountingPictureShown) {
  auto half = paintedClip({{0, 0, 20, 20, 0x0000FF}});
  container->addChild(half);
  // The last argument keeps the counting picture in the container. The answer is the same as
  // without it: 400 of 800 pixels.
  EXPECT_DOUBLE_EQ(pixel->PixelRatio(Value(half), 40, 20, Value::null(), true), 50);
  ASSERT_EQ(container->numChildren(), 2);
  auto shown = pictureOf(Value(container->getChildAt(1)));
  ASSERT_TRUE(shown);
  // The picture is opaque and filled with a marker colour, so (30,10), outside the drawing, shows
  // the marker and (10,10) the drawing itself.
  EXPECT_FALSE(shown->transparent());
  EXPECT_EQ(shown->getPixel(30, 10), 0xFF0000u);
  EXPECT_EQ(shown->getPixel(10, 10), 0x0000FFu);

  EXPECT_DOUBLE_EQ(pixel->ColorRatio(Value(half), 40, 20, Value::null(), NAN, NAN, NAN, true), 50);
  // Check pictures pile up: the clip, the first one and now this one. ColorRatio fills the ground
  // with a marker of its own, which tells the two apart.
  ASSERT_EQ(container->numChildren(), 3);
  EXPECT_EQ(pictureOf(Value(container->getChildAt(2)))->getPixel(30, 10), 0xFF5488u);
}

TEST_F(PixelToolsTest, GetPixelWritesTheColourInShortHexadecimal) {
  // The fourth rectangle is only 5 wide, which leaves a gap inside the 20 x 20 box at x from 15 to
  // 19 and y from 10 to 19.
  auto clip = paintedClip({{0, 0, 10, 10, 0x0000FF},
                           {10, 0, 10, 10, 0xFF0000},
                           {0, 10, 10, 10, 0x000000},
                           {10, 10, 5, 10, 0x00A0B0}});
  container->addChild(clip);
  struct Case {
    Value position;
    const char* expected;
  } cases[] = {
      {point(0, 0), "ff"},     {point(15, 5), "ff0000"},  {point(5, 15), "0"},
      {point(12, 12), "a0b0"}, {point(17, 12), "ffffff"},  // nothing drawn: the white fill
      {point(20, 0), "0"},     {point(-1, 3), "0"},        // outside the box
  };
  // The text has no leading zeros: 0x0000FF is "ff" and 0x00A0B0 is "a0b0". A position outside the
  // box answers "0", the same as a black pixel, so the answer alone cannot tell them apart.
  for (const auto& c : cases)
    EXPECT_EQ(pixel->callMethod("getPixel", {Value(clip), c.position}).toText(), c.expected)
        << describe(c.position);
  EXPECT_EQ(container->numChildren(), 1);
  EXPECT_TRUE(traces().empty());
}

TEST_F(PixelToolsTest, PixelArtPaintsEachBlockWithTheColourAtItsCornerPlusHalf) {
  // White but for single pixels at the sample points of two blocks, and one pixel that no
  // sample reads.
  auto clip = paintedClip({{0, 0, 10, 10, 0xFFFFFF},
                           {3, 3, 1, 1, 0x0000FF},
                           {8, 8, 1, 1, 0x00FF00},
                           {6, 1, 1, 1, 0xFF0000}});
  container->addChild(clip);
  // Width and height come first, then the block size. For blocks of 5 the sample lies half a block
  // in, 2.5 rounded up to 3: the pixels read are at 3 and 8 on each axis.
  Value art = pixel->callMethod("pixelArt", {Value(clip), 10, 10, 5, Value(container)});
  auto data = pictureOf(art);
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->transparent());
  struct Block {
    int x, y;
    std::uint32_t rgb;
  } blocks[] = {{0, 0, 0x0000FF}, {5, 0, 0xFFFFFF}, {0, 5, 0xFFFFFF}, {5, 5, 0x00FF00}};
  // Each pixel of a block is checked, so a red pixel carried over from (6,1) would fail; that
  // block is sampled at (8,3), which is white.
  for (const Block& b : blocks)
    for (int y = b.y; y < b.y + 5; ++y)
      for (int x = b.x; x < b.x + 5; ++x) ASSERT_EQ(data->getPixel(x, y), b.rgb) << x << "," << y;
  // The container holds the element under Image and its picture data under BitmapImage.
  EXPECT_EQ(container->get("Image").object(), art.object());
  EXPECT_EQ(container->get("BitmapImage").object(), data.get());
  EXPECT_EQ(container->getChildAt(container->numChildren() - 1).get(), art.object());

  // A second one under the same name takes the first one's place; blocks cut short at the
  // edge sample outside the picture and turn black.
  Value again = pixel->callMethod("pixelArt", {Value(clip), 7, 7, 5, Value(container)});
  // The clip and one picture: the earlier Image was taken off the display, not just replaced under
  // its name.
  EXPECT_EQ(container->numChildren(), 2);
  EXPECT_EQ(container->get("Image").object(), again.object());
  auto small = pictureOf(again);
  // At 7 x 7 the first block still samples (3,3) and is blue. The next ones start at 5 and sample
  // at 8, past the last pixel 6, which gives 0.
  EXPECT_EQ(small->getPixel(4, 4), 0x0000FFu);
  EXPECT_EQ(small->getPixel(5, 0), 0u);
  EXPECT_EQ(small->getPixel(6, 6), 0u);

  // Without a container: the element's root.
  Value onRoot = pixel->callMethod("pixelArt", {Value(clip), 10, 10});
  // The block size is left out as well and takes its default; only the place of the picture is
  // checked here.
  EXPECT_EQ(root->get("Image").object(), onRoot.object());
  EXPECT_TRUE(traces().empty());
}

TEST_F(PixelToolsTest, ElementsOffTheTreeAreReportedNotDrawn) {
  auto loose = paintedClip({{0, 0, 10, 10, 0x0000FF}});
  loose->setName("loose");
  const auto offTree =
      errorBlock("PixelTools", "PixelRatio",
                 {"L'élément loose n'est pas sur la liste d'affichage."}, "PixelTools");
  // The refusal is a number like any other ratio. Only the trace tells it from an element that
  // draws nothing.
  EXPECT_EQ(pixel->callMethod("pixelRatio", {Value(loose)}).toNumber(), 0);
  EXPECT_EQ(traces(), offTree);
  EXPECT_EQ(pixel->callMethod("getPixel", {Value(loose), point(0, 0)}).toText(), "0");
  // Only the number of lines is compared, for this call and the next; the wording is pinned for
  // pixelRatio above.
  EXPECT_EQ(traces().size(), offTree.size());
  EXPECT_TRUE(pixel->callMethod("pixelArt", {Value(loose)}).isNull());
  EXPECT_EQ(traces().size(), offTree.size());
  // A value that is no display element gets its own message, and its text stands in place of a
  // name.
  EXPECT_TRUE(pixel->callMethod("snap", {Value("x"), Value(container)}).isNull());
  EXPECT_EQ(traces(), errorBlock("PixelTools", "Snap",
                                 {"L'élément x n'est pas un élément d'affichage."}, "PixelTools"));
  // An element without content has no size to draw into.
  auto empty = std::make_shared<platform::MovieClip>();
  // The empty clip has to be on the display list; otherwise the earlier refusal would come first
  // and the size of 0 x 0 would not be reached.
  container->addChild(empty);
  EXPECT_TRUE(pixel->callMethod("snap", {Value(empty), Value(container)}).isNull());
  EXPECT_EQ(traces(), errorBlock("PixelTools", "Snap",
                                 {"Impossible de créer une image de 0 x 0 pixels."}, "PixelTools"));
}
