#pragma once
// The loopback board server with the device services' state on a fresh runtime, and a
// recorder of the callbacks of downloads and packages.

#include <filesystem>
#include <string>
#include <vector>

#include "insert/Tools.h"
#include "platform/net/BoardFixture.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Fetcher.h"
#include "platform/storage/FileStorage.h"
#include "platform/zip/ZipWriter.h"

namespace app_test {

// Lines "load w1", "error w1" in call order, and the progress values.
struct Calls {
  std::vector<std::string> lines;
  std::vector<double> progress;

  orv::Tools::IdCallback load() {
    return [this](const std::string& id) { lines.push_back("load " + id); };
  }
  orv::Tools::IdCallback error() {
    return [this](const std::string& id) { lines.push_back("error " + id); };
  }
  orv::Tools::ProgressCallback onProgress() {
    return [this](const std::string&, double p) { progress.push_back(p); };
  }
  std::size_t ended() const { return lines.size(); }
};

// The runtime's HTTP client, noting each request in the order it is started:
// "path?name=value&..." with the variables unencoded.
class RecordingHttp : public platform::HttpClient {
 public:
  explicit RecordingHttp(platform::MainLoop& loop)
      : real_(std::make_shared<platform::CurlHttpClient>(loop)) {}
  Id start(platform::HttpRequest request, platform::HttpHandlers handlers) override {
    std::string line = request.url.substr(request.url.find('/', 8));
    for (const auto& [name, value] : request.variables)
      line += (line.find('?') == std::string::npos ? "?" : "&") + name + "=" + value;
    started.push_back(line);
    return real_->start(std::move(request), std::move(handlers));
  }
  void cancel(Id id) override { real_->cancel(id); }
  std::size_t activeCount() const override { return real_->activeCount(); }

  std::vector<std::string> started;

 private:
  std::shared_ptr<platform::CurlHttpClient> real_;
};

class AppBoardTest : public testing_support::BoardTest {
 protected:
  // Installs the recording client, owned by the runtime's fetcher; answers it.
  RecordingHttp& recordRequests() {
    auto http = std::make_shared<RecordingHttp>(loop());
    rt().add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
        http, platform::AddressResolver(rt().settings().packageDir, rt().settings().storageDir),
        loop()));
    return *http;
  }

  platform::FileStorage& storage() { return rt().get<platform::FileStorage>(); }
  std::filesystem::path storageRoot() { return storage().root(); }
  bool stored(const std::string& path) { return storage().exists(path); }
  std::string storedText(const std::string& path) { return storage().read(path).value_or("?"); }

  // A package on the board: name -> content; a name ending in "/" is a folder.
  void package(const std::string& file,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    std::filesystem::create_directories((boardDir() / file).parent_path());
    platform::ZipWriter w(boardDir() / file);
    for (const auto& [name, content] : entries) {
      if (!name.empty() && name.back() == '/')
        w.addFolder(name);
      else
        w.add(name, content);
    }
    std::string why;
    if (!w.close(&why)) ADD_FAILURE() << why;
  }
  std::string packageBytes(const std::string& file) {
    std::ifstream in(boardDir() / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every file under the storage folder, relative and sorted.
  std::vector<std::string> storedFiles() {
    std::vector<std::string> all;
    if (!std::filesystem::exists(storageRoot())) return all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(storageRoot()))
      if (e.is_regular_file()) all.push_back(e.path().lexically_relative(storageRoot()).string());
    std::sort(all.begin(), all.end());
    return all;
  }
};

}  // namespace app_test
