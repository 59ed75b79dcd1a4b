// The way descriptions of downloaded circuits.
#include <algorithm>
#include <functional>
#include <memory>

#include "ORVrun/ConfigValues.h"
#include "ORVrun/CoreConfigState.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/StopPoint.h"
#include "platform/storage/Printable.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {

// Loads way descriptions into the shared `dataWays` record and notes newly installed circuits in
// the stored lists. Both loaders go through fetchWay, which answers at once when the description
// is already held and otherwise from the loader's callbacks, so a caller's element may be launched
// before the load method returns. Recording runs separately: recordInstalledWays turns the targets
// of the last installation into ids and passes them to recordWayInstalled, which changes the lists
// in memory before storing them.
bool isDownloaded(const std::string& id) {
  for (const Value& item : kaLIpe::itemsOf(config::downloadedWays()))
    if (kaLIpe::textOf(item) == id) return true;
  return false;
}

// Makes dataWays[id] available; `arrived` learns whether it is.
void fetchWay(const std::string& id, std::function<void(bool)> arrived) {
  auto& ways = CoreConfigState::current().dataWays;
  // Both checks come before the id is used as a key or as part of a path. A refused id still gets
  // an answer, because loadAllWay counts on one for each id.
  if (!ORVCore::isSafeWayId(id) || !isDownloaded(id)) {
    ORVCore::traceFailure("loadWay",
                          "\"" + platform::printable(id) + "\" is not a downloaded circuit");
    arrived(false);
    return;
  }
  if (!ways->at(id).isEmpty()) {
    arrived(true);
    return;
  }
  const auto& paper = ORVCore::Paper();
  if (!paper) {
    ORVCore::traceFailure("loadWay", "no XML service");
    arrived(false);
    return;
  }
  const std::string path = std::string(Constants::ZIP_WAY) + id + "/" + Constants::ZIP_BUILD_WAY;
  // The callbacks may run after fetchWay has returned, so they copy what they need and ask for the
  // current state again instead of keeping the reference `ways`.
  auto loaded = platform::Function::make1([id, arrived](const Value& way) {
    CoreConfigState::current().dataWays->put(id, way);
    arrived(true);
  });
  auto failed = platform::Function::make0([id, path, arrived] {
    ORVCore::traceFailure("loadWay", "the way description " + path + " cannot be read");
    arrived(false);
  });
  paper->XMLLoad(
      Value(Tools::pathFromStorage(path)),
      Value(platform::makeRecord({{"fonction", Value(loaded)}, {"fonctionError", Value(failed)}})));
}

}  // namespace

void ORVCore::loadWay(const std::string& id, const Value& call) {
  fetchWay(id, [call](bool ok) {
    if (!ok) return;
    if (const auto& misc = Constants::MISC()) misc->Launch(call);
  });
}

void ORVCore::loadAllWay(const Value& call) {
  const auto ids = kaLIpe::itemsOf(config::downloadedWays());
  // One count for every circuit, arrived or not, so that one unreadable circuit does not
  // hold the caller for ever.
  auto waiting = std::make_shared<std::size_t>(ids.size() + 1);
  // With three ids the count starts at 4; three answers leave 1 and the closing call below makes
  // it 0. That extra one keeps descriptions answered within the loop from launching the element
  // early, and lets an empty list launch it too.
  auto arrived = [waiting, call](bool) {
    if (--*waiting != 0) return;
    if (const auto& misc = Constants::MISC()) misc->Launch(call);
  };
  for (const Value& id : ids) fetchWay(kaLIpe::textOf(id), arrived);
  arrived(true);
}

void ORVCore::recordWayInstalled(const std::string& id) {
  const auto& web = Constants::WEB();
  auto* downloaded = listWayDownloaded().ptr<platform::List>();
  if (!downloaded) {
    listWayDownloaded() = Value(platform::makeList());
    downloaded = listWayDownloaded().ptr<platform::List>();
  }
  if (std::none_of(downloaded->items().begin(), downloaded->items().end(),
                   [&](const Value& item) { return kaLIpe::textOf(item) == id; }))
    downloaded->push(Value(id));
  if (web) web->SetShareVar("listWayDownloaded", listWayDownloaded());
  platform::stopPoint("recording");
  if (auto* consultation = dataConsultation().ptr<platform::Record>()) {
    // A circuit recorded again gets an empty consultation record in place of the one it had.
    consultation->put(id, Value(platform::makeRecord()));
  } else {
    dataConsultation() = Value(platform::makeRecord({{id, Value(platform::makeRecord())}}));
  }
  if (web) web->SetShareVar("dataConsultation", dataConsultation());
}

void ORVCore::recordInstalledWays() {
  const auto& web = Constants::WEB();
  for (const std::string& target : Tools::fileZipInstalled()) {
    const std::string prefix = Constants::ZIP_WAY;
    // rfind from position 0 tests for a prefix alone: ZIP_WAY followed by "abc" gives "abc", and a
    // target of another kind gives an empty id.
    const std::string id = target.rfind(prefix, 0) == 0 ? target.substr(prefix.size()) : "";
    if (isSafeWayId(id) && web) {
      recordWayInstalled(id);
      // Current: the stored configuration's entry loses its `obsolete` (the merge keeps it).
      const Value config = web->GetShareVar("dataDefault");
      if (auto* entry = wayEntryOf(config, id).ptr<platform::Record>()) {
        // The entry is changed inside `config`, so storing `config` stores the change.
        entry->put("obsolete", false);
        web->SetShareVar("dataDefault", config);
      }
      t("recordInstalledWays: \"" + platform::printable(id) +
        "\" was installed by the last run; recorded");
    }
    Tools::fileZipRecorded(target);
  }
}

void ORVCore::saveUsers() {
  const auto& web = Constants::WEB();
  if (!web) return;
  web->SetShareVar("listUserScore", listUserScore());
  web->SetShareVar("listUserScoreByName", listUserScoreByName());
}

}  // namespace orv
