/*
 * Drives a quiz module from a test the way a host screen would: it puts a quiz file in the package
 * folder, hands the module a record of host callbacks, starts it on the stage and answers by
 * pointer taps. The callbacks write to one shared log and keep the actions of the latest alert,
 * which the test runs later by hand. The usual order is copy or write the quiz, hostRecord,
 * startQuiz, drain, then runPendingAlert or answer.
 */
#include "QuizFixture.h"

#include <filesystem>
#include <fstream>

#include "QZZ/QuizClipAccess.h"
#include "QuizMovieLoad.h"
#include "platform/input/InputManager.h"
#include "platform/value/Function.h"

using platform::Args;
using platform::Value;

QuizFixture::QuizFixture() {
  freshRuntime();
}

QuizFixture::~QuizFixture() {
  quiz_.reset();
  record_.reset();
  pendingStart_ = pendingCancel_ = Value();
}

void QuizFixture::freshRuntime() {
  // stage_ is still null on the call from the constructor, so that pass skips the release and
  // restart. Later passes let go of the quiz, the record and the kept actions before restart(),
  // and empty the log so a new case does not see old calls.
  if (stage_) {
    quiz_.reset();
    record_.reset();
    pendingStart_ = pendingCancel_ = Value();
    calls_.clear();
    restart();
  }
  platform::StageSettings s;
  s.width = 640;
  s.height = 960;
  stage_ = &platform::Stage::install(rt(), s);
  ASSERT_TRUE(quiz_test::loadQuizMovie(rt()));
  traces();
}

