#pragma once
// Reading of a ZIP archive from a file: its entries in archive order, and each entry's
// content streamed in chunks (a large package never sits in memory whole). Failures
// come back as false or null with a message; this class writes no trace, so it can run
// on a worker thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ZipEntry {
  std::size_t index = 0;
  // As stored in the archive (not checked: see isSafeEntryName).
  std::string name;
  std::uint64_t size = 0;  // uncompressed
  std::uint64_t compressedSize = 0;
  bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

class ZipArchive {
 public:
  // Null, with the reason in `error`, for a missing file, a file that is not an
  // archive, or a truncated one.
  static std::unique_ptr<ZipArchive> open(const std::filesystem::path& path,
                                          std::string* error = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }
  const std::vector<ZipEntry>& entries() const noexcept { return entries_; }
  // Size of the archive file in bytes.
  std::uint64_t fileSize() const noexcept { return fileSize_; }
  // Archive bytes consumed by the reads so far: the compressed share of the content read.
  std::uint64_t bytesRead() const noexcept { return bytesRead_; }

  // Receives the content chunk by chunk; answering false stops the read (which then fails).
  using ChunkSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;
  // Streams the uncompressed content; false with the reason for damaged or short data.
  bool read(const ZipEntry& entry, const ChunkSink& sink, std::string* error = nullptr);
  // The whole content of an entry, or nothing on a read failure.
  std::optional<std::vector<std::uint8_t>> bytes(const ZipEntry& entry,
                                                 std::string* error = nullptr);

  static constexpr std::size_t kChunkSize = 256 * 1024;

 private:
  struct Handle;
  ZipArchive() = default;
  std::filesystem::path path_;
  std::unique_ptr<Handle> handle_;
  std::vector<ZipEntry> entries_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace platform
