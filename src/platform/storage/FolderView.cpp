/*
 * Checks a relative path and answers questions about what it names under the root. Reads and
 * queries pass through resolve, which has normalise rebuild the path from its parts and joins the
 * result to the root, so a refused path never reaches the disk. Refusals and failed reads are
 * traced; absent files are not.
 */
#include "platform/storage/FolderView.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Printable.h"

namespace platform {

FolderView::FolderView(std::filesystem::path root, std::string owner, std::string folderWord)
    : root_(std::move(root)), owner_(std::move(owner)), folderWord_(std::move(folderWord)) {}

// Works on the text alone, so the path need not exist. "a//b/" gives "a/b"; "a/../../b" is
// refused, because the second ".." finds no part left to drop.
std::optional<std::string> FolderView::normalise(std::string_view relative) {
  if (relative.find('\0') != std::string_view::npos) return std::nullopt;
  if (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
    return std::nullopt;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last part is closed like those before a separator.
  for (std::size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && relative[i] != '/' && relative[i] != '\\') continue;
    const std::string_view part = relative.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string out;
  for (std::string_view p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

std::optional<std::filesystem::path> FolderView::resolve(std::string_view relative) const {
  const auto normal = normalise(relative);
  if (!normal) {
    trace("the path \"" + printable(relative) + "\" leaves the " + folderWord_ + "; refused");
    return std::nullopt;
  }
  // Joining an empty path would add a trailing separator, so the root is returned as it is.
  return normal->empty() ? root_ : root_ / *normal;
}

std::optional<std::string> FolderView::read(std::string_view relative) const {
  const auto path = resolve(relative);
  if (!path) return std::nullopt;
  std::string bytes, error;
  switch (AtomicFile::read(*path, bytes, error)) {
    case AtomicFile::ReadStatus::Ok:
      return bytes;
    case AtomicFile::ReadStatus::Absent:
      return std::nullopt;
    case AtomicFile::ReadStatus::Failed:
      break;
  }
  trace("cannot read \"" + printable(relative) + "\": " + error);
  return std::nullopt;
}

bool FolderView::exists(std::string_view relative) const {
  const auto path = resolve(relative);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

bool FolderView::isFolder(std::string_view relative) const {
  const auto path = resolve(relative);
  std::error_code ec;
  return path && std::filesystem::is_directory(*path, ec);
}

// A folder or a refused path also gives -1; an empty file gives 0.
std::int64_t FolderView::size(std::string_view relative) const {
  const auto path = resolve(relative);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return -1;
  const auto bytes = std::filesystem::file_size(*path, ec);
  return ec ? -1 : static_cast<std::int64_t>(bytes);
}

std::vector<std::string> FolderView::list(std::string_view relative) const {
  std::vector<std::string> names;
  const auto path = resolve(relative);
  if (!path) return names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*path, ec))
    if (!AtomicFile::isTemp(entry.path())) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order; sorting makes the answer repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void FolderView::trace(const std::string& line) const {
  // Without a current runtime the line is dropped.
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write(owner_ + ": " + line);
}

}  // namespace platform
