// Download requests, the package queue's callbacks and the first start's offer.
//
// The queue replaces a circuit's folder "ways/" + id as a whole, once every entry of the
// package is in: an update keeps the installed circuit until then, and a failed download
// or extraction leaves the circuit as it was.
#include <algorithm>
#include <cmath>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Printable.h"
#include "platform/text/TextField.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// newLine stores the line on the entry as "clip", and the build methods store the layout they
// keep, _Scroll or _Static, on the line as "line". Following both links gives the part on show
// without asking which layout the circuit uses.
Value partOf(const Value& entry) {
  return readMember(readMember(entry, "clip"), "line");
}

// Without a web link the value is dropped silently.
void storeKey(const char* key, const Value& value) {
  if (const auto& web = ORVCore::Web()) web->SetShareVar(key, value);
}

// The package address in the circuit's language.
std::string packageOf(const Value& entry) {
  // "path" is either one text, used whatever the language, or a list in the order of the circuit's
  // "language" list, picked by the index applyList stored. With languages fr, en and the current
  // language en, the index is 1 and the second path is taken. An index of -1 or past the end gives
  // "", which queueDownload treats as a failure.
  const auto paths = kaLIpe::itemsOf(readMember(entry, "path"));
  const Value path = readMember(entry, "path");
  const int index = static_cast<int>(readMember(entry, "thisLanguage").toNumber());
  if (path.isList()) {
    if (index >= 0 && index < static_cast<int>(paths.size())) return textOf(paths[index]);
    return "";
  }
  return textOf(path);
}

}  // namespace

void ORVHome::askDownload(const Value& line) {
  const Value entry = readMember(line, "data");
  // The alert's callback receives the answer alone, so the circuit it concerns waits here until
  // answerDownload reads it.
  currentTargetDownload = entry;
  // The mark's present frame is noted so that a refusal can put it back, for instance "download"
  // or "obsolete".
  writeMember(entry, "prevState",
              screen::frameOf(screen::part(readMember(line, "line"), {"_PictoLoad"})));
  auto weak = weakSelf();
  screen::alert(
      "downloadWay", {"...", "*name* (*size*) ?", "Ok", "Cancel"},
      {{"*name*", ORVInterfaces::titleOf(entry)}, {"*size*", textOf(readMember(entry, "size"))}},
      [weak](const Value& answer) {
        if (auto self = weak.lock()) self->answerDownload(answer);
      });
}

// Needs currentTargetDownload to be set. The first button with a connection queues the package;
// the first button without one raises an alert and restores the mark; another button just restores
// the mark.
void ORVHome::answerDownload(const Value& answer) {
  const Value entry = currentTargetDownload;
  const Value mark = screen::part(partOf(entry), {"_PictoLoad"});
  const std::string id = textOf(readMember(entry, "id"));
  if (screen::isFirstButton(answer) && Tools::hasInternet()) {
    // An id stays in listDataDownloaded from the request until downloadLoaded or downloadFailed
    // erases it, so a second request in between gets a notice instead of a second place in the
    // queue.
    if (listDataDownloaded->contains(id)) {
      screen::alert("downloadWayWait", {"...", "...", "Ok"});
      return;
    }
    // An out-of-date circuit stays installed until its new package is in.
    listDataDownloaded->put(id, entry);
    Tools::fileZipQueueChange(true);
    // Called after the entry is listed: queueDownload can fail at once, and downloadFailed then
    // looks the entry up by id and erases it.
    queueDownload(entry);
    return;
  }
  if (screen::isFirstButton(answer)) screen::alert("downloadWayError", {"...", "...", "Ok"});
  screen::showFrame(mark, textOf(readMember(entry, "prevState")));
}

// Starts a download without asking. It notes the mark's frame as askDownload does, then passes a
// made-up answer whose index "0" stands for the first button, so the checks for a connection and
// for a request under way still apply.
void ORVHome::downloadAgain(const Value& entry) {
  currentTargetDownload = entry;
  const Value mark = screen::part(partOf(entry), {"_PictoLoad"});
  writeMember(entry, "prevState", screen::frameOf(mark));
  answerDownload(Value(platform::makeRecord({{"index", "0"}})));
}

