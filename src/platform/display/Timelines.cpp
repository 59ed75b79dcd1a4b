/*
 * Drives clips from a main-loop hook in two passes: collect lists the playing clips with more than
 * one frame, then advance moves them on. The list holds shared pointers, so a clip outlives any
 * change to the display list during the pass.
 */
#include "platform/display/Timelines.h"

#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {
void collect(DisplayObject& d, std::vector<std::shared_ptr<MovieClip>>& out) {
  if (auto* c = d.asContainer()) {
    if (auto* clip = dynamic_cast<MovieClip*>(c);
        clip && clip->isPlaying() && clip->totalFrames() > 1)
      out.push_back(std::static_pointer_cast<MovieClip>(clip->shared_from_this()));
    for (const auto& k : c->children()) collect(*k, out);
  }
}
}  // namespace

Timelines::Timelines(Runtime& rt) : rt_(rt) {
  hook_ = rt.loop().addFrameHook(MainLoop::Phase::Timelines, [this] {
    if (Stage* s = rt_.find<Stage>()) advance(*s);
  });
}

Timelines::~Timelines() {
  // The hook captures this, so it must not outlive the object.
  rt_.loop().removeFrameHook(hook_);
}

void Timelines::advance(Stage& stage) {
  std::vector<std::shared_ptr<MovieClip>> clips;
  collect(stage, clips);
  const std::uint64_t now = rt_.loop().frameCount();
  for (const auto& clip : clips) {
    // Tested again because an earlier clip's advance may have stopped or removed this one.
    if (!clip->isPlaying() || clip->stage() != &stage) continue;
    if (clip->heldFrame() == now || clip->stageEntryFrame() == now) continue;
    clip->advance();
  }
}

}  // namespace platform
