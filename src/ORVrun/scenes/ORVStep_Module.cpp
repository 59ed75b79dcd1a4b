// The quiz of a module page: the module list, the module callback record, the module made
// through the core inside the page and placed under the header, the alert before its first
// question and what declining gives back, pause and resume, and its closing. And the step
// screen's share of the contest: the way score record of the page's circuit, the play
// counted by a scored quiz page, and the header's score counting up.
#include <cmath>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/StepTools.h"
#include "QZZ/QuizMovie.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;

namespace {

// Kept with the current runtime instead of in a step object, so the score functions reach it
// without one.
struct ModuleState {
  bool isOnGameWithScore = false;
  // The play of the module shown was counted (and not given back yet).
  bool playCounted = false;
};
ModuleState& moduleState() {
  return platform::Runtime::current().get<ModuleState>();
}

// Null when the core has no step scene of this type; callers test for it.
std::shared_ptr<ORVStep> stepScreen() {
  return std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
}

// A function of the record that forwards its arguments.
Value entry(std::function<Value(const platform::Args&)> fn, const char* name) {
  return Value(platform::Function::make(std::move(fn), 0, -1, name));
}

}  // namespace

// Maps the module name a page gives to the name handed to the core's openExternal. Both known
// names open the same quiz, and a name outside the list stops applyModulePage.
const std::shared_ptr<platform::Record>& ORVStep::listModule() {
  static const auto list = platform::makeRecord({{"quiz", "QUIZ"}, {"test", "QUIZ"}});
  return list;
}

// Returned by reference: createModule and closeModule write through it, and loopGameScore reads
// it.
bool& ORVStep::isOnGameWithScore() {
  return moduleState().isOnGameWithScore;
}

void ORVStep::defineModule() {
  // A handle on the step's own record, so each entry set below lands in dataCallbackModule.
  // Running the method again replaces the entries, which createModule relies on to refresh user
  // and clips.
  const Value record = dataCallbackModule;
  // The step holds the record and the record holds these functions, so an owning pointer here
  // would form a cycle and keep the step alive. Each function locks first and does nothing once
  // its target is gone.
  std::weak_ptr<ORVStep> weak = weakSelf();
  std::weak_ptr<ORVCore> owner = core();
  record.set("isPad", ORVCore::isPad());
  record.set("hasUser", !ORVWay::actualUser().isNothing());
  const auto& buttons = ORVFooter::listButtonByName();
  record.set("textQuestion",
             buttons ? clipValueAt(buttons->at("_page"), {"_Text"}) : Value::null());
  record.set("textTimer",
             clipValueAt(ORVHeader::innerHeader(), {"_Game", "_Info", "_Time", "_Text"}));
  record.set("openImage", entry(
                              [weak](const platform::Args& a) {
                                if (auto self = weak.lock())
                                  self->openImage(kaLIpe::textOf(platform::arg(a, 0)));
                                return Value();
                              },
                              "openImage"));
  record.set("applyScroll", entry(
                                [owner](const platform::Args& a) {
                                  if (auto c = owner.lock())
                                    c->applyScroll(kaLIpe::textOf(platform::arg(a, 0)),
                                                   platform::arg(a, 1), platform::arg(a, 2),
                                                   platform::arg(a, 3));
                                  return Value();
                                },
                                "applyScroll"));
  record.set("removeScroll", entry(
                                 [owner](const platform::Args& a) {
                                   if (auto c = owner.lock())
                                     c->removeScroll(kaLIpe::textOf(platform::arg(a, 0)),
                                                     platform::arg(a, 1));
                                   return Value();
                                 },
                                 "removeScroll"));
  record.set("end", entry(
                        [](const platform::Args&) {
                          ORVWay::openScore();
                          return Value();
                        },
                        "openScore"));
  record.set("addScore", entry(
                             [](const platform::Args& a) {
                               ORVWay::addScore(platform::arg(a, 0).toNumber(),
                                                platform::arg(a, 1).toNumber());
                               return Value();
                             },
                             "addScore"));
  record.set("showAlert", entry(
                              [](const platform::Args& a) {
                                // The action is the fourth argument but showAlert wants it before
                                // the last text, so the order changes here. Anything that is not a
                                // function is ignored when the answer comes.
                                const Value action = platform::arg(a, 3);
                                Tools::showAlert(
                                    kaLIpe::textOf(platform::arg(a, 0)),
                                    kaLIpe::textOf(platform::arg(a, 1)),
                                    kaLIpe::textOf(platform::arg(a, 2)),
                                    [action](const Value& answer) {
                                      if (action.isFunction()) action.call({answer});
                                    },
                                    kaLIpe::textOf(platform::arg(a, 4)));
                                return Value();
                              },
                              "showAlert"));
  record.set("gameAlert", entry(
                              [weak](const platform::Args& a) {
                                if (auto self = weak.lock())
                                  self->displayGameAlert(platform::arg(a, 0), platform::arg(a, 1),
                                                         platform::arg(a, 2));
                                return Value();
                              },
                              "displayGameAlert"));
  record.set("applyTime", entry(
                              [](const platform::Args& a) {
                                ORVHeader::applyTimeText(platform::arg(a, 0).toNumber());
                                return Value();
                              },
                              "applyTimeText"));
}

