#pragma once
// Drives the runtime's main loop from GLib's main context, so that the window system's
// events and the runtime's frames, timers and I/O share one thread. The context sleeps
// until the next frame or timer is due; while an I/O source has work in flight it wakes
// every few milliseconds to poll it.

namespace platform {

class MainLoop;

class GlibLoopSource {
 public:
  // Polling period of busy I/O sources (real milliseconds).
  static constexpr int kBusyPollMs = 4;

  // Attaches to the default main context.
  explicit GlibLoopSource(MainLoop& loop);
  ~GlibLoopSource();
  GlibLoopSource(const GlibLoopSource&) = delete;
  GlibLoopSource& operator=(const GlibLoopSource&) = delete;

  struct Source;

 private:
  Source* source_;
};

}  // namespace platform
