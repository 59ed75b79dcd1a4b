#pragma once
// The application storage folder: downloaded packages, pictures, anything the program
// writes. Paths are relative to the folder and confined to it (see FolderView). Writes
// are all or nothing and create the folders on their way. Removed files and folders can
// go to a trash folder beside the storage folder instead, emptied at the next start.
// Each path can carry the "exclude from device backups" flag.
//
// Folders, under the runtime's storage directory: "files" (the storage folder), "trash",
// and the backup index "backup-excluded.json".

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackupExclusions.h"
#include "platform/storage/FolderView.h"

namespace platform {

class FileStorage : public FolderView {
 public:
  // In the runtime's storage directory.
  FileStorage();
  FileStorage(std::filesystem::path root, std::filesystem::path trash,
              std::filesystem::path backupIndex);

  const std::filesystem::path& trash() const noexcept { return trash_; }

  // False (traced) when the path leaves the folder, names the folder itself, or the
  // bytes cannot be written; a file already there then keeps its old content.
  bool write(std::string_view relative, std::string_view bytes);
  // Deletes a file or a whole folder; false when nothing was there (or traced failure).
  bool remove(std::string_view relative);
  // Moves a file or a whole folder into the trash; false when nothing was there.
  bool moveToTrash(std::string_view relative);
  void emptyTrash();

  // "" flags the storage folder itself; a flagged folder covers what it holds. A path
  // may be flagged before its file is written.
  bool setExcludedFromBackup(std::string_view relative, bool excluded = true);
  bool isExcludedFromBackup(std::string_view relative) const;
  BackupExclusions& backupExclusions() noexcept { return backup_; }

  // Tests: make writes fail at a given step.
  void setFaultHook(AtomicFile::FaultHook hook) { hook_ = std::move(hook); }

 private:
  // The normalised path of something that may be changed: not the folder itself.
  std::optional<std::string> changeable(std::string_view relative, const char* what) const;
  // The same, when something is there.
  std::optional<std::string> present(std::string_view relative, const char* what) const;

  std::filesystem::path trash_;
  BackupExclusions backup_;
  AtomicFile::FaultHook hook_;
};

}  // namespace platform
