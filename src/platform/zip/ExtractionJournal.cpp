#include "platform/zip/ExtractionJournal.h"

#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Printable.h"
#include "platform/zip/FolderSwap.h"
#include "platform/zip/ZipExtraction.h"

namespace platform {

namespace fs = std::filesystem;

ExtractionJournal::ExtractionJournal()
    : folder_(Runtime::current().settings().storageDir / "extracting") {}

fs::path ExtractionJournal::entryFor(const fs::path& target) const {
  const std::string key = target.lexically_normal().generic_string();
  return folder_ / (std::to_string(std::hash<std::string>{}(key)) + ".entry");
}

bool ExtractionJournal::begin(const fs::path& archive, const fs::path& target, std::string& error,
                              bool wholeFolder) const {
  std::string text = archive.string() + "\n" + target.string() + "\n";
  if (wholeFolder) text += "whole\n" + ZipExtraction::stagingFolder(target).string() + "\n";
  return AtomicFile::write(entryFor(target), text, error);
}

bool ExtractionJournal::swapping(const fs::path& archive, const fs::path& target,
                                 std::string& error) const {
  return AtomicFile::write(entryFor(target),
                           archive.string() + "\n" + target.string() + "\nwhole\n" +
                               ZipExtraction::stagingFolder(target).string() + "\nswap\n",
                           error);
}

void ExtractionJournal::end(const fs::path& target) const {
  std::error_code ec;
  fs::remove(entryFor(target), ec);
}

int ExtractionJournal::recover(FileStorage& storage) const {
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return 0;
  Runtime& rt = Runtime::current();
  int count = 0;
  for (const auto& item : fs::directory_iterator(folder_, ec)) {
    if (item.path().extension() != ".entry") continue;
    ++count;
    std::string text, error;
    AtomicFile::read(item.path(), text, error);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    const fs::path archive = lines.empty() ? fs::path() : fs::path(lines[0]);
    const fs::path target = lines.size() < 2 ? fs::path() : fs::path(lines[1]);
    const bool whole = lines.size() > 2 && lines[2] == "whole";
    const fs::path staging = lines.size() > 3 && !lines[3].empty()
                                 ? fs::path(lines[3])
                                 : ZipExtraction::stagingFolder(target);
    const bool swapping = whole && lines.size() > 4 && lines[4] == "swap";
    const std::string relative = target.lexically_relative(storage.root()).generic_string();
    std::error_code removed;
    fs::remove(item.path(), removed);
    if (target.empty() || relative.empty() || relative.rfind("..", 0) == 0) continue;
    const std::string shown = "\"" + printable(relative) + "\"";
    const auto retire = [&storage](const fs::path& former) {
      const std::string gone = former.lexically_relative(storage.root()).generic_string();
      if (!storage.moveToTrash(gone)) storage.remove(gone);
    };
    if (swapping && staging == ZipExtraction::stagingFolder(target)) {
      // Every entry was in: the swap goes on from the step it reached.
      std::string error;
      if (FolderSwap(target, staging).complete(retire, error)) {
        rt.trace().write("FileStorage: the update of " + shown +
                         " was cut short while it was swapped in; finished");
        continue;
      }
      rt.trace().write("FileStorage: the update of " + shown +
                       " was cut short while it was swapped in and cannot be finished: " + error);
    }
    if (fs::is_regular_file(archive, ec)) {
      ZipExtraction::Options options;
      options.wholeFolder = whole;
      options.retire = retire;
      auto x = ZipExtraction::start(archive, target, options);
      x->finishNow();
      end(target);
      if (!x->failed()) {
        rt.trace().write("FileStorage: the extraction into " + shown +
                         " was cut short; finished from its archive");
        continue;
      }
    }
    if (whole) {
      // The folder was never touched, or steps back from aside: only what was staged goes.
      if (staging == ZipExtraction::stagingFolder(target)) fs::remove_all(staging, removed);
      const fs::path aside = FolderSwap(target, staging).aside();
      if (!fs::exists(target, ec) && fs::is_directory(aside, ec))
        fs::rename(aside, target, removed);
      rt.trace().write("FileStorage: the update of " + shown +
                       " was cut short and its archive is gone or damaged; the folder stays "
                       "as it was");
      continue;
    }
    storage.moveToTrash(relative);
    rt.trace().write("FileStorage: the extraction into " + shown +
                     " was cut short and its archive is gone or damaged; the folder is discarded");
  }
  return count;
}

}  // namespace platform
