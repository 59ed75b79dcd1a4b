// Quiz pages in the real guide on the demo board: the real quiz made inside the page with
// a complete callback record, its alert before the first question, its clock in the
// header; the plays counted for the profile on the page's circuit and given back when the
// quiz is declined; the module closed when the page is left.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVWay.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Record.h"
#include "support/StepSession.h"

using orv::ORVCore;
using orv::ORVInterfaces;
using orv::ORVWay;
using platform::Value;

namespace {

class StepQuizTest : public app_test::StepSession {
 protected:
  // The quiz page of s3 (or s6 page 2), once its alert before the first question is up.
  void openQuiz(const std::string& stepId = "s3", int page = 1) {
    openStep("vieilleville", stepId, page);
    ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  }
  // A profile logged in (as the profile window would), with its stored form.
  Value logIn() {
    auto profile = platform::makeRecord(
        {{"id", "ana__POINT__test0"},
         {"info", Value(platform::makeRecord({{"name", "Ana"}, {"mail", "ana@test.fr"}}))}});
    ORVCore::listUserScore().set("ana__POINT__test0", Value(profile));
    ORVWay::actualUser() = Value(profile);
    return Value(profile);
  }
  Value record() { return ORVWay::actualUser().get("vieilleville"); }
  double plays() { return record().get("numberPlay").toNumber(); }
  // The way description of the downloaded circuit, rewritten.
  void rewriteWay(const std::string& from, const std::string& to) {
    const std::string file = orv::Tools::pathFromStorage("ways/vieilleville/build/way.xml");
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string xml = text.str();
    const auto at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
    std::ofstream(file) << xml;
  }
  Value innerHeader() { return kaLIpe::readMember(orv::ORVHeader::intern(), "header"); }
};

TEST_F(StepQuizTest, AQuizPageHostsTheRealQuizUnderTheHeaderWithAFullRecord) {
  for (const char* name : {"quiz", "test"}) {
    restartWithBoard();
    startGuide();
    installCircuit("vieilleville");
    if (std::string(name) == "test") rewriteWay("module=\"quiz\"", "module=\"test\"");
    openQuiz();
    auto& s = step();
    auto module = quiz();
    ASSERT_TRUE(module) << name;
    EXPECT_TRUE(core().actualExternal == s.actualModule) << name;
    EXPECT_EQ(display(Value(module))->parent(), orv::clipAt(s.module, {"_Contain"})) << name;
    EXPECT_DOUBLE_EQ(display(Value(module))->y(), ORVInterfaces::headerRealHeight()) << name;
    EXPECT_DOUBLE_EQ(module->size()->at("stageWidth").toNumber(), stageWidth()) << name;
    EXPECT_DOUBLE_EQ(
        module->size()->at("stageHeight").toNumber(),
        stageHeight() - ORVInterfaces::headerRealHeight() - ORVInterfaces::footerRealHeight())
        << name;
    EXPECT_EQ(module->path(), orv::Tools::pathFromStorage("ways/vieilleville/quiz/QZ101/")) << name;
    const auto& record = module->callback();
    ASSERT_TRUE(record == s.dataCallbackModule.as<platform::Record>()) << name;
    for (const char* entry : {"openImage", "applyScroll", "removeScroll", "end", "addScore",
                              "showAlert", "gameAlert", "applyTime", "time"})
      EXPECT_TRUE(record->at(entry).isFunction()) << name << " " << entry;
    EXPECT_FALSE(record->at("textQuestion").isNothing()) << name;
    EXPECT_TRUE(record->at("textTimer") ==
                orv::clipValueAt(innerHeader(), {"_Game", "_Info", "_Time", "_Text"}))
        << name;
    EXPECT_EQ(record->at("isPad").toBool(), false) << name;
    EXPECT_EQ(record->at("hasUser").toBool(), false) << name << ": nobody logged in";
    // The alert before the first question: the configuration's title and buttons.
    const auto& shown = guide().alerts().shown().back();
    EXPECT_EQ(shown.title, "Quiz") << name;
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"C'est parti", "Plus tard"})) << name;
    guide().alerts().press("0");
    ASSERT_TRUE(guide().runUntil([&] { return module->capsQuiz()->questionActive(); }, 300))
        << name;
  }
  // The quiz's clock runs into the header's time field.
  guide().run(35);
  EXPECT_EQ(fieldText(orv::clipValueAt(innerHeader(), {"_Game", "_Info", "_Time", "_Text"})),
            "00:00:01");
  // Its pause and resume come from the step screen and the core, and count once.
  core().pause();
  EXPECT_TRUE(quiz()->capsQuiz()->gPauseOn);
  core().resume();
  EXPECT_FALSE(quiz()->capsQuiz()->gPauseOn);
}

