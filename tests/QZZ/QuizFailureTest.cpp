/*
 * Checks how the quiz behaves when files are missing or bad, when it is closed at an awkward
 * moment, and when the host record lacks an entry. A test prepares a quiz file, starts the quiz
 * with the host record and drains the loop, then compares the traced lines, the engine's phase and
 * the calls made to the host. The tests that compare traces first empty them after the start, so
 * only later lines are seen.
 */
#include <gtest/gtest.h>

#include "HeldLoaderBackend.h"
#include "QZZ/QuizClipAccess.h"
#include "QuizFixture.h"

using platform::Value;
using Lines = std::vector<std::string>;

class QuizFailureTest : public QuizFixture {
 protected:
  // Everything about the waiting frame and the untouched host.
  void expectWaitingForever() {
    // The phase, the frame and the absence of host calls are checked before close, which then must
    // still reset the timer text.
    EXPECT_EQ(engine().gPhase, "chargeXML");
    EXPECT_EQ(engine().mcQUIZ()->currentLabel(), "E5");
    EXPECT_TRUE(takeCalls().empty());
    quiz_->close();
    EXPECT_EQ(text("textTimer"), "00:00:00");
  }
};

TEST_F(QuizFailureTest, MissingQuizFileRaisesGameEngineErrorCaughtAtTheDispatch) {
  startQuiz(Value(hostRecord()));
  traces();
  drain();
  // The failure gives two lines: the loader's own, then the error raised in the ioError listener
  // and caught at the dispatch.
  EXPECT_EQ(traces(),
            (Lines{"file not found: data/QZ001/test_quiz.xml",
                   "Uncaught GameEngineError: config file not found, check test_quiz.xml : file "
                   "not found: data/QZ001/test_quiz.xml (listener of ioError)"}));
  expectWaitingForever();
}

// The file is there: its parse failure says so, with the parser's place, and is no
// "file not found".
TEST_F(QuizFailureTest, QuizFileThatIsNotWellFormed) {
  copyQuiz("broken");
  startQuiz(Value(hostRecord()));
  traces();
  drain();
  const Lines lines = traces();
  ASSERT_EQ(lines.size(), 1u);
  // Only the start is compared, as the parser's own message follows it.
  EXPECT_EQ(lines[0].rfind("Uncaught TypeError: XML parser failure: the quiz file "
                           "data/QZ001/test_quiz.xml is not well-formed: ",
                           0),
            0u)
      << lines[0];
  EXPECT_NE(lines[0].find(" at line "), std::string::npos) << "the parser's place: " << lines[0];
  EXPECT_EQ(lines[0].find("GameEngineError"), std::string::npos) << lines[0];
  expectWaitingForever();
}

TEST_F(QuizFailureTest, UnplayableFileStaysOnTheWaitingFrame) {
  // This file is well-formed, so it passes the parser and is refused only when its questions are
  // read; the phase stays the same as for a missing file.
  writeQuiz("<quiz><datas><etape nombreQuestions=\"1\"/></datas><list/></quiz>");
  startQuiz(Value(hostRecord()));
  traces();
  drain();
  EXPECT_EQ(traces(), Lines{"QUIZ : quiz file not playable: the quiz file holds no question"});
  expectWaitingForever();
}

TEST_F(QuizFailureTest, MissingPicturesDoNotStopTheQuestion) {
  copyQuiz("missing_picture");
  startQuiz(Value(hostRecord()));
  traces();
  drain();
  const Lines lines = traces();
  // One line for each missing picture; other lines are allowed, so only these are counted.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("ioErrorHandler: ", 0) == 0; }),
            2);
  ASSERT_TRUE(runPendingAlert());
  EXPECT_TRUE(engine().questionActive());
  // The question's picture is missing; of the answers' pictures only pont.jpg is there.
  ASSERT_EQ(engine().gListeMcImage.size(), 1u);
  EXPECT_EQ(engine().gListeMcImage[0]->tryGet("path").toText(), "data/QZ001/Images/pont.jpg");
  answer(true);
  EXPECT_EQ(takeCalls().back(), "end");
}