// The record comes first, then the contest zone, which may change the header's height and lay the
// screen out again.
void ORVStep::defineLoad() {
  defineModule();
  applyContestZone();
}

// A screen before (the search, the bookmarks) may have hidden the zone: a page of the
// circuit screen's contest circuit shows it again, with the profile line as that screen
// left it; any other page does not.
void ORVStep::applyContestZone() {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  const std::string id = kaLIpe::textOf(readMember(actualWay, "id"));
  // The page counts as contest when its circuit has the same id as the one on the circuit screen.
  // The empty id is ruled out, as two circuits without one would otherwise match.
  const bool contest = way && ORVWay::hasScoreDisplay() && !id.empty() &&
                       kaLIpe::textOf(readMember(way->actualWay, "id")) == id;
  // Measured before and after the switch, so the layout is redone only when the zone really
  // changed the header's height.
  const double height = ORVInterfaces::headerRealHeight();
  ORVHeader::displayScoreGame(contest);
  if (ORVInterfaces::headerRealHeight() != height) applyDesignByHeader();
}

// ---- The module page ----

void ORVStep::applyModulePage() {
  dataCallbackModule.set("isPad", ORVCore::isPad());
  showModuleButtons(false);
  const std::string name = attribute(actualStepPage, "module");
  // Checked before anything is loaded: an unknown name is reported and the page stays without a
  // module.
  if (listModule()->at(name).isNothing()) {
    ORVCore::tError("ORVStep.applyPage", "the page names no module of the list: \"" + name + "\"");
    return;
  }
  if (qzz::QuizMovie::available()) {
    createModule();
    return;
  }
  // The quiz's clips come with its own movie, loaded once.
  const Value end = pageLoadEnd("quizMovie");
  std::weak_ptr<ORVStep> weak = weakSelf();
  const unsigned build = pageBuild_;
  // The load may finish after the reader has moved on. The module is made only if the movie is
  // usable, no other page was built since and the module holder is still the one shown; the load
  // is closed in every case, so a failure does not hold the page.
  qzz::QuizMovie::of(platform::Runtime::current()).load([weak, build, end](bool usable) {
    auto self = weak.lock();
    if (self && usable && self->pageBuild_ == build && self->holderShown_ == self->module)
      self->createModule();
    end.call();
  });
}

