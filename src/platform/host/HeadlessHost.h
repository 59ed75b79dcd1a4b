#pragma once
// A runtime without a window: a virtual clock, a stage of a given size, a main loop run
// for N frames with scripted input (taps, drags, two-finger pinches, fed through the
// input layer at their frames), and PNG snapshots of chosen frames rendered by the
// cairo renderer. Tests use it on their own runtime; the headless program owns one.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/Point.h"
#include "platform/graphics/BitmapData.h"

namespace platform {

class Stage;

struct HeadlessOptions {
  int width = 768;
  int height = 1024;
  double frameRate = 30;
  std::uint32_t color = 0xFFFFFF;
};

class HeadlessHost {
 public:
  // On a runtime that exists (a test's): installs a stage of that size on it.
  HeadlessHost(Runtime& runtime, const HeadlessOptions& options);
  // Owns a runtime of its own on a virtual clock (quiet traces unless `settings` say
  // otherwise).
  explicit HeadlessHost(const HeadlessOptions& options,
                        RuntimeSettings settings = defaultSettings());
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  static RuntimeSettings defaultSettings();

  Runtime& runtime() noexcept { return *runtime_; }
  Stage& stage() noexcept { return *stage_; }
  // Frames run so far by this host (the first frame run is frame 1).
  int frame() const noexcept { return frame_; }

  // Scripted input, delivered at the start of the given frame (before its timers and
  // frame event). Coordinates are stage pixels. Taps and drags are touches (point 1),
  // which also drive the pointer, as on a phone.
  // Touch down at the frame, up at the next.
  void tap(int frame, Point at);
  // Touch down at `from`, move in `steps` frames to `to`, lift on the frame after.
  void drag(int frame, Point from, Point to, int steps = 5);
  // Two touches around `center`, `startGap` apart on the horizontal, spread to `endGap`
  // over `steps` frames, then lifted.
  void pinch(int frame, Point center, double startGap, double endGap, int steps = 5);
  // A mouse button pressed or released (no touch); a wheel turned by `delta` lines.
  void pointer(int frame, Point at, bool down);
  void wheel(int frame, Point at, int delta);
  // Text typed to the focused element (each character a key down and up); a key
  // pressed and released (key codes as in platform::keys).
  void type(int frame, std::string text);
  void key(int frame, unsigned keyCode);
  // A PNG of the stage after that frame.
  void snapshot(int frame, std::filesystem::path file);

  // Runs n frames on the virtual clock with the scripted input and snapshots.
  void run(int frames);
  // The stage as it looks now, in the host's own bitmap (drawn again at the next call).
  std::shared_ptr<BitmapData> render();
  // Renders now and writes a PNG; false (with a trace) when it cannot be written.
  bool writeSnapshot(const std::filesystem::path& file);
  // Files written by scheduled snapshots, in order.
  const std::vector<std::filesystem::path>& written() const noexcept { return written_; }

 private:
  struct Step {
    enum class Kind {
      PointerDown,
      PointerMove,
      PointerUp,
      TouchBegin,
      TouchMove,
      TouchEnd,
      Text,
      Key,
      Wheel,
      Snapshot
    };
    int frame = 0;
    Kind kind = Kind::Snapshot;
    Point at;
    int touchId = 0;  // the key code of a key, the lines of a wheel turn
    std::string text;
    std::filesystem::path file;
    std::uint64_t order = 0;
  };
  void add(int frame, Step::Kind kind, Point at, int touchId = 0, std::filesystem::path file = {});
  void deliver(const Step& s);
  void setUp(const HeadlessOptions& options);

  std::unique_ptr<Runtime> owned_;
  Runtime* runtime_;
  Stage* stage_ = nullptr;
  std::shared_ptr<BitmapData> canvas_;
  std::vector<Step> steps_;
  std::uint64_t order_ = 0;
  int frame_ = 0;
  std::vector<std::filesystem::path> written_;
};

}  // namespace platform
