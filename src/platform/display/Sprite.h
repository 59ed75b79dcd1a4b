#pragma once
// A container with its own vector drawing, button behaviour flags, a drag and an
// optional hit area. Sprites carry members.

#include <memory>
#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
  PLATFORM_OBJECT(Sprite)
 public:
  Sprite() = default;
  ~Sprite() override;

  // Created on first use.
  Graphics& graphics();
  Graphics* vectorGraphics() const noexcept override { return graphics_.get(); }

  bool buttonMode() const noexcept { return buttonMode_; }
  void setButtonMode(bool v) noexcept { buttonMode_ = v; }
  bool useHandCursor() const noexcept { return useHandCursor_; }
  void setUseHandCursor(bool v) noexcept { useHandCursor_ = v; }
  // Another sprite whose shape takes the pointer for this one (its own children's
  // shapes then no longer count for it).
  const std::shared_ptr<Sprite>& hitArea() const noexcept { return hitArea_; }
  void setHitArea(const std::shared_ptr<Sprite>& area) { hitArea_ = area; }

  // The sprite follows the pointer from now on (the stage moves it at each pointer
  // move), its registration point on the pointer with lockCenter, else keeping the
  // offset it has now; optionally held within a rectangle of the parent's space.
  void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
  void stopDrag();
  // The element under the sprite's registration point at the end of the last drag move.
  std::shared_ptr<DisplayObject> dropTarget() const { return dropTarget_.lock(); }
  void setDropTarget(const std::shared_ptr<DisplayObject>& d) { dropTarget_ = d; }

  // A button-mode sprite takes the focus on a press, as a tab-enabled one does.
  bool acceptsFocus() const override { return buttonMode_ || InteractiveObject::acceptsFocus(); }

  bool contentBounds(Rect& out, bool withStrokes) const override;
  bool hitContent(const Point& local, bool shapeFlag) const override;

 private:
  std::shared_ptr<Graphics> graphics_;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
  std::shared_ptr<Sprite> hitArea_;
  std::weak_ptr<DisplayObject> dropTarget_;
};

}  // namespace platform
