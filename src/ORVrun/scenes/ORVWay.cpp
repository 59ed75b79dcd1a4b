/*
 * Drives the circuit screen from finding its clips to leaving it, through hooks that extend those
 * of ScreenSkeleton. defineValuesBeforeLoad() restores the stored mode and profile, defineLoad()
 * sets header, list and mode for the circuit in actualWay, and defineOpen() opens the automatic
 * step. actualWay must therefore be set before defineLoad() runs. Mode, profile and quiz clock
 * live in one state record of the current Runtime; the static accessors return references into it,
 * so an assignment by another screen changes what the hooks read. defineUnload() keeps the list
 * position that defineLoad() puts back after a step.
 */
#include "ORVrun/scenes/ORVWay.h"

#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;

const platform::ClassInfo& ORVWay::staticClassInfo() {
  static platform::ClassInfo info("ORVWay", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

namespace {
struct WayState {
  bool hasPlanOpen = false;
  bool isScoreSave = false;
  bool hasScoreDisplay = false;
  bool isScoreEnd = false;
  Value actualUser = Value::null();
  Value actualUserWay = Value::null();
  std::string actualScoreProfil;
  double timeGlobal = 0;
};
WayState& state() {
  return platform::Runtime::current().get<WayState>();
}
}  // namespace

bool& ORVWay::hasPlanOpen() {
  return state().hasPlanOpen;
}
bool& ORVWay::isScoreSave() {
  return state().isScoreSave;
}
bool& ORVWay::hasScoreDisplay() {
  return state().hasScoreDisplay;
}
bool& ORVWay::isScoreEnd() {
  return state().isScoreEnd;
}
Value& ORVWay::actualUser() {
  return state().actualUser;
}
Value& ORVWay::actualUserWay() {
  return state().actualUserWay;
}
std::string& ORVWay::actualScoreProfil() {
  return state().actualScoreProfil;
}
double& ORVWay::timeGlobal() {
  return state().timeGlobal;
}

// New containers replace the old ones instead of being emptied in place. The two current records
// are nulled as well, since they would otherwise go on pointing into the dropped list.
void ORVWay::cleanAllUser() {
  ORVCore::listUserScore() = Value(std::make_shared<platform::Record>());
  ORVCore::listUserScoreByName() = Value(std::make_shared<platform::List>());
  ORVCore::lastUserScore() = Value("");
  actualUser() = Value::null();
  actualUserWay() = Value::null();
}

// Callbacks lock this pointer before use, so one that outlives the screen does nothing and does
// not keep the screen alive.
std::weak_ptr<ORVWay> ORVWay::weakSelf() {
  return std::static_pointer_cast<ORVWay>(shared_from_this());
}

void ORVWay::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  listScroll = screen::part(scene, {"_ListScroll"});
  maskScroll = screen::part(scene, {"_MaskScroll"});
  if (auto* list = screen::display(listScroll)) list->setCacheAsBitmap(true);
  const auto& web = ORVCore::Web();
  const Value stored = web ? web->GetShareVar("isScoreSave") : Value();
  // A bool cannot say "never chosen", so the absence of a stored mode is kept apart; defineLoad()
  // asks for the mode while this is set.
  isScoreSaveNew = stored.isNothing();
  isScoreSave() = stored.toBool();
  // The last profile logged in comes back when it still exists.
  const std::string profile = web ? textOf(web->GetShareVar("actualScoreProfil")) : "";
  if (!profile.empty()) {
    // A deleted profile leaves an entry without keys. Without the key test, openScoreProfil()
    // would take that id for a new profile and create it again.
    const Value record = readMember(ORVCore::listUserScore(), profile);
    if (kaLIpe::isPlainRecord(record) && !kaLIpe::keysOf(record).empty())
      openScoreProfil(Value(platform::makeRecord({{"id", profile}})));
  }
}

void ORVWay::destroy() {
  ScreenSkeleton::destroy();
  dropLines();
  listStepById = Value::null();
  dataWay = actualWay = Value::null();
}

void ORVWay::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto weak = weakSelf();
  writeMember(Value(scrollParam_), "callLoop",
              Value(platform::Function::make(
                  [weak](const platform::Args&) {
                    if (auto self = weak.lock()) self->virtualise();
                    return Value();
                  },
                  0, -1, "virtualise")));
  applyListScroll();
  const Value mode = screen::part(readMember(ORVHeader::intern(), "header"), {"_Game", "_Mode"});
  // One factory serves both mode buttons: the member function to run is passed in and called on
  // the locked screen.
  auto release = [weak](void (ORVWay::*press)()) {
    return Value(platform::Function::make(
        [weak, press](const platform::Args&) {
          if (auto self = weak.lock()) ((*self).*press)();
          return Value();
        },
        0, -1, "modeButton"));
  };
  if (const auto& misc = ORVCore::Misc()) {
    misc->AddEvents(screen::part(mode, {"_ButtonSave"}), release(&ORVWay::downButtonSave),
                    "MOUSE_UP", "wayModeSave");
    misc->AddEvents(screen::part(mode, {"_ButtonFree"}), release(&ORVWay::downButtonFree),
                    "MOUSE_UP", "wayModeFree");
  }
}

