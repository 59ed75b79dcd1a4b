/*
 * Draws three small pictures in memory and saves them as PNG files under the package's "bitmap"
 * folder, so that layout tests load real files.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/BitmapData.h"
#include "platform/graphics/PictureCodec.h"

namespace plug_test {

namespace {

// A failed write marks the running test as failed but does not stop the remaining pictures.
void write(const platform::BitmapData& picture, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::string error;
  EXPECT_TRUE(platform::PictureCodec::writePng(picture, file, error)) << error;
}

}  // namespace

void writePictures(const std::filesystem::path& packageDir) {
  const auto folder = packageDir / "bitmap";
  // A mark: an orange square with a white square inside.
  auto logo = platform::BitmapData::create(120, 120, true, 0x00000000);
  // The square leaves a transparent border of 10 on each side (10 + 100 + 10 = 120).
  logo->fillRect({10, 10, 100, 100}, 0xFFE67E22);
  logo->fillRect({40, 40, 40, 40}, 0xFFFFFFFF);
  write(*logo, folder / "logo.png");
  auto normal = platform::BitmapData::create(200, 60, false, 0xFF27AE60);
  normal->fillRect({20, 25, 160, 10}, 0xFFFFFFFF);
  write(*normal, folder / "go_normal.png");
  // Same size and same bar as the normal picture, so only the background colour tells the pressed
  // state apart.
  auto over = platform::BitmapData::create(200, 60, false, 0xFF145A32);
  over->fillRect({20, 25, 160, 10}, 0xFFFFFFFF);
  write(*over, folder / "go_over.png");
}

}  // namespace plug_test
