#pragma once
// The window the stage is shown in (GTK 3): the cairo-rendered stage at the window's size
// (the stage follows resizes), a layer above it for native views, the mouse as touch
// point 1 (it drives the pointer, as a finger does), real touch points where the screen
// has them, the wheel and keys; "deactivate" when the window loses the focus or is
// minimised and "activate" when it gets it back (not while a dialog of ours is up). The
// stage is drawn in the loop's render phase, so the window shows every frame the loop
// runs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/BitmapData.h"
#include "platform/host/ScreenSize.h"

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
  // Where native views go, over the stage, in stage pixels.
  GtkWidget* overlay() const noexcept { return overlay_; }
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
};

}  // namespace platform
