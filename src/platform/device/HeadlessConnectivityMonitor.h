#pragma once
// A connectivity monitor set by the test: setAvailable() decides the state; start() and
// each change while running report on a later turn.

#include "platform/device/ConnectivityMonitor.h"

namespace platform {

class HeadlessConnectivityMonitor : public ConnectivityMonitor {
 public:
  explicit HeadlessConnectivityMonitor(bool online = true) : online_(online) {}

  void start() override;
  void stop() override;
  void setAvailable(bool online);
  bool online() const noexcept { return online_; }

 private:
  void reportLater();
  bool online_;
  std::uint64_t generation_ = 0;  // a stop makes pending reports stale
};

}  // namespace platform
