// The language change, which by default removes every downloaded circuit.
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVHome.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/storage/Printable.h"

namespace orv {

using platform::Value;

namespace {

// The user learns that the language stays as it was.
void tellChangeFailed(const std::string& language) {
  const std::vector<std::string> fallback =
      language == "fr"
          ? std::vector<std::string>{"Langue",
                                     "La langue n'a pas pu être changée : un circuit n'a pas pu "
                                     "être supprimé. Réessayez plus tard.",
                                     "Ok"}
          : std::vector<std::string>{"Language",
                                     "The language could not be changed: a tour could not be "
                                     "removed. Please try again later.",
                                     "Ok"};
  auto items = ORVInterfaces::textList("changeLanguageError", fallback);
  items.resize(std::min<std::size_t>(items.size(), 3));
  ORVInterfaces::alertFrom(items);
}

}  // namespace

bool ORVCore::changeLanguage(const std::string& language, bool recalibrage) {
  const std::string previous = actualLanguage();
  actualLanguage() = language;
  std::string failed;
  if (recalibrage) {
    auto home =
        std::dynamic_pointer_cast<ORVHome>(listSceneByName->at("home").as<plug::SceneInterface>());
    auto* downloaded = listWayDownloaded().ptr<platform::List>();
    while (downloaded && !downloaded->items().empty()) {
      const Value id = downloaded->items()[0];
      const std::string wayId = kaLIpe::textOf(id);
      // The folder goes first: a circuit whose folder stays is kept whole (listed, with its
      // bookmarks), so that what is stored still says what is there.
      if (isSafeWayId(wayId) && !Tools::fileRemove(Constants::ZIP_WAY + wayId)) {
        failed = wayId;
        break;
      }
      // Removed as the home screen's delete does, from its line (or entry).
      const Value entry = home ? home->listWayById->at(wayId) : Value();
      if (home && !entry.isNothing()) {
        const Value line = kaLIpe::readMember(entry, "clip");
        home->currentTargetDelete = line.isNothing() ? entry : line;
        home->removeWay(Value(platform::makeRecord({{"index", "0"}})));
      }
      // Removed by the home screen, or dropped here when it does not list the circuit.
      if (!downloaded->items().empty() && downloaded->items()[0] == id)
        downloaded->items().erase(downloaded->items().begin());
      dataWays()->put(wayId, Value::null());
      ORVBookmark::removeAllBookmark(wayId);
    }
    if (Web()) Web()->SetShareVar("listWayDownloaded", listWayDownloaded());
    if (home) home->applyList();
  }
  if (!failed.empty()) {
    actualLanguage() = previous;
    traceFailure("changeLanguage", "the folder of \"" + platform::printable(failed) +
                                       "\" cannot be removed: the language stays \"" +
                                       platform::printable(previous) + "\"");
    tellChangeFailed(previous);
    return false;
  }
  if (Web()) Web()->SetShareVar("actualLanguage", Value(language));
  return true;
}

}  // namespace orv
