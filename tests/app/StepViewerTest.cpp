// The picture viewer in the real guide: a page picture opened full screen by two quick
// taps, fitted, pinched between its fit size and its native size, panned while zoomed,
// swiped to its neighbours at fit size, closed by two quick taps; plans with their markers;
// the device turned.
#include <gtest/gtest.h>

#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "support/StepSession.h"

using orv::ORVCore;
using platform::Value;

namespace {

class StepViewerTest : public app_test::StepSession {
 protected:
  static platform::DisplayObject* picture() { return viewerPicture(); }
  static platform::DisplayObject* holder() { return viewerHolder(); }
  static bool zoomShown() {
    auto* zoom = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_Zoom"});
    return zoom && zoom->visible();
  }
  // Two fingers around the stage's middle, from one gap to the other (design units).
  void pinch(double fromGap, double toGap) {
    const double ratio = ORVCore::screen()->at("ratio").toNumber();
    guide().host().pinch(guide().host().frame() + 1, px(stageWidth() / 2, stageHeight() / 2),
                         fromGap * ratio, toGap * ratio, 5);
    guide().run(9);
  }
  void drag(double fromX, double fromY, double toX, double toY) {
    guide().host().drag(guide().host().frame() + 1, px(fromX, fromY), px(toX, toY), 6);
    guide().run(10);
  }
};

TEST_F(StepViewerTest, APictureFitsAndZoomsBetweenItsFitSizeAndItsNativeSize) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  openViewer();
  auto* image = picture();
  ASSERT_TRUE(image);
  const double W = stageWidth(), H = stageHeight();
  // 1280 x 800 on a 640 wide stage: half its size, centred on the height.
  EXPECT_DOUBLE_EQ(image->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(image->x(), 0);
  EXPECT_NEAR(image->y(), (H - 400) / 2, 1e-6);
  // The picture keeps that fit.
  const Value shown(image->shared_from_this());
  EXPECT_DOUBLE_EQ(kaLIpe::readMember(shown, "scaleInit").toNumber(), 0.5);
  EXPECT_DOUBLE_EQ(kaLIpe::readMember(shown, "xInit").toNumber(), 0);
  EXPECT_NEAR(kaLIpe::readMember(shown, "yInit").toNumber(), (H - 400) / 2, 1e-6);
  EXPECT_TRUE(zoomShown());
  EXPECT_TRUE(step().hasPictureScreenSize);

  // Spread from 100 to 200 apart: the start scale times 1 + 100 / 500.
  pinch(100, 200);
  EXPECT_NEAR(image->scaleX(), 0.5 * 1.2, 0.01);
  EXPECT_FALSE(step().hasPictureScreenSize);
  EXPECT_FALSE(zoomShown());
  // Further than the native size: 1; the stage stays covered across.
  pinch(100, 600);
  EXPECT_DOUBLE_EQ(image->scaleX(), 1);
  EXPECT_LE(image->x(), 0);
  EXPECT_GE(image->x() + image->width(), W);

  // Panned while zoomed: the picture stays over the stage's edges and middle line.
  drag(40, 50, 600, H - 50);
  EXPECT_DOUBLE_EQ(image->x(), 0);
  EXPECT_DOUBLE_EQ(image->y(), H / 2);
  drag(600, H - 50, 0, 50);
  drag(600, H - 50, 0, 50);
  EXPECT_DOUBLE_EQ(image->x(), W - 1280);
  EXPECT_DOUBLE_EQ(image->y(), H / 2 - 800);

  // Pinched far in: back at the fit size and place, the zoom mark again.
  pinch(600, 50);
  EXPECT_DOUBLE_EQ(image->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(image->x(), 0);
  EXPECT_NEAR(image->y(), (H - 400) / 2, 1e-6);
  EXPECT_TRUE(step().hasPictureScreenSize);
  EXPECT_TRUE(zoomShown());
}

TEST_F(StepViewerTest, SwipesBringTheNeighboursOnlyAtFitSize) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  openViewer();
  const double H = stageHeight();
  // Left at fit size: the next picture comes, the page's area shows it too.
  swipe(500, 100, H / 3);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  guide().run(12);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_DOUBLE_EQ(holder()->x(), 0) << "slid in";
  // On the last picture the holder follows half a screen while held, and comes back.
  dragAndHold(500, 100, 40);
  EXPECT_LT(holder()->x(), -stageWidth() / 2 + 40);
  release();
  guide().run(50);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_NEAR(holder()->x(), 0, 2);
  // Right: back to the first.
  swipe(100, 500, H / 3);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  EXPECT_EQ(s.actualVignette, 0);
  // Zoomed, the same drag pans and nothing turns.
  guide().run(12);
  pinch(100, 600);
  const double before = picture()->x();
  swipe(500, 100, H / 3);
  guide().run(20);
  EXPECT_EQ(s.actualVignette, 0);
  EXPECT_LT(picture()->x(), before);
}

TEST_F(StepViewerTest, ThePanelsFollowTheHeaderAcrossASwipe) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  openViewer();
  const Value layer = orv::clipValueAt(ORVCore::windowPicture(), {"_Audio"});
  auto onScreen = [&](const Value& panel) {
    auto* d = display(panel);
    return d && d->parent() == display(layer) && d->y() < stageHeight();
  };
  ASSERT_TRUE(onScreen(s.pictureAudio));
  // No tap for five seconds: the header and the panels slide away together.
  guide().run(170);
  ASSERT_FALSE(orv::ORVHeader::isOpen());
  ASSERT_FALSE(onScreen(s.pictureAudio));
  // A swipe (no tap) to the next picture: they stay away with the header.
  swipe(500, 100, stageHeight() / 3);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  guide().run(12);
  ASSERT_EQ(s.actualVignette, 1);
  EXPECT_FALSE(orv::ORVHeader::isOpen());
  EXPECT_FALSE(onScreen(s.pictureAudio));
  EXPECT_FALSE(onScreen(s.pictureDescription));
  // A tap brings the header and the panels back to their places.
  tapDesign(320, 300);
  guide().run(15);
  EXPECT_TRUE(orv::ORVHeader::isOpen());
  EXPECT_TRUE(onScreen(s.pictureAudio));
  EXPECT_DOUBLE_EQ(display(s.pictureAudio)->y(),
                   kaLIpe::readMember(s.pictureAudio, "yInit").toNumber());
}

