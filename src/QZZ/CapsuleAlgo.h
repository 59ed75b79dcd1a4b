#pragma once
// The quiz engine: reads the quiz file, orders the play, lays out and plays the
// questions, and reports points and time through the module callback record.
//
// Phases (gPhase): "chargeXML" while the file loads, "initQUIZ" while a question waits
// for its pictures and the alert's start, "activeQUIZ" from its activation, and
// "explication" while its explanation shows. Play time counts only while a question is
// active (from activation to validation), less the pauses within it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QZZ/QuizCallback.h"
#include "QZZ/QuizData.h"
#include "platform/core/Timer.h"
#include "platform/display/MovieClip.h"
#include "platform/value/Function.h"

namespace platform {
class TextField;
}

namespace qzz {

class QUIZMain;
class LoadQuizXML;
class MediasManager;

class CapsuleAlgo : public std::enable_shared_from_this<CapsuleAlgo> {
 public:
  // Reads the module's callback record, path, size and clips, and starts loading.
  static std::shared_ptr<CapsuleAlgo> create(QUIZMain& module);
  ~CapsuleAlgo();
  CapsuleAlgo(const CapsuleAlgo&) = delete;
  CapsuleAlgo& operator=(const CapsuleAlgo&) = delete;

  void pause();
  void resume();
  void close() { destroy(); }
  void destroy();

  // Actions handed to the host's alerts (their argument is not read).
  void lanceQUIZ(const platform::Value& result = {});
  // Acts only while the second-chance alert waits for it.
  void nextQuestion(const platform::Value& result = {});
  // The loader's completion.
  void recupXml(const platform::Value& result);

  // Layout (public for the tests of the layout numbers).
  void suiteInitQUIZ();
  std::shared_ptr<platform::Sprite> showImage(
      const std::string& id, const std::shared_ptr<platform::DisplayObject>& parent);
  void goLabelExplication(const std::string& label);
  static void traiteText(platform::TextField& field, const std::string& text);
  static std::string transformText(const std::string& text, const std::string& token,
                                   const std::string& replacement);
  void initBT_MOVE();

  // The hint grouping of the play order read from the quiz file (the reading does it).
  void testeIndiceDouble() { quiz.groupHints(); }
  // Positions, ascending, at which the list holds an element equal to the value.
  static std::vector<int> indexOfPos(const std::vector<std::string>& list,
                                     const std::string& value);
  // Pulls the questions that share a hint next to each other among the first n places
  // of the play order; `hintOf` gives each question's hint by file index.
  static void groupHints(std::vector<int>& order, const std::vector<std::string>& hintOf, int n);
  // The position of the named attribute among the element's attributes, or -1.
  static int getPosXml(const platform::XmlNode& element, std::string_view name);

  // ---- state (read by the tests) ----
  std::string gPhase;
  int gNbReponse = 0;
  int gQuestion = 0;
  int gQuestionNum = 0;
  int gScore = 0;
  int gNbPoints = 1;
  bool gQuestionRepechageDone = false;
  bool gSameIndiceQuePrecedent = false;
  bool ImagesLoaded = false;
  std::int64_t gTopTimeGame = 0;
  std::int64_t gTimeGameTotal = 0;
  std::int64_t gTopPause = 0;
  std::int64_t gTimePause = 0;
  bool gPauseOn = false;
  std::shared_ptr<platform::MovieClip> gReponse;
  std::string goodAnswerText;
  std::string gCorrectIDimageR;
  std::string gLabel;
  std::vector<std::shared_ptr<platform::Sprite>> gListeMcImage;
  std::shared_ptr<MediasManager> mediasManager;
  std::shared_ptr<platform::Timer> timerJEU;
  std::shared_ptr<platform::Timer> waitForLoading;
  QuizData quiz;

  // Whether a question is active (between its activation and its validation).
  bool questionActive() const noexcept { return active_; }
  bool closed() const noexcept { return closed_; }
  bool isPad() const noexcept { return isPad_; }
  double availableHeight() const noexcept { return stageHeight_; }
  const std::shared_ptr<platform::MovieClip>& mcQUIZ() const noexcept { return mcQUIZ_; }

 private:
  explicit CapsuleAlgo(QUIZMain& module);
  void start();
  void startUpState();
  void initQUIZ();
  void loadPictures(const std::vector<std::string>& pictures);
  void finChargeImage();
  void activeQUIZ();
  void downAnswer(const std::shared_ptr<platform::MovieClip>& block, const platform::Value& event);
  void upAnswer(const std::shared_ptr<platform::MovieClip>& block, const platform::Value& event);
  void validate();
  void desactiveQUIZ();
  void tickTimer();
  void testeExplication(bool right);
  void finQuestion();
  void finish();
  void goNextQuestion();
  void donneDoubleClic();
  void videDoubleClic();
  void stopWait();
  void stopTimer();
  void callScroll(const char* operation);
  double pointerY(const platform::Value& event) const;
  std::int64_t now() const;
  std::string path() const;
  void trace(const std::string& text) const;
  // A function that runs a member while the engine lives.
  template <class F>
  platform::Value action(F f, const char* name);

  std::weak_ptr<QUIZMain> module_;
  std::shared_ptr<QuizCallback> callback_;  // null: stand-alone
  std::string path_;
  double stageHeight_ = 0;
  bool isPad_ = false;
  bool active_ = false;
  bool closed_ = false;
  bool awaitingNext_ = false;
  std::shared_ptr<platform::MovieClip> BT_MOVE_, BLOC_VALIDER_, BLOC_SUITE_, mcQUIZ_, CADRE_;
  std::unique_ptr<LoadQuizXML> loadXml_;
  std::vector<std::shared_ptr<platform::MovieClip>> answerBlocks_;
  // Handlers registered on clips, kept so that they can be taken off again.
  platform::Value downHandler_, upHandler_, validerHandler_, suiteHandler_, moveHandler_;
  platform::Value doubleClickHandler_, timerHandler_, waitHandler_;
  // Set while the scroll of the host is registered.
  bool scrollApplied_ = false;
};

template <class F>
platform::Value CapsuleAlgo::action(F f, const char* name) {
  std::weak_ptr<CapsuleAlgo> weak = weak_from_this();
  return platform::Value(platform::Function::make(
      [weak, f](const platform::Args& a) {
        if (auto self = weak.lock()) f(*self, a);
        return platform::Value();
      },
      0, -1, name));
}

}  // namespace qzz
