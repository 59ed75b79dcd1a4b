// The quiz movie of the application package: QUIZ and the frames the engine drives, and
// the loading of the movie by the stand-alone start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "QZZ/QuizMovie.h"
#include "QuizMovieLoad.h"
#include "platform/display/Stage.h"
#include "platform/value/ClassRegistry.h"
#include "support/TestRuntime.h"

using Lines = std::vector<std::string>;
using platform::MovieClip;
using qzz::clipNamed;

// Runs against the real movie file instead of clips built by a test. Nothing is loaded in advance:
// a test either loads the movie itself or lets the stand-alone start do it.
class QuizMovieTest : public testing_support::RuntimeTest {
 protected:
  // Asks for the runtime's stage before the test body runs. A test that calls restart() has to ask
  // again for the new runtime.
  QuizMovieTest() { platform::Stage::of(rt()); }

  // Names of the clip's children, back to front.
  static Lines names(const MovieClip& clip) {
    Lines out;
    for (const auto& child : clip.children()) out.push_back(child->name());
    return out;
  }
  // Puts the text where the loader looks for the quiz movie, so a test can offer a broken one.
  // Binary mode keeps the line breaks as written.
  void writeMovie(const std::string& text) {
    const auto file = rt().settings().packageDir / quiz_test::kMovieFile;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Starts the module stand-alone in a holder and runs the loading.
  std::shared_ptr<qzz::QUIZMain> startAlone(bool* answered = nullptr) {
    auto holder = std::make_shared<MovieClip>();
    holder->graphics().drawRect(0, 0, 640, 900);
    platform::Stage::of(rt()).addChild(holder);
    std::shared_ptr<qzz::QUIZMain> made;
    bool done = false;
    qzz::QUIZMain::standalone(holder, [&](std::shared_ptr<qzz::QUIZMain> quiz) {
      done = true;
      made = std::move(quiz);
    });
    loop().pumpUntil([&] { return done; }, 5000);
    // A null result has two possible causes, a callback that delivered null or one that did not
    // come within the time limit. The flag tells them apart.
    if (answered) *answered = done;
    return made;
  }
};

TEST_F(QuizMovieTest, QUIZIsTheOnlyClassAndIsMadeOfTheModuleClass) {
  ASSERT_TRUE(quiz_test::loadQuizMovie(rt()));
  EXPECT_TRUE(rt().classes().contains("QUIZ"));
  for (const char* part : {"QuizContent", "QuizAnswerA", "QuizFrame", "mcQUIZ", "CADRE"})
    EXPECT_FALSE(rt().classes().contains(part)) << part;
  // Drops what the loading traced, so that the comparison below sees only the creation.
  traces();

  auto made = rt().classes().create("QUIZ");
  auto quiz = std::dynamic_pointer_cast<qzz::QUIZMain>(made);
  ASSERT_TRUE(quiz);
  EXPECT_EQ(traces(), Lines{"[ Scène Externe chargée dans le Vespil ]"});
  EXPECT_EQ(quiz->className(), "QUIZMain");
  EXPECT_EQ(quiz->totalFrames(), 3);
  EXPECT_EQ(quiz->currentFrame(), 1);
  EXPECT_FALSE(quiz->isPlaying());
  EXPECT_EQ(names(*quiz), (Lines{"CADRE", "mcQUIZ", "BLOC_VALIDER", "BLOC_SUITE", "BT_MOVE"}));
  // Frames 2 and 3 are the phone and pad layouts. The same mcQUIZ object must survive the change,
  // so a pointer taken before it remains good.
  for (int frame : {2, 3}) {
    auto mc = quiz->mcQUIZ();
    quiz->gotoAndStop(frame);
    EXPECT_EQ(quiz->mcQUIZ(), mc) << "the children stay over the three frames";
  }

  for (auto bar : {quiz->BLOC_VALIDER(), quiz->BLOC_SUITE()}) {
    EXPECT_EQ(bar->totalFrames(), 2);
    EXPECT_FALSE(bar->isPlaying());
    EXPECT_TRUE(clipNamed(bar.get(), "FOND")) << bar->name();
  }
  EXPECT_EQ(qzz::fieldNamed(quiz->BLOC_VALIDER().get(), "valider")->text(), "Valider");
  EXPECT_EQ(qzz::fieldNamed(quiz->BLOC_SUITE().get(), "suite")->text(), "Suite");
  // This is the height in the movie itself; init later sets it to the stage's height.
  EXPECT_EQ(quiz->CADRE()->height(), 100);

  auto mc = quiz->mcQUIZ();
  EXPECT_FALSE(mc->isPlaying());
  EXPECT_EQ(mc->currentLabel(), "E5");
  // Each label is written with its first frame, so names, order and positions are compared at
  // once. E5 comes first although its number is the highest, because it is the waiting frame the
  // clip stands on at the start. E4 begins at 5 and the next label at 21, so frames 5 to 20 belong
  // to E4.
  Lines labels;
  for (const auto& l : mc->currentLabels())
    labels.push_back(l.name + "@" + std::to_string(l.frame));
  EXPECT_EQ(labels, (Lines{"E5@1", "E1@2", "E2@3", "E3@4", "E4@5", "GOOD@21", "GOOD_I@22", "BAD@23",
                           "BAD_I@24"}));
}

// The lists are compared whole and in drawing order, so a missing child, a surplus one and a wrong
// stacking all fail. The same clip visits the labels one after another, which also shows that each
// frame removes what the former one had and it does not.
TEST_F(QuizMovieTest, EachFrameBringsItsChildren) {
  ASSERT_TRUE(quiz_test::loadQuizMovie(rt()));
  auto quiz = qzz::QUIZMain::create();
  ASSERT_TRUE(quiz);
  auto mc = quiz->mcQUIZ();
  const Lines question{"TITRE_ETAPE", "CARTOUCHE_QUESTION", "QUESTION"};
  const Lines blocks{"BLOC_REPONSE_1", "BLOC_REPONSE_2", "BLOC_REPONSE_3",
                     "BLOC_REPONSE_4", "BLOC_REPONSE_5", "BLOC_REPONSE_6"};
  // Joins the lists in the order given; that order is the expected stacking from back to front.
  auto join = [](std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Lines band{"CARTOUCHE_COULEUR_2"};
  const Lines correction{"BLOC_CORRECTION", "CORRECTION"};
  const struct {
    const char* label;
    Lines children;
  } cases[] = {
      {"E5", {"ATTENTE"}},
      // The question stands above the answers: the box's pointer shows over the band.
      {"E1", join({{"CARTOUCHE_ORANGE_2"}, blocks, question})},
      {"E2", join({{"IMAGE_QUESTION", "CARTOUCHE_ORANGE_2"}, blocks, question})},
      {"E3", join({{"IMAGE_QUESTION", "CARTOUCHE_ORANGE_2"}, blocks, question})},
      {"E4", join({{"CARTOUCHE_ORANGE_2"}, blocks, question})},
      {"GOOD", join({question, band, {"REPONSE", "REPONSE_OK", "explication"}})},
      {"GOOD_I", join({question, band, {"REPONSE", "BLOC_IMG", "REPONSE_OK", "explication"}})},
      {"BAD", join({question, band, correction, {"REPONSE", "REPONSE_OK", "explication"}})},
      {"BAD_I",
       join({question, band, correction, {"REPONSE", "BLOC_IMG", "REPONSE_OK", "explication"}})},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(mc->gotoAndStop(c.label));
    EXPECT_EQ(names(*mc), c.children) << c.label;
  }

  // One column on E1 and E2, two on E3 and E4; every block has its parts.
  for (const char* label : {"E1", "E2", "E3", "E4"}) {
    mc->gotoAndStop(label);
    // The conversion to std::string makes this compare the characters and not two pointers.
    const bool twoColumns = label == std::string("E3") || label == std::string("E4");
    for (int i = 1; i <= 6; ++i) {
      auto block = clipNamed(mc.get(), "BLOC_REPONSE_" + std::to_string(i));
      // With two columns the even blocks go to the right one: block 4 stands at 325 on E3 but at
      // 20 on E1.
      EXPECT_EQ(block->x(), twoColumns && i % 2 == 0 ? 325 : 20) << label << i;
      for (const char* part : {"FOND", "BT", "REPONSE", "LIGNE"})
        EXPECT_TRUE(clipNamed(block.get(), part)) << label << i << part;
      // ACCUEIL must be there on the two-column frames and absent on the others, so both
      // directions are checked.
      EXPECT_EQ(static_cast<bool>(clipNamed(block.get(), "ACCUEIL")), twoColumns) << label << i;
      EXPECT_TRUE(qzz::fieldIn(block.get(), "REPONSE", "reponse")) << label << i;
      // The letters follow the block number: 1 gives A and 6 gives F.
      EXPECT_EQ(qzz::fieldNamed(block.get(), "LETTRE")->text(), std::string(1, 'A' + i - 1));
    }
  }
}

// Jumping to a question frame again must restore its answer blocks as drawn, while the question
// box keeps its changes as far as the explanation. The test alters both kinds and then looks at
// which changes survive.
TEST_F(QuizMovieTest, QuestionFramesComeDrawnAndTheQuestionBoxStaysForTheExplanation) {
  ASSERT_TRUE(quiz_test::loadQuizMovie(rt()));
  auto quiz = qzz::QUIZMain::create();
  auto mc = quiz->mcQUIZ();
  mc->gotoAndStop("E1");
  auto block = clipNamed(mc.get(), "BLOC_REPONSE_5");
  // One block is removed and another moved, two different changes that the return to E1 has to
  // undo.
  mc->removeChild(block.get());
  clipNamed(mc.get(), "BLOC_REPONSE_1")->setY(300);
  auto box = clipNamed(mc.get(), "CARTOUCHE_QUESTION");
  clipNamed(box.get(), "BLOC")->setHeight(200);

  mc->gotoAndStop("BAD");
  // It is the same object and not an equal copy; otherwise the height set by the question layout
  // would be lost.
  EXPECT_EQ(clipNamed(mc.get(), "CARTOUCHE_QUESTION"), box);
  EXPECT_EQ(clipNamed(box.get(), "BLOC")->height(), 200) << "as the question layout left it";
  EXPECT_EQ(clipNamed(mc.get(), "CARTOUCHE_COULEUR_2")->y(), 220);

  mc->gotoAndStop("E1");
  EXPECT_TRUE(clipNamed(mc.get(), "BLOC_REPONSE_5"));
  EXPECT_EQ(clipNamed(mc.get(), "BLOC_REPONSE_1")->y(), 0);

  // Leaving the question frames (the waiting frame) brings a fresh question box.
  mc->gotoAndStop("E5");
  mc->gotoAndStop("E2");
  // The test still holds the old box, so a new one cannot get its address and pass for it.
  EXPECT_NE(clipNamed(mc.get(), "CARTOUCHE_QUESTION"), box);
  EXPECT_EQ(clipNamed(mc.get(), "CARTOUCHE_QUESTION")->height(), 132);  // with its pointer
}

TEST_F(QuizMovieTest, StandAloneStartLoadsTheMovieThenPlays) {
  // The movie and the question folder must both be in place before the start, which reads them
  // from the package.
  quiz_test::copyQuizMovie(rt());
  const auto target = rt().settings().packageDir / "data" / "QZ001";
  std::filesystem::create_directories(target);
  std::filesystem::copy(std::filesystem::path(GUIDE_TEST_DATA) / "quiz" / "QZ001", target,
                        std::filesystem::copy_options::recursive);
  traces();
  auto quiz = startAlone();
  ASSERT_TRUE(quiz);
  const Lines started = traces();
  ASSERT_GE(started.size(), 2u);
  EXPECT_EQ(started[0], "[ Scène Externe lancée seule ]");
  // This is the module's own drawn size, so the height is 269 and not the holder's 900.
  EXPECT_EQ(started[1], "width : 640 height : 269");
  EXPECT_TRUE(quiz->capsQuiz());
  EXPECT_EQ(quiz->currentFrame(), 2);
  // The loading goes in steps, each of which may post the next, so the loop is emptied repeatedly,
  // at most ten times.
  for (int i = 0; i < 10 && !quiz->capsQuiz()->questionActive(); ++i)
    loop().pumpUntil([&] { return loop().pendingPosts() == 0; }, 2000);
  EXPECT_TRUE(quiz->capsQuiz()->questionActive());

  // A second start finds QUIZ at once.
  bool answered = false;
  EXPECT_TRUE(startAlone(&answered));
  EXPECT_TRUE(answered);
}

// Every failure must still answer the caller, with null, and leave one trace line that tells the
// cause. The three cases fail at different stages: finding the file, reading it, and finding QUIZ
// in what was read.
TEST_F(QuizMovieTest, AMovieThatCannotServeIsTracedAndNothingStarts) {
  const struct {
    const char* name;
    std::string movie;  // "" for no file
    Lines traces;
  } cases[] = {
      {"no movie file",
       "",
       {"QUIZ : the quiz movie cannot be used: file not found: ORV/data/graphics/Quiz.gmovie"}},
      {"a broken movie",
       "<movie format=\"1\">\n<library><clip class=\"QUIZ\"><frame><box/></frame></clip></library>"
       "</movie>",
       {"QUIZ : the quiz movie cannot be used: Graphics movie \"ORV/data/graphics/Quiz.gmovie\": "
        "line 2, <box>: unknown element <box>"}},
      {"no QUIZ in it",
       "<movie format=\"1\"><library><clip class=\"Other\"/></library></movie>",
       {"QUIZ : the quiz movie gives no QUIZ clip"}},
  };
  for (const auto& c : cases) {
    // Each case gets a restarted runtime, so the outcome of the one before cannot answer for it.
    restart();
    platform::Stage::of(rt());
    if (!c.movie.empty()) writeMovie(c.movie);
    traces();
    bool answered = false;
    EXPECT_FALSE(startAlone(&answered)) << c.name;
    EXPECT_TRUE(answered) << c.name;
    EXPECT_EQ(traces(), c.traces) << c.name;
    // Creating the module directly gives null too, with a trace of its own, because no QUIZ class
    // was registered.
    EXPECT_FALSE(qzz::QUIZMain::create()) << c.name;
    EXPECT_EQ(traces(), Lines{"QUIZ : no QUIZ clip; load the quiz movie first"}) << c.name;
  }

  // Once the file is there, a new start loads it; starts made meanwhile wait for the same load.
  quiz_test::copyQuizMovie(rt());
  // This is still the runtime of the last case, whose load failed, so success here also shows that
  // a failure is not kept. Both requests are made before the loop runs, and each adds 1 only when
  // the movie is usable; 2 means that both were answered well.
  int usable = 0;
  for (int i = 0; i < 2; ++i) qzz::QuizMovie::of(rt()).load([&](bool ok) { usable += ok; });
  loop().pumpUntil([&] { return usable == 2; }, 5000);
  EXPECT_EQ(usable, 2);
  EXPECT_TRUE(qzz::QUIZMain::create());
}
