/*
 * Each attempt is a small text file of key=value lines, named after its normalised target path, so
 * knowing the target is enough to find, rewrite or remove its entry. While an extraction runs,
 * write(), advance() and end() carry the entry through its life. Later recover() walks the files
 * that remain and tries, in turn, to finish the swap, to extract again from the archive, and to
 * undo the attempt. Entries are not cached: each call goes to the disk, so separate journal
 * objects on one folder see the same state. recover() depends on this, as the ZipExtraction it
 * starts rewrites the same entry through a journal of its own.
 */
#include "platform/zip/ExtractionJournal.h"

#include <functional>

#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Printable.h"
#include "platform/zip/FolderSwap.h"
#include "platform/zip/ZipExtraction.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Indexed by the numeric value of Phase, so the order must follow the enum. These words are also
// the stored form: after a rename, entries holding the old word no longer parse, and entries()
// deletes them.
constexpr const char* kPhases[] = {"download", "extract", "swap", "done"};

// "packs/a/" normalises with its last slash kept and so has an empty file name; taking the parent
// gives "packs/a". Both spellings then lead to the same entry, parts folder and log text.
fs::path normal(const fs::path& target) {
  fs::path t = target.lexically_normal();
  if (t.filename().empty()) t = t.parent_path();
  return t;
}

// Each line needs its line feed, the last one too, because entryOf() reads no line without one. A
// missing staging line is what makes whole() false when the entry is read back.
std::string textOf(const ExtractionJournal::Entry& e) {
  std::string text = "archive=" + e.archive.string() + "\ntarget=" + normal(e.target).string() +
                     "\nphase=" + kPhases[static_cast<int>(e.phase)] + "\n";
  if (e.whole()) text += "staging=" + e.staging.string() + "\n";
  if (e.claimed) text += "claimed\n";
  if (e.fresh) text += "fresh\n";
  return text;
}

// Unknown keys are passed over. A flag line such as "claimed" has no "=", so the whole line
// becomes the key; "phase=swap" splits into "phase" and "swap", which is index 2. Text without a
// known phase or without a target gives nothing.
std::optional<ExtractionJournal::Entry> entryOf(const std::string& text) {
  ExtractionJournal::Entry e;
  bool phase = false;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.substr(at, end - at);
    const std::size_t eq = line.find('=');
    const std::string key = line.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
    if (key == "archive") e.archive = value;
    if (key == "target") e.target = value;
    if (key == "staging") e.staging = value;
    if (key == "claimed") e.claimed = true;
    if (key == "fresh") e.fresh = true;
    for (int i = 0; i < 4; ++i)
      if (key == "phase" && value == kPhases[i]) {
        e.phase = static_cast<ExtractionJournal::Phase>(i);
        phase = true;
      }
  }
  if (!phase || e.target.empty()) return std::nullopt;
  return e;
}

void removeAll(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

}  // namespace

ExtractionJournal::ExtractionJournal()
    : folder_(Runtime::current().settings().storageDir / "extracting") {}

fs::path ExtractionJournal::entryFor(const fs::path& target) const {
  const std::string key = normal(target).generic_string();
  return folder_ / (std::to_string(std::hash<std::string>{}(key)) + ".entry");
}

fs::path ExtractionJournal::partsFolder(const fs::path& target) {
  const fs::path t = normal(target);
  return t.parent_path() / ("." + t.filename().string() + ".parts");
}

bool ExtractionJournal::write(const Entry& entry, std::string& error) const {
  return AtomicFile::write(entryFor(entry.target), textOf(entry), error);
}

std::optional<ExtractionJournal::Entry> ExtractionJournal::read(const fs::path& target) const {
  std::string text, error;
  if (AtomicFile::read(entryFor(target), text, error) != AtomicFile::ReadStatus::Ok)
    return std::nullopt;
  return entryOf(text);
}

// Reads the entry back before writing it, so that the archive, the staging folder and both flags
// survive the change of phase.
bool ExtractionJournal::advance(const fs::path& target, Phase phase, std::string& error) const {
  auto entry = read(target);
  if (!entry) {
    error = "no extraction is recorded for " + target.string();
    return false;
  }
  entry->phase = phase;
  return write(*entry, error);
}

void ExtractionJournal::end(const fs::path& target) const {
  std::error_code ec;
  fs::remove(entryFor(target), ec);
}

std::vector<ExtractionJournal::Entry> ExtractionJournal::entries() const {
  std::vector<Entry> out;
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return out;
  for (const auto& item : fs::directory_iterator(folder_, ec)) {
    if (item.path().extension() != ".entry") continue;
    std::string text, error;
    AtomicFile::read(item.path(), text, error);
    if (auto e = entryOf(text)) {
      out.push_back(*e);
    } else {
      fs::remove(item.path(), ec);  // unreadable: nothing to go by
    }
  }
  return out;
}

