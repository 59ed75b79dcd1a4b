// Storage addresses and removals.
#include "insert/Tools.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileStorage.h"

namespace orv {

// A storage path gets the root in front: "levels/a.xml" becomes the root, a slash and
// "levels/a.xml". An empty path stays empty instead of naming the root itself.
std::string Tools::pathFromStorage(const std::string& path) {
  if (path.empty()) return "";
  // A file of the application package.
  if (path.rfind("ORV", 0) == 0) return path;
  const auto& storage = platform::Runtime::current().get<platform::FileStorage>();
  return storage.root().string() + "/" + path;
}

// True means nothing is left to remove, so an empty path and a missing file both count as success;
// false comes only from a failed move to the trash.
bool Tools::fileRemove(const std::string& path) {
  if (path.empty()) return true;
  auto& storage = platform::Runtime::current().get<platform::FileStorage>();
  if (!storage.exists(path)) return true;
  if (storage.moveToTrash(path)) {
    t("Tools.fileRemove: " + path);
    return true;
  }
  tError("fileRemove: " + path + " cannot be moved to the trash");
  return false;
}

}  // namespace orv
