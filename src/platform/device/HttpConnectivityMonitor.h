#pragma once
// A connectivity monitor that probes an address over HTTP: at start and then at every
// interval, one GET at a time; a 2xx answer means available, anything else (another
// status, no connection, a time-out) unavailable.

#include <string>

#include "platform/core/MainLoop.h"
#include "platform/device/ConnectivityMonitor.h"
#include "platform/net/Fetcher.h"

namespace platform {

class HttpConnectivityMonitor : public ConnectivityMonitor {
 public:
  struct Settings {
    std::string probeUrl;
    double intervalMs = 10000;
    double timeoutMs = 5000;
  };

  explicit HttpConnectivityMonitor(Settings settings) : settings_(std::move(settings)) {}
  ~HttpConnectivityMonitor() override;

  void start() override;
  void stop() override;
  const Settings& settings() const noexcept { return settings_; }
  // Probes sent since the monitor was made.
  int probeCount() const noexcept { return probes_; }

 private:
  void probe();
  void finish(bool ok);

  Settings settings_;
  MainLoop::TimerId timer_ = 0;
  std::weak_ptr<Fetcher> fetcher_;
  Fetcher::Id request_ = 0;
  int probes_ = 0;
};

}  // namespace platform