void ORVStep::createModule() {
  auto owner = core();
  if (!owner) return;
  // Complete before the module first reads it.
  defineModule();
  const std::string name = attribute(actualStepPage, "module");
  // The module gets the room between header and footer: a stage of 1000 with a header of 120 and a
  // footer of 80 leaves 800, and the module is placed at y 120 below.
  const double height =
      stageHeight() - ORVInterfaces::headerRealHeight() - ORVInterfaces::footerRealHeight();
  const Value size =
      Value(platform::makeRecord({{"stageWidth", stageWidth()}, {"stageHeight", height}}));
  const Value holderClip = clipValueAt(module, {"_Contain"});
  // The core ends the path with one "/".
  std::string path = actualPath + attribute(actualStepPage, "path");
  while (!path.empty() && path.back() == '/') path.pop_back();
  actualModule =
      owner->openExternal(listModule()->at(name), holderClip, size, dataCallbackModule, path);
  // Without a module nothing is placed and, as the scoring comes later, no play is counted.
  if (actualModule.isNothing()) return;
  addTo(holderClip, actualModule);
  if (auto* d = kaLIpe::displayOf(actualModule)) d->setY(ORVInterfaces::headerRealHeight());

  // Reset before the scoring, since applyUserScore sets it again when it counts a play. A page
  // that is not scored keeps it false, and declining then gives nothing back.
  moduleState().playCounted = false;
  // Scoring takes both sides: a circuit whose score is at least 1 and a page whose own attribute
  // is exactly "1".
  if (readMember(actualWay, "score").toNumber() >= 1 && attribute(actualStepPage, "score") == "1") {
    applyUserScore();
    ORVHeader::displayScoreMode(true);
    isOnGameWithScore() = true;
  }
}

void ORVStep::closeModule() {
  if (!actualModule.isNothing()) {
    const Value closing = actualModule;
    // Cleared before the module's close runs, so a call to pause, resume or closeModule made from
    // inside it finds no module.
    actualModule = Value::null();
    takeOff(closing);
    // An exception from the module is reported and goes no further, so the flags and the header's
    // score mode below are still reset.
    try {
      closing.callMethod("close");
    } catch (const std::exception& e) {
      ORVCore::tError("ORVStep.closeModule", std::string("the module's close failed: ") + e.what());
    }
  }
  moduleState().playCounted = false;
  isOnGameWithScore() = false;
  ORVHeader::displayScoreMode(false);
}

void ORVStep::pause() {
  if (!actualModule.isNothing()) actualModule.callMethod("pause");
}

void ORVStep::resume() {
  if (!actualModule.isNothing()) actualModule.callMethod("resume");
}

// ---- The alert before the first question ----

void ORVStep::displayGameAlert(const Value& description, const Value& callbackStart,
                               const Value& callbackCancel) {
  // Both callbacks wait in the step until answerGameAlert takes them; a new alert replaces the
  // pair of one not yet answered.
  dataSendbackModule.gameAlertStart = callbackStart;
  dataSendbackModule.gameAlertCancel = callbackCancel;
  std::vector<std::string> texts = ORVInterfaces::textList("gamePreparation");
  // Entries 0, 2 and 3 are read below, so a shorter list is filled up with empty texts.
  texts.resize(std::max<std::size_t>(texts.size(), 4));
  std::weak_ptr<ORVStep> weak = weakSelf();
  Tools::showAlert(
      kaLIpe::textOf(description), texts[0], texts[2],
      [weak](const Value& answer) {
        if (auto self = weak.lock()) self->answerGameAlert(answer);
      },
      texts[3]);
}

