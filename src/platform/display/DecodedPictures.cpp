/*
 * Keeps recently decoded pictures in a list ordered by use, with copies going in and out so that
 * callers cannot alter a kept one.
 */
#include "platform/display/DecodedPictures.h"

#include <functional>

#include "platform/graphics/BitmapData.h"

namespace platform {

namespace {

long pixelsOf(const BitmapData& b) {
  return static_cast<long>(b.width()) * b.height();
}

}  // namespace

std::shared_ptr<BitmapData> DecodedPictures::find(std::string_view bytes) {
  const std::size_t hash = std::hash<std::string_view>{}(bytes);
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->hash == hash && it->bytes == bytes) {
      kept_.splice(kept_.begin(), kept_, it);
      return it->picture->clone();
    }
  return nullptr;
}

void DecodedPictures::keep(std::string_view bytes, const BitmapData& picture) {
  const long pixels = pixelsOf(picture);
  // One picture may take a quarter of the budget at most: 1024 x 1536 pixels just fits.
  if (pixels > kBudget / 4) return;
  kept_.push_front({std::hash<std::string_view>{}(bytes), std::string(bytes), picture.clone()});
  pixels_ += pixels;
  while (pixels_ > kBudget && !kept_.empty()) {
    pixels_ -= pixelsOf(*kept_.back().picture);
    kept_.pop_back();
  }
}

}  // namespace platform
