/*
 * Changes files below a root folder by relative path and reports failure as false with a trace
 * line. A change first passes through changeable, which turns the path into its normalised form
 * and refuses the root itself; removing and trashing also require that something exists there.
 * Once a removal or move has succeeded, the backup flags of that path are dropped. The trash is a
 * separate folder, emptied whenever a storage is constructed.
 */
#include "platform/storage/FileStorage.h"

#include "platform/core/Runtime.h"
#include "platform/storage/Printable.h"
#include "platform/zip/ExtractionJournal.h"

namespace platform {

namespace fs = std::filesystem;

// The delegated constructor has finished when this body runs, so recovery works on a complete
// storage.
FileStorage::FileStorage()
    : FileStorage(Runtime::current().settings().storageDir / "files",
                  Runtime::current().settings().storageDir / "trash",
                  Runtime::current().settings().storageDir / "backup-excluded.json") {
  // Extractions cut short by the last run are finished or discarded before any reading;
  // the folders they replaced leave with the trash.
  if (ExtractionJournal().recover(*this) > 0) emptyTrash();
}

FileStorage::FileStorage(fs::path root, fs::path trash, fs::path backupIndex)
    : FolderView(std::move(root), "FileStorage", "storage folder"),
      trash_(std::move(trash)),
      backup_(std::move(backupIndex)) {
  emptyTrash();
}

std::optional<std::string> FileStorage::changeable(std::string_view relative,
                                                   const char* what) const {
  // The dereference on the next line relies on resolve succeeding just for paths that normalise
  // accepts.
  if (!resolve(relative)) return std::nullopt;
  std::string normal = *normalise(relative);
  if (normal.empty()) {
    // The caller's word completes the sentence, as in "cannot be removed".
    trace(std::string("the storage folder itself cannot be ") + what);
    return std::nullopt;
  }
  return normal;
}

bool FileStorage::write(std::string_view relative, std::string_view bytes) {
  const auto normal = changeable(relative, "written");
  if (!normal) return false;
  std::string error;
  if (!AtomicFile::write(root() / *normal, bytes, error, hook_)) {
    trace("cannot write \"" + printable(relative) + "\": " + error);
    return false;
  }
  return true;
}

std::optional<std::string> FileStorage::present(std::string_view relative, const char* what) const {
  auto normal = changeable(relative, what);
  std::error_code ec;
  // The status of a link itself is asked for, so a link whose target is missing still counts as
  // present. Absence is reported without a trace.
  if (!normal || !fs::exists(fs::symlink_status(root() / *normal, ec))) return std::nullopt;
  return normal;
}

bool FileStorage::remove(std::string_view relative) {
  const auto normal = present(relative, "removed");
  if (!normal) return false;
  std::error_code ec;
  const fs::path path = root() / *normal;
  fs::remove_all(path, ec);
  if (ec) {
    trace("cannot remove \"" + printable(relative) + "\": " + ec.message());
    return false;
  }
  // Flags go after the files do; a failed removal keeps them for what remains.
  backup_.forget(*normal);
  return true;
}

bool FileStorage::moveToTrash(std::string_view relative) {
  const auto normal = present(relative, "moved to the trash");
  if (!normal) return false;
  std::error_code ec;
  const fs::path path = root() / *normal;
  fs::create_directories(trash_, ec);
  // A name not yet in the trash: "name", "name 2", "name 3"...
  const std::string name = path.filename().string();
  fs::path target = trash_ / name;
  // A rename would replace an existing file of the same name, so a free name is found first. Links
  // are not followed, and a broken one also counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = trash_ / (name + " " + std::to_string(n));
  fs::rename(path, target, ec);
  if (ec == std::errc::cross_device_link) {
    // The trash on another file system: copy, then remove.
    ec.clear();
    fs::copy(path, target, fs::copy_options::recursive, ec);
    // The original is removed only after the whole copy succeeded, so a failed copy leaves it in
    // place.
    if (!ec) fs::remove_all(path, ec);
  }
  if (ec) {
    trace("cannot move \"" + printable(relative) + "\" to the trash: " + ec.message());
    return false;
  }
  backup_.forget(*normal);
  return true;
}

void FileStorage::emptyTrash() {
  std::error_code ec;
  // This removes the trash folder itself as well; moveToTrash creates it again. A folder that does
  // not exist is no error.
  fs::remove_all(trash_, ec);
  if (ec) trace("cannot empty the trash: " + ec.message());
}

bool FileStorage::setExcludedFromBackup(std::string_view relative, bool excluded) {
  if (!resolve(relative)) return false;
  // Unlike a write or removal, an empty normalised path is accepted here and flags the whole
  // storage folder.
  backup_.set(*normalise(relative), excluded);
  return true;
}

bool FileStorage::isExcludedFromBackup(std::string_view relative) const {
  const auto normal = normalise(relative);
  // A path that cannot be normalised counts as not excluded.
  return normal && backup_.covers(*normal);
}

}  // namespace platform
