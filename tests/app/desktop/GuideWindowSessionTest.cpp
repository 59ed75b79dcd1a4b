// The guide in its real window on the demo board, driven as a user would: the first
// start's advert closed by its bar and the offer declined in the GTK dialog, a circuit
// downloaded from home (the download confirmed in the dialog), opened, and its first step.
// Each screen's window pixels are compared with the headless guide's frame of the same
// session (both written to the snapshots folder). Skipped, with the reason, where no display
// can be opened.
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Main.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/WindowProbe.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/net/Fetcher.h"
#include "platform/storage/KeyValueStore.h"
#include "support/GuideTest.h"

using kaLIpe::readMember;
using orv::ORVCore;
using platform::Value;

namespace {

namespace fs = std::filesystem;
using Picture = std::shared_ptr<platform::BitmapData>;

constexpr int kWidth = 375, kHeight = 667;
constexpr const char* kCircuit = "rives";

// What the session needs of a host: taps, alerts, waiting, pictures.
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

  bool tap(const Value& clip) {
    auto* d = kaLIpe::displayOf(clip);
    if (!d || !d->stage()) return false;
    const platform::Rect r = d->getRect(&platform::Stage::current());
    tapAt(r.x + r.width / 2, r.y + r.height / 2);
    return true;
  }
};

// The screen's picture, the inner header's title blanked: a title too long for its mask
// scrolls after a pause counted in frames, which the window runs in real time.
Picture screen(Host& host) {
  Picture picture = host.picture();
  auto* mask = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_Text", "_Mask"});
  if (picture && mask && mask->stage()) {
    const platform::Rect r = mask->getRect(&platform::Stage::current());
    picture->fillRect({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width) + 1,
                       static_cast<int>(r.height) + 1},
                      0xFF000000);
  }
  return picture;
}

bool quiet() {
  auto* fetcher = platform::Runtime::current().find<platform::Fetcher>();
  auto core = orv::Constants::CORE();
  return (!fetcher || fetcher->http().activeCount() == 0) && core && !core->openingUnderWay;
}

// The session, the same on both hosts: the screens' pictures by name, or a failure.
std::map<std::string, Picture> session(Host& host) {
  std::map<std::string, Picture> shots;
  auto core = [] { return orv::Constants::CORE(); };
  auto scene = [&] { return core() ? core()->actualSceneName() : std::string(); };
  auto home = [] { return std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome()); };
  auto line = [&](const std::string& id) {
    return home()->listWayById->contains(id) ? readMember(home()->listWayById->at(id), "clip")
                                             : Value();
  };

  EXPECT_TRUE(host.runUntil([&] {
    return ORVCore::instance() && ORVCore::isOpenAndActivated() &&
           !kaLIpe::displayOf(ORVCore::splash())->parent() && scene() == "home";
  })) << "the guide starts on home";
  // The first start's advert, closed by its bar, then the offer of the advised circuits.
  EXPECT_TRUE(host.runUntil([] { return ORVCore::webview().target != nullptr; })) << "the advert";
  const Value close = orv::clipValueAt(orv::ORVHeader::webview().get("header"), {"_ButtonClose"});
  EXPECT_TRUE(host.runUntil([&] {
    auto* d = kaLIpe::displayOf(close);
    return d && d->stage();
  })) << "its close bar";
  host.rest();
  EXPECT_TRUE(host.tap(close));
  EXPECT_TRUE(host.runUntil([&] { return host.alertUp(); })) << "the offer";
  EXPECT_TRUE(host.answer(1));
  EXPECT_FALSE(ORVCore::webview().target != nullptr);
  host.rest();
  if (::testing::Test::HasFailure()) return shots;
  shots["home"] = screen(host);

  // The circuit: its download confirmed, then its screen.
  EXPECT_TRUE(host.tap(line(kCircuit)));
  EXPECT_TRUE(host.runUntil([&] { return host.alertUp(); })) << "the download is asked";
  EXPECT_TRUE(host.answer(0));
  EXPECT_TRUE(host.runUntil([&] {
    const Value entry = home()->listWayById->at(kCircuit);
    return readMember(entry, "isLoad").toBool() && !home()->listDataDownloaded->contains(kCircuit);
  })) << "the circuit is in";
  host.rest();
  EXPECT_TRUE(host.tap(line(kCircuit)));
  EXPECT_TRUE(host.runUntil([&] { return scene() == "way" && quiet(); })) << "its screen";
  host.rest();
  if (::testing::Test::HasFailure()) return shots;
  shots["way"] = screen(host);

  // Its first step.
  auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
  EXPECT_FALSE(way->listStep.empty());
  if (::testing::Test::HasFailure()) return shots;
  EXPECT_TRUE(host.tap(way->listStep.front()));
  EXPECT_TRUE(host.runUntil([&] { return scene() == "step" && quiet(); })) << "its first step";
  host.rest();
  if (!::testing::Test::HasFailure()) shots["step"] = screen(host);
  return shots;
}

// ---- The headless guide (the reference) ----

