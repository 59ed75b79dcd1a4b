#pragma once
// The per-file "exclude from device backups" flags of the storage folder, by normalised
// relative path ("" is the folder itself; a flagged folder covers what it holds). There
// is no backup service here: the flags are recorded and kept in a small index file,
// written on a later turn of the loop (many files are flagged at once during an
// extraction) and when the storage goes away.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/storage/AtomicFile.h"

namespace platform {

class BackupExclusions {
 public:
  explicit BackupExclusions(std::filesystem::path indexFile);
  ~BackupExclusions();
  BackupExclusions(const BackupExclusions&) = delete;
  BackupExclusions& operator=(const BackupExclusions&) = delete;

  void set(const std::string& path, bool excluded);
  // The path or a folder above it is flagged.
  bool covers(const std::string& path) const;
  // Drops the flags of a path and of everything below it (after a removal).
  void forget(const std::string& path);
  // Writes the index now when it changed; false (traced) when it cannot be written.
  bool flush();

  void setFaultHook(AtomicFile::FaultHook hook) { hook_ = std::move(hook); }

 private:
  void load() const;
  void changed();

  std::filesystem::path indexFile_;
  mutable bool loaded_ = false;
  mutable std::set<std::string> paths_;
  bool dirty_ = false;
  bool flushPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  AtomicFile::FaultHook hook_;
};

}  // namespace platform