TEST_F(StepViewerTest, ASwipeBringsANeighbourOfAnyModeThatHasItsFullFile) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  // The second picture opens a page on two taps; its full file still comes to the viewer.
  kaLIpe::readMember(s.listVignette[1], "data").set("mode", "url:https://www.example.org/");
  openViewer();
  swipe(500, 100, stageHeight() / 3);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  guide().run(12);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_DOUBLE_EQ(holder()->x(), 0) << "slid in";
}

TEST_F(StepViewerTest, NoSwipeToAPictureWithoutItsFullFileNorFromAQuizPicture) {
  startGuide();
  installCircuit("remparts");
  installCircuit("vieilleville");
  // s2 p1: three pictures, the third without a full file.
  openStep("remparts", "s2", 1);
  auto& s = step();
  tapClip(s.listVignette[1]);
  openViewer();
  ASSERT_EQ(s.actualVignette, 1);
  swipe(500, 100, stageHeight() / 3);
  guide().run(40);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_TRUE(s.isPictureShown());
  EXPECT_FALSE(core().isLocked());
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(3);

  // A quiz picture has no neighbours.
  openStep("vieilleville", "s3", 1);
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  guide().run(5);
  s.openImage(orv::Tools::pathFromStorage("ways/vieilleville/image/halle.jpg"));
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  swipe(500, 100, stageHeight() / 3);
  swipe(100, 500, stageHeight() / 3);
  guide().run(50);
  EXPECT_TRUE(s.isPictureShown());
  EXPECT_FALSE(core().isLocked());
  EXPECT_NEAR(holder()->x(), 0, 2) << "back in place";
}

