// The board's pages in the guide's window, where the real web view draws them, golden at a
// phone and a tablet size: the advert of the first opening, a circuit's map page, the video
// page of a step's film, also turned to landscape. Each is reached as a user reaches it on
// the demo board as tools/run.sh serves it. Regenerate with
//   GUIDE_UPDATE_GOLDEN=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./build/default/tests/app/desktop/app_desktop_tests --gtest_filter='*WindowPages*'
// (one line)
// and look at every picture (tests/data/golden/window/); the header's title is blanked, as
// it scrolls in real time. Skipped, with the reason, where no display can be opened.
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ScriptBoard.h"
#include "WindowDriver.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "support/GoldenPicture.h"
#include "support/GuideTest.h"

namespace {

namespace fs = std::filesystem;
using kaLIpe::readMember;
using orv::ORVCore;
using platform::Value;

struct Size {
  int width, height;
};

class GuideWindowPages : public app_test::GuideTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    std::string why;
    if (!platform::DesktopShell::openDisplay(&why))
      GTEST_SKIP() << "the window needs a display (tools/test.sh runs it under xvfb-run): " << why;
  }
  // The window's picture once the page in its web view has drawn and its scroll bar has
  // faded (real time).
  void golden(desktop_test::WindowDriver& window, const std::string& name, int w, int h) {
    pause(window, 3500);
    auto picture = desktop_test::screen(window);
    ASSERT_TRUE(picture);
    const std::string file = name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    const fs::path snapshots = fs::path(GUIDE_APP_SNAPSHOTS) / "window";
    fs::create_directories(snapshots);
    std::string error;
    platform::PictureCodec::writePng(*picture, snapshots / file, error);
    testing_support::matchesGolden(
        *picture, fs::path(GUIDE_SOURCE_DIR) / "tests" / "data" / "golden" / "window" / file);
  }
  // Nothing loading or opening, then the slides' time (real milliseconds).
  static void pause(desktop_test::WindowDriver& window, double ms = 700) {
    window.runUntil(desktop_test::quiet);
    window.wait(ms);
  }
  static std::shared_ptr<orv::ORVHome> home() {
    return std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
  }
  static std::string scene() {
    auto core = orv::Constants::CORE();
    return core ? core->actualSceneName() : "";
  }
  static Value footerButton(const char* form) {
    return orv::clipValueAt(orv::ORVFooter::listButtonByName()->at(form), {"_Limit"});
  }
};

TEST_P(GuideWindowPages, TheAdvertTheMapAndTheVideoPage) {
  const auto [w, h] = GetParam();
  desktop_test::ScriptBoard board;
  ASSERT_FALSE(board.address().empty()) << board.error();
  auto opened = desktop_test::openGuideWindow(dir() / "window", w, h, board.address(), "fr");
  desktop_test::WindowDriver window(*opened.shell, dir());

  ASSERT_TRUE(window.runUntil([] {
    return ORVCore::instance() && ORVCore::isOpenAndActivated() && scene() == "home" &&
           ORVCore::webview().target != nullptr;
  })) << "the advert over home";
  golden(window, "advert", w, h);
  ASSERT_TRUE(
      window.tap(orv::clipValueAt(orv::ORVHeader::webview().get("header"), {"_ButtonClose"})));
  ASSERT_TRUE(window.runUntil([&] { return window.alertUp(); })) << "the offer";
  ASSERT_TRUE(window.answer(1));
  pause(window);

  // The old town: downloaded, opened in free mode, its map.
  auto line = [](const char* part) {
    return orv::clipValueAt(
        readMember(readMember(home()->listWayById->at("vieilleville"), "clip"), "line"), {part});
  };
  ASSERT_TRUE(window.tap(line("_PictoLoad")));
  ASSERT_TRUE(window.runUntil([&] { return window.alertUp(); })) << "the download is asked";
  ASSERT_TRUE(window.answer(0));
  ASSERT_TRUE(window.runUntil([&] {
    const Value entry = home()->listWayById->at("vieilleville");
    return readMember(entry, "isLoad").toBool() &&
           !home()->listDataDownloaded->contains("vieilleville");
  })) << "the circuit is in";
  pause(window);
  ASSERT_TRUE(window.tap(line("_Back")));
  ASSERT_TRUE(window.runUntil([&] { return window.alertUp(); })) << "the contest's question";
  ASSERT_TRUE(window.answer(1));
  ASSERT_TRUE(window.runUntil([] { return scene() == "way" && desktop_test::quiet(); }));
  pause(window);
  ASSERT_TRUE(window.tap(footerButton("_map")));
  ASSERT_TRUE(window.runUntil([] { return ORVCore::webview().target != nullptr; })) << "the map";
  golden(window, "map", w, h);
  ASSERT_TRUE(
      window.tap(orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"})));
  ASSERT_TRUE(window.runUntil([] { return ORVCore::webview().target == nullptr; }));
  pause(window);

  // The hall's film: its vignette chosen, then a tap on the page's picture.
  auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
  Value hall;
  for (const Value& step : way->listStep)
    if (orv::screen::attribute(step.get("data"), "id") == "s2") hall = step;
  ASSERT_TRUE(window.tap(hall));
  auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  ASSERT_TRUE(window.runUntil([&] { return scene() == "step" && desktop_test::quiet(); }));
  pause(window);
  ASSERT_GE(step->listVignette.size(), 2u);
  ASSERT_TRUE(window.tap(step->listVignette.at(1)));
  pause(window);
  ASSERT_TRUE(window.tap(step->pageImage));
  ASSERT_TRUE(window.runUntil([] { return ORVCore::webview().target != nullptr; }))
      << "the video page";
  golden(window, "video", w, h);

  // Turned: the device, then the window as wide as it was high.
  platform::Stage::of(opened.shell->runtime()).deviceTurned("rotatedLeft");
  window.wait(500);
  gtk_window_resize(GTK_WINDOW(window.shell().window().toplevel()), h, w);
  golden(window, "video_landscape", h, w);

  if (auto core = orv::Constants::CORE()) core->destroy();
  opened.shell.reset();
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, GuideWindowPages,
                         ::testing::Values(Size{375, 667}, Size{768, 1024}), [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
