/*
 * Assembles a runtime from its settings and publishes it through a global pointer. The clock is
 * built before the loop, which is constructed on it. Each runtime remembers the one that was
 * current before it and restores that one when destroyed, so overlapping runtimes must end in the
 * reverse order of their creation.
 */
#include "platform/core/Runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/value/ClassRegistry.h"

namespace platform {

namespace {
Runtime* g_current = nullptr;

// A variable set to nothing counts as unset, so the fallback applies.
std::string envOr(const char* name, const std::string& fallback = {}) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}
}  // namespace

RuntimeSettings RuntimeSettings::fromEnvironment() {
  RuntimeSettings s;
  s.packageDir = envOr("GUIDE_PACKAGE_DIR", std::string(GUIDE_SOURCE_DIR) + "/data");
  std::string storage = envOr("GUIDE_STORAGE_DIR");
  if (storage.empty()) {
    std::string base = envOr("XDG_DATA_HOME");
    // Without HOME the storage lands under /tmp, so the path is still absolute.
    if (base.empty()) base = envOr("HOME", "/tmp") + "/.local/share";
    storage = base + "/circuitguide";
  }
  s.storageDir = storage;
  s.traceFile = envOr("GUIDE_TRACE_FILE");
  return s;
}

RuntimeSettings RuntimeSettings::forTests(const std::filesystem::path& root) {
  RuntimeSettings s;
  s.packageDir = root / "package";
  s.storageDir = root / "storage";
  s.virtualClock = true;
  s.quietTrace = true;
  s.randomSeed = 12345;
  s.systemLanguage = "fr";
  return s;
}

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)),
      random_(settings_.randomSeed ? settings_.randomSeed
                                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      previous_(g_current) {
  if (settings_.virtualClock)
    clock_ = std::make_unique<VirtualClock>(settings_.virtualEpochMs);
  else
    clock_ = std::make_unique<RealClock>();
  if (!settings_.traceFile.empty() && !trace_.toFile(settings_.traceFile))
    std::fprintf(stderr, "cannot open trace file %s; tracing to standard error\n", settings_.traceFile.c_str());
  trace_.setQuiet(settings_.quietTrace);
  classes_ = std::make_unique<ClassRegistry>();
  loop_ = std::make_unique<MainLoop>(*clock_, settings_.frameRate);
  // Set last, so current() does not answer this runtime until its classes and loop exist.
  g_current = this;
}

Runtime::~Runtime() {
  // Services go first, newest first, while the loop still exists for them to leave.
  while (!services_.empty()) services_.pop_back();
  classes_.reset();
  loop_.reset();
  // Restored last: services being destroyed above can still reach this runtime through current().
  g_current = previous_;
}

Runtime& Runtime::current() {
  if (!g_current) {
    std::fprintf(stderr, "no runtime is running\n");
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::currentOrNull() noexcept { return g_current; }

std::string Runtime::systemLanguage() const {
  std::string lang = settings_.systemLanguage;
  if (lang.empty()) lang = envOr("LC_ALL", envOr("LC_MESSAGES", envOr("LANG", "en")));
  // Keeps what precedes the first separator: "fr_CA.UTF-8" gives "fr", and "C.UTF-8" gives "c",
  // which becomes "en" below. Letters are lowered by hand, independent of the process locale.
  std::string code;
  for (char c : lang) {
    if (c == '_' || c == '.' || c == '-' || c == '@') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (code.empty() || code == "c" || code == "posix") code = "en";
  return code;
}

}  // namespace platform
