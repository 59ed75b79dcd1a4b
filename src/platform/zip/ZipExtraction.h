#pragma once
// Extraction of an archive file into a folder, on worker threads, reported on the loop:
// "progress" (archive bytes read of the archive's size), then "complete", or "ioError"
// with the reason. Events come on later turns, never inside start().
//
// Each file is written to a temporary file in a parts folder beside the tree (a name that
// no entry can take) and renamed into its place, so a file is either whole or absent. Entries whose
// name could leave the folder are skipped with a trace; entries of size 0 (folders, empty files)
// write nothing by default. When a name occurs twice, the later entry wins, as when extracting in
// archive order.
//
// With `wholeFolder`, the archive replaces the folder as a whole: the entries are written
// into a fresh staging folder beside it, which takes the folder's place only once every
// entry is in; the former folder is then handed to `retire` (removed by default). A
// failure or a cancel removes the staging folder and leaves the folder as it was.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/MainLoop.h"
#include "platform/zip/ExtractionJournal.h"

namespace platform {

class ZipExtraction : public EventDispatcher, private IoSource {
  PLATFORM_OBJECT(ZipExtraction)
 public:
  struct Options {
    bool skipEmpty = true;
    // Worker threads; 0: a few, by the machine.
    int threads = 0;
    bool wholeFolder = false;
    // With wholeFolder: what becomes of the former folder once replaced (called on the
    // loop with its path beside the new one); empty: it is removed.
    std::function<void(const std::filesystem::path&)> retire = {};
  };

  // Opens the archive and starts writing. A failure to open is reported as "ioError" on
  // a later turn (and failed() answers true at once).
  static std::shared_ptr<ZipExtraction> start(const std::filesystem::path& archive,
                                              const std::filesystem::path& target, Options options);
  static std::shared_ptr<ZipExtraction> start(const std::filesystem::path& archive,
                                              const std::filesystem::path& target) {
    return start(archive, target, Options{});
  }
  ~ZipExtraction() override;

  // Called on the loop for each file written, in archive order, before "complete".
  void setFileWrittenHook(std::function<void(const std::filesystem::path&)> hook) {
    fileWritten_ = std::move(hook);
  }
  // Stops the workers; no event follows. Files already written stay, and the next start
  // finishes or discards the folder (see ExtractionJournal); with wholeFolder nothing was
  // written into the folder.
  void cancel();
  // Waits for the workers and completes now, its events included.
  void finishNow();
  // Where a wholeFolder extraction into the folder writes until every entry is in.
  static std::filesystem::path stagingFolder(const std::filesystem::path& target);

  bool finished() const noexcept { return finished_; }
  bool failed() const noexcept { return !error_.empty(); }
  const std::string& error() const noexcept { return error_; }
  double bytesLoaded() const noexcept { return static_cast<double>(reported_); }
  double bytesTotal() const noexcept { return static_cast<double>(archiveSize_); }
  // Files written into the folder, in archive order, once finished (after a failure: those
  // that reached their place; with wholeFolder none).
  const std::vector<std::filesystem::path>& writtenFiles() const noexcept { return written_; }
  // Names refused as unsafe.
  const std::vector<std::string>& skippedNames() const noexcept { return skipped_; }

  ZipExtraction() = default;

 private:
  struct Task {
    std::size_t entry;
    std::filesystem::path file;
    std::filesystem::path temp;
    bool done = false;
  };

  bool poll() override;
  bool busy() const override { return running_; }
  void wait(double maxMs) override;
  // A program that closes lets the extraction end rather than leave a folder half written.
  bool finishesBeforeExit() const override { return true; }

  void prepare(const std::filesystem::path& archive, const std::filesystem::path& target,
               const Options& options);
  void work(int worker);
  bool extractOne(class ZipArchive& zip, Task& task, std::string& error);
  void fail(std::string text);
  void joinWorkers();
  void leaveLoop();
  // After the workers: the files in their place (the staging folder swapped in) or,
  // after a failure, the staging folder removed. False when the swap failed.
  bool settle(bool succeeded);
  bool swapIn();
  void finishWith(const std::string& failure);
  void endJournal();
  void recordPhase(ExtractionJournal::Phase phase);
  // The journal entry ended, or handed on to its owner in the phase the outcome gives.
  void endOrHandOn(bool installed);
  // Staged and part-written files removed, the folder left as it was.
  void abandon();

  std::filesystem::path archive_;
  std::filesystem::path target_;
  bool journaled_ = false;
  bool claimed_ = false;
  std::filesystem::path parts_;
  std::atomic<std::size_t> placed_{0};
  std::filesystem::path staging_;  // empty unless wholeFolder
  std::function<void(const std::filesystem::path&)> retire_;
  std::vector<Task> tasks_;
  std::vector<std::thread> workers_;
  std::unique_ptr<class ZipArchive> first_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> bytesRead_{0};
  std::atomic<int> active_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string workerError_;  // guarded by mutex_

  std::function<void(const std::filesystem::path&)> fileWritten_;
  std::shared_ptr<ZipExtraction> self_;  // alive while the loop polls it
  bool running_ = false;
  bool finished_ = false;
  bool inLoop_ = false;
  std::string error_;
  std::uint64_t archiveSize_ = 0;
  std::uint64_t reported_ = 0;
  std::vector<std::filesystem::path> written_;
  std::vector<std::string> skipped_;
};

}  // namespace platform
