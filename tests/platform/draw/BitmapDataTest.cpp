/*
 * Checks BitmapData by single pixels: reading and writing, filling, copying, and the limits of
 * create and dispose. Colours carry alpha in the top byte, and an opaque bitmap reads back with
 * alpha 0xFF whatever was given. Access outside the grid or after dispose is no error: reads give
 * 0 and writes do nothing.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BitmapData.h"
#include "platform/value/ScriptError.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

class BitmapDataTest : public RuntimeTest {};

TEST_F(BitmapDataTest, PixelReadsAndWritesFollowTransparency) {
  // `fill` is read back at (2, 1) before `written` goes to (1, 1), where `read32` is what must
  // come out.
  struct Case {
    bool transparent;
    std::uint32_t fill, written;
    std::uint32_t read32;
  };
  const std::vector<Case> cases = {
      {true, 0x00000000, 0xFF112233, 0xFF112233},
      {true, 0x00000000, 0x80FF0000, 0x80FF0000},   // premultiplied round trip keeps pure channels
      {true, 0x00000000, 0x00ABCDEF, 0x00000000},   // fully transparent keeps no colour
      {false, 0xFFFFFFFF, 0x80FF0000, 0xFFFF0000},  // an opaque bitmap drops alpha
      {false, 0x00123456, 0x00ABCDEF, 0xFFABCDEF},
  };
  for (const auto& c : cases) {
    auto b = BitmapData::create(3, 2, c.transparent, c.fill);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getPixel32(2, 1), c.transparent ? c.fill : (c.fill | 0xFF000000u));
    b->setPixel32(1, 1, c.written);
    EXPECT_EQ(b->getPixel32(1, 1), c.read32) << std::hex << c.written;
    EXPECT_EQ(b->getPixel(1, 1), c.read32 & 0xFFFFFF);
    // Outside the grid: 0, and writes are ignored.
    EXPECT_EQ(b->getPixel32(3, 0), 0u);
    EXPECT_EQ(b->getPixel32(-1, 0), 0u);
    b->setPixel32(5, 5, 0xFFFFFFFF);
  }
}

TEST_F(BitmapDataTest, SetPixelKeepsAlpha) {
  auto b = BitmapData::create(1, 1, true, 0x80000000);
  // Only the colour is replaced; the alpha of 0x80 stays from the fill.
  b->setPixel(0, 0, 0xFF0000);
  EXPECT_EQ(b->getPixel32(0, 0), 0x80FF0000u);
}

TEST_F(BitmapDataTest, FillRectIsClippedAndCopyPixelsMovesRectangles) {
  auto b = BitmapData::create(4, 4, true, 0);
  // From -2 with a size of 4 the rectangle ends before 2, so columns and rows 0 and 1 are filled
  // and (2, 2) is not.
  b->fillRect({-2, -2, 4, 4}, 0xFF0000FF);
  EXPECT_EQ(b->getPixel32(1, 1), 0xFF0000FFu);
  EXPECT_EQ(b->getPixel32(2, 2), 0u);
  auto dst = BitmapData::create(4, 4, false, 0xFFFFFF);
  dst->copyPixels(*b, {0, 0, 2, 2}, 3, 3);  // only one pixel lands inside
  EXPECT_EQ(dst->getPixel32(3, 3), 0xFF0000FFu);
  EXPECT_EQ(dst->getPixel32(2, 2), 0xFFFFFFFFu);
  // Overlapping copy within one bitmap.
  auto s = BitmapData::create(3, 1, true, 0);
  s->setPixel32(0, 0, 0xFF000001);
  s->setPixel32(1, 0, 0xFF000002);
  // Pixel 1 is both source and target. Copied in place from left to right, it would be overwritten
  // before being read, and pixel 2 would get 1 instead of 2.
  s->copyPixels(*s, {0, 0, 2, 1}, 1, 0);
  EXPECT_EQ(s->getPixel32(1, 0), 0xFF000001u);
  EXPECT_EQ(s->getPixel32(2, 0), 0xFF000002u);
  // Merging alpha composites a half-transparent source over the destination.
  auto half = BitmapData::create(1, 1, true, 0x80FF0000);
  auto white = BitmapData::create(1, 1, false, 0xFFFFFF);
  white->copyPixels(*half, {0, 0, 1, 1}, 0, 0, true);
  // Alpha 0x80 leaves 127/255 of the white: green and blue become 127, or 0x7F, and red is 128 +
  // 127 = 255.
  EXPECT_EQ(white->getPixel32(0, 0), 0xFFFF7F7Fu);
}

TEST_F(BitmapDataTest, InvalidSizesAndDisposedBitmaps) {
  // A refused size gives null, not an exception. A side of 8192 is too long even at height 1, and
  // 5000x5000 is refused too.
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {-3, 4}, {8192, 1}, {5000, 5000}})
    EXPECT_FALSE(BitmapData::create(w, h)) << w << "x" << h;
  auto b = BitmapData::create(2, 2);
  // The clone has pixels of its own, so disposing the source leaves it in the default opaque
  // white.
  auto copy = b->clone();
  b->dispose();
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  b->setPixel32(0, 0, 1);  // no crash
  EXPECT_EQ(copy->getPixel32(1, 1), 0xFFFFFFFFu);
}
