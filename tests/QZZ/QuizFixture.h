#pragma once
// A runtime with a 640 × 960 stage and the quiz movie loaded, the sample quizzes copied
// into the package folder, a host record that logs every call, and taps through the
// input layer.

#include <memory>
#include <string>
#include <vector>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "platform/display/Stage.h"
#include "platform/value/Record.h"
#include "support/TestRuntime.h"

class QuizFixture : public testing_support::RuntimeTest {
 protected:
  QuizFixture();
  ~QuizFixture() override;

  // A fresh runtime and stage for the next case of a table.
  void freshRuntime();
  // Copies tests/data/quiz/<name> to <package>/<to>.
  void copyQuiz(const std::string& name, const std::string& to = "data/QZ001");
  // Writes a quiz file at <package>/<folder>/test_quiz.xml.
  void writeQuiz(const std::string& xml, const std::string& folder = "data/QZ001");
  // A quiz file of TT questions: one per hint, each with an explanation when `explained`.
  static std::string textQuiz(int questions, int n, bool secondChance, bool explained = true);
  // A module callback record like the step screen's: text fields as records, every
  // action logged; the alerts keep their actions for the test to run.
  std::shared_ptr<platform::Record> hostRecord(bool isPad = false);
  // Creates the module on the stage and starts it.
  std::shared_ptr<qzz::QUIZMain> startQuiz(const platform::Value& callback,
                                           const std::string& path = "data/QZ001/",
                                           double height = 960);
  // Runs the work of pending loads without moving the clock.
  void drain();
  // Press and release at the middle of the element's visible part.
  void tap(const platform::DisplayObject& target);
  void tapAt(double x, double y);

  qzz::CapsuleAlgo& engine() { return *quiz_->capsQuiz(); }
  platform::Stage& stage() { return *stage_; }
  // The host calls logged since the last take.
  std::vector<std::string> takeCalls();
  std::string text(const std::string& entry) const;
  // The answer block holding a right (or a wrong) answer.
  std::shared_ptr<platform::MovieClip> answerBlock(bool right);
  // Runs the start or next action an alert left; false when none waits.
  bool runPendingAlert();
  // Answers the active question (right or wrong) and goes past its explanation.
  void answer(bool right);

  std::shared_ptr<qzz::QUIZMain> quiz_;
  std::shared_ptr<platform::Record> record_;
  platform::Value pendingStart_, pendingCancel_;
  std::vector<std::string> calls_;

 private:
  platform::Stage* stage_ = nullptr;
};
