#pragma once
// A leaf element holding a vector drawing. It takes no input itself: a pointer on its
// drawing goes to the container holding it.

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
  PLATFORM_OBJECT(Shape)
 public:
  Shape() : graphics_(std::make_shared<Graphics>()) {}

  Graphics& graphics() noexcept { return *graphics_; }
  Graphics* vectorGraphics() const noexcept override { return graphics_.get(); }

  bool contentBounds(Rect& out, bool withStrokes) const override;
  bool hitContent(const Point& local, bool shapeFlag) const override;

 private:
  std::shared_ptr<Graphics> graphics_;
};

}  // namespace platform
