/*
 * Plays a whole stand-alone quiz through pointer input and compares the drawn stage with stored
 * pictures at three moments. The fixture fills the package folder before the start, then each tap
 * is followed by drain(), which finishes posted work and runs frames, so a picture shows a settled
 * state. The three pictures come from one continuous play, so each depends on the steps before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "QuizMovieLoad.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/InputManager.h"
#include "support/TestRuntime.h"

// The stand-alone quiz, its clips from the quiz movie, drawn by the headless host: a question with
// a selected answer, an explanation and the end, each against its golden picture. Regenerate the
// pictures with GUIDE_UPDATE_GOLDEN=1 (and look at them before committing).
class QuizRenderTest : public testing_support::RuntimeTest {
 protected:
  QuizRenderTest() {
    platform::HeadlessOptions o;
    o.width = 640;
    o.height = 960;
    o.color = 0xFFFFFF;
    host_ = std::make_unique<platform::HeadlessHost>(rt(), o);
    const auto target = rt().settings().packageDir / "data" / "QZ001";
    std::filesystem::create_directories(target);
    std::filesystem::copy(std::filesystem::path(GUIDE_TEST_DATA) / "quiz" / "QZ001", target,
                          std::filesystem::copy_options::recursive);
    quiz_test::copyQuizMovie(rt());
  }
  // The quiz goes first, while the host and its stage still exist, and both go before the base
  // class ends the runtime.
  ~QuizRenderTest() override {
    quiz_.reset();
    host_.reset();
  }

  // A frame can post new work and posted work can need a frame, so the two alternate for ten
  // rounds.
  void drain() {
    for (int i = 0; i < 10; ++i) {
      loop().pumpUntil([this] { return loop().pendingPosts() == 0; }, 2000);
      host_->run(1);
    }
  }
  // Presses and releases at the middle of the target's bounds: with x 20 and width 200 the pointer
  // is at 120. dy moves the point off the middle vertically.
  void tap(const platform::DisplayObject& target, double dy = 0) {
    const platform::Rect r = target.getBounds(nullptr);
    auto& input = platform::InputManager::of(rt());
    input.pointerDown(r.x + r.width / 2, r.y + r.height / 2 + dy);
    input.pointerUp(r.x + r.width / 2, r.y + r.height / 2 + dy);
    drain();
  }
  // Finds the first block whose flag has the wanted value. The key is spelled this way in the
  // data, so it must be kept. The result is null when no block fits.
  std::shared_ptr<platform::MovieClip> block(bool right) {
    for (int i = 1; i <= 6; ++i) {
      auto b = qzz::clipNamed(quiz_->mcQUIZ().get(), "BLOC_REPONSE_" + std::to_string(i));
      if (b && b->tryGet("goodAnswwer").toBool() == right) return b;
    }
    return nullptr;
  }
  // Compares the stage with tests/data/golden/<name>.png, or writes it.
  void matchesGolden(const std::string& name) {
    // A failed ASSERT leaves only this helper, so the calling test plays on to its next picture.
    auto picture = host_->render();
    ASSERT_TRUE(picture);
    std::string error;
    // This run's picture is written before any comparison, so it can be looked at after a failure.
    const auto shown = std::filesystem::path(GUIDE_QUIZ_SNAPSHOTS) / (name + ".png");
    std::filesystem::create_directories(shown.parent_path());
    ASSERT_TRUE(platform::PictureCodec::writePng(*picture, shown, error)) << error;
    const auto golden = std::filesystem::path(GUIDE_TEST_DATA) / "golden" / (name + ".png");
    if (const char* update = std::getenv("GUIDE_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
      ASSERT_TRUE(platform::PictureCodec::writePng(*picture, golden, error)) << error;
      return;
    }
    auto expected = platform::PictureCodec::readFile(golden, error);
    ASSERT_TRUE(expected) << error << " (GUIDE_UPDATE_GOLDEN=1 writes it)";
    // The loops below read both pictures at the same coordinates, so the sizes must agree first.
    ASSERT_EQ(expected->width(), picture->width());
    ASSERT_EQ(expected->height(), picture->height());
    int off = 0;
    for (int y = 0; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x) {
        const std::uint32_t a = picture->getPixel32(x, y), b = expected->getPixel32(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          const int d =
              static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
          // Each of the four 8-bit channels may differ by 8: 0x80 against 0x88 passes, against
          // 0x89 it does not. The break counts a pixel once, however many channels are off.
          if (d > 8 || d < -8) {
            ++off;
            break;
          }
        }
      }
    // One pixel in a thousand may be off, which is 614 for 640 by 960.
    EXPECT_LE(off, picture->width() * picture->height() / 1000)
        << off << " pixels differ from " << golden << " (this run: " << shown << ")";
  }

  std::unique_ptr<platform::HeadlessHost> host_;
  std::shared_ptr<qzz::QUIZMain> quiz_;
};

TEST_F(QuizRenderTest, QuestionExplanationAndEnd) {
  auto& stage = host_->stage();
  // The callback may come only after the movie has loaded, so quiz_ is checked after the drain.
  qzz::QUIZMain::standalone(
      std::static_pointer_cast<platform::DisplayObjectContainer>(stage.shared_from_this()),
      [this](std::shared_ptr<qzz::QUIZMain> quiz) { quiz_ = std::move(quiz); });
  drain();
  ASSERT_TRUE(quiz_);
  auto& engine = *quiz_->capsQuiz();
  ASSERT_TRUE(engine.questionActive());
  // A wrong answer is chosen; selecting it is what brings up the validate bar.
  tap(*block(false));
  ASSERT_TRUE(quiz_->BLOC_VALIDER()->visible());
  matchesGolden("quiz_question");

  tap(*quiz_->BLOC_VALIDER());
  // Questions without an explanation go on to the next one.
  for (int i = 0; i < 4 && engine.gPhase != "explication"; ++i) {
    drain();
    ASSERT_TRUE(engine.questionActive());
    tap(*block(true));
    tap(*quiz_->BLOC_VALIDER());
  }
  ASSERT_EQ(engine.gPhase, "explication");
  matchesGolden("quiz_explanation");

  // Play on to the end.
  for (int i = 0; i < 8 && (engine.gPhase == "explication" || engine.questionActive() ||
                            engine.gPhase == "initQUIZ");
       ++i) {
    if (engine.gPhase == "explication") {
      // Without a visible next button the explanation cannot be left, so the play stops here.
      if (!quiz_->BLOC_SUITE()->visible()) break;
      tap(*quiz_->BLOC_SUITE());
      continue;
    }
    drain();
    if (!engine.questionActive()) break;
    tap(*block(true));
    tap(*quiz_->BLOC_VALIDER());
  }
  drain();
  EXPECT_FALSE(engine.questionActive());
  matchesGolden("quiz_end");
}