void ORVHome::queueDownload(const Value& entry) {
  const std::string id = textOf(readMember(entry, "id"));
  const std::string url = packageOf(entry);
  // The id becomes part of a folder path, so it is checked before the queue sees it. A refusal
  // goes through downloadFailed rather than a plain return: otherwise the id would stay listed and
  // block later requests.
  if (!ORVCore::isSafeWayId(id) || url.empty()) {
    screen::traceFailure("ORVHome.download", "the circuit \"" + platform::printable(id) +
                                                 "\" has no package to download");
    downloadFailed(id);
    return;
  }
  auto weak = weakSelf();
  // The callbacks work from an id, not from the entry, and look the entry up again when they run.
  // They hold the screen weakly, so a package that ends after the screen is gone does nothing
  // here.
  Tools::fileZipQueueAdd(
      url, std::string(Constants::ZIP_WAY) + id, id,
      [weak](const std::string& done) {
        if (auto self = weak.lock()) self->downloadLoaded(done);
      },
      [weak](const std::string& running, double percent) {
        if (auto self = weak.lock()) self->downloadProgress(running, percent);
      },
      [weak](const std::string& failed) {
        if (auto self = weak.lock()) self->downloadFailed(failed);
      });
}

void ORVHome::downloadProgress(const std::string& id, double percent) {
  const Value entry = listDataDownloaded->at(id);
  // A report for a circuit no longer listed, or for a screen that is not active, is ignored.
  // Nothing is lost by it, as each report carries the whole percentage and not a step.
  if (entry.isNothing() || !isActive) return;
  const Value part = partOf(entry);
  auto* bar = screen::display(screen::part(part, {"_BackLoad"}));
  const auto* back = screen::display(screen::part(part, {"_Back"}));
  // The bar is a share of the background's width: with a background of 400 and 37.6 percent it
  // becomes 150.4 wide and the figure reads 38%. Values outside 0 to 100 are cut off, so the bar
  // cannot outgrow the line.
  const double share = std::clamp(percent, 0.0, 100.0);
  if (bar && back) bar->setWidth(back->width() * share / 100);
  // The waiting mark shows the figure beside it.
  screen::show(screen::part(part, {"_PictoLoad", "_Progress"}), true);
  if (auto* figure = screen::field(screen::part(part, {"_PictoLoad", "_Progress", "_Text"})))
    figure->setText(platform::numberToText(std::round(share)) + "%");
}

void ORVHome::downloadLoaded(const std::string& id) {
  Value entry = listDataDownloaded->at(id);
  // An id that is no longer among the requests is still found among the circuits of the last
  // applyList.
  if (entry.isNothing()) entry = listWayById->at(id);
  ORVCore::recordWayInstalled(id);
  // Both flags are written before storeDefault, so that the entry is up to date when the
  // configuration is stored. If storing fails, the failure is traced and the line is still shown
  // as installed.
  writeMember(entry, "isLoad", true);
  writeMember(entry, "obsolete", false);
  if (!ORVCore::storeDefault())
    screen::traceFailure("ORVHome.download", "the configuration could not be stored");
  const Value part = partOf(entry);
  if (auto* bar = screen::display(screen::part(part, {"_BackLoad"}))) bar->setWidth(0);
  screen::showFrame(screen::part(part, {"_Back"}), "on");
  screen::showFrame(screen::part(part, {"_Visual"}), "on");
  screen::show(screen::part(part, {"_PictoLoad"}), false);
  // The circuit can now be deleted, so its line joins the delete mode if that is on.
  screen::show(screen::part(part, {"_ButtonDelete"}), isDeleteMode);
  // Ends the request: from here on a new download of this circuit is accepted again.
  listDataDownloaded->erase(id);
  // The new package's description replaces the old one: at its next opening, or on the
  // circuit screen at once when that one holds the circuit.
  ORVCore::dataWays()->erase(id);
  // The cast gives null when there is no circuit scene or it is of another type, and the reload is
  // skipped.
  if (auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay())) way->reloadWay(id);
}

