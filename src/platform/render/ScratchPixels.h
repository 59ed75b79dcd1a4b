#pragma once
// Pixel buffers that frames draw into for a moment (groups, the rows where bands meet),
// handed back when done and handed out again at the next frame: a new buffer of a
// megabyte or more costs the system's fresh pages at every frame. A buffer comes back as
// it was left, not cleared. Any thread may take and give back.

#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class ScratchPixels {
 public:
  // ARGB32 pixels of at least that size, with their stride in bytes.
  ScratchPixels(int width, int height);
  ~ScratchPixels();
  ScratchPixels(const ScratchPixels&) = delete;
  ScratchPixels& operator=(const ScratchPixels&) = delete;

  std::uint32_t* data() const noexcept { return data_; }
  int stride() const noexcept { return stride_; }
  // A cairo image surface of that size on the pixels (the caller destroys it first).
  cairo_surface_t* surface(int width, int height) const;
  // Clears `rows` rows of `width` pixels from the first.
  void clear(int width, int rows) const;

  // Buffers kept between frames, at the most, in bytes.
  static constexpr std::size_t kKept = 48u * 1024 * 1024;

 private:
  std::uint32_t* data_ = nullptr;
  std::size_t bytes_ = 0;
  int stride_ = 0;
};

}  // namespace platform