TEST_F(QuizFailureTest, QuizFileArrivingAfterCloseDoesNothing) {
  writeQuiz(textQuiz(4, 3, true));
  startQuiz(Value(hostRecord()));
  // Closed before the loop is drained, so the quiz file is still on its way.
  quiz_->close();
  drain();
  loop().advanceTime(1000);
  EXPECT_EQ(engine().gPhase, "chargeXML");
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(text("textTimer"), "00:00:00");
  // A late completion handed to the engine anyway is ignored.
  traces();
  // Even with an error in the record, a late result gives one trace and raises nothing.
  engine().recupXml(Value(platform::makeRecord({{"xml", Value::null()}, {"error", "late"}})));
  EXPECT_EQ(traces(), Lines{"QUIZ : quiz file arrived after close: ignored"});
}

TEST_F(QuizFailureTest, PictureArrivingAfterCloseDoesNothing) {
  auto backend = std::make_shared<HeldLoaderBackend>();
  // Has to be registered before the start. The quiz file does not pass through this backend: the
  // phase reaches initQUIZ while the picture loads are still held.
  rt().add<platform::LoaderBackend>(backend);
  copyQuiz("QZ001");
  startQuiz(Value(hostRecord()));
  drain();
  ASSERT_EQ(engine().gPhase, "initQUIZ");
  ASSERT_FALSE(backend->loads.empty());
  quiz_->close();
  backend->complete(0, GUIDE_TEST_DATA "/quiz/QZ001/Images/lion.png");
  drain();
  EXPECT_FALSE(engine().questionActive());
  ASSERT_TRUE(pendingStart_.isFunction());
  // The start button of an alert shown before the close may still be pressed; it must not activate
  // a question.
  pendingStart_.call({});
  loop().advanceTime(500);
  EXPECT_FALSE(engine().questionActive());
  EXPECT_EQ(takeCalls().size(), 1u) << "only the first alert";
}

TEST_F(QuizFailureTest, StartBeforeThePicturesWaitsInSteps) {
  auto backend = std::make_shared<HeldLoaderBackend>();
  rt().add<platform::LoaderBackend>(backend);
  copyQuiz("missing_picture");
  startQuiz(Value(hostRecord()));
  drain();
  ASSERT_TRUE(pendingStart_.isFunction());
  pendingStart_.call({});
  // The start came before the pictures, so the engine notes that it has to wait instead of
  // activating the question.
  ASSERT_TRUE(engine().waitForLoading);
  loop().advanceTime(120);
  EXPECT_FALSE(engine().questionActive());
  // The three pictures are requested one by one, each after the one before it has failed, so the
  // number of loads grows from 1 to 3.
  for (std::size_t i = 0; i < 3; ++i) {
    drain();
    ASSERT_EQ(backend->loads.size(), i + 1);
    backend->fail(i, "gone");
  }
  drain();
  // Set although all three failed: it means that no load is left, not that the pictures are there.
  EXPECT_TRUE(engine().ImagesLoaded);
  EXPECT_FALSE(engine().questionActive()) << "activation waits for the next tick";
  loop().advanceTime(50);
  EXPECT_TRUE(engine().questionActive());
  EXPECT_FALSE(engine().waitForLoading);
}

TEST_F(QuizFailureTest, FewerQuestionsThanThePlayNeeds) {
  // Two questions are written for a play of three with the second chance, so both the count and
  // the second chance are cut back.
  writeQuiz(textQuiz(2, 3, true));
  startQuiz(Value(hostRecord()));
  traces();
  drain();
  EXPECT_EQ(traces(), (Lines{"QUIZ : only 2 questions for 3: the play asks them all",
                             "QUIZ : no question left for the second chance: none is offered"}));
  EXPECT_EQ(text("textQuestion"), "1/2");
  // With no question left to replace it, the wrong answer simply leads on to the second and last
  // question.
  answer(false);
  EXPECT_EQ(text("textQuestion"), "2/2");
  answer(true);
  EXPECT_EQ(takeCalls().back(), "end");
  // Counted from 0, so 1 is the second question.
  EXPECT_EQ(engine().gQuestion, 1);
}

