#pragma once
// The loop's timeline phase: each frame, every playing clip on the stage's display list
// moves on by one frame, in display order (parents before children, back to front).
// Clips off the list hold their frame. A clip whose play head was moved or started by a
// call during this frame, or that arrived on the stage during it, waits for the next one,
// so the frame it was sent to is drawn at least once.

namespace platform {

class Runtime;
class Stage;

class Timelines {
 public:
  explicit Timelines(Runtime& rt);
  ~Timelines();
  Timelines(const Timelines&) = delete;
  Timelines& operator=(const Timelines&) = delete;

  // One timeline step over the stage (what the frame hook runs).
  void advance(Stage& stage);

 private:
  Runtime& rt_;
  int hook_;
};

}  // namespace platform
