/*
 * Reads small fixture pictures through PictureCodec and compares size, transparency and single
 * pixels, then checks that bad input gives a null result with a readable error. The last test
 * writes a bitmap as PNG and reads it back. Errors travel through a string passed by reference,
 * which the assertions print when a read or write fails.
 */
#include <gtest/gtest.h>

#include "platform/graphics/PictureCodec.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {
std::filesystem::path fixture(const char* name) {
  return std::filesystem::path(GUIDE_TEST_DATA) / "pictures" / name;
}
}  // namespace

class PictureCodecTest : public RuntimeTest {};

TEST_F(PictureCodecTest, DecodesPngAndJpegFixtures) {
  std::string error;
  auto rgba = PictureCodec::readFile(fixture("rgba_4x3.png"), error);
  ASSERT_TRUE(rgba) << error;
  EXPECT_EQ(rgba->width(), 4);
  EXPECT_EQ(rgba->height(), 3);
  EXPECT_TRUE(rgba->transparent());
  EXPECT_EQ(rgba->getPixel32(0, 0), 0xFFFF0000u);
  // Half-transparent blue keeps its full blue value: pixels are read with colour not multiplied by
  // alpha.
  EXPECT_EQ(rgba->getPixel32(1, 0), 0x800000FFu);
  EXPECT_EQ(rgba->getPixel32(2, 1), 0xFF00FF00u);
  EXPECT_EQ(rgba->getPixel32(3, 2), 0u);

  auto rgb = PictureCodec::readFile(fixture("rgb_5x2.png"), error);
  ASSERT_TRUE(rgb) << error;
  EXPECT_FALSE(rgb->transparent());
  EXPECT_EQ(rgb->getPixel32(4, 1), 0xFF0A141Eu);

  auto jpg = PictureCodec::readFile(fixture("opaque_8x8.jpg"), error);
  ASSERT_TRUE(jpg) << error;
  EXPECT_EQ(jpg->width(), 8);
  EXPECT_FALSE(jpg->transparent());
  const std::uint32_t p = jpg->getPixel32(3, 3);
  // No alpha in a JPEG, so the pixel must be opaque; its colours get a margin of 3 because the
  // compression is lossy.
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 200, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 100, 3);
  EXPECT_NEAR(static_cast<int>(p & 255), 50, 3);
}

TEST_F(PictureCodecTest, BadFilesAreDecodingErrors) {
  struct Case {
    const char* file;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"not_a_picture.png", "not_a_picture.png: not a PNG or JPEG picture"},
      {"truncated.png", "truncated.png: PNG: "},
      {"truncated.jpg", "truncated.jpg: JPEG: "},
      {"missing.png", "cannot open "},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PictureCodec::readFile(fixture(c.file), error)) << c.file;
    // A match at position 0 means the error starts with the expected text; whatever detail follows
    // is left open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.file << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(PictureCodec::decode("", error));
  EXPECT_EQ(error, "empty picture file");
  // A PNG signature followed by garbage.
  EXPECT_FALSE(
      PictureCodec::decode(std::string("\x89PNG\r\n\x1a\ngarbage-garbage-garbage", 31), error));
  // The same with the bytes that open a JPEG.
  EXPECT_FALSE(PictureCodec::decode(std::string("\xFF\xD8\xFF\xE0 garbage", 12), error));
}

TEST_F(PictureCodecTest, PngRoundTripKeepsPixels) {
  // Starts fully transparent, so the round trip covers empty, opaque and half-transparent pixels.
  auto b = BitmapData::create(3, 2, true, 0);
  b->setPixel32(0, 0, 0xFF102030);
  b->setPixel32(1, 1, 0x80FF00FF);
  const auto file = dir() / "out" / "shot.png";
  std::string error;
  ASSERT_TRUE(PictureCodec::writePng(*b, file, error)) << error;
  // No partial file may stay beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  auto back = PictureCodec::readFile(file, error);
  ASSERT_TRUE(back) << error;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(back->getPixel32(x, y), b->getPixel32(x, y)) << x << "," << y;
}