std::vector<ExtractionJournal::Entry> ExtractionJournal::done() const {
  std::vector<Entry> out;
  for (const Entry& e : entries())
    if (e.phase == Phase::Done && e.claimed) out.push_back(e);
  return out;
}

// Works on the list entries() has already built, so entries can be ended or rewritten inside the
// loop. The count includes entries that are merely dropped, but not claimed ones in Done.
int ExtractionJournal::recover(FileStorage& storage) const {
  Runtime& rt = Runtime::current();
  int count = 0;
  for (const Entry& e : entries()) {
    if (e.phase == Phase::Done && e.claimed) continue;  // waits for its owner
    ++count;
    const fs::path target = normal(e.target);
    const std::string relative = target.lexically_relative(storage.root()).generic_string();
    // With the root "/s", the target "/s/a" gives "a", the root itself "." and "/t/x" gives
    // "../t/x". For the last two only the entry goes; nothing on disk is touched.
    if (relative.empty() || relative == "." || relative.rfind("..", 0) == 0) {
      end(target);
      continue;
    }
    const std::string shown = "\"" + printable(relative) + "\"";
    const auto retire = [&storage](const fs::path& former) {
      const std::string gone = former.lexically_relative(storage.root()).generic_string();
      if (!storage.moveToTrash(gone)) storage.remove(gone);
    };
    // What was being written goes whatever the phase.
    removeAll(partsFolder(target));
    // A claimed entry moves to Done and waits for its owner. One that is unclaimed, or whose new
    // phase cannot be written, is ended.
    const auto finished = [&](const std::string& line) {
      std::string error;
      if (!e.claimed || !advance(target, Phase::Done, error)) end(target);
      rt.trace().write("FileStorage: " + line);
    };
    if (e.phase == Phase::Done) {
      end(target);
      continue;
    }
    // The recorded staging path is acted on only when it equals the one derived from the target,
    // here and in the removal further down.
    if (e.phase == Phase::Swap && e.staging == ZipExtraction::stagingFolder(target)) {
      // Every entry was in: the swap goes on from the step it reached.
      std::string error;
      if (FolderSwap(target, e.staging).complete(retire, error)) {
        finished("the update of " + shown + " was cut short while it was swapped in; finished");
        continue;
      }
      rt.trace().write("FileStorage: the update of " + shown +
                       " was cut short while it was swapped in and cannot be finished: " + error);
    }
    std::error_code ec;
    // In Download the archive may be half-written, so it is not tried. Holding x keeps the
    // extraction alive after it leaves the loop, so failed() can still be asked. e is a copy: what
    // the new attempt records does not change the branches below.
    if (e.phase != Phase::Download && fs::is_regular_file(e.archive, ec)) {
      ZipExtraction::Options options;
      options.wholeFolder = e.whole();
      options.retire = retire;
      auto x = ZipExtraction::start(e.archive, target, options);
      x->finishNow();
      if (!x->failed()) {
        finished("the extraction into " + shown + " was cut short; finished from its archive");
        continue;
      }
    }
    // Discarded: the folder as it was before the attempt, without what the attempt brought.
    if (e.claimed) {
      removeAll(e.archive);
      removeAll(AtomicFile::tempFor(e.archive));
    }
    if (e.phase == Phase::Download) {
      if (e.fresh) removeAll(target);
      end(target);
      rt.trace().write("FileStorage: the download into " + shown + " was cut short; " +
                       (e.fresh ? "its folder is removed" : "its archive is removed"));
      continue;
    }
    if (e.whole()) {
      // The folder was never touched, or steps back from aside: only what was staged goes.
      if (e.staging == ZipExtraction::stagingFolder(target)) removeAll(e.staging);
      const fs::path aside = FolderSwap(target, ZipExtraction::stagingFolder(target)).aside();
      // A stop between the two renames of the swap leaves no target and the former folder under
      // its aside name. When the target exists, it is already in place and must not be replaced.
      if (!fs::exists(target, ec) && fs::is_directory(aside, ec)) fs::rename(aside, target, ec);
      if (e.fresh) removeAll(target);
      end(target);
      rt.trace().write("FileStorage: the update of " + shown +
                       " was cut short and its archive is gone or damaged; " +
                       (e.fresh ? "its folder is removed" : "the folder stays as it was"));
      continue;
    }
    // Written into directly, the folder may mix former files with new ones and cannot be sorted
    // out, so it goes to the trash as a whole.
    storage.moveToTrash(relative);
    end(target);
    rt.trace().write("FileStorage: the extraction into " + shown +
                     " was cut short and its archive is gone or damaged; the folder is discarded");
  }
  return count;
}

}  // namespace platform
