// The step screen in the real guide on the demo board: pages built with their parts,
// stacked under the header, turned by the footer action and by swipe, their pictures,
// links and banner tapped.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/WebView.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/storage/FileStorage.h"
#include "platform/text/StyleSheet.h"
#include "support/StepSession.h"

using orv::ORVCore;
using orv::ORVHeader;
using orv::ORVInterfaces;
using platform::Value;

namespace {

class StepPageTest : public app_test::StepSession {};

TEST_F(StepPageTest, EachPageHasTheParts) {
  struct Case {
    const char* way;
    const char* step;
    int page;
    bool image, vignettes, text, footer, audio;
    std::size_t pictures;
    const char* counter;
  };
  const std::vector<Case> cases = {
      {"remparts", "s1", 1, true, true, true, true, true, 2, "Page 1 / 2"},
      {"remparts", "s1", 2, false, false, true, false, false, 0, "Page 2 / 2"},
      {"remparts", "s2", 1, true, true, true, false, true, 3, "Page 1 / 2"},
      {"vieilleville", "s5", 1, true, false, true, false, false, 1, "Page 1 / 1"},
  };
  startGuide();
  installCircuit("remparts");
  installCircuit("vieilleville");
  for (const Case& c : cases) {
    const std::string name = std::string(c.way) + " " + c.step + " page " + std::to_string(c.page);
    openStep(c.way, c.step, c.page);
    auto& s = step();
    EXPECT_EQ(s.actualNumero, c.page) << name;
    EXPECT_EQ(s.dataContain.image, c.image) << name;
    EXPECT_EQ(s.dataContain.vignettes, c.vignettes) << name;
    EXPECT_EQ(s.dataContain.text, c.text) << name;
    EXPECT_EQ(s.dataContain.footer, c.footer) << name;
    EXPECT_EQ(s.dataContain.audio, c.audio) << name;
    EXPECT_EQ(s.listVignette.size(), c.pictures) << name;
    EXPECT_EQ(s.numberLoad, 0) << name;
    EXPECT_FALSE(core().isLocked()) << name;
    EXPECT_EQ(footerCounter(), c.counter) << name;
    if (c.image) {
      EXPECT_EQ(s.actualVignette, 0) << name;
      EXPECT_TRUE(
          display(orv::clipValueAt(s.pageImage, {"_Contain", "image"})) ||
          !kaLIpe::readMember(orv::clipValueAt(s.pageImage, {"_Contain"}), "image").isNothing())
          << name << ": the first picture is shown";
      EXPECT_DOUBLE_EQ(display(s.listVignette[0])->alpha(), 0.5) << name;
      for (std::size_t i = 1; i < s.listVignette.size(); ++i)
        EXPECT_DOUBLE_EQ(display(s.listVignette[i])->alpha(), 1) << name;
    }
  }
}

TEST_F(StepPageTest, PartsStackUnderTheHeaderAboveTheFooter) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  const double H = stageHeight();
  const double header = ORVInterfaces::headerRealHeight();
  const double pictureHeight = orv::clipAt(s.pageImage, {"_Limit"})->height();
  const double stripHeight = orv::clipAt(s.pageVignette, {"_Limit"})->height();
  EXPECT_DOUBLE_EQ(display(s.pageImage)->y(), header);
  EXPECT_DOUBLE_EQ(display(s.pageVignette)->y(), header + pictureHeight);
  auto* banner = display(s.pageFooter);
  const double bannerHeight = orv::clipAt(s.pageFooter, {"_Back"})->height() * banner->scaleY();
  EXPECT_DOUBLE_EQ(banner->y(), H - ORVInterfaces::footerHeight() - bannerHeight);
  // The commentary bar under the strip, its height scaled.
  auto* bar = display(s.pageAudio);
  const double barHeight = orv::clipAt(s.pageAudio, {"_Limit"})->height() * bar->scaleY();
  EXPECT_DOUBLE_EQ(bar->y(), header + pictureHeight + stripHeight + 20);
  const double top = header + pictureHeight + stripHeight + 20 + barHeight + 20;
  auto* mask = orv::clipAt(s.pageText, {"_Mask"});
  EXPECT_DOUBLE_EQ(mask->y(), top);
  EXPECT_DOUBLE_EQ(orv::clipAt(s.pageText, {"_Text"})->y(), top);
  EXPECT_NEAR(mask->height(), H - top - ORVInterfaces::footerRealHeight() - bannerHeight, 0.01);
  // The text: its title, its sub-title, then the body, styled by the design's samples.
  const std::string text = pageText();
  EXPECT_EQ(text.rfind("La porte des Tanneurs", 0), 0u) << text;
  EXPECT_NE(text.find("L'entrée est de la ville close"), std::string::npos);
  EXPECT_TRUE(s.sheetText->hasStyle(".title"));
  EXPECT_TRUE(s.sheetText->hasStyle(".link"));
  EXPECT_EQ(kaLIpe::textOf(Value(s.sheetText->getStyle(".link")).get("textDecoration")),
            "underline");
  // The banner shows its text, the footer's page counter the page.
  EXPECT_EQ(fieldText(orv::clipValueAt(s.pageFooter, {"_Text"})),
            "Le circuit commence ici : suivez les pavés dorés.");
}

