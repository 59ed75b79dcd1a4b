// The scene manager with small scenes of the test's own that write down every call of the
// scene interface: the order of the calls at the first display and at each later opening,
// the slides over two frame events, the history and its moves, openings refused (same
// scene, a window open, an opening under way), shared sections, the footer modes and the
// language change.
#include <gtest/gtest.h>

#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "plug/ResponsiveTools.h"
#include "support/TestRuntime.h"

using orv::ORVCore;
using platform::Value;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Runs the scene manager without a started guide: the fixture builds the stage, the layers, the
// screen metrics and the slide states by hand and registers four recording scenes. Each recorded
// hook adds "name.hook" to one log that all scenes share, so the order of calls can be checked
// across the old and the new scene. take() hands the log over and empties it, so every check sees
// only the calls since the last one. A slide advances only when a test steps the loop, and it
// needs two frame events.
class RecordingScene : public plug::SceneInterface {
 public:
  RecordingScene(std::string name, std::string section, Log log)
      : name_(std::move(name)), section_(std::move(section)), log_(std::move(log)) {}
  std::string name() const override { return name_; }
  std::string classSection() const override { return section_; }
  void define() override { note("define"); }
  void defineDesign() override { note("defineDesign"); }
  void defineOpenBeforeLoad() override { note("defineOpenBeforeLoad"); }
  void defineLoad() override { note("defineLoad"); }
  void enabled(bool state) override { note(state ? "enabled(true)" : "enabled(false)"); }
  void defineUnload() override { note("defineUnload"); }
  void destroy() override { note("destroy"); }

 private:
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }
  std::string name_, section_;
  Log log_;
};

class SceneManagerTest : public testing_support::RuntimeTest {
 protected:
  // The members declared at the end of the class are built before this body runs, so root, the
  // layers and the log already exist here. Only core is still empty until create().
  SceneManagerTest() {
    auto& stage = platform::Stage::of(rt());
    root->setIsRoot(true);
    stage.addChild(root);
    core = ORVCore::create();
    ORVCore::dataParams() = Value(platform::makeRecord({{"root", Value(root)}}));
    ORVCore::defineValuesFirst();
    root->addChild(sceneClip);
    sceneClip->addChild(sectionsLayer);
    ORVCore::scene() = Value(sceneClip);
    ORVCore::sections() = Value(sectionsLayer);
    ORVCore::Responsive() = plug::ResponsiveTools::create(Value(sceneClip));
    ORVCore::screen() = ORVCore::screenMetrics(768, 1024, 768, 1024, 132, 640);
    // The slide states use the 768 by 1024 stage divided by 1.2: 768 / 1.2 = 640 wide. That is why
    // the tests expect a waiting section at x 640 or -640.
    core->defineSlideStates(640, 1024 / 1.2);
    // The first display adds its share to actualLoad. With the list empty, that total sets off no
    // step of the loading chain.
    core->listLoadFunction.clear();
    // "bookmark" is given the section of "search" here so that a change between two scenes of one
    // section can be tested. In the real guide it has a section of its own.
    for (const auto& [name, section] :
         std::vector<std::pair<std::string, std::string>>{{"home", "SectionHome"},
                                                          {"way", "SectionWay"},
                                                          {"search", "SectionSearch"},
                                                          {"bookmark", "SectionSearch"}})
      addScene(name, section);
    // Registering the scenes called define() on each of them, and no test should find those
    // entries in its log.
    log->clear();
  }

  void addScene(const std::string& name, const std::string& sectionName) {
    auto scene = std::make_shared<RecordingScene>(name, sectionName, log);
    // A scene takes over the section of an earlier one with the same section name. Only the first
    // scene of a section creates the clip, so "search" makes it and "bookmark" reuses it.
    for (const auto& earlier : core->listScene)
      if (earlier->classSection() == sectionName) scene->section = earlier->section;
    if (!scene->section) {
      scene->section = std::make_shared<platform::MovieClip>();
      scene->section->setName(sectionName);
      // Written when the clip is made, so a shared section gets its slide states once.
      kaLIpe::writeMember(Value(scene->section), "States", Value(core->statesSceneDefault));
    }
    // The scene goes both into the lookup by name and into the ordered list, which the search for
    // a shared section walks. define() comes last, when the scene already has its section and is
    // registered.
    core->listSceneByName->put(name, Value(scene));
    core->listScene.push_back(scene);
    scene->define();
  }
  ORVCore::ScenePtr scene(const std::string& name) {
    return core->listSceneByName->at(name).as<plug::SceneInterface>();
  }
  // Copies before clearing, because the scenes go on writing to the same vector.
  std::vector<std::string> take() {
    auto out = *log;
    log->clear();
    return out;
  }
  // The first scene shown and activated, as at the end of the start.
  void started() {
    // openScene() alone leaves the opening under way, as the end of the start normally closes it.
    // Without the next two lines, every later opening in a test would be refused and the first
    // scene would never be enabled.
    core->openScene();
    core->isOpening() = false;
    core->actualScene()->enabled(true);
    log->clear();
  }

  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  std::shared_ptr<platform::MovieClip> sceneClip = std::make_shared<platform::MovieClip>();
  std::shared_ptr<platform::Sprite> sectionsLayer = std::make_shared<platform::Sprite>();
  std::shared_ptr<ORVCore> core;
  Log log = std::make_shared<std::vector<std::string>>();
};

