/*
 * Unpacks an archive on a few worker threads, while the thread running the event loop reports
 * progress and does the finishing. prepare() records the attempt in the journal, turns the entries
 * into tasks and starts the workers, which draw task numbers from a shared counter and write each
 * file under a temporary name before moving it. Once the last worker has left, poll() joins them
 * and calls settle(), which swaps in the staging folder, if there is one, and closes or hands on
 * the journal entry; the final events follow. cancel() and the destructor stop the workers and
 * join them before they clean up.
 */
#include "platform/zip/ZipExtraction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/core/Runtime.h"
#include "platform/core/StopPoint.h"
#include "platform/zip/ExtractionJournal.h"
#include "platform/zip/FolderSwap.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipEntryName.h"

namespace platform {

const ClassInfo& ZipExtraction::staticClassInfo() {
  static ClassInfo info("ZipExtraction", &EventDispatcher::staticClassInfo(), "utils", false);
  // A local static is initialised once, so the members are registered on the first call only.
  static const bool built = [] {
    info.prop<ZipExtraction>("bytesLoaded", [](ZipExtraction& z) { return z.bytesLoaded(); });
    info.prop<ZipExtraction>("bytesTotal", [](ZipExtraction& z) { return z.bytesTotal(); });
    info.def<ZipExtraction>(
        {"cancel", "close"},
        [](ZipExtraction& z, const Args&) {
          z.cancel();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

namespace {
void trace(const std::string& text) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("ZipExtraction: " + text);
}

// write() may take fewer bytes than asked or be interrupted by a signal; both go round again. On
// false, errno still holds the reason, which the caller puts in its message.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

std::shared_ptr<ZipExtraction> ZipExtraction::start(const std::filesystem::path& archive,
                                                    const std::filesystem::path& target,
                                                    Options options) {
  auto x = std::make_shared<ZipExtraction>();
  // The object owns itself while it is in the loop, so the caller may drop the result; leaveLoop()
  // lets go. A failure in prepare() is not reported here but by the next poll(), which leaves time
  // to add listeners.
  x->self_ = x;
  x->inLoop_ = true;
  Runtime::current().loop().addSource(x.get());
  x->prepare(archive, target, options);
  return x;
}

ZipExtraction::~ZipExtraction() {
  stop_ = true;
  joinWorkers();
  // With a staging folder the target was not touched, so the attempt is dropped whole. Without
  // one, files may already be in place: only the parts go, and the journal entry stays for
  // recover().
  if (!finished_ && !staging_.empty()) {
    abandon();
  } else if (!finished_) {
    std::error_code ec;
    std::filesystem::remove_all(parts_, ec);
  }
  if (inLoop_)
    if (Runtime* rt = Runtime::currentOrNull()) rt->loop().removeSource(this);
}

void ZipExtraction::prepare(const std::filesystem::path& archive,
                            const std::filesystem::path& target, const Options& options) {
  archive_ = archive;
  target_ = target.lexically_normal();
  if (target_.filename().empty()) target_ = target_.parent_path();
  std::string error;
  first_ = ZipArchive::open(archive, &error);
  if (!first_) return fail(error);
  archiveSize_ = first_->fileSize();
  // Recorded before anything is written beside the folder, so that a program cut short
  // from here leaves nothing that its next start does not see.
  ExtractionJournal journal;
  ExtractionJournal::Entry entry;
  // write() replaces the whole entry, so the flags of an earlier record are carried over. The
  // phase is not: it starts again at Extract.
  if (auto recorded = journal.read(target_)) {
    entry.claimed = recorded->claimed;
    entry.fresh = recorded->fresh;
  }
  entry.archive = archive;
  entry.target = target_;
  if (options.wholeFolder) entry.staging = stagingFolder(target_);
  std::string journalError;
  journaled_ = journal.write(entry, journalError);
  claimed_ = journaled_ && entry.claimed;
  if (!journaled_)
    trace("cannot record the extraction into " + target_.string() + ": " + journalError);
  std::filesystem::path root = target_;
  std::error_code cleared;
  // Fresh staging and parts folders: those left by an interrupted extraction go first.
  parts_ = ExtractionJournal::partsFolder(target_);
  std::filesystem::remove_all(parts_, cleared);
  if (options.wholeFolder) {
    staging_ = entry.staging;
    retire_ = options.retire;
    std::filesystem::remove_all(staging_, cleared);
    // Fatal, unlike a failure to clear the parts: a file left in staging would move into the
    // target with the swap, while a leftover part is truncated when it is opened.
    if (cleared) return fail("cannot clear " + staging_.string() + ": " + cleared.message());
    root = staging_;
  }
  const auto& entries = first_->entries();
  std::unordered_map<std::string, std::size_t> last;
  // For a repeated name the last entry wins: with "a.txt" at 0 and 5 the map holds 5, and entry 0
  // is passed over below. This also keeps two workers from writing the same file.
  for (const ZipEntry& e : entries) last[e.name] = e.index;
  // Starting with the root means that an archive without files still yields an empty folder. Other
  // folders come from the paths of files, so a folder entry with nothing in it is not created.
  std::set<std::filesystem::path> folders{root, parts_};
  for (const ZipEntry& e : entries) {
    if (!isSafeEntryName(e.name)) {
      trace("unsafe entry name skipped: " + e.name);
      skipped_.push_back(e.name);
      continue;
    }
    if (e.isFolder() || (e.size == 0 && options.skipEmpty) || last[e.name] != e.index) continue;
    Task t{e.index, root / e.name, parts_ / (std::to_string(tasks_.size()) + ".part")};
    folders.insert(t.file.parent_path());
    tasks_.push_back(std::move(t));
  }
  for (const auto& f : folders) {
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
    if (ec) return fail("cannot create folder " + f.string() + ": " + ec.message());
  }
  // With running_ still false and no failure, the next poll() goes straight to the successful end.
  if (tasks_.empty()) return;
  // Eight cores give 4 threads, and an unknown count, reported as 0, gives 1. With 3 tasks, 4
  // threads become 3.
  int n = options.threads > 0
              ? options.threads
              : static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), tasks_.size()));
  running_ = true;
  // Set before the first thread starts, because a quick worker may count itself out while others
  // are still being created.
  active_ = n;
  for (int i = 0; i < n; ++i) workers_.emplace_back([this, i] { work(i); });
}

void ZipExtraction::work(int worker) {
  std::unique_ptr<ZipArchive> own;
  std::string error;
  ZipArchive* zip = first_.get();
  // Worker 0 borrows the archive that prepare() opened; the others open their own, since an
  // archive object must not be read by two threads at once.
  if (worker > 0) {
    own = ZipArchive::open(archive_, &error);
    zip = own.get();
  }
  while (zip && !stop_) {
    const std::size_t i = next_++;
    if (i >= tasks_.size()) break;
    if (!extractOne(*zip, tasks_[i], error)) {
      zip = nullptr;
      break;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The first failure is kept. A read that broke off because stop_ was already set is no failure
  // of its own and leaves no message. The message is stored before active_ drops, so poll() finds
  // it once the count is 0.
  if (!zip && !stop_ && workerError_.empty()) workerError_ = error;
  if (!zip) stop_ = true;
  --active_;
  changed_.notify_all();
}

bool ZipExtraction::extractOne(ZipArchive& zip, Task& task, std::string& error) {
  const ZipEntry& entry = zip.entries()[task.entry];
  // Written beside the tree, under a name no entry can take, then moved into place.
  const std::filesystem::path& temp = task.temp;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  std::uint64_t seen = zip.bytesRead();
  bool writeFailed = false;
  std::string readError;
  const bool read = zip.read(
      entry,
      [&](const std::uint8_t* data, std::size_t size) {
        // bytesRead() runs on over all entries this worker has read, so only the growth since the
        // last chunk goes into the shared total.
        const std::uint64_t now = zip.bytesRead();
        bytesRead_ += now - seen;
        seen = now;
        changed_.notify_all();
        if (!writeAll(fd, data, size)) {
          writeFailed = true;
          error = "cannot write " + task.file.string() + ": " + std::strerror(errno);
          return false;
        }
        return !stop_;
      },
      &readError);
  // A failed write also makes the read fail with a "stopped" message; the write's own reason is
  // kept instead.
  if (!read && !writeFailed) error = readError;
  bytesRead_ += zip.bytesRead() - seen;
  // Some write errors show only on closing, so the file is not moved into place until close() has
  // succeeded.
  const bool closed = ::close(fd) == 0;
  if (read && !closed) error = "cannot write " + task.file.string() + ": " + std::strerror(errno);
  if (read && closed && std::rename(temp.c_str(), task.file.c_str()) == 0) {
    task.done = true;
    if (++placed_ == 1 && tasks_.size() > 1) stopPoint("extract");
    return true;
  }
  if (read && closed)
    error = "cannot move " + task.file.string() + " into place: " + std::strerror(errno);
  ::unlink(temp.c_str());
  return false;
}

void ZipExtraction::fail(std::string text) {
  error_ = std::move(text);
  trace(error_);
}

void ZipExtraction::joinWorkers() {
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

void ZipExtraction::leaveLoop() {
  if (!inLoop_) return;
  inLoop_ = false;
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().removeSource(this);
  // Moving self_ into a local puts off a possible destruction to the end of this function. A
  // caller that goes on using the object must hold its own reference, as poll() does.
  auto hold = std::move(self_);  // may be the last owner: nothing runs after this
}

// Blocks until the workers have left and sends no event. It may be called from a progress listener
// inside poll(), which then sees finished_ and returns; a second call settles nothing again.
void ZipExtraction::cancel() {
  stop_ = true;
  joinWorkers();
  running_ = false;
  if (!finished_) settle(false);
  finished_ = true;
  leaveLoop();
}

std::filesystem::path ZipExtraction::stagingFolder(const std::filesystem::path& target) {
  std::filesystem::path t = target.lexically_normal();
  if (t.filename().empty()) t = t.parent_path();
  return t.parent_path() / ("." + t.filename().string() + ".incoming");
}

void ZipExtraction::endJournal() {
  if (journaled_) ExtractionJournal().end(target_);
  journaled_ = false;
}

void ZipExtraction::recordPhase(ExtractionJournal::Phase phase) {
  if (!journaled_) return;
  std::string error;
  if (!ExtractionJournal().advance(target_, phase, error))
    trace("cannot record the extraction into " + target_.string() + ": " + error);
}

// After a failure a claimed entry goes back to Download, where recover() removes the archive, and
// the target only if the attempt created it.
void ZipExtraction::endOrHandOn(bool installed) {
  // An owner who records the result ends the entry itself: until then a start after a
  // crash sees the folder installed (or the attempt to discard).
  if (claimed_)
    recordPhase(installed ? ExtractionJournal::Phase::Done : ExtractionJournal::Phase::Download);
  else
    endJournal();
  journaled_ = false;
}

void ZipExtraction::abandon() {
  std::error_code ec;
  std::filesystem::remove_all(staging_, ec);
  std::filesystem::remove_all(parts_, ec);
  endOrHandOn(false);
}

// False means that the staging folder did not take its place. For a direct extraction the answer
// is true even after a failure, so callers that pass false ignore it.
bool ZipExtraction::settle(bool succeeded) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(parts_, ec);
  if (staging_.empty()) {
    for (const Task& t : tasks_)
      if (t.done) written_.push_back(t.file);
    // A folder left half-written stays recorded: the next start finishes or discards it.
    if (succeeded) endOrHandOn(true);
    return true;
  }
  // From here the staging folder is whole: a start after a crash finishes the swap. The
  // archive, kept in the former folder when it was there, goes with it.
  if (succeeded) {
    recordPhase(ExtractionJournal::Phase::Swap);
    stopPoint("swap");
  }
  const bool swapped = succeeded && swapIn();
  if (!swapped) {
    fs::remove_all(staging_, ec);
  } else {
    for (const Task& t : tasks_)
      if (t.done) written_.push_back(target_ / t.file.lexically_relative(staging_));
  }
  endOrHandOn(swapped);
  return swapped;
}

bool ZipExtraction::swapIn() {
  std::string error;
  if (FolderSwap(target_, staging_).complete(retire_, error)) return true;
  fail(error);
  return false;
}

void ZipExtraction::finishWith(const std::string& failure) {
  // Set before the event goes out, so a listener that calls cancel() does not settle a second
  // time.
  finished_ = true;
  leaveLoop();
  dispatchEvent(std::make_shared<ErrorEvent>(events::kIoError, failure));
}

bool ZipExtraction::poll() {
  if (!inLoop_ || finished_) return false;
  // leaveLoop() gives up self_, and events are still sent after it; this copy keeps the object
  // alive until poll() returns.
  auto keep = self_;
  if (!running_ && failed()) {
    settle(false);
    finishWith(error_);
    return true;
  }
  bool did = false;
  if (running_) {
    const std::uint64_t read = bytesRead_.load();
    if (read != reported_) {
      reported_ = read;
      dispatchEvent(
          std::make_shared<ProgressEvent>(events::kProgress, bytesLoaded(), bytesTotal()));
      did = true;
      if (finished_) return true;  // cancelled by a listener
    }
    if (active_.load() > 0) return did;
    joinWorkers();
    running_ = false;
    std::string error;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      error = workerError_;
    }
    if (!error.empty()) {
      fail(error);
      settle(false);
      finishWith(error_);
      return true;
    }
  }
  // The workers are joined, so nothing reads the archive now; it is closed before settle() may
  // move the folder that holds it.
  first_.reset();
  if (!settle(true)) {
    finishWith(error_);
    return true;
  }
  if (fileWritten_)
    for (const auto& f : written_) fileWritten_(f);
  finished_ = true;
  leaveLoop();
  // The reads count compressed content but not the archive's headers, so their sum stays below the
  // file size; the last report is set to the full size.
  reported_ = archiveSize_;
  dispatchEvent(std::make_shared<ProgressEvent>(events::kProgress, bytesLoaded(), bytesTotal()));
  dispatch(events::kComplete);
  return true;
}

// Runs the same poll() as the loop, so listeners are called from inside this call. The caller must
// hold a reference, because finished_ is read again after poll() may have released self_.
void ZipExtraction::finishNow() {
  while (!finished_ && inLoop_) {
    wait(20);
    poll();
  }
}

void ZipExtraction::wait(double maxMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Workers announce new bytes without taking the mutex, so such a notice can slip by; the time
  // limit bounds the delay.
  changed_.wait_for(lock, std::chrono::duration<double, std::milli>(maxMs),
                    [this] { return active_.load() == 0 || bytesRead_.load() != reported_; });
}

}  // namespace platform
