#pragma once
// A label of a timeline clip as the runtime's programs see it: `name` and `frame`.

#include "platform/value/Object.h"

namespace platform {

class FrameLabel : public Object {
  PLATFORM_OBJECT(FrameLabel)
 public:
  FrameLabel(std::string name, int frame) : name_(std::move(name)), frame_(frame) {}
  const std::string& name() const noexcept { return name_; }
  int frame() const noexcept { return frame_; }

 private:
  std::string name_;
  int frame_;
};

}  // namespace platform
