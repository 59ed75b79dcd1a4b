/*
 * Builds the runtimes that fuzz targets run on and turns a broken property into an abort. The
 * runtimes live in separate subfolders of one work folder, "input" for InputRuntime and "process"
 * for the shared one, so emptying the first for a new input leaves the second alone. Trace capture
 * starts as soon as a runtime is made, and the captured lines are checked before an InputRuntime
 * lets its runtime go.
 */
#include "FuzzRuntime.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "OfflineHttpClient.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/Fetcher.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Folders of processes that ended without removing theirs (a crash, a kill): their names
// hold the process id.
void removeStaleWorkDirs(const fs::path& base) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("guide-fuzz-", 0) != 0) continue;
    const long pid = std::atol(name.c_str() + 11);
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH counts as
    // gone, since EPERM means a live process of another user. A name such as
    // "guide-fuzz-4312-aB3xYz" gives 4312; one without digits gives 0, which kill would take as a
    // process group.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(entry.path(), ec);
  }
}

fs::path makeWorkDir() {
  // A memory file system where there is one: a target writes files at every input.
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
  removeStaleWorkDirs(base);
  // mkdtemp fills in the six X in place, so the string must be writable and afterwards holds the
  // real name.
  std::string pattern = (base / ("guide-fuzz-" + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(workDir(), ec);
  });
  return pattern;
}

void emptyFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  } else {
    fs::create_directories(folder, ec);
  }
  if (ec) fail("cannot empty " + folder.string() + ": " + ec.message());
}

// A fresh runtime on the folders under `root`, emptied unless `keep`.
std::unique_ptr<platform::Runtime> makeRuntime(const fs::path& root, const fs::path& packageDir,
                                               bool keep = false) {
  if (!keep) emptyFolder(root / "storage");
  auto settings = platform::RuntimeSettings::forTests(root);
  if (packageDir.empty()) {
    if (!keep) emptyFolder(settings.packageDir);
  } else {
    settings.packageDir = packageDir;
  }
  auto runtime = std::make_unique<platform::Runtime>(settings);
  auto& rt = *runtime;
  rt.trace().startCapture();
  rt.add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
      std::make_shared<OfflineHttpClient>(rt.loop()),
      platform::AddressResolver(rt.settings().packageDir, rt.settings().storageDir), rt.loop()));
  return runtime;
}

}  // namespace

const fs::path& workDir() {
  static const fs::path dir = makeWorkDir();
  return dir;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// An error from making the folders is not looked at here: without its folder the file does not
// open, and the stream test below fails.
void writeFile(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + file.string());
}

// A file that is missing or cannot be opened reads as an empty string, so callers that expect
// content must compare it.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return std::move(buffer).str();
}

fs::path shippedData() {
  return fs::path(GUIDE_SOURCE_DIR) / "data";
}

InputRuntime::InputRuntime(const fs::path& packageDir)
    : packageDir_(packageDir), runtime_(makeRuntime(workDir() / "input", packageDir)) {}

void InputRuntime::restart() {
  checkTraces(*runtime_);
  // The old runtime is destroyed before the new one is built, so the two never use the same
  // folders at once. Its traces go with it and are therefore checked first.
  runtime_.reset();
  runtime_ = makeRuntime(workDir() / "input", packageDir_, true);
}

platform::Runtime& processRuntime() {
  // Kept to the end of the process: the classes it registered go before static objects would.
  static platform::Runtime* const runtime = makeRuntime(workDir() / "process", {}).release();
  return *runtime;
}

InputRuntime::~InputRuntime() {
  checkTraces(*runtime_);
}

void checkTraces(platform::Runtime& rt) {
  for (const std::string& line : rt.trace().takeCapturedAndRestart())
    check(line.size() <= kLongestTrace,
          "a trace of " + std::to_string(line.size()) + " bytes: " + line.substr(0, 200));
}

void InputRuntime::drain(int turns) {
  // The condition counts its own calls and looks at no other state: with 5 turns it first holds on
  // the sixth call.
  int n = 0;
  runtime_->loop().pumpUntil([&] { return ++n > turns; }, 5000);
}

}  // namespace fuzz