void ORVStep::answerGameAlert(const Value& answer) {
  // Copied and cleared before either callback runs, so one that opens another alert can store its
  // own pair without losing it here, and a repeated answer calls nothing.
  const Sendback actions = dataSendbackModule;
  dataSendbackModule = Sendback{};
  // Index 0 is the start button. Any other answer, even one without an index, counts as declining.
  if (kaLIpe::textOf(readMember(answer, "index")) == "0") {
    if (actions.gameAlertStart.isFunction()) actions.gameAlertStart.call({answer});
    return;
  }
  if (actions.gameAlertCancel.isFunction()) actions.gameAlertCancel.call();
  // The play counted when this page was built is given back, once.
  const Value record = ORVWay::actualUserWay();
  if (moduleState().playCounted && record.isObject() &&
      readMember(record, "numberPlay").toNumber() > 0) {
    // Clearing the flag makes the return happen once: a count of 3 goes back to 2, and a second
    // decline leaves it at 2. The test above also keeps the count from going below zero.
    moduleState().playCounted = false;
    record.set("numberPlay", readMember(record, "numberPlay").toNumber() - 1);
    const std::string way = kaLIpe::textOf(readMember(actualWay, "id"));
    const std::string stepId = attribute(actualStep, "id");
    Value consultation = ORVCore::dataConsultation();
    if (!consultation.isObject()) {
      consultation = Value(platform::makeRecord());
      ORVCore::dataConsultation() = consultation;
    }
    // The marks are nested by circuit id, then step id. A missing level is created and attached
    // first, so the step's false is written into the shared record.
    Value flags = readMember(consultation, way);
    if (!flags.isObject()) {
      flags = Value(platform::makeRecord());
      consultation.set(way, flags);
    }
    flags.set(stepId, false);
    if (const auto& web = Constants::WEB()) web->SetShareVar("dataConsultation", consultation);
    // The same mark is kept a second time in the user's own record of the circuit.
    Value steps = readMember(record, "steps");
    if (!steps.isObject()) {
      steps = Value(platform::makeRecord());
      record.set("steps", steps);
    }
    steps.set(stepId, false);
  }
  // Declining leads back to the circuit screen whether or not a play was given back.
  if (auto owner = core()) owner->openScene("way", "right");
}

// ---- The contest of a page ----

void ORVStep::applyUserParams() {
  const Value user = ORVWay::actualUser();
  auto screen = stepScreen();
  const std::string way = screen ? kaLIpe::textOf(readMember(screen->actualWay, "id")) : "";
  if (!user.isObject() || way.empty()) return;
  Value record = readMember(user, way);
  if (!record.isObject()) {
    record = ORVWay::freshWayScore();
    // The new record is attached to the user before it becomes the current one, so later counts
    // made through actualUserWay belong to the user too.
    user.set(way, record);
  }
  ORVWay::actualUserWay() = record;
}

void ORVStep::applyUserScore() {
  const Value record = ORVWay::actualUserWay();
  auto screen = stepScreen();
  if (!record.isObject() || !screen) return;
  // The play being started is included: with 2 recorded and a limit of 3, plays is 3 and the date
  // is set now, before the last quiz is played.
  const double plays = readMember(record, "numberPlay").toNumber() + 1;
  record.set("numberPlay", plays);
  moduleState().playCounted = true;
  // A limit that is zero or not a finite number means no limit, and the date is left alone.
  const double limit = readMember(screen->actualWay, "scoreNumber").toNumber();
  if (std::isfinite(limit) && limit != 0 && plays >= limit) {
    const double now = screen::configurationDate();
    record.set("date", std::isfinite(now) ? now : 0);
  }
  // Saved at once, limit reached or not, so the count is stored before the quiz is played.
  ORVCore::saveUsers();
}

void ORVStep::loopGameScore() {
  const Value user = ORVWay::actualUser();
  if (!isOnGameWithScore() || !user.isObject()) return;
  const double target = readMember(user, "score").toNumber();
  const double goal = std::isfinite(target) ? target : 0;
  double display = readMember(user, "display").toNumber();
  if (!std::isfinite(display)) display = 0;
  if (display == goal) return;
  // Each call closes a tenth of the gap: from 0 towards 100 it goes 10, 19, 27.1. The unrounded
  // value is stored and only the text is rounded, since a rounded store would stall on small gaps.
  display += (goal - display) / 10;
  user.set("display", display);
  ORVHeader::applyScoreText(std::round(display));
}

}  // namespace orv