TEST_F(StepPageTest, TheHeaderNamesTheStepAndGivesWayToTheNextScreensTitle) {
  // The tablet: the header's slides take their time there.
  startGuide(768, 1024);
  installCircuit("remparts");
  auto title = [] { return display(ORVHeader::titleClip()); };
  auto titleText = [] { return fieldText(ORVHeader::titleClip()); };
  // Online, nothing has opened a mode of the header yet: the home face is the one shown.
  ORVHeader::actualMode() = "";
  openStep("remparts", "s1", 1);
  guide().run(40);
  EXPECT_EQ(ORVHeader::actualMode(), "intern");
  EXPECT_DOUBLE_EQ(display(ORVHeader::intern())->y(), 0);
  EXPECT_EQ(titleText(), "La porte des Tanneurs");
  const double rest = title()->y();
  const double face = display(ORVHeader::intern())->height();
  // Steps opened one after the other, each before the title of the last has come back,
  // then another screen while the title is still away: its own title shows.
  for (const char* id : {"s2", "s3", "s1", "s2"}) {
    ORVInterfaces::openPageByTarget("remparts", id, 1, false);
    guide().run(10);
    EXPECT_GE(title()->y(), -2 * face - 1) << id << ": no further than a face's change";
  }
  core().openScene("bookmark");
  guide().run(40);
  ASSERT_EQ(core().actualSceneName(), "bookmark");
  EXPECT_EQ(titleText(), "Mes favoris");
  EXPECT_DOUBLE_EQ(title()->y(), rest);
}

TEST_F(StepPageTest, AScreenOpenedWhileAStepIsAskedKeepsItsTitle) {
  startGuide(768, 1024);
  installCircuit("remparts");
  auto title = [] { return display(ORVHeader::titleClip()); };
  auto titleText = [] { return fieldText(ORVHeader::titleClip()); };
  auto settle = [&](const std::string& scene) {
    ASSERT_TRUE(guide().runUntil(
        [&] { return core().actualSceneName() == scene && !core().openingUnderWay; }, 300))
        << scene;
    guide().run(40);
  };
  auto backToTheStep = [&] {
    core().openScene("step");
    settle("step");
    openStep("remparts", "s1", 1);
    guide().run(40);
  };
  openStep("remparts", "s1", 1);
  guide().run(40);
  const double rest = title()->y();
  const std::vector<std::string> screens = {"search", "bookmark", "setting", "credits"};
  std::map<std::string, std::string> titles;
  // Each screen's title at its later openings (the settings ask for the language at the first).
  for (int round = 0; round < 2; ++round)
    for (const std::string& scene : screens) {
      core().openScene(scene);
      settle(scene);
      titles[scene] = titleText();
      backToTheStep();
    }
  // Another step asked (its circuit's description loads first), then another screen at once:
  // the step's page is not built behind it and its title does not replace the screen's.
  for (const std::string& scene : screens) {
    ORVInterfaces::openPageByTarget("remparts", "s2", 1, false);
    core().openScene(scene);
    settle(scene);
    EXPECT_EQ(titleText(), titles[scene]) << scene;
    EXPECT_DOUBLE_EQ(title()->y(), rest) << scene;
    EXPECT_EQ(kaLIpe::textOf(step().actualStepData.get("id")), "s1") << scene;
    backToTheStep();
  }
}

