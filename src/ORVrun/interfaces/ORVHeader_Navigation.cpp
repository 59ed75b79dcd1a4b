// The header's return and home buttons: which screen each leads to, when a window or the
// web view closes instead, and the confirmation before leaving a contest step.
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Gives an empty name when no scene is shown, so none of the scene tests below match.
std::string currentName(const ORVCore& core) {
  auto scene = core.actualScene();
  return scene ? scene->name() : std::string();
}

bool windowOpen(const ORVCore& core) {
  return !core.actualWindow.isNothing();
}

// The step shown is a contest step (its `score` is "1").
bool contestStep() {
  // The cast gives null when the step scene is absent or of another type, and that counts as not a
  // contest step.
  auto step = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
  return step &&
         kaLIpe::textOf(readMember(readMember(step->actualStep, "Parametres"), "score")) == "1";
}

// The alert asking to leave a contest step; its first button runs `again`.
void askLeave(void (*again)(const Value&, bool)) {
  std::vector<std::string> fallback(Constants::POPUP_DEFAULT.begin(),
                                    Constants::POPUP_DEFAULT.end());
  ORVInterfaces::alertFrom(ORVInterfaces::textList("gameReturn", fallback),
                           [again](const Value& answer) {
                             // The index is compared as text. Only the first button, "0", calls
                             // `again` with force set; after another answer the step stays open.
                             if (kaLIpe::textOf(readMember(answer, "index")) == "0")
                               again(Value(), true);
                           });
}

void closeWebviewOnly() {
  ORVCore::openWebview("");
}

}  // namespace

// One tap undoes one layer: an open window closes first, then the web view, and only with neither
// does the scene change. `force` stands in for the mouse click, so the alert's answer gets past
// the first test, but a disabled button still blocks it.
void ORVHeader::downReturn(const Value&, bool force) {
  auto core = ORVCore::instance();
  if (!core || !isButtonEnabled() || !(ORVCore::mouse().click || force)) return;
  const Value button = clipValueAt(clipValueAt(innerHeader(), {"_Info"}), {"_ButtonReturn"});
  ORVCore::upButton(button);
  const std::string scene = currentName(*core);

  if (windowOpen(*core)) {
    core->openWindow(core->actualWindow, false);
    auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
    if (scene == "step") {
      if (auto step = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep())) step->closeImage();
    } else if (scene == "way" && way) {
      kaLIpe::writeMember(readMember(way->listScroll, "scroll"), "isActive", true);
    }
    // The profile line comes back only on the two screens that show it, and only while the score
    // is being saved.
    if ((scene == "step" || scene == "way") && ORVWay::isScoreSave()) displayScoreUser(true);
    ORVFooter::changeFromPlan();
    return;
  }
  if (ORVCore::webview().target) {
    closeWebviewOnly();
    return;
  }
  if (scene == "step" && !isBookmarkMode()) {
    // A contest step leaves at once only when forced. Otherwise the alert asks first if the score
    // is saved; if not, the method calls itself with force set and takes this branch on that
    // second pass.
    if (!contestStep() || force) {
      auto previous = core->prevScene();
      const std::string before = previous ? previous->name() : std::string();
      if (before == "search") ORVSearch::isOpenFromReturn() = true;
      // A previous scene outside these three, or none at all, leads to "way".
      const bool known = before == "home" || before == "search" || before == "bookmark";
      core->openScene(known ? before : "way", "right");
    } else if (ORVWay::isScoreSave()) {
      askLeave(&ORVHeader::downReturn);
    } else {
      downReturn(Value(), true);
    }
    return;
  }
  // Reached only in bookmark mode, since the branch above returns for the other steps; no question
  // is asked here.
  if (scene == "step") {
    core->openScene("bookmark", "right");
    return;
  }
  if (scene == "bookmark" || scene == "search" || scene == "way") {
    core->openScene("home", "right");
    return;
  }
  if (auto previous = core->prevScene()) core->openScene(previous->name(), "right");
}

void ORVHeader::downHome(const Value&, bool force) {
  auto core = ORVCore::instance();
  if (!core || !isButtonEnabled() || !ORVCore::mouse().click) return;
  // No question is asked while a window is open, because the tap then closes that window first.
  if (currentName(*core) == "step" && !isBookmarkMode() && contestStep() && !force &&
      !windowOpen(*core)) {
    askLeave(&ORVHeader::downHome);
    return;
  }
  if (windowOpen(*core)) {
    if (ORVCore::Misc()) {
      // The delayed call holds the core weakly, so a pending countdown neither keeps it alive nor
      // uses it once it is gone. Without Misc the window closes and the scene stays.
      std::weak_ptr<ORVCore> weak = core;
      ORVCore::Misc()->CountdownLaunch(Value(platform::Function::make0(
                                           [weak] {
                                             if (auto c = weak.lock()) c->openScene("home");
                                           },
                                           "openScene")),
                                       30);
    }
    core->openWindow(core->actualWindow, false);
    return;
  }
  if (ORVCore::webview().target) {
    closeWebviewOnly();
    return;
  }
  core->openScene("home", "right");
}

}  // namespace orv
