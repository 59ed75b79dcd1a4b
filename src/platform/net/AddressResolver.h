#pragma once
// Which addresses load from where.
//
//   "http://..." and "https://..."       over the network;
//   a relative path ("ORV/data/x.xml")    a file of the application package folder;
//   an absolute path ("/home/.../x.png")  a file, when it lies in the package or the
//                                         storage folder;
//   "file:///abs/path" (or file://localhost/...), percent-encoded: as an absolute path.
// A local address loses its query and fragment ("x.xml?uniq=1" reads "x.xml"). A path with
// a ".." segment is refused, as is any file outside those two folders; other schemes
// ("ftp:", "javascript:", "data:") are not loadable.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AddressResolver {
 public:
  enum class Kind { Http, Local, Unsupported, Refused };
  struct Result {
    Kind kind = Kind::Unsupported;
    std::filesystem::path path;  // Local: the file to read
    std::string reason;          // Unsupported, Refused: why
  };

  AddressResolver(std::filesystem::path packageDir, std::filesystem::path storageDir);

  Result resolve(std::string_view address) const;
  // Whether an absolute, normal path lies inside one of the two folders.
  bool isInside(const std::filesystem::path& path) const;

  const std::filesystem::path& packageDir() const noexcept { return packageDir_; }
  const std::filesystem::path& storageDir() const noexcept { return storageDir_; }

 private:
  std::filesystem::path packageDir_;
  std::filesystem::path storageDir_;
};

}  // namespace platform