TEST_F(StepPageTest, TheNextPageActionSlidesThePageOutThenTheNextIn) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  const double W = stageWidth();
  const Value first = s.page;
  ASSERT_TRUE(ORVInterfaces::callAction("nextPage"));
  EXPECT_FALSE(s.dataShiftSwip.dragActive) << "no swipe while it slides";
  // Sliding out, accelerating, over ten frames...
  guide().run(3);
  EXPECT_NEAR(display(first)->x(), -W / 30, 0.01);
  guide().run(7);
  EXPECT_NEAR(display(first)->x(), -1.2 * W, 0.01);
  EXPECT_EQ(s.actualNumero, 2);
  EXPECT_TRUE(s.dataContain.image) << "the old page is still shown";
  // ... then page 2 built off screen on the right, sliding in, decelerating.
  guide().run(1);
  EXPECT_NEAR(display(s.page)->x(), 1.5 * W, 0.01);
  EXPECT_FALSE(s.dataContain.image) << "page 2 has no picture";
  guide().run(9);
  EXPECT_GT(display(s.page)->x(), 0);
  EXPECT_FALSE(s.dataShiftSwip.dragActive);
  guide().run(1);
  EXPECT_NEAR(display(s.page)->x(), 0, 1e-9);
  guide().run(1);
  EXPECT_TRUE(s.dataShiftSwip.dragActive) << "the swipe again once the slide has ended";
  EXPECT_EQ(footerCounter(), "Page 2 / 2");
  // The last page: nothing more.
  ORVInterfaces::callAction("nextPage");
  guide().run(12);
  EXPECT_EQ(s.actualNumero, 2);
  EXPECT_DOUBLE_EQ(display(s.page)->x(), 0);
}

TEST_F(StepPageTest, ASwipeTurnsThePageBothWaysAndALongDragOnTheLastComesBack) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  const double W = stageWidth();
  // Right to left beyond 150 units, on the text: the next page.
  swipe(500, 300);
  EXPECT_EQ(s.actualNumero, 2);
  guide().run(25);
  EXPECT_DOUBLE_EQ(display(s.page)->x(), 0);
  // On the last page a long drag moves it half a screen while held, then it comes back.
  dragAndHold(500, 100, 40);
  EXPECT_NEAR(display(s.page)->x(), -W / 2, W / 20);
  release();
  guide().run(60);
  EXPECT_EQ(s.actualNumero, 2);
  EXPECT_NEAR(display(s.page)->x(), 0, 0.5);
  // A short drag changes nothing; left to right beyond 150: the previous page.
  swipe(300, 400);
  EXPECT_EQ(s.actualNumero, 2);
  swipe(100, 400);
  EXPECT_EQ(s.actualNumero, 1);
}

TEST_F(StepPageTest, APressOnVignettesWiderThanTheScreenScrollsThemInsteadOfTurning) {
  struct Case {
    int width, height;
    bool wider;
  };
  for (const Case& c : std::vector<Case>{{375, 667, true}, {768, 1024, false}}) {
    restartWithBoard();
    startGuide(c.width, c.height);
    installCircuit("remparts");
    openStep("remparts", "s2", 1);
    auto& s = step();
    auto* strip = orv::clipAt(s.pageVignette, {"_Contain"});
    ASSERT_EQ(strip->width() >= stageWidth(), c.wider) << c.width;
    EXPECT_DOUBLE_EQ(strip->x(), c.wider ? 0 : 24) << "lined up with the play button";
    const double y = display(s.pageVignette)->y() + 40;
    swipe(500, 300, y);
    EXPECT_EQ(s.actualNumero, c.wider ? 1 : 2) << c.width;
  }
}

