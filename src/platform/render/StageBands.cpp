#include "platform/render/StageBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/graphics/BitmapData.h"
#include "platform/render/Painter.h"
#include "platform/render/ScratchPixels.h"

namespace platform {

namespace {
// Below this many rows a band costs more in threads than it saves.
constexpr int kMinRows = 128;
constexpr int kMaxBands = 6;
// Rows around a meeting of bands drawn again (see draw).
constexpr int kSeamRows = 3;
// Leaves drawn afresh per band, at the least.
constexpr int kOpsPerBand = 24;

// Ops whose pixels depend on the part of them a band holds: groups (drawn offscreen at
// their clip within the target) and bitmaps sampled through a transform (cairo fits the
// sampling to the middle of the drawn part).
bool keptWhole(const PaintOp& op) {
  switch (op.kind) {
    case PaintOp::Kind::Group:
      return true;
    case PaintOp::Kind::Bitmap: {
      const Matrix& m = op.toDevice;
      return m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1 || m.tx != std::round(m.tx) ||
             m.ty != std::round(m.ty);
    }
    case PaintOp::Kind::Items:
      return std::any_of(op.items->begin(), op.items->end(), [](const GraphicsItem& item) {
        return item.kind == GraphicsItem::Kind::Fill && item.fill.kind == FillStyle::Kind::Bitmap;
      });
    default:
      return false;
  }
}

}  // namespace

int StageBands::automatic(int height) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::max(1, std::min({cores, kMaxBands, height / kMinRows}));
}

int StageBands::worth(int bands, const std::vector<PaintOp>& ops) {
  const auto drawn = std::count_if(
      ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind != PaintOp::Kind::Picture; });
  return std::max(1, std::min(bands, static_cast<int>(drawn / kOpsPerBand)));
}

std::vector<int> StageBands::split(int height, int count, const std::vector<PaintOp>& ops) {
  std::vector<std::pair<double, double>> groups;
  for (const PaintOp& op : ops)
    if (keptWhole(op)) groups.emplace_back(op.box.y, op.box.y + op.box.height);
  auto inside = [&](int row) {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const auto& g) { return g.first < row && row < g.second; });
  };
  std::vector<int> rows{0};
  for (int k = 1; k < count; ++k) {
    const int ideal = static_cast<int>(std::lround(double(height) * k / count));
    // The nearest row outside every group, after the last edge.
    for (int d = 0; d < height; ++d) {
      if (const int r = ideal - d; r > rows.back() && !inside(r)) {
        rows.push_back(r);
        break;
      }
      if (const int r = ideal + d; r < height && r > rows.back() && !inside(r)) {
        rows.push_back(r);
        break;
      }
      if (ideal - d <= rows.back() && ideal + d >= height) break;
    }
  }
  rows.push_back(height);
  return rows;
}

namespace {

// Threads kept for the bands of every frame (starting threads at each frame costs a few
// hundred microseconds): each run hands its parts out in turn, the caller taking some too.
// Left to the end of the program.
class BandThreads {
 public:
  static BandThreads& instance() {
    static auto* threads = new BandThreads;
    return *threads;
  }

  void run(int count, const std::function<void(int)>& work) {
    const std::lock_guard<std::mutex> one(runLock_);
    start(count - 1);
    {
      const std::lock_guard<std::mutex> lock(lock_);
      work_ = &work;
      next_ = 1;
      count_ = count;
      pending_ = count - 1;
      ++turn_;
    }
    wake_.notify_all();
    work(0);
    // The caller takes parts no thread has taken yet.
    for (int i; (i = take()) >= 0;) finish(i);
    std::unique_lock<std::mutex> lock(lock_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
  }

 private:
  void start(int wanted) {
    while (static_cast<int>(threads_.size()) < wanted) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        return;  // No thread to be had: the caller draws the rest.
      }
    }
  }

  int take() {
    const std::lock_guard<std::mutex> lock(lock_);
    return next_ < count_ ? next_++ : -1;
  }

  void finish(int i) {
    (*work_)(i);
    const std::lock_guard<std::mutex> lock(lock_);
    if (--pending_ == 0) done_.notify_all();
  }

