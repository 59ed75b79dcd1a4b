#pragma once
// The program on a desktop: a runtime on the real clock whose loop runs inside GLib's
// main context, the window showing its stage, and the desktop services (web views on
// WebKitGTK, sound through GStreamer, GTK alerts, the browser and mail program through
// GIO). run() calls the application's start function on the runtime, then runs until
// the window is closed (or an interrupt signal comes).
//
// Closing is orderly: the window goes, the application is deactivated, work that must
// end before the program does (an extraction writing a circuit's files) is let finish
// within a grace time, then the services and the runtime are taken down. Transfers in
// flight are dropped; what they would have written was never half written.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"

namespace platform {

class GlibLoopSource;

class DesktopShell {
 public:
  struct Options {
    DesktopWindow::Options window;
    // "auto": the desktop's sound output; "null": a sink that plays to no device (the
    // positions still follow what it consumes).
    std::string audioSink = "auto";
    // Longest wait, at closing, for work that must end first (real milliseconds).
    double closeGraceMs = 30000;
  };
  using Start = std::function<void(Runtime&)>;

  // Opens the display (once per process); false, with the reason, when there is none.
  static bool openDisplay(std::string* why = nullptr);

  explicit DesktopShell(const Options& options,
                        RuntimeSettings settings = RuntimeSettings::fromEnvironment());
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  Runtime& runtime() noexcept { return *runtime_; }
  DesktopWindow& window() noexcept { return *window_; }

  // Starts the application, then runs until closed; answers the exit status.
  int run(const Start& start);
  // Runs the window system and the loop until the condition holds or the real time is up;
  // answers the condition (tests, screenshots).
  bool runUntil(const std::function<bool()>& done, double timeoutMs);
  // Closes as the window's close button does.
  void close();
  bool closed() const noexcept { return closed_; }

 private:
  void iterate();

  Options options_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<GlibLoopSource> source_;
  bool closing_ = false;
  bool closed_ = false;
  double closingSince_ = 0;
  unsigned signals_[2] = {0, 0};
};

}  // namespace platform
