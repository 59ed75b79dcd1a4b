#include "platform/zip/FolderSwap.h"

#include "platform/core/StopPoint.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}
}  // namespace

FolderSwap::FolderSwap(fs::path target, fs::path staging)
    : target_(std::move(target)),
      staging_(std::move(staging)),
      aside_(target_.parent_path() / ("." + target_.filename().string() + ".previous")) {}

bool FolderSwap::complete(const Retire& retire, std::string& error) const {
  std::error_code ec;
  if (present(staging_)) {
    if (present(target_)) {
      // A folder aside beside a folder in place is a leftover of an older swap.
      fs::remove_all(aside_, ec);
      fs::rename(target_, aside_, ec);
      if (ec) {
        error = "cannot move " + target_.string() + " aside: " + ec.message();
        return false;
      }
      stopPoint("swap-aside");
    }
    fs::rename(staging_, target_, ec);
    if (ec) {
      error = "cannot move " + staging_.string() + " into place: " + ec.message();
      std::error_code back;
      if (present(aside_)) fs::rename(aside_, target_, back);
      return false;
    }
    stopPoint("swap-in");
  } else if (!present(target_)) {
    // Nothing to move in: the former folder, if aside, goes back.
    if (present(aside_)) fs::rename(aside_, target_, ec);
    error = "nothing to move into " + target_.string();
    return false;
  }
  if (present(aside_)) {
    if (retire) {
      retire(aside_);
    } else {
      fs::remove_all(aside_, ec);
    }
  }
  return true;
}

}  // namespace platform
