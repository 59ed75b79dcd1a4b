// The template every screen follows, in the started guide: the constants of the seven
// screens, the set-up of their sections and handlers, activation that runs the first-open
// step once, pictures loaded at each opening and unloaded at each closing, tear-down.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/InputRegistry.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ScreenSkeleton.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "support/BarsTest.h"

using orv::ORVCore;
using orv::ScreenSkeleton;
using platform::Value;

namespace {

// A screen of the test's own that counts its hooks.
class CountingScreen : public ScreenSkeleton {
 public:
  std::string name() const override { return "counting"; }
  std::string classSection() const override { return "SectionCounting"; }
  // firstOpen may only ever reach 1, while the other three grow with every real change of state.
  int firstOpen = 0, open = 0, close = 0, starts = 0;

 protected:
  std::string traceLabel() const override { return "> COUNTING"; }
  void defineOpen() override {
    // The template's own step runs first and the count is added to it. defineFirstOpen() and
    // defineClose() below replace the template's hooks instead, since only the number of calls
    // matters.
    ScreenSkeleton::defineOpen();
    ++open;
  }
  void defineFirstOpen() override { ++firstOpen; }
  void defineClose() override { ++close; }
  void start() override {
    ScreenSkeleton::start();
    ++starts;
  }
};

class ScreenSkeletonTest : public app_test::BarsTest {
 protected:
  void SetUp() override { startGuide(375, 667, "fr"); }
  // Gives null when the registered scene does not follow the template, so a caller has to check
  // before using it.
  std::shared_ptr<ScreenSkeleton> screen(const std::string& name) {
    return std::dynamic_pointer_cast<ScreenSkeleton>(
        core().listSceneByName->at(name).as<plug::SceneInterface>());
  }
};

TEST_F(ScreenSkeletonTest, TheSevenScreensKeepTheirConstantsSectionsAndHandlers) {
  struct Case {
    const char* name;
    const char* section;
    bool swipe, headerApply;
  };
  // The metrics of the running guide, so the mask sizes below are compared with the real stage and
  // not with fixed numbers.
  const auto* size = ORVCore::screen().get();
  // The home screen is the one exception, without swipe and without a header to apply. The other
  // six have both.
  for (const Case& c : std::vector<Case>{{"home", "SectionHome", false, false},
                                         {"way", "SectionWay", true, true},
                                         {"step", "SectionStep", true, true},
                                         {"search", "SectionSearch", true, true},
                                         {"bookmark", "SectionBookmark", true, true},
                                         {"setting", "SectionSetting", true, true},
                                         {"credits", "SectionCredits", true, true}}) {
    auto s = screen(c.name);
    // A fatal check, because everything after it reads through the pointer.
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->classSection(), c.section);
    EXPECT_TRUE(s->hasDefineDesign());
    EXPECT_EQ(s->labelMusic(), "stop");
    EXPECT_EQ(s->hasSwip(), c.swipe) << c.name;
    EXPECT_EQ(s->hasHeaderApply(), c.headerApply) << c.name;
    EXPECT_TRUE(s->listInterface.get("header").toBool());
    EXPECT_TRUE(s->listInterface.get("footer").toBool());
    EXPECT_EQ(s->section->name(), c.section);
    // Compares the addresses: the screen's scene has to be the very "_Scene" clip inside its
    // section.
    EXPECT_EQ(kaLIpe::displayOf(s->scene), orv::clipAt(Value(s->section), {"_Scene"}));
    auto* mask = orv::clipAt(Value(s->section), {"_Mask"});
    // The mask has to cover the whole stage, at the size the metrics give.
    EXPECT_DOUBLE_EQ(mask->width(), size->at("stageWidth").toNumber()) << c.name;
    EXPECT_DOUBLE_EQ(mask->height(), size->at("stageHeight").toNumber()) << c.name;
    const std::string n = c.name;
    for (auto* registry : {&core().listFunctionDownScene(), &core().listFunctionUpScene(),
                           &core().listFunctionMoveScene(), &core().listFunctionLoop()}) {
      // The id is the screen's name with the kind of event directly behind it, such as "homedown"
      // or "creditsloop". The kind follows from which of the four registries the pointer refers
      // to.
      const std::string id = n + (registry == &core().listFunctionDownScene()   ? "down"
                                  : registry == &core().listFunctionUpScene()   ? "up"
                                  : registry == &core().listFunctionMoveScene() ? "move"
                                                                                : "loop");
      const orv::RegistryEntry* entry = registry->find(id);
      ASSERT_TRUE(entry) << id;
      EXPECT_EQ(entry->scene, n) << id;
      // The entry is active for screens that were never opened too. Registration alone is tested
      // here, not whether the screen is shown.
      EXPECT_TRUE(entry->active) << id;
    }
  }
  EXPECT_TRUE(screen("home")->isActive) << "the first screen, since the start";
  // isOpening stays true until the first activation is done, so it tells a screen that was opened
  // once from one that never was.
  EXPECT_FALSE(screen("home")->isOpening);
  EXPECT_TRUE(screen("credits")->isOpening) << "never opened yet";
}

