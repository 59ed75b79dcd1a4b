#pragma once
// Extractions under way, recorded in the storage directory ("extracting/", one file per
// target folder naming the archive and the folder, and for a folder replaced whole its
// staging folder and whether it is being swapped in) from their start until they complete,
// so that one cut short (the program closed or killed mid-way) is seen at the next start:
// it is finished from its archive when the archive is still there and whole, and its
// folder is discarded (moved to the trash) otherwise. A half-written folder never
// outlives the start that follows it.

#include <filesystem>
#include <string>

namespace platform {

class FileStorage;

class ExtractionJournal {
 public:
  // The journal of the current runtime's storage directory.
  ExtractionJournal();
  explicit ExtractionJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const noexcept { return folder_; }

  // Records an extraction into `target`; false (traced by the caller) when it cannot.
  // One that replaces the folder whole (`wholeFolder`) leaves it as it was when cut
  // short: then only its staging folder is left to finish from or to remove.
  bool begin(const std::filesystem::path& archive, const std::filesystem::path& target,
             std::string& error, bool wholeFolder = false) const;
  // Marks a whole-folder extraction whose staging folder is complete and is being swapped
  // in: cut short from here, it is finished by the swap, without its archive.
  bool swapping(const std::filesystem::path& archive, const std::filesystem::path& target,
                std::string& error) const;
  void end(const std::filesystem::path& target) const;

  // Finishes or discards the extractions left over, for targets inside the storage
  // folder; answers how many there were.
  int recover(FileStorage& storage) const;

 private:
  std::filesystem::path entryFor(const std::filesystem::path& target) const;
  std::filesystem::path folder_;
};

}  // namespace platform