void QuizFixture::copyQuiz(const std::string& name, const std::string& to) {
  const auto target = rt().settings().packageDir / to;
  std::filesystem::create_directories(target);
  std::filesystem::copy(
      std::filesystem::path(GUIDE_TEST_DATA) / "quiz" / name, target,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void QuizFixture::writeQuiz(const std::string& xml, const std::string& folder) {
  const auto target = rt().settings().packageDir / folder;
  std::filesystem::create_directories(target);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a quiz can load it. Binary mode writes the bytes of the string unchanged.
  std::ofstream(target / "test_quiz.xml", std::ios::binary) << xml;
}

// The number of questions written and the nombreQuestions attribute are independent: textQuiz(3,
// 2, false) writes Q1 to Q3 with hints h1 to h3, but sets nombreQuestions to 2. The "Juste" answer
// comes before the "Faux" one.
std::string QuizFixture::textQuiz(int questions, int n, bool secondChance, bool explained) {
  std::string xml =
      "<quiz><datas><valider text=\"Valider\"/>"
      "<result textSUITE=\"Suite\" textOK=\"Bravo\" textBAD=\"Raté\" textBAD2=\"Il fallait :\"/>"
      "<etape text=\"Étape\" nombreQuestions=\"" +
      std::to_string(n) + "\" questionRepechage=\"" + (secondChance ? "true" : "false") +
      "\"/><indices>";
  for (int q = 1; q <= questions; ++q)
    xml += "<indice id=\"h" + std::to_string(q) + "\" text=\"Indice " + std::to_string(q) + "\"/>";
  xml +=
      "</indices><popUps jouerText=\"Jouer\"><popUpPret text1=\"Prêt ?\" text2=\"Indice : \"/>"
      "<popUpRepechage text=\"Rattrapage\"/></popUps><reponseDefault text=\"Réponse\"/>"
      "</datas><list>";
  for (int q = 1; q <= questions; ++q) {
    const std::string id = std::to_string(q);
    xml += "<question id=\"Q" + id + "\" text=\"Question " + id + "\" indiceID=\"h" + id +
           "\"><answer text=\"Juste " + id + "\"/><answer text=\"Faux " + id + "\"/>";
    if (explained) xml += "<explication text=\"Parce que " + id + "\"/>";
    xml += "</question>";
  }
  return xml + "</list></quiz>";
}

std::shared_ptr<platform::Record> QuizFixture::hostRecord(bool isPad) {
  // Copies of this lambda live on in the callbacks and hold a plain this, so the record must not
  // be called once the fixture is gone.
  auto log = [this](std::string entry) { calls_.push_back(std::move(entry)); };
  auto r = platform::makeRecord();
  r->put("isPad", isPad);
  r->put("textQuestion", Value(platform::makeRecord({{"text", ""}})));
  r->put("textTimer", Value(platform::makeRecord({{"text", ""}})));
  r->put("gameAlert", Value(platform::Function::make(
                          [this, log](const Args& a) {
                            log("gameAlert:" + platform::arg(a, 0).toText());
                            pendingStart_ = platform::arg(a, 1);
                            pendingCancel_ = platform::arg(a, 2);
                            return Value();
                          },
                          3, 3)));
  // Here the action is argument 3, counted from 0, after the three logged texts; pendingCancel_
  // keeps whatever an earlier gameAlert left.
  r->put("showAlert", Value(platform::Function::make(
                          [this, log](const Args& a) {
                            log("showAlert:" + platform::arg(a, 0).toText() + "|" +
                                platform::arg(a, 1).toText() + "|" + platform::arg(a, 2).toText());
                            pendingStart_ = platform::arg(a, 3);
                            return Value();
                          },
                          1, 7)));
  // Plays the host's scroller: it logs argument 0 and whether y is set in argument 2, then puts a
  // scroll record on the object in argument 1. Calls to that record's apply and refresh land in
  // the same log, so tests can count them.
  r->put(
      "applyScroll",
      Value(platform::Function::make(
          [log](const Args& a) {
            log("applyScroll:" + platform::arg(a, 0).toText() + "|" +
                (platform::arg(a, 2).get("y").toBool() ? "y" : "-"));
            auto scroll = platform::makeRecord(
                {{"apply", Value(platform::Function::make0([log] { log("scroll.apply"); }))},
                 {"refresh", Value(platform::Function::make0([log] { log("scroll.refresh"); }))}});
            platform::arg(a, 1).set("scroll", Value(scroll));
            return Value();
          },
          4, 4)));
  r->put("removeScroll", Value(platform::Function::make(
                             [log](const Args& a) {
                               log("removeScroll:" + platform::arg(a, 0).toText());
                               return Value();
                             },
                             2, 2)));
  r->put("addScore", Value(platform::Function::make(
                         [log](const Args& a) {
                           log("addScore:" + platform::arg(a, 0).toText());
                           return Value();
                         },
                         1, 1)));
  r->put("end", Value(platform::Function::make(
                    [log](const Args&) {
                      log("end");
                      return Value();
                    },
                    0, 0)));
  r->put("openImage", Value(platform::Function::make(
                          [log](const Args& a) {
                            log("openImage:" + platform::arg(a, 0).toText());
                            return Value();
                          },
                          1, 1)));
  record_ = r;
  return r;
}

std::shared_ptr<qzz::QUIZMain> QuizFixture::startQuiz(const Value& callback,
                                                      const std::string& path, double height) {
  quiz_ = qzz::QUIZMain::create();
  stage_->addChild(quiz_);
  // height goes only into the record passed to init. The stage itself stays 960 high, so a smaller
  // value gives the quiz a short screen while tap() still clips to 960.
  quiz_->init(Value(std::static_pointer_cast<platform::Object>(stage_->shared_from_this())),
              Value(platform::makeRecord({{"stageWidth", 640}, {"stageHeight", height}})), callback,
              path);
  return quiz_;
}

void QuizFixture::drain() {
  loop().pumpUntil([this] { return loop().pendingPosts() == 0; }, 2000);
}

void QuizFixture::tapAt(double x, double y) {
  auto& input = platform::InputManager::of(rt());
  input.pointerDown(x, y);
  input.pointerUp(x, y);
}

void QuizFixture::tap(const platform::DisplayObject& target) {
  // The bounds are in stage coordinates and are cut to the stage height, so the tap lands on a
  // part that is on screen: an element from 900 to 1100 is tapped at (900 + 960) / 2 = 930, not at
  // 1000.
  const platform::Rect r = target.getBounds(nullptr);
  const double top = std::max(r.y, 0.0);
  const double bottom = std::min(r.y + r.height, 960.0);
  tapAt(r.x + r.width / 2, (top + bottom) / 2);
}

std::vector<std::string> QuizFixture::takeCalls() {
  return std::exchange(calls_, {});
}

std::string QuizFixture::text(const std::string& entry) const {
  return record_->at(entry).get("text").toText();
}

// Goes by the goodAnswwer flag, not by position, and skips blocks that are absent. With several
// wrong answers the lowest-numbered block is returned.
std::shared_ptr<platform::MovieClip> QuizFixture::answerBlock(bool right) {
  for (int i = 1; i <= 6; ++i) {
    auto block = qzz::clipNamed(engine().mcQUIZ().get(), "BLOC_REPONSE_" + std::to_string(i));
    if (block && block->tryGet("goodAnswwer").toBool() == right) return block;
  }
  return nullptr;
}

bool QuizFixture::runPendingAlert() {
  if (!pendingStart_.isFunction()) return false;
  // The action is taken out before it runs, because it may raise another alert during the call or
  // the drain; clearing the field afterwards would lose that new action.
  const Value start = std::exchange(pendingStart_, Value());
  start.call({Value(platform::makeRecord({{"index", "0"}}))});
  drain();
  return true;
}

void QuizFixture::answer(bool right) {
  // A turn either runs a waiting alert or lets time pass. Twenty turns move the clock by at most
  // 20 × 50 = 1000 before the assertion below reports that no question became active.
  for (int i = 0; i < 20 && !engine().questionActive(); ++i) {
    if (!runPendingAlert()) loop().advanceTime(50);
  }
  ASSERT_TRUE(engine().questionActive());
  auto block = answerBlock(right);
  ASSERT_TRUE(block) << "no " << (right ? "right" : "wrong") << " answer";
  tap(*block);
  ASSERT_TRUE(quiz_->BLOC_VALIDER()->visible());
  tap(*quiz_->BLOC_VALIDER());
  ASSERT_FALSE(engine().questionActive());
  if (engine().gPhase == "explication") {
    ASSERT_TRUE(quiz_->BLOC_SUITE()->visible());
    tap(*quiz_->BLOC_SUITE());
  }
  drain();
}
