/*
 * Keeps at most one picture per owner and decides how long each stays. A caller asks find first;
 * after a miss, changesOften tells whether to draw directly and hasRoom whether a new picture
 * fits, since store checks no limit itself. Ages and streaks are counted in frame_, which endFrame
 * moves on. The cache owns the surfaces and find hands out no reference, so a later store, clear
 * or endFrame may free one.
 */
#include "platform/render/RenderCache.h"

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

RenderCache::~RenderCache() {
  for (auto& [owner, e] : entries_) drop(e);
}

long RenderCache::pixelsOf(cairo_surface_t* s) {
  return s ? static_cast<long>(cairo_image_surface_get_width(s)) * cairo_image_surface_get_height(s)
           : 0;
}

void RenderCache::drop(Entry& e) {
  pixels_ -= pixelsOf(e.surface);
  cairo_surface_destroy(e.surface);
  e.surface = nullptr;
}

bool RenderCache::hasRoom(const void* owner, long pixels) const {
  // The owner's old picture counts as gone: with the budget full, a new one no larger than the old
  // still fits.
  auto it = entries_.find(owner);
  const long replaced = it == entries_.end() ? 0 : pixelsOf(it->second.surface);
  return pixels <= kMaxPixels && pixels_ - replaced + pixels <= kBudget;
}

cairo_surface_t* RenderCache::find(const Key& key, const std::weak_ptr<const void>& alive) {
  auto it = entries_.find(key.owner);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  // An owner gone and another one made at the same address must not see its picture.
  if (e.alive.owner_before(alive) || alive.owner_before(e.alive) || e.alive.expired())
    return nullptr;
  if (!(e.key == key)) return nullptr;
  e.usedAt = frame_;
  return e.surface;
}

bool RenderCache::changesOften(const Key& key) {
  auto it = entries_.find(key.owner);
  if (it == entries_.end()) return false;
  Entry& e = it->second;
  const bool changed = !(key == e.seen);
  e.seen = key;
  // Pictures made on frames 7, 8 and 9 bring remakes to 2, so another change on frame 10 gives
  // true.
  if (!changed || e.remakes < 2 || e.madeAt + 1 < frame_) return false;
  // Nothing was made, but the frame is marked as if it had been, so that the streak goes on and
  // the old picture does not age.
  e.madeAt = frame_;
  e.seen = key;
  e.usedAt = frame_;
  return true;
}

void RenderCache::store(const Key& key, std::weak_ptr<const void> alive, cairo_surface_t* surface) {
  Entry& e = entries_[key.owner];
  if (e.surface) {
    drop(e);
    // A frame left out sets the count back to 1.
    e.remakes = e.madeAt + 1 >= frame_ ? e.remakes + 1 : 1;
  }
  e.madeAt = frame_;
  e.key = key;
  e.alive = std::move(alive);
  e.surface = surface;
  pixels_ += pixelsOf(surface);
  e.usedAt = frame_;
}

void RenderCache::clear() {
  for (auto& [owner, e] : entries_) drop(e);
  entries_.clear();
}

void RenderCache::endFrame() {
  // Moved on first, so a picture used in the frame just drawn has age 1.
  ++frame_;
  // In use: used within the last few frames.
  auto unusedFor = [this](const Entry& e) { return frame_ - e.usedAt; };
  constexpr std::uint64_t kInUse = 3;
  long unusedPixels = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::uint64_t age = unusedFor(it->second);
    if (age > kUnusedFrames || it->second.alive.expired()) {
      drop(it->second);
      it = entries_.erase(it);
      continue;
    }
    if (age > kInUse) unusedPixels += pixelsOf(it->second.surface);
    ++it;
  }
  if (unusedPixels <= kUnusedBudget) return;
  std::vector<std::pair<std::uint64_t, const void*>> unused;
  for (const auto& [owner, e] : entries_)
    if (unusedFor(e) > kInUse) unused.emplace_back(e.usedAt, owner);
  std::sort(unused.begin(), unused.end());
  for (const auto& [usedAt, owner] : unused) {
    if (unusedPixels <= kUnusedBudget) break;
    auto it = entries_.find(owner);
    unusedPixels -= pixelsOf(it->second.surface);
    drop(it->second);
    entries_.erase(it);
  }
}

}  // namespace platform