class HeadlessHostDriver : public Host {
 public:
  explicit HeadlessHostDriver(orv::HeadlessGuide& guide) : guide_(guide) {}
  bool runUntil(const std::function<bool()>& done) override { return guide_.runUntil(done, 900); }
  void rest() override {
    guide_.runUntil(quiet, 300);
    guide_.run(60);
  }
  void tapAt(double x, double y) override {
    guide_.host().tap(guide_.host().frame() + 1, {x, y});
    guide_.run(4);
  }
  bool alertUp() override { return guide_.alerts().openCount() > 0; }
  bool answer(int button) override {
    const bool pressed = guide_.alerts().press(std::to_string(button));
    guide_.run(3);
    return pressed;
  }
  Picture picture() override {
    auto frame = guide_.host().render();
    return frame ? frame->clone() : nullptr;
  }

 private:
  orv::HeadlessGuide& guide_;
};

// ---- The window ----

class WindowDriver : public Host {
 public:
  WindowDriver(platform::DesktopShell& shell, fs::path folder)
      : shell_(shell), folder_(std::move(folder)) {}
  bool runUntil(const std::function<bool()>& done) override { return shell_.runUntil(done, 60000); }
  void rest() override {
    shell_.runUntil(quiet, 20000);
    wait(2000);
  }
  void tapAt(double x, double y) override {
    GtkWidget* area = shell_.window().stageWidget();
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* e = desktop_test::buttonEvent(area, type, x, y);
      gtk_main_do_event(e);
      gdk_event_free(e);
      wait(80);
    }
    wait(150);
  }
  bool alertUp() override { return dialog() != nullptr; }
  bool answer(int button) override {
    GtkWidget* d = dialog();
    GtkWidget* b = d ? gtk_dialog_get_widget_for_response(GTK_DIALOG(d), button) : nullptr;
    if (!b) return false;
    gtk_button_clicked(GTK_BUTTON(b));
    wait(150);
    return true;
  }
  Picture picture() override {
    const fs::path file = folder_ / ("window" + std::to_string(++shots_) + ".png");
    std::string error;
    EXPECT_TRUE(shell_.window().screenshot(file, error)) << error;
    auto shown = platform::PictureCodec::readFile(file, error);
    EXPECT_TRUE(shown) << error;
    return shown;
  }

 private:
  GtkWidget* dialog() { return desktop_test::openDialog(shell_.window().toplevel()); }
  // Lets the window system and the loop run for a while (real milliseconds).
  void wait(double ms) {
    const double end = platform::Runtime::current().clock().now() + ms;
    shell_.runUntil([&] { return platform::Runtime::current().clock().now() >= end; }, ms + 1000);
  }
  platform::DesktopShell& shell_;
  fs::path folder_;
  int shots_ = 0;
};

class GuideWindowSessionTest : public app_test::GuideTest {
 protected:
  void SetUp() override {
    std::string why;
    if (!platform::DesktopShell::openDisplay(&why))
      GTEST_SKIP() << "the window session needs a display (tools/test.sh runs it under "
                      "xvfb-run): "
                   << why;
  }
  std::string board() {
    std::string base = url("/");
    base.pop_back();
    return base;
  }
};

TEST_F(GuideWindowSessionTest, HomeACircuitAndItsFirstStepShowAsOnTheHeadlessHost) {
  // The reference: the headless guide through the same session.
  rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
  start(kWidth, kHeight);
  HeadlessHostDriver headless(guide());
  const auto reference = session(headless);
  ASSERT_FALSE(HasFailure()) << "the headless session";
  restartWithBoard();

  // The window, on folders of its own, started as the program starts it.
  platform::RuntimeSettings settings = platform::RuntimeSettings::forTests(dir() / "window");
  fs::create_directories(settings.packageDir);
  fs::create_directories(settings.storageDir);
  fs::create_directory_symlink(fs::path(GUIDE_SOURCE_DIR) / "data" / "ORV",
                               settings.packageDir / "ORV");
  platform::DesktopShell::Options options;
  options.window.size = {kWidth, kHeight};
  options.audioSink = "null";
  auto shell = std::make_unique<platform::DesktopShell>(options, settings);
  platform::Runtime& windowRuntime = shell->runtime();
  windowRuntime.get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
  orv::ServiceSettings& services = orv::ServiceSettings::current();
  services.useBoard(board());
  services.CONNECTIVITY_PROBE_URL = board() + "/?xml=config";
  orv::Main::launch(windowRuntime);
  WindowDriver window(*shell, dir());
  const auto shown = session(window);
  if (auto core = orv::Constants::CORE()) core->destroy();
  shell.reset();

  // Both are drawn by the same renderer, so the screens at rest match.
  const fs::path snapshots = GUIDE_APP_SNAPSHOTS;
  fs::create_directories(snapshots);
  for (const auto& [name, picture] : reference) {
    ASSERT_TRUE(shown.count(name)) << name;
    ASSERT_TRUE(picture && shown.at(name)) << name;
    std::string error;
    platform::PictureCodec::writePng(*picture, snapshots / ("headless_" + name + ".png"), error);
    platform::PictureCodec::writePng(*shown.at(name), snapshots / ("window_" + name + ".png"),
                                     error);
    EXPECT_EQ(shown.at(name)->width(), kWidth) << name;
    EXPECT_EQ(shown.at(name)->height(), kHeight) << name;
    EXPECT_LT(desktop_test::differing(*shown.at(name), *picture, 24), 0.002) << name;
  }
  EXPECT_EQ(reference.size(), 3u);
}

}  // namespace
