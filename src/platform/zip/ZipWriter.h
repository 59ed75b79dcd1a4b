#pragma once
// Writing of a ZIP archive: entries from memory, stored or deflated, written out when
// the archive is closed (to a temporary file, then renamed into place). Used to make
// packages for tests, benchmarks and the board server's folders.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ZipWriter {
 public:
  enum class Method { Store, Deflate };

  explicit ZipWriter(std::filesystem::path path) : path_(std::move(path)) {}

  // Names are written as given (even unsafe ones, for tests of readers).
  void add(std::string name, std::string_view content, Method method = Method::Deflate);
  void add(std::string name, const std::vector<std::uint8_t>& content,
           Method method = Method::Deflate) {
    add(std::move(name),
        std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), method);
  }
  void addFolder(std::string name);

  // Writes the archive; false with the reason on failure (nothing left at the path then).
  bool close(std::string* error = nullptr);

 private:
  struct Item {
    std::string name;
    std::string content;
    Method method;
    bool folder;
  };
  std::filesystem::path path_;
  std::deque<Item> items_;
};

}  // namespace platform
