/*
 * Replaces a file in steps: write a sibling temporary file, sync it, close it, rename it over the
 * target, then sync the folder. A failure in any step before the rename completes removes the
 * temporary file and leaves the target untouched. A hook can fail four of the steps with a chosen
 * error number, which is reported just as a real errno would be. Reading loads the whole file and
 * tells an absent one from one that cannot be read.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kTempSuffix = ".~tmp";

int injected(const AtomicFile::FaultHook& hook, AtomicFile::Step step,
             const std::filesystem::path& target) {
  return hook ? hook(step, target) : 0;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take just part of the bytes, so the rest is offered again; an interruption by a
    // signal is retried.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::tempFor(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  // Appends to the name without a separator, so the temporary file sits in the target's folder and
  // the rename stays within one file system.
  temp += kTempSuffix;
  return temp;
}

bool AtomicFile::isTemp(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The name must be longer than the suffix: "save.json.~tmp" matches, ".~tmp" alone does not.
  return name.size() > kTempSuffix.size() &&
         name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) == 0;
}

bool AtomicFile::write(const std::filesystem::path& target, std::string_view bytes,
                       std::string& error, const FaultHook& hook) {
  const std::filesystem::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  const std::filesystem::path temp = tempFor(target);
  int code = injected(hook, Step::Open, target);
  // Truncation discards whatever an interrupted write left under the same temporary name.
  const int fd = code ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(code ? code : errno);
    return false;
  }
  bool ok = true;
  // A nonzero code from the hook skips the real call. When the real call fails instead, code is 0
  // and errno supplies the message.
  if ((code = injected(hook, Step::Write, target)) || !writeAll(fd, bytes)) {
    ok = false;
  } else if ((code = injected(hook, Step::Sync, target)) || ::fsync(fd) != 0) {
    ok = false;
  }
  // The message is built before close, which could overwrite errno.
  if (!ok) error = std::strerror(code ? code : errno);
  // The descriptor is closed whatever happened, but a close error counts only if nothing failed
  // earlier, so the first cause is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && ((code = injected(hook, Step::Rename, target)) ||
             ::rename(temp.c_str(), target.c_str()) != 0)) {
    ok = false;
    error = std::strerror(code ? code : errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // A bare file name has an empty parent path, which stands for the current folder.
  syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
  return true;
}

AtomicFile::ReadStatus AtomicFile::read(const std::filesystem::path& file, std::string& out,
                                        std::string& error) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is a plain file, so the wanted file cannot exist
    // either; error stays unset for both.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Absent;
    error = std::strerror(errno);
    return ReadStatus::Failed;
  }
  struct stat st {};
  // Opening a folder for reading succeeds on POSIX systems, so it is turned down here with a fixed
  // error number.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = std::strerror(EISDIR);
    return ReadStatus::Failed;
  }
  // The size serves as a hint for the reservation; the loop reads until end of file, even if the
  // file grows or reports no size.
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      // Bytes read before the failure are dropped, so a caller does not get part of a file.
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

}  // namespace platform
