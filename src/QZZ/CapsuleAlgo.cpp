/*
 * Runs the quiz engine's life from creation to teardown: it takes clips, path and size from the
 * module, loads the quiz file and hands a playable quiz to initQUIZ. The load started by start()
 * comes back through recupXml. The pause methods gather the time to leave out of a question's play
 * time, and destroy() undoes what the current gPhase has under way. closed_ is the shared stop
 * mark, set by destroy() or by a start that lacks a clip.
 */
#include "QZZ/CapsuleAlgo.h"

#include "QZZ/LoadQuizXML.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "QZZ/com/pelorin/engine/errors/GameEngineError.h"
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"
#include "platform/core/Runtime.h"

namespace qzz {

using platform::Value;

std::shared_ptr<CapsuleAlgo> CapsuleAlgo::create(QUIZMain& module) {
  std::shared_ptr<CapsuleAlgo> engine(new CapsuleAlgo(module));
  // Starting waits until the shared pointer exists: action() takes weak_from_this(), which would
  // be empty inside the constructor, and its handlers would then do nothing.
  engine->start();
  return engine;
}

// The module must already be owned by a shared_ptr, or shared_from_this() throws. Only a weak
// reference to it is kept, so the engine does not keep its module alive.
CapsuleAlgo::CapsuleAlgo(QUIZMain& module)
    : module_(std::static_pointer_cast<QUIZMain>(module.shared_from_this())),
      path_(module.path()),
      BT_MOVE_(module.BT_MOVE()),
      BLOC_VALIDER_(module.BLOC_VALIDER()),
      BLOC_SUITE_(module.BLOC_SUITE()),
      mcQUIZ_(module.mcQUIZ()),
      CADRE_(module.CADRE()) {
  if (module.callback()) callback_ = std::make_shared<QuizCallback>(module.callback());
  if (module.size()) stageHeight_ = module.size()->at("stageHeight").toNumber();
}

CapsuleAlgo::~CapsuleAlgo() {
  // Quietly: the runtime may be going down.
  if (timerJEU) timerJEU->stop();
  if (waitForLoading) waitForLoading->stop();
  if (mediasManager) mediasManager->destroy();
}

std::int64_t CapsuleAlgo::now() const {
  return platform::Runtime::current().clock().getTimer();
}

std::string CapsuleAlgo::path() const {
  return path_;
}

void CapsuleAlgo::trace(const std::string& text) const {
  platform::Runtime::current().trace().write("QUIZ : " + text);
}

void CapsuleAlgo::start() {
  if (!BT_MOVE_ || !BLOC_VALIDER_ || !BLOC_SUITE_ || !mcQUIZ_ || !CADRE_) {
    trace("the QUIZ clip lacks BT_MOVE, BLOC_VALIDER, BLOC_SUITE, mcQUIZ or CADRE");
    closed_ = true;
    return;
  }
  if (callback_) {
    BT_MOVE_->setVisible(false);
    isPad_ = callback_->isPad();
  }
  startUpState();
  gPhase = "chargeXML";
  loadXml_ = std::make_unique<LoadQuizXML>(path_ + "test_quiz.xml");
  loadXml_->execute(
      action([](CapsuleAlgo& e, const platform::Args& a) { e.recupXml(platform::arg(a, 0)); },
             "recupXml"));
}

void CapsuleAlgo::recupXml(const Value& result) {
  if (closed_) {
    trace("quiz file arrived after close: ignored");
    return;
  }
  auto root =
      result.isObject() ? result.asObject()->tryGet("xml").as<platform::XmlNode>() : nullptr;
  if (!root) {
    const std::string error =
        result.isObject() ? result.asObject()->tryGet("error").toText() : std::string();
    platform::Runtime::current().trace().write(error);
    throw GameEngineError("config file not found, check test_quiz.xml : " + error);
  }
  std::string error;
  const bool ok = quiz.read(root, error);
  // Both button texts are set before the result is looked at, so they are filled in even for a
  // file that cannot be played.
  if (auto f = fieldNamed(BLOC_VALIDER_.get(), "valider")) f->setText(quiz.validerText);
  if (auto f = fieldNamed(BLOC_SUITE_.get(), "suite")) f->setText(quiz.suiteText);
  if (!ok) {
    trace("quiz file not playable: " + error);
    return;
  }
  for (const auto& note : quiz.notes) trace(note);
  gQuestion = 0;
  initQUIZ();
}

void CapsuleAlgo::pause() {
  // A second pause is ignored; otherwise it would move gTopPause forward and lose the time already
  // paused.
  if (!active_ || closed_ || gPauseOn) return;
  gTopPause = now();
  gPauseOn = true;
}

void CapsuleAlgo::resume() {
  if (!active_ || closed_ || !gPauseOn) return;
  // Pauses add up: one from 5000 to 8000 adds 3000 to gTimePause.
  gTimePause += now() - gTopPause;
  gPauseOn = false;
}

void CapsuleAlgo::destroy() {
  videDoubleClic();
  if (mediasManager) {
    mediasManager->destroy();
    mediasManager.reset();
  }
  stopTimer();
  if (callback_) callback_->writeText("textTimer", "00:00:00");
  if (gPhase == "initQUIZ") {
    stopWait();
  } else if (gPhase == "activeQUIZ") {
    desactiveQUIZ();
  } else if (gPhase == "explication") {
    if (BLOC_SUITE_ && suiteHandler_.isObject())
      BLOC_SUITE_->removeEventListener(platform::events::kMouseUp, suiteHandler_);
  }
  // The steps above run on every call, also when start() had closed the engine early; those below
  // run once.
  if (closed_) return;
  closed_ = true;
  active_ = false;
  awaitingNext_ = false;
  // A file or a picture that arrives later does nothing.
  if (loadXml_) loadXml_->destroy();
  if (BT_MOVE_ && moveHandler_.isObject())
    BT_MOVE_->removeEventListener(platform::events::kMouseUp, moveHandler_);
  // The host's scroll entry would outlive the module.
  if (callback_ && scrollApplied_) {
    scrollApplied_ = false;
    callback_->call("removeScroll", {"scrollQUIZ", Value(mcQUIZ_)});
  }
}

int CapsuleAlgo::getPosXml(const platform::XmlNode& element, std::string_view name) {
  const auto attributes = element.attributes();
  for (std::size_t i = 0; i < attributes.size(); ++i)
    if (attributes[i].first == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qzz