TEST_F(SceneManagerTest, FirstDisplayCallsTheSceneInOrderWithoutASlide) {
  core->openScene();
  // No enabled(true) yet: at the first display, activation is left to the end of the start.
  EXPECT_EQ(take(), (std::vector<std::string>{"home.defineOpenBeforeLoad", "home.defineLoad"}));
  EXPECT_TRUE(scene("home")->section->visible());
  EXPECT_EQ(scene("home")->section->parent(), sectionsLayer.get());
  EXPECT_EQ(core->actualLoad, 10) << "the first scene's share";
  // The first scene takes place 0 of the history.
  EXPECT_EQ(core->actualHistoricPosition, 0);
}

TEST_F(SceneManagerTest, ASlideSwapsTheTwoSectionsOverTwoFrameEventsInTheFixedOrder) {
  started();
  const auto home = scene("home")->section;
  const auto way = scene("way")->section;
  core->openScene("way");
  // All three calls happen inside openScene(), before any frame event. The old scene is disabled
  // before the new one loads, so it takes no input during the slide.
  EXPECT_EQ(take(), (std::vector<std::string>{"way.defineOpenBeforeLoad", "home.enabled(false)",
                                              "way.defineLoad"}));
  EXPECT_EQ(way->x(), 640) << "the new section waits one screen to the right";
  loop().stepFrame();
  EXPECT_GT(way->x(), 0) << "on its way after one frame event";
  EXPECT_LT(home->x(), 0);
  EXPECT_TRUE(way->cacheAsBitmap()) << "drawn from a bitmap while it slides";
  loop().stepFrame();
  // After the second event the two sections have changed places: the new one at 0, the old one a
  // full screen of 640 to the left.
  EXPECT_EQ(way->x(), 0);
  EXPECT_EQ(home->x(), -640);
  // The new scene is enabled once the one it replaces is unloaded: what it opens at once
  // meets no unloading.
  EXPECT_EQ(take(), (std::vector<std::string>{"home.defineUnload", "way.enabled(true)"}));
  EXPECT_FALSE(home->parent()) << "the old section left the display";
  EXPECT_FALSE(way->cacheAsBitmap());
  EXPECT_EQ(core->actualSceneName(), "way");

  // Back the other way: the new one comes from the left.
  core->openScene("home", "right");
  // With "right" the signs are reversed: the new section waits at -640 and the old one leaves to
  // 640.
  EXPECT_EQ(home->x(), -640);
  loop().stepFrames(2);
  EXPECT_EQ(home->x(), 0);
  EXPECT_EQ(way->x(), 640);
}

TEST_F(SceneManagerTest, OpeningsAreRefusedForTheSameSceneAWindowOrAnOpeningUnderWay) {
  started();
  core->openScene("home");
  EXPECT_TRUE(take().empty()) << "already the current scene";

  // A refused opening must not call any hook, so an empty log is the whole check. The flag is set
  // back at once, as the next openings have to be accepted.
  core->sectionEnable() = false;
  core->openScene("way");
  EXPECT_TRUE(take().empty()) << "a window is open";
  core->sectionEnable() = true;

  core->openScene("way");
  // Drops the calls of the accepted opening, so that the log is empty before the refused one is
  // tried.
  take();
  core->openScene("search");
  EXPECT_TRUE(take().empty()) << "the slide to way is under way";
  EXPECT_EQ(core->actualSceneName(), "way");
  // Two events end the slide. After them the manager accepts openings again, as the last two lines
  // check.
  loop().stepFrames(2);
  take();
  EXPECT_EQ(scene("way")->section->x(), 0) << "the first opening ended on its own scene";
  core->openScene("search");
  EXPECT_EQ(core->actualSceneName(), "search");
}

