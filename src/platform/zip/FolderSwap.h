#pragma once
// Puts a fully written staging folder in the place of a folder: the former folder steps
// aside, the staging folder takes its place, and the former one is handed to `retire`.
// Each step is one rename, so after a crash the paths that exist tell how far it went,
// and complete() called again goes on from there.

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class FolderSwap {
 public:
  using Retire = std::function<void(const std::filesystem::path&)>;

  FolderSwap(std::filesystem::path target, std::filesystem::path staging);

  // Where the former folder waits while the new one moves in.
  const std::filesystem::path& aside() const noexcept { return aside_; }

  // Finishes the swap from wherever it stands; false with `error` when a step fails (the
  // former folder is then back in its place). `retire` empty: the former folder is removed.
  bool complete(const Retire& retire, std::string& error) const;

 private:
  std::filesystem::path target_;
  std::filesystem::path staging_;
  std::filesystem::path aside_;
};

}  // namespace platform
