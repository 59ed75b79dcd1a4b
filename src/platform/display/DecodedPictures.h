#pragma once
// The pictures a loader decoded last, by the bytes they were decoded from: a scene's
// pictures are loaded again at each of its openings, and decoding them again at every
// slide is the larger part of its first frame. A picture met again is copied from here
// (the caller owns its copy); the least recently used go first past the budget.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class BitmapData;

class DecodedPictures {
 public:
  // Decoded pixels kept at the most.
  static constexpr long kBudget = 6 * 1024 * 1024;

  // A copy of the picture decoded from these bytes, or null when none is kept.
  std::shared_ptr<BitmapData> find(std::string_view bytes);
  // Keeps the picture (a copy of it) as decoded from these bytes.
  void keep(std::string_view bytes, const BitmapData& picture);
  std::size_t size() const noexcept { return kept_.size(); }

 private:
  struct Kept {
    std::size_t hash;
    std::string bytes;
    std::shared_ptr<BitmapData> picture;
  };
  std::list<Kept> kept_;  // the most recently used first
  long pixels_ = 0;
};

}  // namespace platform
