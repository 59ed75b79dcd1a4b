#pragma once
// Follows whether the network is usable. It reports with a "status" event (a TextEvent
// whose text is "Service.available" or "Service.unavailable") at its first result after
// start() and at every change; `available` is false until that first report.

#include "platform/core/EventDispatcher.h"

namespace platform {

class ConnectivityMonitor : public EventDispatcher {
  PLATFORM_OBJECT(ConnectivityMonitor)
 public:
  // The runtime's monitor (the headless one unless a host set another).
  static ConnectivityMonitor& current();

  virtual void start() = 0;
  virtual void stop() = 0;
  bool running() const noexcept { return running_; }
  bool available() const noexcept { return available_; }

 protected:
  // Records a result; dispatches the status event at the first one and at changes.
  void report(bool available);
  void setRunning(bool running);

 private:
  bool running_ = false;
  bool available_ = false;
  bool reported_ = false;
};

}  // namespace platform