TEST_F(StepQuizTest, AScoredQuizPageCountsAPlayOnItsCircuitAndTheLastPlayDatesIt) {
  startGuide();
  installCircuit("vieilleville");
  logIn();
  for (int play = 1; play <= 3; ++play) {
    openQuiz();
    EXPECT_EQ(plays(), play);
    EXPECT_TRUE(orv::ORVStep::isOnGameWithScore());
    EXPECT_TRUE(display(orv::clipValueAt(innerHeader(), {"_Game", "_Info", "_Time"}))->visible());
    guide().alerts().press("0");
    guide().run(5);
  }
  // The third of three plays: the record is dated with the configuration's date.
  EXPECT_DOUBLE_EQ(record().get("date").toNumber(), 1767830400000.0);
  const Value stored = ORVCore::Web()->GetShareVar("listUserScore");
  EXPECT_EQ(stored.get("ana__POINT__test0").get("vieilleville").get("numberPlay").toNumber(), 3);
}

TEST_F(StepQuizTest, DecliningTheFirstQuestionGivesBackOnlyAPlayCountedForIt) {
  startGuide();
  installCircuit("vieilleville");
  logIn();
  openQuiz();
  ASSERT_EQ(plays(), 1);
  guide().alerts().press("1");
  guide().run(30);
  EXPECT_EQ(plays(), 0);
  EXPECT_FALSE(core().actualExternal.isObject()) << "the quiz closed";
  EXPECT_EQ(core().actualSceneName(), "way");
  const Value consulted = ORVCore::Web()->GetShareVar("dataConsultation");
  EXPECT_TRUE(consulted.get("vieilleville").has("s3"));
  EXPECT_FALSE(consulted.get("vieilleville").get("s3").toBool());
  EXPECT_TRUE(record().get("steps").has("s3"));
  EXPECT_FALSE(record().get("steps").get("s3").toBool());

  // A quiz page whose points do not count: nothing counted, nothing given back.
  record().set("numberPlay", 2);
  rewriteWay("path=\"quiz/QZ101/\" score=\"1\"", "path=\"quiz/QZ101/\" score=\"0\"");
  openQuiz();
  EXPECT_EQ(plays(), 2);
  EXPECT_FALSE(orv::ORVStep::isOnGameWithScore());
  guide().alerts().press("1");
  guide().run(30);
  EXPECT_EQ(plays(), 2);
}

TEST_F(StepQuizTest, LeavingTheQuizPageClosesTheModuleAndHidesTheHeadersScore) {
  startGuide();
  installCircuit("vieilleville");
  logIn();
  openQuiz("s6", 2);
  guide().alerts().press("0");
  guide().run(5);
  auto module = quiz();
  ASSERT_TRUE(module);
  swipe(100, 400);
  guide().run(25);
  EXPECT_EQ(step().actualNumero, 1);
  EXPECT_FALSE(step().actualModule.isObject());
  EXPECT_FALSE(display(Value(module))->parent());
  EXPECT_FALSE(core().actualExternal.isObject());
  EXPECT_FALSE(orv::ORVStep::isOnGameWithScore());
  EXPECT_FALSE(display(orv::clipValueAt(innerHeader(), {"_Game", "_Info", "_Time"}))->visible());
}

TEST_F(StepQuizTest, TheHeadersScoreCountsUpToTheProfilesPoints) {
  startGuide();
  installCircuit("vieilleville");
  const Value profile = logIn();
  openQuiz();
  profile.set("score", 10);
  std::vector<double> shown;
  for (int i = 0; i < 5; ++i) {
    guide().run(1);
    shown.push_back(profile.get("display").toNumber());
  }
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NEAR(shown[0], 1, 1e-9);
  EXPECT_NEAR(shown[1], 1.9, 1e-9);
  EXPECT_NEAR(shown[2], 2.71, 1e-9);
  EXPECT_NEAR(shown[3], 3.439, 1e-9);
  EXPECT_NEAR(shown[4], 4.0951, 1e-9);
}

}  // namespace
