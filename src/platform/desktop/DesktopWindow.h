#pragma once
// The window the stage is shown in (GTK 3): the cairo-rendered stage, kept at the size it
// was opened at (the guide lays its screens out once for it, as on a phone) and shown
// scaled to fit the window, centred, once the window is resized (by the user, a window
// manager or any other client), input mapped back to stage pixels; a layer above it for
// native views; the mouse as touch point 1 (it drives the pointer, as a finger does), real
// touch points where the screen has them, the wheel and keys; Ctrl with the wheel and a
// touchpad's pinch gesture as a two-finger pinch about the pointer (PinchEmulation);
// "deactivate" when the window loses the focus or is minimised and "activate" when it gets
// it back (not while a dialog of ours is up). The stage is drawn in the loop's render
// phase, so the window shows every frame the loop runs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/graphics/BitmapData.h"
#include "platform/host/ScreenSize.h"
#include "platform/input/PinchEmulation.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventSequence GdkEventSequence;

namespace platform {

class Runtime;
class Stage;

class DesktopWindow {
 public:
  struct Options {
    ScreenSize size;
    std::string title = "Circuit guide";
    std::uint32_t color = 0xFFFFFF;
  };

  // Installs the stage on the runtime at the window's size and shows the window.
  DesktopWindow(Runtime& rt, const Options& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  GtkWidget* toplevel() const noexcept { return window_; }
  // Where native views go, over the stage (placed with windowRect()).
  GtkWidget* overlay() const noexcept { return overlay_; }
  // The stage's scale in the window, and a stage rectangle's place in the window (cut to
  // the stage's picture), in window pixels.
  double scale() const noexcept { return scale_; }
  Rect windowRect(const Rect& stageRect) const;
  // A window point in stage pixels.
  Point toStage(double x, double y) const { return {(x - left_) / scale_, (y - top_) / scale_}; }
  // The widget that shows the stage and takes its input.
  GtkWidget* stageWidget() const noexcept { return area_; }
  Stage& stage() noexcept { return *stage_; }

  // Runs when the user asks to close the window (the window stays until destroyed).
  void onCloseRequest(std::function<void()> fn) { closeRequest_ = std::move(fn); }
  void hide();
  // A dialog of ours is up: the focus it takes is no deactivation.
  void beginModal() noexcept { ++modal_; }
  void endModal() noexcept {
    if (modal_ > 0) --modal_;
  }

  // Frames drawn into the window so far.
  std::uint64_t framesShown() const noexcept { return shown_; }
  // The window's pixels as the display shows them, written as a PNG; false (with the
  // reason) when they cannot be read or written.
  bool screenshot(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Signals;
  friend struct Signals;

  void present();
  void fit(int width, int height);
  int touchId(GdkEventSequence* sequence, bool create);
  void focusChanged(bool active);

  Runtime& rt_;
  Stage* stage_ = nullptr;
  GtkWidget* window_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* area_ = nullptr;
  int renderHook_ = 0;
  std::shared_ptr<BitmapData> canvas_;
  std::uint64_t shown_ = 0;
  std::function<void()> closeRequest_;
  int modal_ = 0;
  bool mouseDown_ = false;
  double wheelRest_ = 0;
  std::map<GdkEventSequence*, int> touches_;
  std::unique_ptr<PinchEmulation> pinch_;
  // The stage's picture in the window: its scale and its top left corner.
  double scale_ = 1, left_ = 0, top_ = 0;
};

}  // namespace platform