TEST_F(ScreenSkeletonTest, ActivationRunsTheFirstOpenStepOnceAndNothingForTheSameState) {
  auto counting = std::make_shared<CountingScreen>();
  // define() is called by hand, outside the scene manager, so the screen gets an empty section
  // first.
  counting->section = std::make_shared<platform::MovieClip>();
  counting->define();
  counting->enabled(false);
  EXPECT_EQ(counting->close, 0) << "already inactive";
  // Each state is set twice per round. Of the six calls with true only three are changes, so the
  // counts below are 3, and the first-open step runs in the first round alone.
  for (int i = 0; i < 3; ++i) {
    counting->enabled(true);
    counting->enabled(true);
    EXPECT_TRUE(counting->isActive);
    EXPECT_FALSE(counting->isOpening);
    counting->enabled(false);
    counting->enabled(false);
    EXPECT_FALSE(counting->isActive);
  }
  EXPECT_EQ(counting->firstOpen, 1);
  EXPECT_EQ(counting->open, 3);
  EXPECT_EQ(counting->starts, 3);
  EXPECT_EQ(counting->close, 3);
  // Its four handlers, under its own name; destroy takes them and only them away.
  core().addGlobalUp("countingList", Value(platform::Function::make0([] {})), "counting");
  // Shows that the handler was there before destroy(), without which its absence afterwards would
  // prove nothing.
  EXPECT_TRUE(core().listFunctionLoop().find("countingloop"));
  counting->destroy();
  // Every id is looked up in all four registries, so a handler left under the wrong kind of event
  // would be found as well.
  for (const char* id : {"countingdown", "countingup", "countingmove", "countingloop"}) {
    EXPECT_FALSE(core().listFunctionDownScene().find(id));
    EXPECT_FALSE(core().listFunctionUpScene().find(id));
    EXPECT_FALSE(core().listFunctionMoveScene().find(id));
    EXPECT_FALSE(core().listFunctionLoop().find(id));
  }
  EXPECT_TRUE(core().listFunctionUpScene().find("countingList")) << "its other entries stay";
}

TEST_F(ScreenSkeletonTest, APicturePerOpeningLoadsWhenTheScreenOpensAndLeavesWhenItCloses) {
  auto credits = screen("credits");
  // A timeline clip: the design engine reloads the pictures of those.
  auto holder = std::make_shared<platform::MovieClip>();
  holder->setName("_Picture");
  // The holder has to be on the display inside the screen's own scene clip before the picture is
  // registered for it.
  kaLIpe::containerOf(credits->scene)->addChild(holder);
  ORVCore::addLoadBitmapForScene("credits", Value(holder), "data/bitmap/scene/test.png", "picture");
  EXPECT_EQ(holder->numChildren(), 0) << "nothing before the opening";
  // The second round shows that the unloading leaves the registration in place and the picture
  // comes back.
  for (int round = 0; round < 2; ++round) {
    core().openScene("credits");
    // Lets the slide finish. The activation and the unloading of the scene left behind come only
    // at its end.
    frames(kSlide);
    // Fatal, since the checks on the picture mean nothing if another screen is shown.
    ASSERT_EQ(core().actualSceneName(), "credits");
    EXPECT_EQ(holder->numChildren(), 1) << "round " << round << ": loaded at the opening";
    EXPECT_TRUE(credits->isActive);
    core().openScene("home");
    frames(kSlide);
    EXPECT_EQ(holder->numChildren(), 0) << "round " << round << ": unloaded at the closing";
    EXPECT_FALSE(credits->isActive);
    // The screen keeps its section object after the closing; it is only taken off its parent and
    // can be shown again.
    EXPECT_FALSE(credits->section->parent()) << "its section off the display";
  }
}

}  // namespace
