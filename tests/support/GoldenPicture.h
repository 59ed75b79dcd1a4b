#pragma once
// Golden pictures: a rendered picture compared with a PNG of the test data, channel by
// channel within a small tolerance, or written over it when GUIDE_UPDATE_GOLDEN=1 (look at
// every regenerated picture before committing it).

#include <filesystem>

#include "platform/graphics/BitmapData.h"

namespace testing_support {

// Fails the test when more than one pixel in a thousand differs by more than `tolerance`
// on a channel. Answers whether the picture was written instead (the test may then skip).
bool matchesGolden(const platform::BitmapData& picture, const std::filesystem::path& golden,
                   int tolerance = 8);

}  // namespace testing_support
