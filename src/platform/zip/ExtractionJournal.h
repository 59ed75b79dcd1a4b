#pragma once
// Extractions under way, recorded in the storage directory ("extracting/", one file per
// target folder), so that one cut short (the program closed or killed mid-way) is seen at
// the next start and its folder is left whole: the old one, the new one, or none.
//
// An entry goes through phases. `Download`: the archive is being fetched or written and
// nothing else was touched; cut short, the archive goes, and so does the target folder
// when the attempt created it (`fresh`). `Extract`: the entries are being written; cut
// short, the extraction is finished from its archive when the archive is still there and
// whole, and otherwise the attempt is discarded (a folder replaced whole stays as it was;
// one written into directly goes). `Swap`: a staging folder that is complete is
// taking the folder's place; cut short, the swap is finished. `Done`: the folder is the
// new one. An entry whose owner records the result elsewhere (`claimed`: the package
// queue, which lists the installed circuits) stays in `Done` until the owner has done so
// and ends it; any other entry ends there.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FileStorage;

class ExtractionJournal {
 public:
  enum class Phase { Download, Extract, Swap, Done };
  struct Entry {
    std::filesystem::path archive;
    std::filesystem::path target;
    // Set when the archive replaces the folder whole, through this staging folder.
    std::filesystem::path staging;
    Phase phase = Phase::Extract;
    bool claimed = false;
    bool fresh = false;
    bool whole() const { return !staging.empty(); }
  };

  // The journal of the current runtime's storage directory.
  ExtractionJournal();
  explicit ExtractionJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const noexcept { return folder_; }

  // Records the entry (replacing the one of its target); false with `error` when it cannot.
  bool write(const Entry& entry, std::string& error) const;
  std::optional<Entry> read(const std::filesystem::path& target) const;
  // Moves the target's entry to `phase`; false when there is none or it cannot be written.
  bool advance(const std::filesystem::path& target, Phase phase, std::string& error) const;
  void end(const std::filesystem::path& target) const;

  // Finishes or discards the extractions left over, for targets inside the storage
  // folder; answers how many there were.
  int recover(FileStorage& storage) const;
  // The claimed entries whose folder is the new one, waiting for their owner.
  std::vector<Entry> done() const;

  // The folder beside the target where an extraction writes each file before it takes
  // its place; no entry of an archive can name it.
  static std::filesystem::path partsFolder(const std::filesystem::path& target);

 private:
  std::filesystem::path entryFor(const std::filesystem::path& target) const;
  std::vector<Entry> entries() const;
  std::filesystem::path folder_;
};

}  // namespace platform
