/*
 * Recycles 64-byte aligned pixel buffers through one list guarded by a mutex. The constructor
 * takes a kept buffer that fits or allocates a new one, and the destructor puts it back, then
 * trims the list to kKept bytes. A buffer is off the list while an object holds it, so the lock
 * covers taking and returning, not drawing.
 */
#include "platform/render/ScratchPixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace platform {

namespace {

struct Kept {
  std::uint32_t* data;
  std::size_t bytes;
};

std::mutex keptLock;

std::vector<Kept>& kept() {
  // Left to the end of the program: frames may still give buffers back at exit.
  static auto* buffers = new std::vector<Kept>;
  return *buffers;
}

}  // namespace

ScratchPixels::ScratchPixels(int width, int height)
    : stride_(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, std::max(1, width))) {
  // Sizes below 1 count as 1. A request of 100 by 50 has a stride of 400 bytes and needs 20000.
  const std::size_t bytes = std::size_t(stride_) * std::size_t(std::max(1, height));
  {
    const std::lock_guard<std::mutex> lock(keptLock);
    auto& buffers = kept();
    // The smallest that is large enough.
    auto best = buffers.end();
    for (auto it = buffers.begin(); it != buffers.end(); ++it)
      if (it->bytes >= bytes && (best == buffers.end() || it->bytes < best->bytes)) best = it;
    if (best != buffers.end()) {
      data_ = best->data;
      // The buffer's full capacity is kept, not the size asked for, so it goes back on the list
      // able to serve a larger request.
      bytes_ = best->bytes;
      buffers.erase(best);
      return;
    }
  }
  data_ = static_cast<std::uint32_t*>(::operator new(bytes, std::align_val_t(64)));
  bytes_ = bytes;
}

ScratchPixels::~ScratchPixels() {
  const std::lock_guard<std::mutex> lock(keptLock);
  auto& buffers = kept();
  buffers.push_back({data_, bytes_});
  std::size_t total = 0;
  for (const Kept& k : buffers) total += k.bytes;
  // Over the limit, the largest go first.
  while (total > kKept && !buffers.empty()) {
    // With buffers of 30, 20 and 10 MB the total is 60, over the limit of 48; dropping the 30
    // leaves 30 and the loop ends.
    auto largest = std::max_element(buffers.begin(), buffers.end(),
                                    [](const Kept& a, const Kept& b) { return a.bytes < b.bytes; });
    total -= largest->bytes;
    ::operator delete(largest->data, std::align_val_t(64));
    buffers.erase(largest);
  }
}

cairo_surface_t* ScratchPixels::surface(int width, int height) const {
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data_),
                                             CAIRO_FORMAT_ARGB32, width, height, stride_);
}

void ScratchPixels::clear(int width, int rows) const {
  auto* bytes = reinterpret_cast<unsigned char*>(data_);
  for (int y = 0; y < rows; ++y)
    std::memset(bytes + std::size_t(y) * std::size_t(stride_), 0, std::size_t(width) * 4);
}

}  // namespace platform
