#pragma once
// The pictures of the engine's rendered layouts, written as PNG files into a package folder:
// "bitmap/logo.png" (120 by 120), "bitmap/go_normal.png" and "bitmap/go_over.png" (200 by 60).

#include <filesystem>

namespace plug_test {

void writePictures(const std::filesystem::path& packageDir);

}  // namespace plug_test
