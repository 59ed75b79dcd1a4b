#pragma once
// Drivers of a guide session on either host, as the window tests use them: taps, alerts,
// waiting, pictures. The headless guide is the reference; the window is the guide started
// as the program starts it, in its real window, on the board as tools/run.sh serves it.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/graphics/BitmapData.h"
#include "platform/value/Value.h"

namespace orv {
class HeadlessGuide;
}
namespace platform {
class DesktopShell;
}

namespace desktop_test {

using Picture = std::shared_ptr<platform::BitmapData>;

// What a session needs of a host.
class Host {
 public:
  virtual ~Host() = default;
  virtual bool runUntil(const std::function<bool()>& done) = 0;
  // Lets the screen come to rest: nothing loading, nothing opening, then a while.
  virtual void rest() = 0;
  virtual void tapAt(double x, double y) = 0;
  virtual bool alertUp() = 0;
  // Presses button "0" or "1" of the open alert.
  virtual bool answer(int button) = 0;
  virtual Picture picture() = 0;

  bool tap(const platform::Value& clip);
};

// Nothing is loading and no screen is opening.
bool quiet();

// The screen's picture, the inner header's title blanked: a title too long for its mask
// scrolls after a pause counted in frames, which the window runs in real time.
Picture screen(Host& host);

class HeadlessHostDriver : public Host {
 public:
  explicit HeadlessHostDriver(orv::HeadlessGuide& guide) : guide_(guide) {}
  bool runUntil(const std::function<bool()>& done) override;
  void rest() override;
  void tapAt(double x, double y) override;
  bool alertUp() override;
  bool answer(int button) override;
  Picture picture() override;

 private:
  orv::HeadlessGuide& guide_;
};

class WindowDriver : public Host {
 public:
  WindowDriver(platform::DesktopShell& shell, std::filesystem::path folder)
      : shell_(shell), folder_(std::move(folder)) {}
  bool runUntil(const std::function<bool()>& done) override;
  void rest() override;
  void tapAt(double x, double y) override;
  // A notch of the wheel at (x, y), up or down, with the keys of `state` held.
  void wheelAt(double x, double y, bool up, guint state);
  bool alertUp() override;
  bool answer(int button) override;
  Picture picture() override;
  // Lets the window system and the loop run for a while (real milliseconds).
  void wait(double ms);
  platform::DesktopShell& shell() { return shell_; }

 private:
  GtkWidget* dialog();

  platform::DesktopShell& shell_;
  std::filesystem::path folder_;
  int shots_ = 0;
};

// The guide started as the program starts it, in a window of that size, on fresh folders
// under `folder`, with `language` stored, on the board served at `board`; its traces
// captured.
struct GuideWindow {
  platform::RuntimeSettings settings;
  std::unique_ptr<platform::DesktopShell> shell;
};
GuideWindow openGuideWindow(const std::filesystem::path& folder, int width, int height,
                            const std::string& board, const std::string& language);

}  // namespace desktop_test