// Reached from the queue and directly from queueDownload. It ends the request, tidies the folder,
// puts the line back to a state from which the user can try again, and tells the user once.
void ORVHome::downloadFailed(const std::string& id) {
  Value entry = listDataDownloaded->at(id);
  if (entry.isNothing()) entry = listWayById->at(id);
  listDataDownloaded->erase(id);
  // An installed circuit stays as it was: out of date, still there.
  const bool installed = readMember(entry, "isLoad").toBool();
  // The archive a failed extraction leaves in the folder goes; so does the folder of a
  // circuit that was not installed.
  if (ORVCore::isSafeWayId(id)) {
    const std::string folder = std::string(Constants::ZIP_WAY) + id;
    Tools::fileRemove(installed ? folder + "/zipFile.zip" : folder);
  }
  const Value part = partOf(entry);
  if (auto* bar = screen::display(screen::part(part, {"_BackLoad"}))) bar->setWidth(0);
  const Value mark = screen::part(part, {"_PictoLoad"});
  screen::show(mark, true);
  screen::showFrame(mark, installed ? "obsolete" : "error");
  screen::traceFailure("ORVHome.download",
                       "the package of \"" + platform::printable(id) +
                           "\" did not arrive whole; the circuit stays as it was");
  // One alert for the failed package and those the queue gives up with it.
  if (failureShown_) return;
  // Stays set until the alert is answered. Failures in the meantime still clean up and mark their
  // own lines, but open no further alert.
  failureShown_ = true;
  auto weak = weakSelf();
  screen::alert(
      "downloadWayFailed",
      {"Oops", "Le circuit « *name* » n'a pas pu être téléchargé. Réessayez plus tard.", "Ok"},
      {{"*name*", ORVInterfaces::titleOf(entry)}}, [weak](const Value&) {
        if (auto self = weak.lock()) self->failureShown_ = false;
      });
}

void ORVHome::dropMissingCircuits() {
  auto* downloaded = ORVCore::listWayDownloaded().ptr<platform::List>();
  if (!downloaded) return;
  const auto& files = platform::Runtime::current().get<platform::FileStorage>();
  const auto missing = [&](const Value& item) {
    const std::string id = textOf(item);
    const std::string description =
        std::string(Constants::ZIP_WAY) + id + "/" + Constants::ZIP_BUILD_WAY;
    // The id is tested first, so storage is not asked about a path built from a refused id. A
    // circuit counts as present when its description file is there; other files are not looked at.
    if (ORVCore::isSafeWayId(id) && files.exists(description)) return false;
    screen::traceFailure("ORVHome.applyList",
                         "the circuit \"" + platform::printable(id) +
                             "\" has no folder or description: counted as not downloaded");
    ORVCore::dataWays()->erase(id);
    return true;
  };
  // The list is written back when at least one id went, and left alone otherwise.
  if (std::erase_if(downloaded->items(), missing) > 0)
    storeKey("listWayDownloaded", ORVCore::listWayDownloaded());
}

void ORVHome::closeWebview() {
  if (!isFirstOpen()) return;
  // The flag is cleared and stored before the question is put, so the offer is made once, whatever
  // the answer and even if the program ends while the alert is open.
  isFirstOpen() = false;
  storeKey("isFirstOpen", Value(false));
  auto weak = weakSelf();
  screen::alert("homeAuto", {"...", "...", "Ok", "Cancel"}, {}, [weak](const Value& answer) {
    if (auto self = weak.lock()) self->answerFirstOpen(answer);
  });
}

void ORVHome::answerFirstOpen(const Value& answer) {
  if (!screen::isFirstButton(answer) || !Tools::hasInternet()) return;
  // Scroll and static lines are joined in a copy, which stays valid while the loop queues
  // packages. The bookmark line belongs to neither list and is not considered.
  std::vector<Value> lines = listListScroll;
  lines.insert(lines.end(), listListStatic.begin(), listListStatic.end());
  for (const Value& line : lines) {
    const Value entry = readMember(line, "data");
    const std::string id = textOf(readMember(entry, "id"));
    // Takes circuits whose "auto" is 1, that are not installed and have no request under way.
    if (readMember(entry, "auto").toNumber() != 1 || readMember(entry, "isLoad").toBool() ||
        listDataDownloaded->contains(id))
      continue;
    listDataDownloaded->put(id, entry);
    // The mark is set before queuing: a package refused at once makes downloadFailed show "error",
    // which a later "wait" would cover.
    screen::showFrame(screen::part(readMember(line, "line"), {"_PictoLoad"}), "wait");
    queueDownload(entry);
  }
}

}  // namespace orv
