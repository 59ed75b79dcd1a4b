/*
 * Compares a picture with its stored PNG pixel by pixel, or writes that PNG when the environment
 * asks for it. The verdict goes into the test through gtest expectations, and the answer only
 * tells whether the file was written.
 */
#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/PictureCodec.h"

namespace testing_support {

namespace {

// Takes the four bytes of a pixel in turn; with tolerance 8, channel values 16 and 24 match but 16
// and 25 do not.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
        tolerance)
      return false;
  return true;
}

}  // namespace

bool matchesGolden(const platform::BitmapData& picture, const std::filesystem::path& golden,
                   int tolerance) {
  std::string error;
  if (const char* update = std::getenv("GUIDE_UPDATE_GOLDEN");
      update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    EXPECT_TRUE(platform::PictureCodec::writePng(picture, golden, error)) << error;
    return true;
  }
  auto expected = platform::PictureCodec::readFile(golden, error);
  EXPECT_TRUE(expected) << error << " (GUIDE_UPDATE_GOLDEN=1 writes it)";
  // The expectation above does not stop the function, so this return guards the dereferences
  // below.
  if (!expected) return false;
  EXPECT_EQ(expected->width(), picture.width());
  EXPECT_EQ(expected->height(), picture.height());
  if (expected->width() != picture.width() || expected->height() != picture.height()) return false;
  int off = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      off += !near(picture.getPixel32(x, y), expected->getPixel32(x, y), tolerance);
  // Integer division: 640 by 480 allows 307 differing pixels, and a picture under 1000 pixels
  // allows none.
  EXPECT_LE(off, picture.width() * picture.height() / 1000)
      << off << " pixels differ from " << golden;
  return false;
}

}  // namespace testing_support
