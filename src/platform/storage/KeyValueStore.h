#pragma once
// The local key-value storage: each key is a store of its own, one file in the store
// folder, written at once (all or nothing) and read back as a fresh copy. Any value the
// stored JSON form keeps can be stored (texts, numbers, booleans, null, undefined, lists
// and records of these, nested). A key never written reads as undefined.
//
// Keys come from anywhere (a server, a circuit id): a key's file name is the key with
// every byte but letters, digits, "_" and "-" written as %XX, and a long key is cut and
// completed by a hash of the whole, so no key names a path outside the folder. The
// file also holds the key, so two keys never share a store.
//
// Failures are traced and answered (false, undefined); nothing throws.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/AtomicFile.h"
#include "platform/value/Value.h"

namespace platform {

class KeyValueStore {
 public:
  // In the runtime's storage folder, under "store".
  KeyValueStore();
  explicit KeyValueStore(std::filesystem::path folder);

  const std::filesystem::path& folder() const noexcept { return folder_; }

  // Stores the value under the key and flushes it to the disk before answering. False
  // (and a trace) when the store could not be written; the old value then remains.
  // Parts that cannot be stored (functions, display objects) are written as null and
  // traced; the write still happens.
  bool write(std::string_view key, const Value& value);
  // The stored value, a new copy at each read; undefined when the key has no store or
  // its store cannot be read (traced).
  Value read(std::string_view key) const;
  bool contains(std::string_view key) const;
  // Deletes the key's store; false when it had none or it could not be deleted (traced).
  bool remove(std::string_view key);

  // The file of a key's store, inside the folder.
  std::filesystem::path fileFor(std::string_view key) const;
  static std::string encodeKey(std::string_view key);

  // Tests: make writes fail at a given step.
  void setFaultHook(AtomicFile::FaultHook hook) { hook_ = std::move(hook); }

 private:
  // What a key's file begins with.
  static std::string header(std::string_view key);
  static bool holdsKey(const std::filesystem::path& file, std::string_view key);
  void trace(const std::string& line) const;

  std::filesystem::path folder_;
  AtomicFile::FaultHook hook_;
};

}  // namespace platform
