/*
 * Passes the package folder, from the settings or the caller, to FolderView, which does the
 * reading.
 */
#include "platform/storage/PackageFiles.h"

#include "platform/core/Runtime.h"

namespace platform {

PackageFiles::PackageFiles() : PackageFiles(Runtime::current().settings().packageDir) {}

PackageFiles::PackageFiles(std::filesystem::path root)
    : FolderView(std::move(root), "PackageFiles", "package folder") {}

}  // namespace platform
