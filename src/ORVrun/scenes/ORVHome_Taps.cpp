// Taps on the lines, the long press that turns delete mode on, and deletion.
#include <algorithm>

#include "ORVrun/CoreConfigState.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/display/DisplayObject.h"
#include "platform/storage/Printable.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// Takes the scene ORVCore reports as the way scene when it is an ORVWay, and otherwise the one
// listed under "way". The result can be null, so callers test it.
std::shared_ptr<ORVWay> wayScreen() {
  if (auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay())) return way;
  auto owner = ORVCore::instance();
  return owner ? owner->listSceneByName->at("way").as<ORVWay>() : nullptr;
}

}  // namespace

// Sorts a tap by the line's state, in this order: download mark, delete mode, loaded circuit,
// circuit not yet requested, download under way. `force` marks the second pass, made from the
// alert's answer: it skips the click test and leaves the kept event and line as they are.
void ORVHome::downLine(const Value& event, const Value& line, bool force) {
  if (!isActive) return;
  if (!force) {
    if (!ORVCore::mouse().click) return;
    // Kept because the alert below answers later, when this call's arguments are gone; its
    // callback repeats the tap from these two.
    currentDownLineEvent = event;
    currentDownLineLine = line;
  }
  const Value entry = readMember(line, "data");
  const Value part = readMember(line, "line");
  const Value target = screen::targetOf(event);
  const Value mark = screen::part(part, {"_PictoLoad"});
  const std::string id = textOf(readMember(entry, "id"));
  // A shown mark wins over opening: a tap on it asks for the download even when the entry is
  // already loaded.
  if (!isDeleteMode && !force && screen::isShown(mark) && screen::within(target, mark)) {
    askDownload(line);
    screen::showFrame(mark, "wait");
    return;
  }
  // Delete mode swallows the tap: outside the delete button nothing happens, so a circuit cannot
  // open by mistake.
  if (isDeleteMode) {
    if (screen::within(target, screen::part(part, {"_ButtonDelete"}))) askDelete(line);
    return;
  }
  if (readMember(entry, "isLoad").toBool()) {
    // While files are still queued, opening waits for a confirmation. The first button comes back
    // here with force true, which passes whatever the queue holds by then.
    if (Tools::fileQueueNumber() == 0 || force) {
      openWay(entry);
      return;
    }
    // The callback holds the screen weakly, so a pending alert does not keep it alive; if the
    // screen has gone, the answer is dropped.
    auto weak = weakSelf();
    screen::alert("alertDownload", {"...", "...", "Ok", "Cancel"}, {}, [weak](const Value& answer) {
      auto self = weak.lock();
      if (self && screen::isFirstButton(answer))
        self->downLine(self->currentDownLineEvent, self->currentDownLineLine, true);
    });
    return;
  }
  // An id missing from this list is asked for. One that is listed while isLoad is still false only
  // gets the waiting message, so a second tap does not ask again.
  if (!listDataDownloaded->contains(id)) {
    askDownload(line);
    screen::showFrame(mark, "wait");
    return;
  }
  screen::alert("downloadWayWait", {"...", "...", "Ok"});
}

void ORVHome::openWay(const Value& entry) {
  auto owner = core();
  if (!owner) return;
  if (textOf(readMember(entry, "mode")) == "bookmark") {
    owner->openScene("bookmark");
    return;
  }
  auto way = wayScreen();
  if (!way) return;
  const std::string id = textOf(readMember(entry, "id"));
  // Only a circuit other than the one held is applied; for the same one the scene is just opened
  // and keeps its content.
  if (textOf(readMember(way->actualWay, "id")) != id)
    way->applyWay(entry);
  else
    owner->openScene("way");
}

void ORVHome::downList() {
  if (!isActive) return;
  dataPressList.active = true;
  dataPressList.time = dataPressList.max;
}

