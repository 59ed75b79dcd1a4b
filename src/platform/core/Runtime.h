#pragma once
// The running runtime: settings, clock, loop, debug output, random generator, class
// registry, and the services other parts of the platform add (storage, network,
// display, sound...). One runtime is current at a time; tests make one each.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"

namespace platform {

class ClassRegistry;

struct RuntimeSettings {
  // The shipped application folder (read-only), holding "ORV/...". Default: the
  // repository's data folder, or $GUIDE_PACKAGE_DIR.
  std::filesystem::path packageDir;
  // The application storage folder. Default: $GUIDE_STORAGE_DIR, else
  // $XDG_DATA_HOME/circuitguide, else ~/.local/share/circuitguide.
  std::filesystem::path storageDir;
  double frameRate = 30;
  bool virtualClock = false;
  // Date at start of the virtual clock, in ms since 1970 (UTC).
  double virtualEpochMs = 1767225600000.0;
  // Empty: standard error.
  std::string traceFile;
  bool quietTrace = false;
  // 0: seeded from the time.
  std::uint64_t randomSeed = 0;
  // Empty: from the locale (LC_ALL, LC_MESSAGES, LANG).
  std::string systemLanguage;
  std::string versionText = "1.0";

  // Defaults filled in from the environment.
  static RuntimeSettings fromEnvironment();
  // For tests: virtual clock, seeded generator, quiet traces, folders under `root`.
  static RuntimeSettings forTests(const std::filesystem::path& root);
};

class Runtime {
 public:
  explicit Runtime(RuntimeSettings settings = RuntimeSettings::fromEnvironment());
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime; aborts when there is none.
  static Runtime& current();
  static Runtime* currentOrNull() noexcept;

  const RuntimeSettings& settings() const noexcept { return settings_; }
  Clock& clock() noexcept { return *clock_; }
  // Null on a real clock.
  VirtualClock* virtualClock() noexcept { return dynamic_cast<VirtualClock*>(clock_.get()); }
  MainLoop& loop() noexcept { return *loop_; }
  TraceSink& trace() noexcept { return trace_; }
  Random& random() noexcept { return random_; }
  ClassRegistry& classes() noexcept { return *classes_; }

  // The system language as a lower-case code ("fr", "en").
  std::string systemLanguage() const;
  const std::string& versionText() const noexcept { return settings_.versionText; }

  // Services by type. `add` replaces a service of the same type; services are destroyed
  // in the reverse order of their addition, before the loop.
  template <class T>
  T& add(std::shared_ptr<T> service) {
    T& ref = *service;
    for (auto& s : services_)
      if (s.first == std::type_index(typeid(T))) {
        s.second = std::move(service);
        return ref;
      }
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return ref;
  }
  template <class T>
  T* find() noexcept {
    for (auto& s : services_)
      if (s.first == std::type_index(typeid(T))) return static_cast<T*>(s.second.get());
    return nullptr;
  }
  // The service, created with its default constructor on first use.
  template <class T>
  T& get() {
    if (T* t = find<T>()) return *t;
    return add(std::make_shared<T>());
  }

 private:
  RuntimeSettings settings_;
  TraceSink trace_;
  Random random_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<ClassRegistry> classes_;
  std::unique_ptr<MainLoop> loop_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
  Runtime* previous_;
};

}  // namespace platform
