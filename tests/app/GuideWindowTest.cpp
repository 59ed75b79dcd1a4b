// Windows, the web view and the footer actions in the real guide, on the graphics movie
// and the demo board.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessWebView.h"
#include "support/GuideTest.h"

using orv::ORVCore;
using orv::ORVInterfaces;
using platform::Value;

namespace {

// Adds nothing to GuideTest; the name of its own keeps these tests in one suite. Each test starts
// the guide itself.
class GuideWindowTest : public app_test::GuideTest {};

TEST_F(GuideWindowTest, TheMoviesWindowsOpenOverTheSceneAndBlockIt) {
  start();
  ASSERT_TRUE(runUntilStarted());
  for (const Value& w :
       {ORVCore::windowDefault(), ORVCore::windowPicture(), ORVCore::windowLogProfil(),
        ORVCore::windowLogSub(), ORVCore::windowScore()})
    ASSERT_TRUE(w.isObject());
  const std::string first = core().actualSceneName();
  const Value score = ORVCore::windowScore();
  core().openWindow(score);
  // The scene is blocked as soon as the window is asked for, before a frame of its slide has run.
  // The twelve frames that follow let the slide end, with the window at y 0.
  EXPECT_FALSE(core().sectionEnable());
  guide().run(12);
  EXPECT_EQ(kaLIpe::displayOf(score)->y(), 0);
  EXPECT_TRUE(kaLIpe::displayOf(orv::clipValueAt(ORVCore::windows(), {"_Hide"}))->visible());
  core().openScene("credits");
  EXPECT_EQ(core().actualSceneName(), first) << "refused while the window is open";
  core().openWindow(score, false);
  guide().run(12);
  // The closed window's clip is off the display once its slide has run, so this is read after the
  // twelve frames and not right after the call.
  EXPECT_FALSE(kaLIpe::displayOf(score)->parent());
  EXPECT_TRUE(core().sectionEnable());
  // A footer action then opens the credits.
  EXPECT_TRUE(ORVInterfaces::callAction("openCredits"));
  guide().run(4);
  EXPECT_EQ(core().actualSceneName(), "credits");
}

TEST_F(GuideWindowTest, BarsMeasureAndTheWebViewSitsBetweenThem) {
  start();
  ASSERT_TRUE(runUntilStarted());
  EXPECT_GT(ORVInterfaces::headerHeight(), 0);
  EXPECT_GT(ORVInterfaces::footerRealHeight(), 0);
  EXPECT_EQ(ORVInterfaces::footerHeight(),
            orv::ORVFooter::isOpen() ? ORVInterfaces::footerRealHeight() : 0);
  const double top = ORVInterfaces::headerHeight();
  // The room left between the bars: a stage 600 high with a header of 50 and a footer of 40 leaves
  // 510. A closed footer counts as 0 and gives its place to the web view.
  const double height =
      ORVCore::screen()->at("stageHeight").toNumber() - top - ORVInterfaces::footerHeight();
  ORVCore::openWebview("https://maps.example/map.html", -1, height, 0, top, true, true, Value(),
                       true);
  auto view = ORVCore::webview().target;
  ASSERT_TRUE(view);
  // The view port is measured after the ratio, so the header's height is scaled before the two are
  // compared.
  EXPECT_GT(view->viewPort().y, top * ORVCore::screen()->at("ratio").toNumber())
      << "below the close bar";
  ORVCore::openWebview("");
  EXPECT_FALSE(ORVCore::webview().target);
}

}  // namespace
