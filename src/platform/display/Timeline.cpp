/*
 * Stores and queries a clip's labels and instances. Labels are inserted in frame order, which lets
 * labelAtOrBefore stop at the first later one, and instances are only appended, so an index stays
 * good. Adding either one stretches totalFrames_ when it reaches past the end.
 */
#include "platform/display/Timeline.h"

#include <algorithm>

namespace platform {

const TimelineState* TimelineInstance::stateAt(int frame) const {
  // Finds the first keyframe after the frame, then steps back: with keys 1 and 5, frame 4 uses 1.
  auto it = keyframes.upper_bound(frame);
  if (it == keyframes.begin()) return nullptr;
  return &std::prev(it)->second;
}

void Timeline::addLabel(std::string name, int frame) {
  if (frame < 1 || frameOfLabel(name) != 0) return;
  auto pos = std::upper_bound(labels_.begin(), labels_.end(), frame,
                              [](int f, const FrameLabelInfo& l) { return f < l.frame; });
  labels_.insert(pos, FrameLabelInfo{std::move(name), frame});
  totalFrames_ = std::max(totalFrames_, frame);
}

int Timeline::frameOfLabel(std::string_view name) const {
  for (const auto& l : labels_)
    if (l.name == name) return l.frame;
  return 0;
}

const FrameLabelInfo* Timeline::labelOn(int frame) const {
  for (const auto& l : labels_)
    if (l.frame == frame) return &l;
  return nullptr;
}

const FrameLabelInfo* Timeline::labelAtOrBefore(int frame) const {
  const FrameLabelInfo* best = nullptr;
  for (const auto& l : labels_) {
    if (l.frame > frame) break;
    best = &l;
  }
  return best;
}

int Timeline::addInstance(TimelineInstance instance) {
  if (instance.firstFrame < 1) instance.firstFrame = 1;
  if (instance.lastFrame < instance.firstFrame) instance.lastFrame = instance.firstFrame;
  // stateAt must find something on arrival, so a span 5..10 whose first key is 8 gains an empty
  // state at 5.
  if (instance.keyframes.empty() || instance.keyframes.begin()->first > instance.firstFrame)
    instance.keyframes.emplace(instance.firstFrame, TimelineState{});
  totalFrames_ = std::max(totalFrames_, instance.lastFrame);
  instances_.push_back(std::move(instance));
  return static_cast<int>(instances_.size()) - 1;
}

}  // namespace platform
