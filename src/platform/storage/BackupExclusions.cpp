/*
 * Keeps a set of flagged paths in memory, backed by a JSON list on disk. The set is loaded on
 * first use; set and forget change it, and a real change marks it dirty and posts one flush to the
 * runtime's loop. Lookups test a path and the folders above it, so flagging a folder needs one
 * entry.
 */
#include "platform/storage/BackupExclusions.h"

#include "platform/core/Runtime.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"

namespace platform {

namespace {

void trace(const std::string& line) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("FileStorage: " + line);
}

bool isAtOrBelow(const std::string& path, const std::string& folder) {
  // The slash test keeps siblings apart: "a/b" is below "a", while "ab" is not. The empty folder
  // is the root and holds every path.
  if (folder.empty()) return true;
  return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

BackupExclusions::BackupExclusions(std::filesystem::path indexFile)
    : indexFile_(std::move(indexFile)) {}

BackupExclusions::~BackupExclusions() {
  // Writes changes that no posted flush has saved yet.
  flush();
}

void BackupExclusions::load() const {
  if (loaded_) return;
  // Set before reading, so a missing or unreadable index is tried once and then counts as an empty
  // set.
  loaded_ = true;
  std::string text, error;
  switch (AtomicFile::read(indexFile_, text, error)) {
    case AtomicFile::ReadStatus::Absent:
      return;
    case AtomicFile::ReadStatus::Failed:
      trace("cannot read the backup index: " + error);
      return;
    case AtomicFile::ReadStatus::Ok:
      break;
  }
  const Json::Parsed parsed = Json::parse(text);
  const auto* list = parsed.value.ptr<List>();
  if (!parsed.ok() || !list) {
    trace("cannot read the backup index: " +
          (parsed.ok() ? std::string("not a list") : parsed.error));
    return;
  }
  for (const Value& v : list->items())
    if (v.isText()) paths_.insert(v.asText());
}

void BackupExclusions::set(const std::string& path, bool excluded) {
  load();
  // Setting a flag that is already there, or clearing one that is not, changes nothing and causes
  // no write. Clearing removes this path's own entry; a flagged folder above still covers it.
  const bool changedNow = excluded ? paths_.insert(path).second : paths_.erase(path) > 0;
  if (changedNow) changed();
}

bool BackupExclusions::covers(const std::string& path) const {
  load();
  if (paths_.count("")) return true;
  // For "a/b/c" this tests "a" and "a/b"; the full path is tested last.
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    if (paths_.count(path.substr(0, slash))) return true;
  return paths_.count(path) != 0;
}

void BackupExclusions::forget(const std::string& path) {
  load();
  bool any = false;
  for (auto it = paths_.begin(); it != paths_.end();) {
    if (isAtOrBelow(*it, path)) {
      it = paths_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (any) changed();
}

void BackupExclusions::changed() {
  dirty_ = true;
  Runtime* rt = Runtime::currentOrNull();
  // A flush already waiting will write this change too. Without a runtime nothing is posted, and
  // the change waits for a direct flush or the destructor.
  if (flushPosted_ || !rt) return;
  flushPosted_ = true;
  // The task may outlive this object, so it checks the weak reference before touching any member.
  rt->loop().post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared before flushing, so a later change can post again even if this write fails.
    flushPosted_ = false;
    flush();
  });
}

bool BackupExclusions::flush() {
  if (!dirty_) return true;
  auto list = std::make_shared<List>();
  for (const auto& p : paths_) list->push(Value(p));
  std::string error;
  if (!AtomicFile::write(indexFile_, Json::stringify(Value(list)), error, hook_)) {
    trace("cannot write the backup index: " + error);
    // The dirty mark stays set, so the next flush tries again.
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace platform
