/*
 * Lets one test session run against either the headless guide or the real GTK window. Host::tap,
 * screen and quiet hold what both hosts share, while each driver supplies its own input, alerts,
 * waiting and pictures. The window driver feeds GDK events to the stage widget and runs the
 * shell's loop after them, so their effects show before the next step. openGuideWindow prepares
 * folders, settings and services, then launches the guide.
 */
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <string>

#include "HeadlessGuide.h"
#include "Main.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/WindowProbe.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/net/Fetcher.h"
#include "platform/storage/KeyValueStore.h"

namespace desktop_test {

namespace fs = std::filesystem;

// Taps the centre of the clip's bounds in stage coordinates: x 100 and width 50 give 125. False
// means the clip has no display object or is not on the stage, and nothing was tapped.
bool Host::tap(const platform::Value& clip) {
  auto* d = kaLIpe::displayOf(clip);
  if (!d || !d->stage()) return false;
  const platform::Rect r = d->getRect(&platform::Stage::current());
  tapAt(r.x + r.width / 2, r.y + r.height / 2);
  return true;
}

// Without a core the answer is false, so a wait begun before the guide exists goes on; a runtime
// without a fetcher counts as having no transfers.
bool quiet() {
  auto* fetcher = platform::Runtime::current().find<platform::Fetcher>();
  auto core = orv::Constants::CORE();
  return (!fetcher || fetcher->http().activeCount() == 0) && core && !core->openingUnderWay;
}

Picture screen(Host& host) {
  Picture picture = host.picture();
  auto* mask = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_Text", "_Mask"});
  if (picture && mask && mask->stage()) {
    const platform::Rect r = mask->getRect(&platform::Stage::current());
    // Casting drops fractions, so a pixel is added to each side: a width of 20.5 fills 21.
    picture->fillRect({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width) + 1,
                       static_cast<int>(r.height) + 1},
                      0xFF000000);
  }
  return picture;
}

// ---- The headless guide ----

bool HeadlessHostDriver::runUntil(const std::function<bool()>& done) {
  return guide_.runUntil(done, 900);
}
void HeadlessHostDriver::rest() {
  guide_.runUntil(quiet, 300);
  guide_.run(60);
}
void HeadlessHostDriver::tapAt(double x, double y) {
  guide_.host().tap(guide_.host().frame() + 1, {x, y});
  guide_.run(4);
}
bool HeadlessHostDriver::alertUp() {
  return guide_.alerts().openCount() > 0;
}
bool HeadlessHostDriver::answer(int button) {
  const bool pressed = guide_.alerts().press(std::to_string(button));
  guide_.run(3);
  return pressed;
}
Picture HeadlessHostDriver::picture() {
  auto frame = guide_.host().render();
  // A copy, because screen() paints over the picture it gets.
  return frame ? frame->clone() : nullptr;
}

// ---- The window ----

bool WindowDriver::runUntil(const std::function<bool()>& done) {
  return shell_.runUntil(done, 60000);
}
void WindowDriver::rest() {
  shell_.runUntil(quiet, 20000);
  wait(2000);
}
void WindowDriver::tapAt(double x, double y) {
  GtkWidget* area = shell_.window().stageWidget();
  // Press and release are separate events with the loop run after each, so the guide can handle
  // the press before the release arrives.
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = buttonEvent(area, type, x, y);
    gtk_main_do_event(e);
    gdk_event_free(e);
    wait(80);
  }
  wait(150);
}
void WindowDriver::wheelAt(double x, double y, bool up, guint state) {
  GdkEvent* e = wheelEvent(shell_.window().stageWidget(), x, y, up, state);
  gtk_main_do_event(e);
  gdk_event_free(e);
  wait(60);
}
bool WindowDriver::alertUp() {
  return dialog() != nullptr;
}
bool WindowDriver::answer(int button) {
  GtkWidget* d = dialog();
  // Buttons are found by their response id; false is returned when no dialog is open or none has
  // that id.
  GtkWidget* b = d ? gtk_dialog_get_widget_for_response(GTK_DIALOG(d), button) : nullptr;
  if (!b) return false;
  gtk_button_clicked(GTK_BUTTON(b));
  wait(150);
  return true;
}
Picture WindowDriver::picture() {
  // The counter gives each shot its own file in the folder.
  const fs::path file = folder_ / ("window" + std::to_string(++shots_) + ".png");
  std::string error;
  EXPECT_TRUE(shell_.window().screenshot(file, error)) << error;
  auto shown = platform::PictureCodec::readFile(file, error);
  EXPECT_TRUE(shown) << error;
  return shown;
}
GtkWidget* WindowDriver::dialog() {
  return openDialog(shell_.window().toplevel());
}
// Runs the loop instead of sleeping, so the window keeps drawing and handling events. The extra
// second on the limit lets the clock condition end the wait first.
void WindowDriver::wait(double ms) {
  const double end = platform::Runtime::current().clock().now() + ms;
  shell_.runUntil([&] { return platform::Runtime::current().clock().now() >= end; }, ms + 1000);
}

// The folder must be fresh, since creating the symlink throws if "ORV" is already there. Capture,
// the stored language and the board's addresses are all set before launch, so the guide's start
// already runs with them.
GuideWindow openGuideWindow(const fs::path& folder, int width, int height, const std::string& board,
                            const std::string& language) {
  GuideWindow opened;
  opened.settings = platform::RuntimeSettings::forTests(folder);
  fs::create_directories(opened.settings.packageDir);
  fs::create_directories(opened.settings.storageDir);
  fs::create_directory_symlink(fs::path(GUIDE_SOURCE_DIR) / "data" / "ORV",
                               opened.settings.packageDir / "ORV");
  platform::DesktopShell::Options options;
  options.window.size = {width, height};
  options.audioSink = "null";
  opened.shell = std::make_unique<platform::DesktopShell>(options, opened.settings);
  platform::Runtime& runtime = opened.shell->runtime();
  runtime.trace().startCapture();
  runtime.get<platform::KeyValueStore>().write("actualLanguage", platform::Value(language));
  orv::ServiceSettings& services = orv::ServiceSettings::current();
  services.useBoard(board);
  services.CONNECTIVITY_PROBE_URL = board + "/?xml=config";
  orv::Main::launch(runtime);
  return opened;
}

}  // namespace desktop_test