TEST_F(StepViewerTest, TwoQuickTapsCloseAPagePictureNotAPlan) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  openViewer();
  tapDesign(320, 300);
  guide().run(5);
  tapDesign(320, 300);
  guide().run(5);
  EXPECT_FALSE(s.isPictureShown());
  EXPECT_FALSE(ORVCore::windowPicture().get("isOpen").toBool());
  EXPECT_FALSE(zoomShown());
  EXPECT_EQ(platform::Stage::current().aspectRatio(), "portrait");
  // The page text scrolls again.
  const Value text = orv::clipValueAt(s.pageText, {"_Text"});
  EXPECT_TRUE(kaLIpe::readMember(kaLIpe::readMember(text, "scroll"), "isActive").toBool());

  // A plan with two markers: two quick taps keep it; the markers keep their size on screen.
  const std::string plan = orv::Tools::pathFromStorage("ways/remparts/image/tanneurs.jpg");
  s.openImage(plan, true,
              Value(platform::makeList(
                  {Value(platform::makeRecord({{"step", "s1"}, {"position", "100,200"}})),
                   Value(platform::makeRecord({{"step", "s2"}, {"position", "900,500"}}))})));
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  tapDesign(320, 300);
  guide().run(5);
  tapDesign(320, 300);
  guide().run(5);
  EXPECT_TRUE(s.isPictureShown());
  auto* list = dynamic_cast<platform::DisplayObjectContainer*>(
      holder()
          ? dynamic_cast<platform::DisplayObjectContainer*>(holder())->getChildByName("list").get()
          : nullptr);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->numChildren(), 2);
  auto marker = list->getChildAt(1);
  const double atFit = marker->getBounds(nullptr).width;
  EXPECT_DOUBLE_EQ(marker->x(), 900);
  EXPECT_DOUBLE_EQ(marker->y(), 500);
  pinch(100, 600);
  EXPECT_DOUBLE_EQ(picture()->scaleX(), 1);
  EXPECT_NEAR(marker->getBounds(nullptr).width, atFit, 0.5);
  EXPECT_DOUBLE_EQ(list->x(), picture()->x());
}

TEST_F(StepViewerTest, APictureThatCannotBeLoadedStillOpensAndFreesInput) {
  startGuide();
  installCircuit("remparts");
  removeStored("ways/remparts/image/tanneurs.jpg");
  openStep("remparts", "s1", 1);
  auto& s = step();
  traces();
  // The page's picture, its full file gone, tapped twice: the viewer opens without it.
  openViewer();
  EXPECT_TRUE(guide().alerts().shown().empty()) << "nothing to dismiss";
  const auto lines = traces();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("tanneurs.jpg cannot be shown") != std::string::npos;
  }));
  EXPECT_FALSE(core().isLocked());
  EXPECT_FALSE(picture());
  EXPECT_FALSE(zoomShown());
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(3);
  EXPECT_FALSE(s.isPictureShown());
}

TEST_F(StepViewerTest, TurningTheDeviceRefitsThePicture) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  openViewer();
  const double W = stageWidth(), H = stageHeight();
  EXPECT_EQ(platform::Stage::current().aspectRatio(), "any");
  // The step's title, too long for the phone's header, has begun to scroll.
  guide().run(110);
  platform::Stage::current().deviceTurned("rotatedLeft");
  guide().run(2);
  EXPECT_DOUBLE_EQ(stageWidth(), H);
  EXPECT_DOUBLE_EQ(stageHeight(), W);
  // 1280 x 800 on the wide stage: as high as the stage, centred across.
  auto* image = picture();
  EXPECT_NEAR(image->height(), W, 1e-6);
  EXPECT_NEAR(image->x(), (H - image->width()) / 2, 1e-6);
  guide().run(35);
  EXPECT_NEAR(image->height(), W, 1e-6) << "the second pass agrees";
  // The header laid out for the wide stage holds the whole title: it stands centred, not
  // where its scroll had left it on the narrow one.
  auto* title = kaLIpe::displayOf(orv::ORVHeader::titleClip());
  auto* mask = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_Text", "_Mask"});
  ASSERT_TRUE(title && mask);
  ASSERT_LE(title->width(), mask->width());
  EXPECT_NEAR(title->x(), mask->x() + mask->width() / 2 - title->width() / 2, 1e-6);
  // Closed: portrait and the portrait size again.
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(35);
  EXPECT_EQ(platform::Stage::current().aspectRatio(), "portrait");
  EXPECT_DOUBLE_EQ(stageWidth(), W);
  EXPECT_DOUBLE_EQ(stageHeight(), H);
}

}  // namespace