TEST_F(QuizFailureTest, CancelOfTheFirstAlertClosesAndCloseRepeats) {
  writeQuiz(textQuiz(4, 3, true));
  auto record = hostRecord();
  startQuiz(Value(record));
  drain();
  ASSERT_TRUE(pendingCancel_.isFunction());
  pendingCancel_.call({});
  EXPECT_TRUE(engine().closed());
  EXPECT_EQ(text("textTimer"), "00:00:00");
  // Spoils the text, so that a second write by close can be seen.
  record->at("textTimer").set("text", "x");
  quiz_->close();
  EXPECT_EQ(text("textTimer"), "00:00:00") << "a second close writes again";
  // Start, pause and resume after the close must all leave the quiz inactive, also once time has
  // passed.
  pendingStart_.call({});
  quiz_->pause();
  quiz_->resume();
  loop().advanceTime(2000);
  EXPECT_FALSE(engine().questionActive());
  takeCalls();
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(QuizFailureTest, CloseDuringAQuestionTakesItsScrollAndHandlersOff) {
  writeQuiz(textQuiz(4, 3, true));
  startQuiz(Value(hostRecord()));
  drain();
  ASSERT_TRUE(runPendingAlert());
  loop().advanceTime(1500);
  // Drops the calls made while the question started, so that the next check holds only what close
  // does.
  takeCalls();
  quiz_->close();
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"removeScroll:scrollQUIZ"});
  EXPECT_EQ(text("textTimer"), "00:00:00");
  loop().advanceTime(3000);
  EXPECT_EQ(text("textTimer"), "00:00:00") << "no tick after close";
  // The answer block outlives the close, so its mouse handler has to be taken off explicitly.
  auto block = answerBlock(true);
  ASSERT_TRUE(block);
  EXPECT_FALSE(block->hasEventListener(platform::events::kMouseUp));
  EXPECT_FALSE(quiz_->BLOC_VALIDER()->hasEventListener(platform::events::kMouseUp));
}

TEST_F(QuizFailureTest, DefaultShowAlertOnlyTracesSoThePlayStopsAtTheNextHint) {
  writeQuiz(textQuiz(4, 3, true));
  auto record = hostRecord();
  // Without this entry a default is used that only traces the alert, so there is no button to go
  // on with.
  record->erase("showAlert");
  startQuiz(Value(record));
  drain();
  answer(true);
  const Lines lines = traces();
  ASSERT_FALSE(lines.empty());
  // The questions come in random order, so the expected hint is looked up from the engine's
  // current question.
  EXPECT_EQ(lines.back(), "Show Alert : Prêt ?\nIndice : Étape\n" +
                              engine().quiz.indiceText(engine().gQuestionNum) + " __ Jouer _ ");
  loop().advanceTime(1000);
  EXPECT_EQ(engine().gPhase, "initQUIZ");
  EXPECT_FALSE(engine().questionActive());
}

TEST_F(QuizFailureTest, AnEntryTheRecordLacksIsTracedAndSkipped) {
  writeQuiz(textQuiz(4, 3, true));
  auto record = hostRecord();
  // Unlike showAlert, this entry has no default: the call is traced and skipped, and the first
  // question is still set up, as "1/3" shows.
  record->erase("gameAlert");
  startQuiz(Value(record));
  traces();
  drain();
  EXPECT_EQ(traces(), Lines{"QUIZ : no gameAlert in the module callback record"});
  EXPECT_EQ(engine().gPhase, "initQUIZ");
  EXPECT_EQ(text("textQuestion"), "1/3");
}
