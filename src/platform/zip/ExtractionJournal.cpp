#include "platform/zip/ExtractionJournal.h"

#include <functional>

#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Printable.h"
#include "platform/zip/ZipExtraction.h"

namespace platform {

namespace fs = std::filesystem;

ExtractionJournal::ExtractionJournal()
    : folder_(Runtime::current().settings().storageDir / "extracting") {}

fs::path ExtractionJournal::entryFor(const fs::path& target) const {
  const std::string key = target.lexically_normal().generic_string();
  return folder_ / (std::to_string(std::hash<std::string>{}(key)) + ".entry");
}

bool ExtractionJournal::begin(const fs::path& archive, const fs::path& target,
                              std::string& error) const {
  return AtomicFile::write(entryFor(target), archive.string() + "\n" + target.string() + "\n",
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
    const std::size_t line = text.find('\n');
    const fs::path archive = text.substr(0, line);
    const fs::path target = line == std::string::npos
                                ? fs::path()
                                : fs::path(text.substr(line + 1, text.size() - line - 2));
    const std::string relative = target.lexically_relative(storage.root()).generic_string();
    std::error_code removed;
    fs::remove(item.path(), removed);
    if (target.empty() || relative.empty() || relative.rfind("..", 0) == 0) continue;
    const std::string shown = "\"" + printable(relative) + "\"";
    if (fs::is_regular_file(archive, ec)) {
      auto x = ZipExtraction::start(archive, target);
      x->finishNow();
      end(target);
      if (!x->failed()) {
        rt.trace().write("FileStorage: the extraction into " + shown +
                         " was cut short; finished from its archive");
        continue;
      }
    }
    storage.moveToTrash(relative);
    rt.trace().write("FileStorage: the extraction into " + shown +
                     " was cut short and its archive is gone or damaged; the folder is discarded");
  }
  return count;
}

}  // namespace platform
