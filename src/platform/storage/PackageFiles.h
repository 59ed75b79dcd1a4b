#pragma once
// The application package folder (the shipped data), read only.

#include "platform/storage/FolderView.h"

namespace platform {

class PackageFiles : public FolderView {
 public:
  // The runtime's package folder.
  PackageFiles();
  explicit PackageFiles(std::filesystem::path root);
};

}  // namespace platform
