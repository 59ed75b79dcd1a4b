#pragma once
// The reference of a stage frame drawn from scratch: the frame's drawing recorded once as
// cairo draws it (each fill's and stroke's path with its source and settings, each
// bitmap's pattern, each text's clip and glyph runs, with their matrices), then drawn
// straight on cairo: no tree walk, no cache, no bands. The calls are those a frame makes
// on cairo (small translucent fills too are drawn through their coverage), so the replay
// gives the frame's pixels.
//
// Frames of plain leaves only (vector drawings with solid fills, bitmaps, text fields
// without box, at full alpha): anything else is refused.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
class BitmapData;
class Stage;
}  // namespace platform

namespace bench_support {

class CairoReplay {
 public:
  // Records the stage's frame for a target of that size; `error` tells what was refused.
  CairoReplay(const platform::Stage& stage, int width, int height);
  ~CairoReplay();
  CairoReplay(const CairoReplay&) = delete;
  CairoReplay& operator=(const CairoReplay&) = delete;

  const std::string& error() const noexcept { return error_; }
  // The background, then every recorded command, onto the target.
  void draw(platform::BitmapData& target) const;

 private:
  struct Command;
  void record(const platform::Stage& stage, int width, int height);

  std::uint32_t background_ = 0xFFFFFF;
  std::vector<Command> commands_;
  std::string error_;
};

}  // namespace bench_support
