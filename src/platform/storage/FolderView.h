#pragma once
// Read access to the files of one folder by relative paths. A path is normalised ("a/./b/../c"
// is "a/c"; "/" and "\" both separate) and must stay inside the folder: an absolute path,
// one that climbs out through "..", or one holding a NUL byte is refused with a trace.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FolderView {
 public:
  // `owner` and `folderWord` name the folder in traces ("FileStorage", "storage folder").
  FolderView(std::filesystem::path root, std::string owner, std::string folderWord);

  const std::filesystem::path& root() const noexcept { return root_; }

  // The relative path in normal form ("" for the folder itself); nothing when it leaves.
  static std::optional<std::string> normalise(std::string_view relative);
  // The full path inside the folder; nothing (traced) when the path leaves it.
  std::optional<std::filesystem::path> resolve(std::string_view relative) const;

  // The file's bytes; nothing when there is no file (traced when it cannot be read).
  std::optional<std::string> read(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  bool isFolder(std::string_view relative) const;
  // A file's size in bytes; -1 when there is no file there.
  std::int64_t size(std::string_view relative) const;
  // Names of a folder's entries, sorted; empty when it is no folder.
  std::vector<std::string> list(std::string_view relative) const;

 protected:
  void trace(const std::string& line) const;
  const std::string& owner() const noexcept { return owner_; }

 private:
  std::filesystem::path root_;
  std::string owner_;
  std::string folderWord_;
};

}  // namespace platform
