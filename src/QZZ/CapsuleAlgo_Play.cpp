// The play: preparing each question, its pictures, activation, selection, validation,
// the play time, the explanation and the end of each question.

#include <cmath>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "QZZ/TimeFormat.h"
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayEvents.h"
#include "platform/value/List.h"

namespace qzz {

using platform::Args;
using platform::Value;
namespace events = platform::events;

namespace {

constexpr std::uint32_t kSelectedBackground = 0xAACBFC;
constexpr std::uint32_t kSelectedButton = 0xEB6A08;

// Takes `currentTarget`, the object the handler was registered on, so a press on a drawing inside
// an answer block still yields the whole block. Gives null when the value is no platform event or
// its target is no movie clip; `downAnswer` and `upAnswer` both return on null.
std::shared_ptr<platform::MovieClip> targetClip(const Value& event) {
  const auto* e = event.ptr<platform::Event>();
  return e ? std::dynamic_pointer_cast<platform::MovieClip>(e->currentTarget()) : nullptr;
}

// With no colour the part gets a default transform, which takes an earlier tint away. A block that
// lacks the named part is left as it is.
void setTint(const std::shared_ptr<platform::MovieClip>& block, std::string_view part,
             std::optional<std::uint32_t> color) {
  auto clip = childNamed(block.get(), part);
  if (!clip) return;
  clip->setColorTransform(color ? platform::ColorTransform::tint(*color)
                                : platform::ColorTransform());
}

}  // namespace

// ---- preparing a question ----

void CapsuleAlgo::initQUIZ() {
  if (closed_) return;
  const int k = gQuestion;
  // `gQuestion` is a place in the drawn order, while `gQuestionNum` is the question found at that
  // place and indexes the other lists. A place outside the order ends the game instead of reading
  // past the list.
  if (k < 0 || k >= static_cast<int>(quiz.gListeOrdreQuestion.size())) {
    trace("no question at place " + std::to_string(k));
    finish();
    return;
  }
  gSameIndiceQuePrecedent = false;
  gQuestionNum = quiz.gListeOrdreQuestion[static_cast<std::size_t>(k)];
  const std::string alertText = quiz.popUpPretText1 + "\n" + quiz.popUpPretText2 + quiz.etapeText +
                                "\n" + quiz.indiceText(gQuestionNum);
  // The first question has no predecessor, so the flag stays false for it and its opening alert is
  // shown.
  if (k > 0) {
    const int before = quiz.gListeOrdreQuestion[static_cast<std::size_t>(k - 1)];
    gSameIndiceQuePrecedent = quiz.indiceID(before) == quiz.indiceID(gQuestionNum);
  }
  if (callback_) {
    const int n = quiz.gNbQuestionToDo;
    // Places count from 0. With 3 questions to do, place 0 shows "1/3" and place 2 shows "3/3";
    // the extra question at place 3 shows "4/4" rather than "4/3".
    const std::string counter = k == n ? std::to_string(n + 1) + "/" + std::to_string(n + 1)
                                       : std::to_string(k + 1) + "/" + std::to_string(n);
    callback_->writeText("textQuestion", counter);
  }
  gNbReponse = static_cast<int>(quiz.gListeReponse[static_cast<std::size_t>(gQuestionNum)].size());
  ImagesLoaded = false;
  gLabel = QuizData::labelOfType(quiz.gListeTypeQR[static_cast<std::size_t>(gQuestionNum)]);
  mcQUIZ_->gotoAndStop("E5");

  const std::vector<std::string> pictures = quiz.picturesToLoad(gQuestionNum);
  if (pictures.empty()) {
    // With nothing to load and the same `indiceID` as before, there is neither a picture nor an
    // alert to wait for, so the question is built at once.
    ImagesLoaded = true;
    if (gSameIndiceQuePrecedent) {
      suiteInitQUIZ();
      return;
    }
  }
  // Must be set before the loading and the direct start below, because `lanceQUIZ` returns in any
  // other phase.
  gPhase = "initQUIZ";
  if (!pictures.empty()) loadPictures(pictures);
  // Stand-alone play has no alert to wait for: it starts here when no picture is needed, otherwise
  // from `finChargeImage`.
  if (!callback_) {
    if (ImagesLoaded) lanceQUIZ();
    return;
  }
  // The first question offers two actions, start or `destroy`, and later ones only the start. When
  // the `indiceID` repeats no alert is shown, and `finChargeImage` goes on by itself.
  if (k == 0) {
    callback_->call("gameAlert",
                    {alertText,
                     action([](CapsuleAlgo& e, const Args& a) { e.lanceQUIZ(platform::arg(a, 0)); },
                            "lanceQUIZ"),
                     action([](CapsuleAlgo& e, const Args&) { e.destroy(); }, "destroy")});
  } else if (!gSameIndiceQuePrecedent) {
    callback_->call("showAlert",
                    {alertText, "", quiz.jouerText,
                     action([](CapsuleAlgo& e, const Args& a) { e.lanceQUIZ(platform::arg(a, 0)); },
                            "lanceQUIZ")});
  }
}

void CapsuleAlgo::loadPictures(const std::vector<std::string>& pictures) {
  mediasManager = std::make_shared<MediasManager>();
  auto descriptions = platform::makeList();
  for (const auto& file : pictures)
    descriptions->push(Value(platform::makeRecord({{"id", file},
                                                   {"path", path_ + "Images/" + file},
                                                   {"type", "jpg"},
                                                   {"data", Value(platform::makeRecord())},
                                                   {"asVersion", 0}})));
  // The completion holds the algorithm weakly, so a load under way does not keep it alive.
  std::weak_ptr<CapsuleAlgo> weak = weak_from_this();
  auto manager = mediasManager;
  mediasManager->addAndInitMedias(Value(descriptions), [weak, manager] {
    auto self = weak.lock();
    // Only the manager of the current question reports in.
    if (self && self->mediasManager == manager) self->finChargeImage();
  });
}

void CapsuleAlgo::finChargeImage() {
  if (closed_) return;
  ImagesLoaded = true;
  // For a repeated `indiceID` no alert was shown, so the question is built from here. With a host
  // and a new one, only the flag changes: the alert's action, or the wait timer it started, reads
  // it and goes on.
  if (gSameIndiceQuePrecedent)
    suiteInitQUIZ();
  else if (!callback_)
    lanceQUIZ();
}

void CapsuleAlgo::lanceQUIZ(const Value&) {
  // Lets a start through only between `initQUIZ` and the activation. The `waitForLoading` test
  // keeps a repeated call from starting a second timer.
  if (closed_ || active_ || gPhase != "initQUIZ" || waitForLoading) return;
  if (ImagesLoaded) {
    suiteInitQUIZ();
    return;
  }
  // The player may answer the alert before the pictures are in, so the flag is polled every 50 ms
  // until `finChargeImage` sets it.
  waitForLoading = std::make_shared<platform::Timer>(50);
  waitHandler_ = action(
      [](CapsuleAlgo& e, const Args&) {
        if (!e.ImagesLoaded) return;
        // The timer is ended before the question is built, so no later tick can build it again.
        e.stopWait();
        e.suiteInitQUIZ();
      },
      "waitForLoading");
  waitForLoading->addEventListener(events::kTimer, waitHandler_);
  waitForLoading->start();
}

// Removal passes the same `waitHandler_` value that was registered. Dropping the timer also
// reopens `lanceQUIZ`, which refuses to run while one exists.
void CapsuleAlgo::stopWait() {
  if (!waitForLoading) return;
  waitForLoading->stop();
  waitForLoading->removeEventListener(events::kTimer, waitHandler_);
  waitForLoading.reset();
}

// ---- activation ----

void CapsuleAlgo::activeQUIZ() {
  gReponse.reset();
  downHandler_ = action(
      [](CapsuleAlgo& e, const Args& a) {
        e.downAnswer(targetClip(platform::arg(a, 0)), platform::arg(a, 0));
      },
      "downAnswer");
  upHandler_ = action(
      [](CapsuleAlgo& e, const Args& a) {
        e.upAnswer(targetClip(platform::arg(a, 0)), platform::arg(a, 0));
      },
      "upAnswer");
  for (const auto& block : answerBlocks_) {
    block->addEventListener(events::kMouseDown, downHandler_);
    block->addEventListener(events::kMouseUp, upHandler_);
  }
  donneDoubleClic();
  validerHandler_ = action([](CapsuleAlgo& e, const Args&) { e.validate(); }, "initBLOC_VALIDER");
  BLOC_VALIDER_->addEventListener(events::kMouseUp, validerHandler_);
  if (!callback_) initBT_MOVE();
  // The clock of this question starts here, after the alert and the loading, so neither counts as
  // play time. `gTimeGameTotal` keeps the sum of the earlier questions.
  gTopTimeGame = now();
  gTimePause = 0;
  gPauseOn = false;
  gPhase = "activeQUIZ";
  active_ = true;
  if (callback_) {
    scrollApplied_ = true;
    callback_->call("applyScroll", {"scrollQUIZ", Value(mcQUIZ_),
                                    Value(platform::makeRecord({{"y", true}})), Value(CADRE_)});
    // The host may close the module from inside its own entry, so `closed_` is read again before
    // the timer is made.
    if (closed_) return;
    timerJEU = std::make_shared<platform::Timer>(1000);
    timerHandler_ = action([](CapsuleAlgo& e, const Args&) { e.tickTimer(); }, "timerJEU");
    timerJEU->addEventListener(events::kTimer, timerHandler_);
    timerJEU->start();
  }
}

// Shows earlier questions plus this one, less its pauses. With a total of 12000, a start at 50000,
// now 58000 and pauses of 3000, the text is made from 12000 + 8000 - 3000 = 17000. Nothing is
// written during a pause, whose length is not yet in `gTimePause`.
void CapsuleAlgo::tickTimer() {
  if (!active_ || gPauseOn || closed_ || !callback_) return;
  callback_->writeText(
      "textTimer", TimeFormat::formatTime(
                       static_cast<double>(gTimeGameTotal + (now() - gTopTimeGame) - gTimePause),
                       TimeFormat::SECONDS));
}

void CapsuleAlgo::stopTimer() {
  if (!timerJEU) return;
  timerJEU->stop();
  timerJEU->removeEventListener(events::kTimer, timerHandler_);
  timerJEU.reset();
}

// Pointer heights are brought from stage to module coordinates, so the distance compared in
// `upAnswer` is in the module's own units. Without a module the stage value is used as it is.
double CapsuleAlgo::pointerY(const Value& event) const {
  const double stageX = event.isObject() ? event.asObject()->tryGet("stageX").toNumber() : 0;
  const double stageY = event.isObject() ? event.asObject()->tryGet("stageY").toNumber() : 0;
  auto module = module_.lock();
  return module ? module->globalToLocal({stageX, stageY}).y : stageY;
}

void CapsuleAlgo::callScroll(const char* operation) {
  const Value scroll = mcQUIZ_->tryGet("scroll");
  if (!scroll.isObject()) return;
  const Value fn = scroll.asObject()->tryGet(operation);
  if (fn.isFunction()) fn.call({});
}

// ---- selection ----

void CapsuleAlgo::downAnswer(const std::shared_ptr<platform::MovieClip>& block,
                             const Value& event) {
  if (!active_ || !block) return;
  // Kept on the block itself, where `upAnswer` reads it back to tell a tap from a drag.
  block->set("downY", pointerY(event));
}

void CapsuleAlgo::upAnswer(const std::shared_ptr<platform::MovieClip>& block, const Value& event) {
  if (!active_ || !block) return;
  const double upY = pointerY(event);
  block->set("upY", upY);
  const double downY = block->tryGet("downY").toNumber();
  // A press at 100 released at 115 is a tap; released at 125 it is a scroll and selects nothing.
  // When the content fits in the frame there is nothing to scroll, so a release counts at any
  // distance.
  const bool tap = std::fabs(downY - upY) < 20 || CADRE_->height() >= mcQUIZ_->height();
  if (!tap) return;
  const double origHeight = CADRE_->tryGet("origHeight").toNumber();
  // The former choice loses its tints first, so at most one block is marked. Tapping the chosen
  // block again withdraws the choice, hides the validation block and gives the frame its full
  // height back.
  if (gReponse) {
    setTint(gReponse, "FOND", std::nullopt);
    setTint(gReponse, "BT", std::nullopt);
    if (gReponse == block) {
      BLOC_VALIDER_->setVisible(false);
      gReponse.reset();
      CADRE_->setHeight(origHeight);
      callScroll("apply");
      return;
    }
  }
  setTint(block, "FOND", kSelectedBackground);
  setTint(block, "BT", kSelectedButton);
  gReponse = block;
  BLOC_VALIDER_->setVisible(true);
  // Room is made for the validation block: with an original height of 400 and a block of 60 the
  // frame becomes 340. Starting from `origHeight` keeps it at 340 when the player moves from one
  // answer to another.
  CADRE_->setHeight(origHeight - BLOC_VALIDER_->height());
  callScroll("apply");
}

// ---- validation ----

void CapsuleAlgo::validate() {
  if (!active_ || !gReponse || !BLOC_VALIDER_->visible()) return;
  const std::int64_t t = now();
  // A pause still under way ends here.
  if (gPauseOn) gTimePause += t - gTopPause;
  // Runs after an open pause has been added and before the counters are cleared; another order
  // would count paused time as play.
  gTimeGameTotal += t - gTopTimeGame - gTimePause;
  gTimePause = 0;
  gTopPause = 0;
  gPauseOn = false;
  active_ = false;
  stopTimer();
  BLOC_VALIDER_->setVisible(false);
  BLOC_VALIDER_->removeEventListener(events::kMouseUp, validerHandler_);
  desactiveQUIZ();
  const bool right = gReponse->tryGet("goodAnswwer").toBool();
  // The score grows by `gNbPoints`, but the host is told only 1 or 0.
  if (right) gScore += gNbPoints;
  if (callback_) {
    callback_->call("addScore", {right ? 1 : 0});
    if (closed_) return;
  }
  testeExplication(right);
}

void CapsuleAlgo::desactiveQUIZ() {
  for (const auto& block : answerBlocks_) {
    block->removeEventListener(events::kMouseDown, downHandler_);
    block->removeEventListener(events::kMouseUp, upHandler_);
  }
  if (BLOC_VALIDER_ && validerHandler_.isObject())
    BLOC_VALIDER_->removeEventListener(events::kMouseUp, validerHandler_);
}

// ---- double taps on pictures ----

void CapsuleAlgo::donneDoubleClic() {
  // Made once and reused, so that `videDoubleClic` removes the very handler that was registered.
  if (!doubleClickHandler_.isObject())
    doubleClickHandler_ = action(
        [](CapsuleAlgo& e, const Args& a) {
          const auto* ev = platform::arg(a, 0).ptr<platform::Event>();
          const auto target = ev ? ev->currentTarget() : nullptr;
          if (!target || !e.callback_) return;
          e.callback_->call("openImage", {target->tryGet("path")});
        },
        "donneDoubleClic");
  for (const auto& holder : gListeMcImage) {
    holder->setDoubleClickEnabled(true);
    holder->addEventListener(events::kDoubleClick, doubleClickHandler_);
  }
}

void CapsuleAlgo::videDoubleClic() {
  for (const auto& holder : gListeMcImage) {
    holder->setDoubleClickEnabled(false);
    if (doubleClickHandler_.isObject())
      holder->removeEventListener(events::kDoubleClick, doubleClickHandler_);
  }
  // Emptying the list makes a second call harmless; `finQuestion` makes one after
  // `testeExplication` already has.
  gListeMcImage.clear();
}

// ---- explanation and end of a question ----

void CapsuleAlgo::testeExplication(bool right) {
  videDoubleClic();
  if (!quiz.hasExplication(gQuestionNum)) {
    finQuestion();
    return;
  }
  std::string label = right ? "GOOD" : "BAD";
  // Types "1" and "2" take the picture variant only if the explanation has an image: a wrong
  // answer gives "BAD" without one and "BAD_I" with one. Other types always take "_I".
  if (gLabel == "1" || gLabel == "2") {
    gCorrectIDimageR = quiz.explicationImage(gQuestionNum);
    if (!gCorrectIDimageR.empty()) label += "_I";
  } else {
    label += "_I";
  }
  BLOC_SUITE_->gotoAndStop(right ? 1 : 2);
  goLabelExplication(label);
  donneDoubleClic();
  BLOC_SUITE_->setX(BLOC_VALIDER_->x());
  BLOC_SUITE_->setY(BLOC_VALIDER_->y());
  BLOC_SUITE_->setVisible(true);
  // As while an answer is chosen, the content scrolls in the room above the block, so
  // that the whole explanation can be read.
  CADRE_->setHeight(CADRE_->tryGet("origHeight").toNumber() - BLOC_SUITE_->height());
  callScroll("apply");
  suiteHandler_ = action(
      [](CapsuleAlgo& e, const Args&) {
        // A hidden block ignores further releases, so the question ends once.
        if (e.closed_ || !e.BLOC_SUITE_->visible()) return;
        e.BLOC_SUITE_->setVisible(false);
        e.BLOC_SUITE_->removeEventListener(events::kMouseUp, e.suiteHandler_);
        e.finQuestion();
      },
      "suite");
  BLOC_SUITE_->addEventListener(events::kMouseUp, suiteHandler_);
  if (!callback_) initBT_MOVE();
  gPhase = "explication";
}

void CapsuleAlgo::finQuestion() {
  // Undoes the shortening made for the validation or explanation block before the next question is
  // laid out.
  CADRE_->setHeight(CADRE_->tryGet("origHeight").toNumber());
  callScroll("refresh");
  if (callback_) {
    scrollApplied_ = false;
    callback_->call("removeScroll", {"scrollQUIZ", Value(mcQUIZ_)});
    if (closed_) return;
  }
  videDoubleClic();
  if (mediasManager) {
    mediasManager->destroy();
    mediasManager.reset();
  }
  const int k = gQuestion;
  const int n = quiz.gNbQuestionToDo;
  // With 3 questions to do, places 0 and 1 lead on. After place 2, a score of exactly 2 earns one
  // extra question when `gQuestionRepechage` is set; after it, at place 3, neither test holds and
  // the game ends.
  if (k < n - 1) {
    goNextQuestion();
  } else if (quiz.gQuestionRepechage && k == n - 1 && gScore == n - 1 && !gQuestionRepechageDone) {
    gQuestionRepechageDone = true;
    if (!callback_) {
      goNextQuestion();
      return;
    }
    // Set before the host is called, since it may run the action at once. `nextQuestion` clears
    // it, so a repeated action does not skip a question.
    awaitingNext_ = true;
    callback_->call(
        "showAlert",
        {quiz.popUpRepechageText, "", quiz.jouerText,
         action([](CapsuleAlgo& e, const Args& a) { e.nextQuestion(platform::arg(a, 0)); },
                "nextQuestion")});
  } else {
    finish();
  }
}

void CapsuleAlgo::nextQuestion(const Value&) {
  if (closed_ || !awaitingNext_) return;
  awaitingNext_ = false;
  goNextQuestion();
}

void CapsuleAlgo::goNextQuestion() {
  gQuestion += 1;
  initQUIZ();
}

// The total time is reported before `end`, and `end` is not sent if the host closed the module on
// receiving the time. Stand-alone play has nobody to report to.
void CapsuleAlgo::finish() {
  if (!callback_) return;
  callback_->call("time", {static_cast<double>(gTimeGameTotal)});
  if (closed_) return;
  callback_->call("end");
}

}  // namespace qzz
