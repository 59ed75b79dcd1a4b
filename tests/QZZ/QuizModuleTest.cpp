/*
 * Starts the quiz module in three ways and checks what each leaves behind: with a host's record,
 * stand-alone in a holder, and made by class name and then given init. The quiz folder is copied
 * into the package first, since the module reads its questions from there. After a start, drain()
 * lets the pending loading finish, and answers are given by tapping the clips. Calls that reach
 * the host gather in calls_, while traces() hands over the lines written so far and begins anew.
 */
#include <gtest/gtest.h>

#include "QuizFixture.h"
#include "platform/value/ClassRegistry.h"

using platform::Value;
using Lines = std::vector<std::string>;

class QuizModuleTest : public QuizFixture {};

// A zero numberQuestion counts as missing and becomes 3, but a false hasUser is a real answer and
// stays.
TEST_F(QuizModuleTest, InitFillsTheMissingEntriesOfTheHostRecord) {
  copyQuiz("QZ001");
  auto record = hostRecord(true);
  record->put("hasUser", false);
  record->put("numberQuestion", 0);
  startQuiz(Value(record));
  EXPECT_TRUE(record->at("time").isFunction());
  EXPECT_TRUE(record->at("isPad").toBool());
  EXPECT_FALSE(record->at("hasUser").toBool());
  EXPECT_EQ(record->at("numberQuestion").toNumber(), 3);
  EXPECT_TRUE(engine().isPad());
  EXPECT_FALSE(quiz_->BT_MOVE()->visible());
  EXPECT_EQ(quiz_->currentFrame(), 3) << "pad layout";
  EXPECT_EQ(quiz_->BLOC_VALIDER()->currentFrame(), 2);

  // The trace-only defaults, as a bare record gets them.
  auto bare = platform::makeRecord();
  // On an empty record the defaults differ from the host case above: no pad, a user present, and
  // functions that only write a trace line.
  qzz::QuizCallback::fillDefaults(*bare);
  EXPECT_FALSE(bare->at("isPad").toBool());
  EXPECT_TRUE(bare->at("hasUser").toBool());
  EXPECT_EQ(bare->at("numberQuestion").toNumber(), 3);
  traces();
  bare->at("addScore").call({1});
  bare->at("time").call({6500});
  bare->at("openImage").call({"data/QZ001/Images/pont.jpg"});
  bare->at("end").call({});
  bare->at("showAlert").call({"Message", "", "Jouer", Value()});
  // An argument left out is not the same as an empty one: with the text alone, the button label
  // falls back to OK, while the empty second text above is shown as empty.
  bare->at("showAlert").call({"Seul"});
  EXPECT_EQ(traces(), (Lines{"Add Score : 1", "Time : 6500",
                             "Open Image : data/QZ001/Images/pont.jpg", "Fin de Jeu",
                             "Show Alert : Message __ Jouer _ ", "Show Alert : Seul __ OK _ "}));
}