void ORVHome::upList() {
  // Tested before the flag is cleared below: a release leaves delete mode only if the press is
  // still active and still counts as a click.
  if (dataPressList.active && isDeleteMode && ORVCore::mouse().click) applyDeleteMode(false);
  dataPressList.active = false;
}

// Called with true, it shows the delete button on loaded lines only, since removeWay refuses the
// others; with false it hides the button on every line of both lists.
void ORVHome::applyDeleteMode(bool state) {
  isDeleteMode = state;
  auto each = [state](const Value& line) {
    const bool loaded = readMember(readMember(line, "data"), "isLoad").toBool();
    screen::show(screen::part(readMember(line, "line"), {"_ButtonDelete"}), state && loaded);
  };
  std::for_each(listListScroll.begin(), listListScroll.end(), each);
  std::for_each(listListStatic.begin(), listListStatic.end(), each);
}

void ORVHome::askDelete(const Value& line) {
  // The alert's answer tells only which button was pressed, so removeWay finds its target here.
  currentTargetDelete = line;
  auto weak = weakSelf();
  screen::alert("deleteWay", {"...", "*name* ?", "Ok", "Cancel"},
                {{"*name*", ORVInterfaces::titleOf(readMember(line, "data"))}},
                [weak](const Value& answer) {
                  if (auto self = weak.lock()) self->removeWay(answer);
                });
}

// Removes the folder first and touches the lists and the line only afterwards, so a failed removal
// leaves the circuit fully listed.
void ORVHome::removeWay(const Value& event) {
  if (!screen::isFirstButton(event)) return;
  // A line, or (for a circuit without one) its entry.
  const Value line = currentTargetDelete;
  const Value data = readMember(line, "data");
  const Value entry = data.isNothing() ? line : data;
  const std::string id = textOf(readMember(entry, "id"));
  // Both records must agree that the circuit is here; otherwise nothing is changed.
  if (!readMember(entry, "isLoad").toBool() || !screen::isDownloaded(id)) return;
  // A folder that stays keeps the circuit listed, as it is, and the user is told.
  if (ORVCore::isSafeWayId(id) && !Tools::fileRemove(std::string(Constants::ZIP_WAY) + id)) {
    screen::traceFailure("ORVHome.removeWay", "the folder of \"" + platform::printable(id) +
                                                  "\" cannot be removed; the circuit stays");
    screen::alert("deleteWayFailed", {"...", "*name*", "Ok"},
                  {{"*name*", ORVInterfaces::titleOf(entry)}});
    return;
  }
  // Edits the shared list in place and drops every item equal to the id, duplicates included. This
  // must precede SetShareVar below, which stores the shortened list.
  if (auto* list = ORVCore::listWayDownloaded().ptr<platform::List>())
    std::erase_if(list->items(), [&](const Value& item) { return textOf(item) == id; });
  // From here a tap on the line takes downLine's download branches instead of opening the circuit.
  writeMember(entry, "isLoad", false);
  const Value part = readMember(line, "line");
  screen::showFrame(screen::part(part, {"_Back"}), "off");
  screen::showFrame(screen::part(part, {"_Visual"}), "off");
  screen::show(screen::part(part, {"_ButtonDelete"}), false);
  const Value mark = screen::part(part, {"_PictoLoad"});
  screen::show(mark, true);
  screen::showFrame(mark, "download");
  ORVCore::dataWays()->erase(id);
  forgetOnWayScreen(id);
  if (const auto& web = ORVCore::Web())
    web->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
  currentTargetDelete = Value::null();
  ORVBookmark::removeAllBookmark(id);
}

void ORVHome::forgetOnWayScreen(const std::string& id) {
  // The circuit screen builds its list again the next time this circuit opens.
  auto way = wayScreen();
  if (!way || textOf(readMember(way->actualWay, "id")) != id) return;
  // With no circuit held, the id comparison in openWay no longer matches, so it calls applyWay
  // rather than reopening the old content.
  way->actualWay = Value::null();
  way->dataWay = Value::null();
}

}  // namespace orv
