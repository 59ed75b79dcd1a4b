#pragma once
// A timeline clip: a sprite with frames (1-based), labels, per-frame children from its
// timeline, and a play head. A playing clip advances one frame per frame of the loop
// while it is on the stage's display list (clips off the list hold their frame) and
// loops from the last frame to the first. Clips carry members; a child is also read as
// a member under its name (`clip._Up`) when no member of that name is set.
//
// Frame numbers given as text are labels first; a text that names no label but reads
// as a number is that frame. An unknown label is refused (trace and false from C++, the
// runtime's ArgumentError when called by name).

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Timeline.h"

namespace platform {

class MovieClip : public Sprite {
  PLATFORM_OBJECT(MovieClip)
 public:
  using FrameScript = std::function<void(MovieClip&)>;

  // A bare clip: one frame, no labels, playing (which changes nothing on one frame).
  MovieClip();
  ~MovieClip() override;
  // A clip on that timeline, at its first frame.
  static std::shared_ptr<MovieClip> create(std::shared_ptr<const Timeline> timeline);

  // Replaces the timeline and goes to its first frame (placing its children). The clip
  // must be owned by a shared_ptr already.
  void setTimeline(std::shared_ptr<const Timeline> timeline);
  const std::shared_ptr<const Timeline>& timeline() const noexcept { return timeline_; }

  int currentFrame() const noexcept { return currentFrame_; }
  int totalFrames() const noexcept;
  // The label of the current frame or the latest before it ("" when none).
  std::string currentLabel() const;
  // The label on the current frame itself ("" when none).
  std::string currentFrameLabel() const;
  std::vector<FrameLabelInfo> currentLabels() const;
  bool isPlaying() const noexcept { return playing_; }

  void play();
  void stop();
  // Frame number or label (see above); false when refused.
  bool gotoAndStop(const Value& frame);
  bool gotoAndPlay(const Value& frame);
  // Goes to a frame number, clamped to 1..totalFrames.
  void gotoFrame(int frame, bool thenPlay);
  // Next frame and stop (the last stays); previous frame and stop (the first stays).
  void nextFrame();
  void prevFrame();
  // The frame a value designates: 0 and `error` filled when it designates none.
  int resolveFrame(const Value& frame, std::string* error = nullptr) const;

  // Native callback run each time the clip enters that frame (null removes it).
  void addFrameScript(int frame, FrameScript script);

  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool v) noexcept { enabled_ = v; }

  // One frame of the play head (called by the loop's timeline phase).
  void advance();
  // The loop frame in which the play head was last moved or started by a call; the
  // timeline phase leaves such a clip alone until the next frame.
  std::uint64_t heldFrame() const noexcept { return heldFrame_; }

  // Puts an authored state on an element (matrix, colour, alpha, visibility, properties).
  static void applyState(DisplayObject& d, const TimelineState& s);

 protected:
  bool getOwn(std::string_view name, Value& out) override;

 private:
  struct Placed {
    int instance;
    std::weak_ptr<DisplayObject> child;
    const TimelineState* state;  // last state the timeline put on it
    std::uint32_t stamp;         // the child's change count right after
  };
  void enterFrame(int frame, bool fresh);
  void placeInstance(int index, int frame);
  void runFrameScript();
  void hold();

  std::shared_ptr<const Timeline> timeline_;
  int currentFrame_ = 1;
  bool playing_ = true;
  bool enabled_ = true;
  std::uint64_t heldFrame_ = ~std::uint64_t(0);
  std::vector<Placed> placed_;
  std::vector<std::pair<int, FrameScript>> scripts_;
};

}  // namespace platform
