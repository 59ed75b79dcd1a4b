// Pictures of the step screen at a phone and a tablet size: a page of text, a page with its
// picture, vignettes and banner, a quiz page, the score window, the profile window, the picture
// viewer with its panels and zoomed, a plan with its markers (regenerate with
// GUIDE_UPDATE_GOLDEN=1 and look at every picture).
#include <gtest/gtest.h>

#include <filesystem>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVWay.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "support/GoldenPicture.h"
#include "support/StepSession.h"

namespace {

class StepPicture : public app_test::StepSession,
                    public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void matches(const std::string& what) {
    // The bars' slides (the header's title, the footer's buttons) have ended.
    guide().run(30);
    const auto [width, height] = GetParam();
    const std::string name = what + "_" + std::to_string(width) + "x" + std::to_string(height);
    std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
    guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + name + ".png");
    testing_support::matchesGolden(*guide().host().render(),
                                   std::string(GUIDE_TEST_DATA) + "/golden/" + name + ".png");
  }
};

TEST_P(StepPicture, ATextPageAPicturePageAndAQuizPage) {
  const auto [width, height] = GetParam();
  startGuide(width, height);
  installCircuit("remparts");
  installCircuit("vieilleville");
  openStep("remparts", "s1", 2);
  matches("step_text");
  openStep("remparts", "s1", 1);
  matches("step_picture");
  // The quiz draws its questions and their order: the same draws every time.
  rt().random().seed(6);
  openStep("vieilleville", "s3", 1);
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  auto quiz = step().actualModule.as<qzz::QUIZMain>();
  ASSERT_TRUE(quiz);
  ASSERT_TRUE(guide().runUntil([&] { return quiz->capsQuiz()->questionActive(); }, 300));
  matches("step_quiz");
}

TEST_P(StepPicture, TheScoreWindowAndTheProfileWindow) {
  const auto [width, height] = GetParam();
  startGuide(width, height);
  installCircuit("vieilleville");
  // The contest chosen at the circuit's first opening, as its question offers.
  openCircuit("vieilleville");
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  guide().run(15);
  ASSERT_TRUE(orv::ORVWay::isScoreSave());
  createProfile("Camille", "camille@test.fr");
  createProfile("Dominique", "dominique@test.fr");
  rt().random().seed(6);
  playQuiz();
  matches("score_window");
  core().openWindow(orv::ORVCore::windowScore(), false);
  guide().run(30);
  orv::ORVWay::openLog();
  matches("profile_window");
}

TEST_P(StepPicture, TheViewerWithItsPanelsThenZoomed) {
  const auto [width, height] = GetParam();
  startGuide(width, height);
  installCircuit("remparts");
  openStep("remparts", "s1", 1);
  openViewer(60);
  // Paused at 0:05 so the head and the time stand still.
  step().playAudio(platform::Value(), 5000, true);
  guide().run(1);
  step().pauseAudio(platform::Value(), true);
  matches("viewer_audio");
  const double ratio = orv::ORVCore::screen()->at("ratio").toNumber();
  guide().host().pinch(guide().host().frame() + 1, px(stageWidth() / 2, stageHeight() / 2),
                       100 * ratio, 400 * ratio, 5);
  guide().run(12);
  matches("viewer_zoomed");
}

TEST_P(StepPicture, ThePlanWithItsMarkers) {
  const auto [width, height] = GetParam();
  startGuide(width, height);
  installCircuit("rives");
  openCircuit("rives");
  orv::ORVInterfaces::openMap(platform::Value());
  ASSERT_TRUE(guide().runUntil([&] { return step().isPictureShown() && !core().isLocked(); }, 300));
  matches("plan_marks");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, StepPicture,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace
