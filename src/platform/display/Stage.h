#pragma once
// The stage: the top of the display list, one per runtime (a runtime service). It holds
// the screen's facts (size in pixels, full-screen size, density), the frame rate (the
// loop's), quality, alignment, scale mode, background colour, the keyboard focus, the
// orientation with its aspect-ratio lock, and the pointer position that input reports.
// The stage carries no members.
//
// Orientation: "default" and "upsideDown" are the device's natural (portrait) form,
// "rotatedLeft" and "rotatedRight" the turned one. Turning between the two forms swaps
// the stage's width and height, then sends "orientationChange" and "resize". The aspect
// ratio lock ("portrait", "landscape", "any") turns the stage at once when it does not
// match and keeps device turns that would break it from applying.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Runtime;
class Sprite;

struct StageSettings {
  int width = 768;  // pixels, in the default orientation
  int height = 1024;
  double contentsScaleFactor = 1;  // pixels per point of the screen
  double screenDPI = 132;
  std::uint32_t color = 0xFFFFFF;
  bool autoOrients = true;
  std::string aspectRatio = "any";
};

// Orientation event: the orientation before and after the change.
class StageOrientationEvent : public Event {
  PLATFORM_OBJECT(StageOrientationEvent)
 public:
  StageOrientationEvent(std::string type, std::string before, std::string after, bool cancelable)
      : Event(std::move(type), false, cancelable),
        beforeOrientation(std::move(before)),
        afterOrientation(std::move(after)) {}
  std::string beforeOrientation;
  std::string afterOrientation;
};

class Stage : public DisplayObjectContainer {
  PLATFORM_OBJECT(Stage)
 public:
  explicit Stage(StageSettings settings = {});
  ~Stage() override;

  // The runtime's stage, made with default settings on first use.
  static Stage& of(Runtime& rt);
  static Stage& current();
  // Installs a stage with these settings (replacing any).
  static Stage& install(Runtime& rt, StageSettings settings);

  bool canCarryMembers() const override { return false; }

  int stageWidth() const noexcept { return width_; }
  int stageHeight() const noexcept { return height_; }
  // Changes the size (the host's window or screen); sends "resize" when it changed.
  void resize(int width, int height);
  int fullScreenWidth() const noexcept;
  int fullScreenHeight() const noexcept;
  double contentsScaleFactor() const noexcept { return settings_.contentsScaleFactor; }
  double screenDPI() const noexcept { return settings_.screenDPI; }

  double frameRate() const;
  void setFrameRate(double fps);
  const std::string& quality() const noexcept { return quality_; }
  void setQuality(std::string q);
  const std::string& align() const noexcept { return align_; }
  void setAlign(std::string a) { align_ = std::move(a); }
  const std::string& scaleMode() const noexcept { return scaleMode_; }
  void setScaleMode(std::string m) { scaleMode_ = std::move(m); }
  const std::string& displayState() const noexcept { return displayState_; }
  void setDisplayState(std::string s) { displayState_ = std::move(s); }
  std::uint32_t color() const noexcept { return color_; }
  void setColor(std::uint32_t c) noexcept { color_ = c & 0xFFFFFF; }

  // Keyboard focus (null: none). Sends focusOut / focusIn and runs the focus hooks.
  std::shared_ptr<InteractiveObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<InteractiveObject>& target);

  // ---- orientation ----
  const std::string& orientation() const noexcept { return orientation_; }
  const std::string& deviceOrientation() const noexcept { return deviceOrientation_; }
  const std::string& aspectRatio() const noexcept { return aspectRatio_; }
  bool autoOrients() const noexcept { return autoOrients_; }
  void setAutoOrients(bool v) noexcept { autoOrients_ = v; }
  // Turns the stage to that orientation; false for an unknown name.
  bool setOrientation(const std::string& orientation);
  // "portrait", "landscape" or "any"; false for any other text.
  bool setAspectRatio(const std::string& ratio);
  // The device turned (from the host): applied when auto-orientation is on and the lock
  // allows it, after an "orientationChanging" that a listener may cancel.
  void deviceTurned(const std::string& orientation);
  static bool isOrientation(const std::string& o);

  // Accepted and kept; the headless host has no screen to keep awake.
  bool keepAwake() const noexcept { return keepAwake_; }
  void setKeepAwake(bool v) noexcept { keepAwake_ = v; }

  // ---- application state ----
  // The application went to the background / came back: broadcast "deactivate" /
  // "activate" to every listener (once per change).
  void deactivateApplication();
  void activateApplication();
  bool applicationActive() const noexcept { return active_; }

  // ---- pointer ----
  double mouseStageX() const noexcept { return mouse_.x; }
  double mouseStageY() const noexcept { return mouse_.y; }
  // Input reports the pointer's position; a sprite being dragged follows it.
  void pointerAt(double x, double y);
  void beginDrag(const std::shared_ptr<Sprite>& sprite, bool lockCenter,
                 std::optional<Rect> bounds);
  void endDrag(const Sprite* sprite);
  std::shared_ptr<Sprite> dragTarget() const { return drag_.target.lock(); }

 private:
  void applyOrientation(const std::string& orientation);
  static bool isTurned(const std::string& o) { return o == "rotatedLeft" || o == "rotatedRight"; }
  void followDrag();

  StageSettings settings_;
  int width_;
  int height_;
  std::string quality_ = "high";
  std::string align_;
  std::string scaleMode_ = "showAll";
  std::string displayState_ = "normal";
  std::uint32_t color_;
  std::weak_ptr<InteractiveObject> focus_;
  std::string orientation_ = "default";
  std::string deviceOrientation_ = "default";
  std::string aspectRatio_;
  bool autoOrients_;
  bool keepAwake_ = false;
  bool active_ = true;
  Point mouse_;
  struct Drag {
    std::weak_ptr<Sprite> target;
    Point offset;  // registration point − pointer, in the parent's space
    std::optional<Rect> bounds;
  } drag_;
};

}  // namespace platform
