#pragma once
// Pictures of vector drawings and text fields as the last frames drew them, kept by the
// runtime between frames: a leaf whose content and scale did not change is only
// composited again (at any whole-pixel offset, so scrolling stays cheap). Pictures not
// used for a few frames are kept a while longer, up to a share of the budget (the least
// recently used go first): a scene that leaves the screen and comes back, as scenes do
// when they slide, finds its pictures again.

#include <cstdint>
#include <memory>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class RenderCache {
 public:
  struct Key {
    const void* owner = nullptr;
    std::uint64_t version = 0;
    std::uint64_t look = 0;  // other settings that change the picture
    double a = 1, b = 0, c = 0, d = 1;
    double fracX = 0, fracY = 0;
    // The picture's pixels, from the whole pixel its owner's origin falls in.
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Key&) const = default;
  };

  RenderCache() = default;
  ~RenderCache();
  RenderCache(const RenderCache&) = delete;
  RenderCache& operator=(const RenderCache&) = delete;

  // The picture for the key, or null; `alive` tells whether the owner still exists.
  cairo_surface_t* find(const Key& key, const std::weak_ptr<const void>& alive);
  // Takes the surface over (replacing the owner's older picture).
  void store(const Key& key, std::weak_ptr<const void> alive, cairo_surface_t* surface);
  // After a miss: whether the owner's picture changed at each of the last frames (and
  // again now), so that drawing it directly is cheaper than keeping it.
  bool changesOften(const Key& key);
  // Called once per rendered frame: drops pictures unused for a while (see above).
  void endFrame();
  // Drops every picture: the next frame makes each afresh.
  void clear();
  std::size_t size() const noexcept { return entries_.size(); }

  // Pictures larger than this many pixels are not kept, nor more than kBudget pixels in all.
  static constexpr long kMaxPixels = 1024 * 1024;
  static constexpr long kBudget = 16 * 1024 * 1024;
  // Pictures unused for a few frames, kept at the most (in pixels, and in frames).
  static constexpr long kUnusedBudget = 6 * 1024 * 1024;
  static constexpr std::uint64_t kUnusedFrames = 900;
  // Whether a new picture of that many pixels may be kept for the owner (whose own
  // picture would be replaced).
  bool hasRoom(const void* owner, long pixels) const;
  long pixels() const noexcept { return pixels_; }

 private:
  struct Entry {
    Key key;
    std::weak_ptr<const void> alive;
    cairo_surface_t* surface = nullptr;
    std::uint64_t usedAt = 0;
    Key seen;  // the key of the last frame, kept or not
    std::uint64_t madeAt = 0;
    int remakes = 0;  // pictures made on consecutive frames
  };
  static long pixelsOf(cairo_surface_t* s);
  void drop(Entry& e);

  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t frame_ = 0;
  long pixels_ = 0;
};

}  // namespace platform