TEST_F(SceneManagerTest, HistoryMovesWithoutGrowingAndStaysInItsBounds) {
  started();
  core->openScene("way");
  loop().stepFrames(2);
  core->openScene("search");
  loop().stepFrames(2);
  ASSERT_EQ(core->listHistoric.size(), 3u);
  // The entries are home, way and search at 0, 1 and 2, so the scene before the current one is
  // way.
  EXPECT_EQ(core->actualHistoricPosition, 2);
  EXPECT_EQ(core->prevScene(), scene("way"));

  // Moves from position 2 to 1.
  core->openHistoric(-1);
  loop().stepFrames(2);
  EXPECT_EQ(core->actualSceneName(), "way");
  EXPECT_EQ(core->listHistoric.size(), 3u) << "a move through the history adds nothing";
  EXPECT_EQ(core->nextScene(), scene("search"));

  // From position 1 this would lead to 6. The move stops at the last entry, 2.
  core->openHistoric(+5);
  loop().stepFrames(2);
  EXPECT_EQ(core->actualSceneName(), "search");
  EXPECT_EQ(core->actualHistoricPosition, 2);

  // A new opening from the middle drops what came after.
  core->openHistoric(-2);
  // The move from 2 to 0 ends on home, still with three entries.
  loop().stepFrames(2);
  core->openScene("way");
  loop().stepFrames(2);
  // From position 0, the entries way and search were dropped and the new way was added, which
  // leaves home and way.
  EXPECT_EQ(core->listHistoric.size(), 2u);
}

TEST_F(SceneManagerTest, ScenesSharingASectionChangeNameWithoutASlide) {
  started();
  core->openScene("search");
  loop().stepFrames(2);
  take();
  core->openScene("bookmark");
  // The section stays where it is, so nothing is loaded, disabled or unloaded, and no frame event
  // is needed for the new name.
  EXPECT_EQ(take(), (std::vector<std::string>{"bookmark.defineOpenBeforeLoad"}));
  EXPECT_EQ(core->actualSceneName(), "bookmark");
  // A change within a section still counts in the history: home, search, bookmark.
  EXPECT_EQ(core->listHistoric.size(), 3u);
}

TEST_F(SceneManagerTest, FooterModesFollowTheCircuitAndTheStep) {
  auto way = std::make_shared<orv::ORVWay>();
  auto step = std::make_shared<orv::ORVStep>();
  // A step carries its score as text inside its "Parametres" record, while the circuit's score
  // below is a number directly on the record.
  auto quiz = [](const char* score) {
    return Value(
        platform::makeRecord({{"Parametres", Value(platform::makeRecord({{"score", score}}))}}));
  };
  struct Case {
    double wayScore;
    int pages;
    const char* stepScore;
    const char* wayMode;
    const char* stepMode;
  };
  // A circuit with a score of 1 or 2 gives "way_score", and 0 gives "way". A step is "page_quiz"
  // only with a single page and score "1": the third case has that score but two pages, so it is
  // "page_multiple".
  const std::vector<Case> cases = {
      {1, 1, "1", "way_score", "page_quiz"},
      {0, 1, "0", "way", "page_multiple"},
      {2, 2, "1", "way_score", "page_multiple"},
  };
  for (const Case& c : cases) {
    // The modes are read straight from the fields of these two scenes, which are neither
    // registered nor opened.
    way->actualWay = Value(platform::makeRecord({{"score", c.wayScore}}));
    step->numberNumero = c.pages;
    step->actualStep = quiz(c.stepScore);
    EXPECT_EQ(ORVCore::footerModeOf(way), c.wayMode);
    EXPECT_EQ(ORVCore::footerModeOf(step), c.stepMode);
  }
  // A scene that is neither a circuit nor a step gives its own name here.
  EXPECT_EQ(ORVCore::footerModeOf(scene("search")), "search");
}

TEST_F(SceneManagerTest, LanguageChangeRemovesTheCircuitsUnlessAskedNot) {
  ORVCore::listWayDownloaded() = Value(platform::makeList({"remparts", "rives"}));
  // With false the language changes and both circuits stay. The call below leaves the argument out
  // and so takes the default, which empties the list.
  core->changeLanguage("uk", false);
  EXPECT_EQ(ORVCore::actualLanguage(), "uk");
  EXPECT_EQ(kaLIpe::itemsOf(ORVCore::listWayDownloaded()).size(), 2u);
  core->changeLanguage("fr");
  EXPECT_TRUE(kaLIpe::itemsOf(ORVCore::listWayDownloaded()).empty());
  // The change also reaches the shared variables, not just the value held by the core.
  EXPECT_EQ(ORVCore::Web()->GetShareVar("actualLanguage"), Value("fr"));
}

TEST_F(SceneManagerTest, MusicLabelsSwitchOnce) {
  core->playMusic("stop");
  EXPECT_EQ(core->actualMusic, "stop");
  core->playMusic("stop");
  core->playMusic("");
  EXPECT_EQ(core->actualMusic, "");
}

}  // namespace