TEST_F(StepPageTest, PicturesAnswerTheirTaps) {
  startGuide();
  installCircuit("vieilleville");
  openStep("vieilleville", "s2", 1);
  auto& s = step();
  const Value area = orv::clipValueAt(s.pageImage, {"_Contain"});
  const Value firstCopy = kaLIpe::readMember(area, "image");
  ASSERT_FALSE(firstCopy.isNothing());
  // Two presses within 30 frames on a picture of mode "image": the viewer, with its full file.
  tapDesign(320, display(s.pageImage)->y() + 100);
  guide().run(10);
  tapDesign(320, display(s.pageImage)->y() + 100);
  guide().run(3);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  auto full = dynamic_cast<platform::DisplayObjectContainer*>(
                  orv::clipAt(ORVCore::windowPicture(), {"_Image"}))
                  ->getChildByName("image");
  ASSERT_TRUE(full);
  EXPECT_DOUBLE_EQ(full->width() / full->scaleX(), 1280) << "the full picture";
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(3);
  ASSERT_FALSE(s.isPictureShown());
  // Two presses 31 frames apart: nothing.
  tapDesign(320, display(s.pageImage)->y() + 100);
  guide().run(31);
  tapDesign(320, display(s.pageImage)->y() + 100);
  guide().run(10);
  EXPECT_FALSE(s.isPictureShown());
  // The second vignette (a film): its picture replaces the first; one press opens the video.
  tapClip(s.listVignette[1]);
  guide().run(3);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_FALSE(kaLIpe::readMember(area, "image") == firstCopy);
  EXPECT_DOUBLE_EQ(display(s.listVignette[1])->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(display(s.listVignette[0])->alpha(), 1);
  const Value secondCopy = kaLIpe::readMember(area, "image");
  tapClip(s.listVignette[1]);
  guide().run(3);
  EXPECT_TRUE(kaLIpe::readMember(area, "image") == secondCopy) << "the same picture stays";
  guide().run(31);
  tapDesign(320, display(s.pageImage)->y() + 100);
  guide().run(3);
  ASSERT_TRUE(ORVCore::webview().target);
  EXPECT_TRUE(ORVCore::webview().video);
  const std::string shown = ORVCore::webview().target->location();
  EXPECT_EQ(shown, url("/TEST/Pelorin/Orvalis/Video.html?id=halle")) << "the board's video page";
}

TEST_F(StepPageTest, TheBannerLeadsToTheCircuitAndALinkAsksToLeave) {
  startGuide();
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  auto& s = step();
  // The link of page 2: the leave alert, whose first button opens it in the browser.
  openStep("remparts", "s1", 2);
  tapLink();
  guide().run(3);
  ASSERT_EQ(guide().alerts().openCount(), 1u);
  EXPECT_EQ(guide().alerts().shown().back().title, "Site");
  EXPECT_EQ(ORVInterfaces::actualUrl(), url("/site/fr/tanneurs.html")) << "on the board";
  guide().alerts().press("1");
  guide().run(2);
  openStep("remparts", "s1", 1);
  tapClip(s.pageFooter);
  guide().run(20);
  EXPECT_EQ(core().actualSceneName(), "way");
}

TEST_F(StepPageTest, PicturesThatCannotBeLoadedShowTheDefaultPictureAndAskNothing) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const std::string description = "ways/remparts/build/way.xml";
  const std::vector<Case> cases = {
      {"three pictures missing",
       [&] {
         for (const char* file :
              {"guet_small.jpg", "guet_view_small.jpg", "guet_evening_small.jpg"})
           removeStored("ways/remparts/image/" + std::string(file));
       }},
      // A picture there is, outside the circuit's folder.
      {"paths leaving the circuit's folder",
       [&] {
         auto& files = rt().get<platform::FileStorage>();
         files.write("elsewhere.jpg", *files.read("ways/remparts/image/guet_small.jpg"));
         std::string xml = *files.read(description);
         for (const char* file :
              {"guet_small.jpg", "guet_view_small.jpg", "guet_evening_small.jpg"})
           xml.replace(xml.find(file), std::string(file).size(), "../../../elsewhere.jpg");
         files.write(description, xml);
       }},
  };
  for (const Case& c : cases) {
    startGuide();
    installCircuit("remparts");
    c.spoil();
    traces();
    openStep("remparts", "s2", 1);
    auto& s = step();
    EXPECT_EQ(guide().alerts().openCount(), 0u) << c.name << ": nothing to dismiss";
    EXPECT_TRUE(guide().alerts().shown().empty())
        << c.name << ": " << guide().alerts().shown().front().message;
    EXPECT_FALSE(core().isLocked()) << c.name;
    ASSERT_EQ(s.listVignette.size(), 3u) << c.name;
    // Each vignette and the picture area show the default picture.
    for (const Value& vignette : s.listVignette) {
      auto* clip = display(vignette);
      EXPECT_GT(clip->width(), 0) << c.name;
    }
    EXPECT_GT(orv::clipAt(s.pageImage, {"_Contain"})->width(), 0) << c.name;
    std::size_t traced = 0;
    for (const std::string& line : traces())
      if (line.find("the default picture stands in") != std::string::npos) ++traced;
    EXPECT_EQ(traced, 3u) << c.name;
    restartWithBoard();
  }
}

}  // namespace
