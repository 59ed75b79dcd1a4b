#include <gtest/gtest.h>

#include "QuizFixture.h"

using platform::Value;
using Calls = std::vector<std::string>;

class QuizPlayTest : public QuizFixture {
 protected:
  // What the host sees for one answered question that has an explanation: the choice
  // (its validate block shrinks the scroll's room), the points, the explanation (its next
  // block does too), the next question.
  static Calls answered(int points) {
    return {"scroll.apply",   "addScore:" + std::to_string(points),
            "scroll.refresh", "scroll.apply",
            "scroll.refresh", "removeScroll:scrollQUIZ"};
  }
  std::string hintAlert() const {
    return "Prêt ?\nIndice : Étape\n" + quizEngine().quiz.indiceText(quizEngine().gQuestionNum);
  }
  const qzz::CapsuleAlgo& quizEngine() const { return *quiz_->capsQuiz(); }
  // Activates the waiting question through the alert's start action.
  void startQuestion() {
    ASSERT_TRUE(runPendingAlert());
    ASSERT_TRUE(engine().questionActive());
  }
};

TEST_F(QuizPlayTest, ScriptedPlayWithPausesSecondChanceAndTimes) {
  writeQuiz(textQuiz(4, 3, true));
  startQuiz(Value(hostRecord()));
  EXPECT_EQ(engine().gPhase, "chargeXML");
  drain();
  EXPECT_EQ(engine().gPhase, "initQUIZ");
  EXPECT_EQ(takeCalls(), Calls{"gameAlert:" + hintAlert()});
  EXPECT_EQ(text("textQuestion"), "1/3");
  EXPECT_FALSE(engine().questionActive());

  // Question 1: 2.5 s, a pause of 3 s counted once, then 1 s more.
  loop().advanceTime(400);  // the alert's time does not count
  startQuestion();
  EXPECT_EQ(engine().gPhase, "activeQUIZ");
  EXPECT_EQ(takeCalls(), Calls{"applyScroll:scrollQUIZ|y"});
  loop().advanceTime(999);
  EXPECT_EQ(text("textTimer"), "");
  loop().advanceTime(1);
  EXPECT_EQ(text("textTimer"), "00:00:01");
  loop().advanceTime(1500);
  EXPECT_EQ(text("textTimer"), "00:00:02");
  quiz_->pause();
  quiz_->pause();
  loop().advanceTime(3000);
  EXPECT_EQ(text("textTimer"), "00:00:02") << "nothing written during a pause";
  quiz_->resume();
  quiz_->resume();
  loop().advanceTime(1000);
  EXPECT_EQ(text("textTimer"), "00:00:03");
  answer(true);
  EXPECT_EQ(engine().gTimeGameTotal, 3500);
  EXPECT_EQ(engine().gScore, 1);
  EXPECT_EQ(text("textTimer"), "00:00:03") << "the timer stopped at validation";
  Calls expected = answered(1);
  expected.push_back("showAlert:" + hintAlert() + "||Jouer");
  EXPECT_EQ(takeCalls(), expected);
  EXPECT_EQ(text("textQuestion"), "2/3");

  // Pauses while the alert shows change nothing.
  quiz_->pause();
  loop().advanceTime(5000);
  quiz_->resume();
  startQuestion();
  loop().advanceTime(1200);
  answer(false);
  EXPECT_EQ(engine().gTimeGameTotal, 4700);
  expected = {"applyScroll:scrollQUIZ|y"};
  for (const auto& c : answered(0)) expected.push_back(c);
  expected.push_back("showAlert:" + hintAlert() + "||Jouer");
  EXPECT_EQ(takeCalls(), expected);
  EXPECT_EQ(text("textQuestion"), "3/3");

  startQuestion();
  loop().advanceTime(800);
  answer(true);
  EXPECT_EQ(engine().gScore, 2);
  expected = {"applyScroll:scrollQUIZ|y"};
  for (const auto& c : answered(1)) expected.push_back(c);
  expected.push_back("showAlert:Rattrapage||Jouer");
  EXPECT_EQ(takeCalls(), expected);
  EXPECT_TRUE(engine().gQuestionRepechageDone);

  // The second chance: its alert, then the hint alert of the question at place 3.
  ASSERT_TRUE(runPendingAlert());
  EXPECT_EQ(text("textQuestion"), "4/4");
  EXPECT_EQ(takeCalls(), Calls{"showAlert:" + hintAlert() + "||Jouer"});
  startQuestion();
  loop().advanceTime(1000);
  traces();
  answer(true);
  EXPECT_EQ(engine().gScore, 3);
  expected = {"applyScroll:scrollQUIZ|y"};
  for (const auto& c : answered(1)) expected.push_back(c);
  expected.push_back("end");
  EXPECT_EQ(takeCalls(), expected);
  // The host gives no `time`: the module's own traces it, just before `end`.
  EXPECT_EQ(traces(), std::vector<std::string>{"Time : 6500"});
  EXPECT_EQ(engine().gTimeGameTotal, 6500);

  // After the finish: the last frame stays, pause and resume do nothing.
  const std::string phase = engine().gPhase;
  quiz_->pause();
  loop().advanceTime(2000);
  quiz_->resume();
  EXPECT_EQ(engine().gTimeGameTotal, 6500);
  EXPECT_EQ(engine().gPhase, phase);
  quiz_->close();
  EXPECT_EQ(text("textTimer"), "00:00:00");
}

TEST_F(QuizPlayTest, PlaysEndByTheRightAnswersOfTheFirstN) {
  struct Case {
    std::vector<bool> answers;
    int score;
    int asked;
  };
  const std::vector<Case> cases = {
      {{true, true, true}, 3, 3},
      {{true, false, false}, 1, 3},
      {{false, true, true, true}, 3, 4},
      {{false, true, true, false}, 2, 4},
  };
  for (const auto& c : cases) {
    freshRuntime();
    writeQuiz(textQuiz(5, 3, true));
    startQuiz(Value(hostRecord()));
    drain();
    for (bool right : c.answers) answer(right);
    EXPECT_EQ(engine().gScore, c.score);
    EXPECT_EQ(engine().gQuestion + 1, c.asked);
    const Calls calls = takeCalls();
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showAlert:Rattrapage||Jouer"),
              c.asked == 4 ? 1 : 0);
    EXPECT_EQ(traces().back(), "Time : " + std::to_string(engine().gTimeGameTotal));
  }
}

// The grouping is the engine's `testeIndiceDouble` too.
TEST_F(QuizPlayTest, TheEngineGroupsHintsUnderItsOwnName) {
  copyQuiz("QZ001");
  startQuiz(Value(hostRecord()));
  drain();
  engine().quiz.gListeOrdreQuestion = {0, 2, 1, 3, 4};  // hints h1 h2 h1 h3 h2
  engine().testeIndiceDouble();
  // The third question moves in front of the first one of its hint: h1 h1 h2 h3 h2.
  EXPECT_EQ(engine().quiz.gListeOrdreQuestion, (std::vector<int>{1, 0, 2, 3, 4}));
}
