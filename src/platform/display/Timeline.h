#pragma once
// What a timeline clip shows frame by frame: its frame count, its labels, and the child
// instances that its frames hold. An instance spans frames firstFrame..lastFrame; while
// the timeline moves within its span the same child stays (with whatever the program set
// on it); once the timeline leaves the span the child goes, and coming back creates a
// fresh one in its authored state. Keyframes inside the span update the authored state
// of a child that the program has not changed. The graphics movie loader fills this in;
// clips made from one symbol share one timeline.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/value/Value.h"

namespace platform {

class DisplayObject;

struct FrameLabelInfo {
  std::string name;
  int frame = 1;
};

// The authored state of an instance at a keyframe.
struct TimelineState {
  std::optional<Matrix> matrix;
  std::optional<ColorTransform> colorTransform;
  std::optional<double> alpha;
  std::optional<bool> visible;
  // Other properties, set by name in this order.
  std::vector<std::pair<std::string, Value>> properties;
};

struct TimelineInstance {
  using Factory = std::function<std::shared_ptr<DisplayObject>()>;
  int depth = 0;  // stacking among the timeline's children: higher is in front
  std::string name;
  Factory create;
  int firstFrame = 1;
  int lastFrame = 1;
  // Frame → state; the state at firstFrame is the authored state on arrival.
  std::map<int, TimelineState> keyframes;

  bool spans(int frame) const noexcept { return frame >= firstFrame && frame <= lastFrame; }
  // The state of the latest keyframe at or before the frame (null when none).
  const TimelineState* stateAt(int frame) const;
};

class Timeline {
 public:
  Timeline() = default;
  explicit Timeline(int totalFrames) : totalFrames_(totalFrames < 1 ? 1 : totalFrames) {}

  int totalFrames() const noexcept { return totalFrames_; }
  // Grows to cover every instance and label added later too.
  void setTotalFrames(int n) { totalFrames_ = n < 1 ? 1 : n; }

  // Labels in frame order; a second label with the same name is ignored.
  void addLabel(std::string name, int frame);
  const std::vector<FrameLabelInfo>& labels() const noexcept { return labels_; }
  // 0 when there is no such label.
  int frameOfLabel(std::string_view name) const;
  // The label on that very frame, or null.
  const FrameLabelInfo* labelOn(int frame) const;
  // The label on that frame or the latest before it, or null.
  const FrameLabelInfo* labelAtOrBefore(int frame) const;

  // Answers the instance's index.
  int addInstance(TimelineInstance instance);
  const std::vector<TimelineInstance>& instances() const noexcept { return instances_; }

 private:
  int totalFrames_ = 1;
  std::vector<FrameLabelInfo> labels_;
  std::vector<TimelineInstance> instances_;
};

}  // namespace platform