  void serve() {
    std::uint64_t seen = 0;
    for (;;) {
      int i;
      {
        std::unique_lock<std::mutex> lock(lock_);
        wake_.wait(lock, [&] { return turn_ != seen && next_ < count_; });
        i = next_++;
        if (next_ >= count_) seen = turn_;
      }
      finish(i);
    }
  }

  std::mutex runLock_, lock_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* work_ = nullptr;
  int next_ = 0, count_ = 0, pending_ = 0;
  std::uint64_t turn_ = 0;
};

}  // namespace

void StageBands::run(int count, const std::function<void(int)>& work) {
  if (count <= 1) {
    if (count == 1) work(0);
    return;
  }
  BandThreads::instance().run(count, work);
}

}  // namespace platform

namespace platform {

void StageBands::draw(const std::vector<PaintOp>& ops, std::uint32_t background, BitmapData& target,
                      const std::vector<int>& rows, int threads) {
  const int count = static_cast<int>(rows.size()) - 1;
  const int width = target.width(), height = target.height();
  auto* pixels = reinterpret_cast<unsigned char*>(target.data());
  auto onTarget = [&] {
    return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height,
                                               target.stride());
  };
  auto drawRows = [&](cairo_surface_t* surface, int from, int to, bool shared) {
    cairo_t* cr = cairo_create(surface);
    Painter::prepare(cr);
    cairo_rectangle(cr, 0, from, width, to - from);
    cairo_clip(cr);
    Painter::paintBackground(cr, background);
    Painter painter(cr, nullptr, Matrix{}, false);
    painter.setCanvas(Rect{0, double(from), double(width), double(to - from)});
    painter.setShared(shared);
    painter.setDirect(surface, PixelRect{0, from, width, to - from});
    painter.replay(ops);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  };
  if (count == 1) {
    cairo_surface_t* surface = onTarget();
    drawRows(surface, 0, height, false);
    cairo_surface_destroy(surface);
    return;
  }
  // A shape crossing the edge of a clip has its row there rasterized otherwise than in
  // one pass. Each band draws its rows on the target; the two rows at each meeting of
  // bands are drawn again, inside a few more, on a picture of the frame's size (only
  // those rows are touched; any other size would move a transformed bitmap's sampling),
  // and copied over once the bands are done.
  std::vector<cairo_surface_t*> seams(std::size_t(count - 1), nullptr);
  // Their pixels are kept from frame to frame; only the rows drawn are read.
  std::vector<std::unique_ptr<ScratchPixels>> seamPixels(std::size_t(count - 1));
  std::atomic<int> next{0};
  run(std::min(threads, count), [&](int) {
    for (int i; (i = next.fetch_add(1)) < count;) {
      cairo_surface_t* surface = onTarget();
      drawRows(surface, rows[std::size_t(i)], rows[std::size_t(i) + 1], true);
      cairo_surface_destroy(surface);
      if (i + 1 == count) continue;
      const int edge = rows[std::size_t(i) + 1];
      seamPixels[std::size_t(i)] = std::make_unique<ScratchPixels>(width, height);
      cairo_surface_t* seam = seamPixels[std::size_t(i)]->surface(width, height);
      drawRows(seam, std::max(0, edge - kSeamRows), std::min(height, edge + kSeamRows), true);
      seams[std::size_t(i)] = seam;
    }
  });
  const std::size_t rowBytes = std::size_t(width) * 4;
  for (int i = 0; i + 1 < count; ++i) {
    cairo_surface_t* seam = seams[std::size_t(i)];
    const unsigned char* drawn = cairo_image_surface_get_data(seam);
    const std::size_t seamStride = std::size_t(cairo_image_surface_get_stride(seam));
    const int edge = rows[std::size_t(i) + 1];
    for (int y = edge - 1; y <= edge; ++y)
      std::memcpy(pixels + std::size_t(y) * std::size_t(target.stride()),
                  drawn + std::size_t(y) * seamStride, rowBytes);
    cairo_surface_destroy(seam);
    seamPixels[std::size_t(i)].reset();
  }
}

}  // namespace platform
