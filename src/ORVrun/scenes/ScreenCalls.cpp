#include "ORVrun/scenes/ScreenCalls.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"

namespace orv::screen_calls {

using platform::Value;

void openInnerHeader(const std::string& scene, const std::string& title, bool hideButtons) {
  const Value param(platform::makeRecord({{"text", title}, {"hideButtons", hideButtons}}));
  // An inner face already open keeps its title and buttons at an opening: coming from
  // another inner screen, the title changes with its slide.
  const bool open = kaLIpe::readMember(ORVHeader::intern(), "isOpen").toBool();
  ORVHeader::openMode(scene, true, param);
  if (open) ORVHeader::changeMode(param);
}

void hideContestZone() {
  ORVHeader::displayScoreGame(false);
}

void setBookmarkMode(bool state) {
  ORVHeader::isBookmarkMode() = state;
}

void setHomeTitle(const std::string& title) {
  if (auto* field = dynamic_cast<platform::TextField*>(clipAt(ORVHeader::homeTitle(), {"_Title"})))
    field->setText(title);
}

void hideWebviewBar() {
  const Value bar = kaLIpe::readMember(ORVHeader::webview(), "header");
  if (BarDisplay::onDisplay(bar)) BarDisplay::takeOff(bar);
}

void logOutContest() {
  // No profile and no record of it is left for the log-out to count on.
  ORVWay::actualUser() = Value::null();
  ORVWay::actualUserWay() = Value::null();
  ORVWay::closeScoreProfil();
}

void forgetCircuit() {
  if (auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay()))
    way->actualWay = Value(platform::makeRecord());
}

}  // namespace orv::screen_calls