// A stage width of 320 against the module's 640 gives scaleX 0.5. The height is not scaled; CADRE
// takes the stage's 700 instead.
TEST_F(QuizModuleTest, SizeScalesTheModuleHorizontallyOnly) {
  copyQuiz("QZ001");
  auto quiz = qzz::QUIZMain::create();
  // Read before init, because init changes the height of CADRE.
  const double drawnHeight = quiz->height();
  quiz->init(Value(), Value(platform::makeRecord({{"stageWidth", 320}, {"stageHeight", 700}})),
             Value(hostRecord()), "data/QZ001/");
  EXPECT_DOUBLE_EQ(quiz->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(quiz->scaleY(), 1);
  EXPECT_GT(drawnHeight, 0);
  EXPECT_EQ(quiz->size()->at("stageHeight").toNumber(), 700);
  EXPECT_EQ(quiz->CADRE()->height(), 700);
  EXPECT_EQ(quiz->CADRE()->tryGet("origHeight").toNumber(), 700);
}

TEST_F(QuizModuleTest, StandAloneStartPlaysWithoutHost) {
  copyQuiz("QZ001");
  auto holder = std::make_shared<platform::MovieClip>();
  // The drawn rectangle gives the holder its size, which the module then takes as its stage size:
  // 640 by 900.
  holder->graphics().beginFill(0);
  holder->graphics().drawRect(0, 0, 640, 900);
  stage().addChild(holder);
  traces();
  quiz_ = qzz::QUIZMain::create(holder);
  const Lines started = traces();
  ASSERT_GE(started.size(), 2u);
  EXPECT_EQ(started[0], "[ Scène Externe lancée seule ]");
  // rfind with position 0 matches only at the start of the line, so the height that follows is
  // left open.
  EXPECT_EQ(started[1].rfind("width : 640 height : ", 0), 0u) << "the module's drawn size";
  EXPECT_EQ(quiz_->container().get(), holder.get());
  EXPECT_EQ(quiz_->path(), "data/QZ001/");
  EXPECT_FALSE(quiz_->callback());
  EXPECT_EQ(quiz_->size()->at("stageWidth").toNumber(), 640);
  EXPECT_EQ(quiz_->size()->at("width").toNumber(), 640);
  EXPECT_EQ(quiz_->size()->at("stageHeight").toNumber(), 900);
  EXPECT_EQ(quiz_->size()->at("height").toNumber(), 900);
  EXPECT_EQ(holder->tryGet("stageHeight").toNumber(), 900) << "kept on the container";
  EXPECT_TRUE(quiz_->BT_MOVE()->visible());
  EXPECT_EQ(quiz_->currentFrame(), 2) << "phone layout";

  // Each question starts once its pictures are in; no alert, no report.
  for (int question = 0; question < 3; ++question) {
    drain();
    ASSERT_TRUE(engine().questionActive()) << question;
    // Question 1 is the second one, so the answers run right, wrong, right.
    auto block = answerBlock(question != 1);
    tap(*block);
    tap(*quiz_->BLOC_VALIDER());
    // Only a question with an explanation enters this phase; the others go on without the next
    // button.
    if (engine().gPhase == "explication") tap(*quiz_->BLOC_SUITE());
  }
  // Right, wrong, right: the second chance follows at once.
  drain();
  // gQuestion counts from 0, so 3 is the fourth question, the one added for the wrong answer.
  EXPECT_EQ(engine().gQuestion, 3);
  EXPECT_TRUE(engine().questionActive());
  EXPECT_TRUE(calls_.empty());
}

// A stage of 300 is lower than the quiz content, so the button has something to move. The first
// tap shifts the content up by exactly the part that does not fit, the second brings it back to 0.
TEST_F(QuizModuleTest, StandAloneMoveButtonShowsTheBottomAndBack) {
  copyQuiz("QZ001");
  quiz_ = qzz::QUIZMain::create();
  stage().addChild(quiz_);
  quiz_->init(Value(), Value(platform::makeRecord({{"stageWidth", 640}, {"stageHeight", 300}})));
  for (int i = 0; i < 10 && !engine().questionActive(); ++i) drain();
  ASSERT_TRUE(engine().questionActive());
  auto mc = engine().mcQUIZ();
  const double maxBouge = quiz_->BT_MOVE()->tryGet("maxBouge").toNumber();
  EXPECT_DOUBLE_EQ(maxBouge, mc->height() - 300);
  tap(*quiz_->BT_MOVE());
  EXPECT_DOUBLE_EQ(mc->y(), -maxBouge);
  tap(*quiz_->BT_MOVE());
  EXPECT_DOUBLE_EQ(mc->y(), 0);
}

TEST_F(QuizModuleTest, CreatedByClassNameAndDrivenByName) {
  copyQuiz("QZ001");
  traces();
  auto made = rt().classes().create("QUIZ");
  auto quiz = std::dynamic_pointer_cast<qzz::QUIZMain>(made);
  ASSERT_TRUE(quiz);
  EXPECT_EQ(traces(), Lines{"[ Scène Externe chargée dans le Vespil ]"});
  EXPECT_FALSE(quiz->capsQuiz()) << "waits for init";
  quiz->pause();  // before init: nothing
  auto record = hostRecord();
  // The arguments go by position: container, size, callback record, path. The size is left
  // undefined here.
  made->callMethod("init",
                   {Value(std::static_pointer_cast<platform::Object>(stage().shared_from_this())),
                    Value(), Value(record), "data/QZ001/"});
  ASSERT_TRUE(quiz->capsQuiz());
  EXPECT_EQ(made->get("path").toText(), "data/QZ001/");
  quiz_ = quiz;
  drain();
  EXPECT_EQ(calls_.size(), 1u);
  made->callMethod("close");
  EXPECT_EQ(text("textTimer"), "00:00:00");
}