void ORVWay::defineDesign() {
  ScreenSkeleton::defineDesign();
  applyModeLabels();
  ORVHeader::applyScoreText(0);
  ORVHeader::applyTimeText(0);
  // A profile restored in defineValuesBeforeLoad() has already put its name in the header, which
  // must not be blanked here.
  if (actualUser().isNothing()) ORVHeader::applyUserText("");
}

// The mode buttons' labels in the current language (also at each opening: the language may
// have been chosen since loading).
void ORVWay::applyModeLabels() {
  const Value mode = screen::part(readMember(ORVHeader::intern(), "header"), {"_Game", "_Mode"});
  const auto save = ORVInterfaces::textOr("headerScoreButtonSave", "Mode Concours");
  const auto free = ORVInterfaces::textOr("headerScoreButtonFree", "Mode Libre");
  for (const auto& [button, label] :
       {std::pair{"_ButtonSave", save}, std::pair{"_ButtonFree", free}})
    for (const char* face : {"_Up", "_Down", "_Select"})
      if (auto* text = screen::field(screen::part(mode, {button, face}))) text->setText(label);
}

void ORVWay::defineValuesAfterLoad() {
  // The new-profile form comes with the contest's profile windows.
}

void ORVWay::defineLoad() {
  writeMember(readMember(listScroll, "scroll"), "down", false);
  applyModeLabels();
  ORVHeader::displayScoreMode(false);
  const bool contest = readMember(actualWay, "score").toNumber() >= 1;
  ORVHeader::displayScoreGame(contest);
  ORVHeader::displayScoreUser(contest);
  hasScoreDisplay() = contest;
  auto owner = core();
  const auto previous = owner ? owner->prevScene() : nullptr;
  const std::string from = previous ? previous->name() : "";
  // Its return and home always show, whatever a screen before asked of the face.
  const Value title(
      platform::makeRecord({{"text", ORVInterfaces::titleOf(actualWay)}, {"hideButtons", false}}));
  if (from == "home" || from.empty())
    ORVHeader::openMode(name(), true, title);
  else
    ORVHeader::changeMode(title);

  const std::string id = textOf(readMember(actualWay, "id"));
  const std::string token = screen::configText(readMember(actualWay, "scoreRefresh"));
  // The reset runs once per token: with id "12" and token "b" the key "12b" is stored afterwards,
  // so later openings skip it until the configuration gives another token.
  if (const auto& web = ORVCore::Web(); web && !token.empty() && ORVCore::isSafeWayId(id) &&
                                        web->GetShareVar(id + token).isNothing()) {
    refreshAllUsers();
    web->SetShareVar(id + token, Value(true));
  }
  applyDesignByHeader();
  applyListAfterLoad();
  // Nobody is logged in while the question is open. The first button chooses save mode, another
  // answer free mode, and the rest of the load does not depend on the answer.
  if (isScoreSaveNew && contest) {
    openScoreProfil();
    auto weak = weakSelf();
    screen::alert("choiceScoreMode", {"...", "...", "Ok", "Cancel"}, {},
                  [weak](const Value& answer) {
                    if (auto self = weak.lock())
                      self->applyScoreSave(screen::isFirstButton(answer));
                  });
  } else {
    // The state passed is the one already held, so without the force flag nothing would be
    // applied.
    applyScoreSave(isScoreSave(), true);
    if (actualUser().isNothing() && isScoreSave() && contest) openLog();
  }
  platform::Stage::current().setColor(Constants::DESIGN_BACKGROUND_COLOR);
  // Coming back from a step puts the list where defineUnload() left it; from another screen it
  // keeps the place given above.
  if (from == "step")
    if (auto* list = screen::display(listScroll)) list->setY(actualScrollPosition());
  sizeMask();
  // Registered after setY(), because the registration is made for the list where it stands.
  applyListScroll();
  displayScoreNumber();
  // The next addScore() then counts its time from zero.
  timeGlobal() = 0;
}

void ORVWay::defineOpen() {
  ScreenSkeleton::defineOpen();
  // While a new description is read, its automatic step opens once its list is in.
  openAfterReload_ = isReloading_;
  if (!lineToOpen.isNothing() && !isReloading_) openStep(lineToOpen);
  ORVBridge::sendScore();
}

void ORVWay::defineUnload() {
  if (const auto* list = screen::display(listScroll)) actualScrollPosition() = list->y();
}

}  // namespace orv
