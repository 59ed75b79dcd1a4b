// Storage addresses and removals.
#include "insert/Tools.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileStorage.h"

namespace orv {

std::string Tools::pathFromStorage(const std::string& path) {
  if (path.empty()) return "";
  // A file of the application package.
  if (path.rfind("ORV", 0) == 0) return path;
  const auto& storage = platform::Runtime::current().get<platform::FileStorage>();
  return storage.root().string() + "/" + path;
}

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

bool Tools::fileReplace(const std::string& source, const std::string& target) {
  auto& storage = platform::Runtime::current().get<platform::FileStorage>();
  if (source.empty() || target.empty() || !storage.exists(source)) {
    tError("Tools.fileReplace: nothing at \"" + source + "\" to put in place of \"" + target +
           "\"");
    return false;
  }
  // The old one waits beside the new one until the new one is in place.
  const std::string aside = source + ".old";
  if (storage.exists(aside)) storage.remove(aside);
  const bool hadOld = storage.exists(target);
  if (hadOld && !storage.move(target, aside)) {
    tError("Tools.fileReplace: \"" + target + "\" cannot be set aside; it stays");
    return false;
  }
  if (!storage.move(source, target)) {
    if (hadOld) storage.move(aside, target);
    tError("Tools.fileReplace: \"" + source + "\" cannot take the place of \"" + target + "\"");
    return false;
  }
  if (hadOld) fileRemove(aside);
  return true;
}

}  // namespace orv
