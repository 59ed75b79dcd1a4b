// The guide in its real window on the demo board served as tools/run.sh serves it (through
// tools/board.sh, on the port it finds free), on a fresh storage folder, driven as a user
// would: the first start's advert closed by its bar and the offer declined in the GTK
// dialog, a circuit downloaded from home (the download confirmed in the dialog), opened,
// and its first step, whose first picture opens with a double click and zooms with Ctrl and
// the wheel. Each screen's window pixels are compared with the headless guide's frame of the
// same session (both written to the snapshots folder); no transfer fails on the way. Skipped,
// with the reason, where no display can be opened.
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Main.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ScriptBoard.h"
#include "WindowDriver.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/WindowProbe.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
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
using desktop_test::HeadlessHostDriver;
using desktop_test::Host;
using desktop_test::Picture;
using desktop_test::quiet;
using desktop_test::screen;
using desktop_test::WindowDriver;

constexpr int kWidth = 375, kHeight = 667;
constexpr const char* kCircuit = "rives";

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

// The step's first picture, opened by a double click on the page, then zoomed with Ctrl and
// the wheel about the pointer; the plain wheel leaves it as it is.
void zoomTheFirstPicture(WindowDriver& window) {
  auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  ASSERT_TRUE(step);
  auto* page = kaLIpe::displayOf(step->pageImage);
  ASSERT_TRUE(page && page->stage());
  const platform::Rect r = page->getRect(&platform::Stage::current());
  window.tapAt(r.x + r.width / 2, r.y + r.height / 2);
  window.tapAt(r.x + r.width / 2, r.y + r.height / 2);
  ASSERT_TRUE(window.runUntil([&] { return step->isPictureShown() && quiet(); }))
      << "the picture opens";
  window.rest();
  auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(
      orv::clipAt(ORVCore::windowPicture(), {"_Image"}));
  ASSERT_TRUE(holder);
  auto image = holder->getChildByName("image");
  ASSERT_TRUE(image);
  const double fit = image->scaleX();
  const platform::Point pointer{kWidth / 2.0, kHeight / 2.0};
  const platform::Point under = image->globalToLocal(pointer);

  for (int notch = 0; notch < 3; ++notch)
    window.wheelAt(pointer.x, pointer.y, true, GDK_CONTROL_MASK);
  window.wait(600);  // the fingers lift
  EXPECT_GT(image->scaleX(), fit * 1.15) << "zoomed in";
  if (auto zoomedIn = window.picture()) {
    const fs::path snapshots = GUIDE_APP_SNAPSHOTS;
    fs::create_directories(snapshots);
    std::string error;
    platform::PictureCodec::writePng(*zoomedIn, snapshots / "window_picture_zoomed.png", error);
  }
  const platform::Point still = image->localToGlobal(under);
  EXPECT_NEAR(still.x, pointer.x, 2) << "about the pointer";
  EXPECT_NEAR(still.y, pointer.y, 2) << "about the pointer";
  EXPECT_TRUE(step->isPictureShown());

  const double zoomed = image->scaleX();
  window.wheelAt(pointer.x, pointer.y, false, 0);
  window.wait(300);
  EXPECT_DOUBLE_EQ(image->scaleX(), zoomed) << "the plain wheel does not zoom";
  for (int notch = 0; notch < 3; ++notch)
    window.wheelAt(pointer.x, pointer.y, false, GDK_CONTROL_MASK);
  window.wait(600);
  EXPECT_LT(image->scaleX(), zoomed) << "zoomed out";
  EXPECT_TRUE(step->isPictureShown());
}

// The traces that tell of a transfer or a page that did not come.
std::vector<std::string> failures(const std::vector<std::string>& traces) {
  std::vector<std::string> out;
  for (const auto& line : traces)
    for (const char* mark :
         {"transfer failed", "request failed", "cannot load", "cannot be loaded", "refused"})
      if (line.find(mark) != std::string::npos) {
        out.push_back(line);
        break;
      }
  return out;
}

// The names of the files under a folder.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file()) out.insert(e.path().filename().string());
  return out;
}

class GuideWindowSessionTest : public app_test::GuideTest {
 protected:
  void SetUp() override {
    std::string why;
    if (!platform::DesktopShell::openDisplay(&why))
      GTEST_SKIP() << "the window session needs a display (tools/test.sh runs it under "
                      "xvfb-run): "
                   << why;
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

  // The window, on fresh folders of its own, started as the program starts it, on the board
  // as tools/run.sh serves it.
  const fs::path requests = dir() / "requests.jsonl";
  desktop_test::ScriptBoard board({"--log", requests.string()});
  ASSERT_FALSE(board.address().empty()) << board.error();
  auto [settings, shell] =
      desktop_test::openGuideWindow(dir() / "window", kWidth, kHeight, board.address(), "fr");
  platform::Runtime& windowRuntime = shell->runtime();
  WindowDriver window(*shell, dir());
  const auto shown = session(window);
  // The step page as it shows, its title too (the README's picture of a step page).
  if (!HasFailure())
    if (auto page = window.picture()) {
      fs::create_directories(GUIDE_APP_SNAPSHOTS);
      std::string error;
      platform::PictureCodec::writePng(
          *page, fs::path(GUIDE_APP_SNAPSHOTS) / "window_step_page.png", error);
    }
  if (!HasFailure()) zoomTheFirstPicture(window);
  const auto traces = windowRuntime.trace().takeCaptured();
  if (auto core = orv::Constants::CORE()) core->destroy();
  shell.reset();

  // Nothing failed to come: the configuration, its pictures (stored), the package, the pages.
  const auto failed = failures(traces);
  EXPECT_TRUE(failed.empty()) << failed.size() << " failures, the first: " << failed.front();
  const auto stored = filesUnder(settings.storageDir);
  for (const char* picture : {"remparts_list.jpg", "picto_remparts.png", "vieilleville_list.jpg",
                              "picto_vieilleville.png"})
    EXPECT_TRUE(stored.count(picture)) << picture << " is stored";
  std::ifstream log(requests);
  std::string served((std::istreambuf_iterator<char>(log)), {});
  for (const char* asked : {"\"kind\":\"config\"", "/images/remparts_list.jpg",
                            "/ways/rives_fr.zip", "/advert/index.html"})
    EXPECT_NE(served.find(asked), std::string::npos) << asked << " was asked of the board";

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
