// The deferred pictures of the configuration, fetched one at a time after loading.
#include "ORVrun/ConfigValues.h"
#include "ORVrun/CoreConfigState.h"
#include "ORVrun/CoreFlags.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "platform/storage/Printable.h"

namespace orv {

using platform::Record;
using platform::Value;

namespace {

// Works through the list of deferred pictures, one download at a time. A finished download enters
// its local path in the configuration, drops the head of the list and starts the next one, so the
// chain drives itself. The imagesLoading flag keeps a second chain from starting and falls when
// the list is empty or a download fails.
void loadNextImage();

// The home list shows the new picture in the lines in view.
void refreshHome() {
  if (CoreFlags::current().actualSceneName != "home") return;
  if (auto home = std::dynamic_pointer_cast<ORVHome>(ORVCore::sceneHome()))
    home->loopScrollWay(true);
}

// The head arrived: its field names it from now on, and the previous file goes unless
// another field still names it.
void imageLoaded(const ORVCore::ImageToLoad& item, const std::string& local) {
  CoreConfigState& state = CoreConfigState::current();
  auto entry = ORVCore::dataDefault().get(item.key).as<Record>();
  // The entry may be gone by now; the path is then not recorded, but the list still moves on.
  if (entry) {
    entry->put(item.value, local);
    if (!ORVCore::storeDefault())
      ORVCore::traceFailure("loadImageFromList", "the configuration could not be stored");
    const std::string id = kaLIpe::textOf(entry->at("id"));
    // An entry without an id is filed under its configuration key.
    const std::string owner = id.empty() ? item.key : id;
    auto byField = state.listImagesIsLoad->at(owner).as<Record>();
    if (!byField) {
      byField = std::make_shared<Record>();
      state.listImagesIsLoad->put(owner, Value(byField));
    }
    byField->put(item.value, local);
  }
  if (!item.save.empty() && item.save != local) {
    // Checked after the new path is in place, so the field just changed no longer counts as naming
    // the old file.
    auto config = ORVCore::dataDefault().as<Record>();
    if (!config || !config::namedPictures(*config).count(item.save)) Tools::fileRemove(item.save);
  }
  // Must precede loadNextImage, which takes the front: otherwise the same picture would be fetched
  // again.
  if (!state.listImagesToLoad.empty()) state.listImagesToLoad.erase(state.listImagesToLoad.begin());
  refreshHome();
  loadNextImage();
}

void loadNextImage() {
  CoreConfigState& state = CoreConfigState::current();
  if (state.listImagesToLoad.empty()) {
    state.imagesLoading = false;
    return;
  }
  const ORVCore::ImageToLoad item = state.listImagesToLoad.front();
  const std::string local = config::localPathOf(item.path);
  Tools::fileDownloadFromServer(
      item.path, local, item.value, [item, local](const std::string&) { imageLoaded(item, local); },
      {},
      [local](const std::string&) {
        // The failed picture stays at the head, so a later loadImageFromList begins with it.
        CoreConfigState::current().imagesLoading = false;
        ORVCore::traceFailure("loadImageFromList", "\"" + platform::printable(local) +
                                                       "\" not downloaded: the deferred "
                                                       "pictures stop for this run");
      });
}

}  // namespace

void ORVCore::loadImageFromList() {
  CoreConfigState& state = CoreConfigState::current();
  if (state.imagesLoading || state.listImagesToLoad.empty()) return;
  state.imagesLoading = true;
  loadNextImage();
}

}  // namespace orv
