#pragma once
// Rows of a target drawn side by side, one band per thread, from one paint list. A band
// clips to its rows and skips the ops that miss them; since cairo draws the same pixels
// for any clip that keeps them, the bands together give the frame one pass would. A
// group (drawn offscreen at its own bounds) or a transformed bitmap stays whole inside one
// band.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/PaintList.h"

namespace platform {

class BitmapData;

class StageBands {
 public:
  // How many bands a target of that many rows is drawn in, from the cores at hand.
  static int automatic(int height);
  // Fewer bands when `ops` draw little (a frame of kept pictures is drawn in one).
  static int worth(int bands, const std::vector<PaintOp>& ops);
  // The first row of each of `count` bands of `height` rows, then `height`; a band edge
  // never falls inside an op of `ops` kept whole (bands are merged when it would).
  static std::vector<int> split(int height, int count, const std::vector<PaintOp>& ops);
  // The background, then `ops`, on the target, in the bands starting at `rows`, taken in
  // turn by `threads` threads (the caller's among them).
  static void draw(const std::vector<PaintOp>& ops, std::uint32_t background, BitmapData& target,
                   const std::vector<int>& rows, int threads);
  // work(0) .. work(count - 1), each on its own thread (the caller's among them).
  static void run(int count, const std::function<void(int)>& work);
};

}  // namespace platform
