/*
 * Publishes the monitor's properties and methods through its class information and turns
 * connectivity results into status events. setRunning() opens and closes a run, and report() sends
 * nothing outside one.
 */
#include "platform/device/ConnectivityMonitor.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessConnectivityMonitor.h"

namespace platform {

const ClassInfo& ConnectivityMonitor::staticClassInfo() {
  static ClassInfo info("ConnectivityMonitor", &EventDispatcher::staticClassInfo(), "device",
                        false);
  // The static initialiser runs once, so the members are registered a single time however often
  // this is called.
  static const bool built = [] {
    info.prop<ConnectivityMonitor>("available",
                                   [](ConnectivityMonitor& m) { return m.available(); });
    info.prop<ConnectivityMonitor>("running", [](ConnectivityMonitor& m) { return m.running(); });
    info.def<ConnectivityMonitor>(
        {"start"},
        [](ConnectivityMonitor& m, const Args&) {
          m.start();
          return Value();
        },
        0, 0);
    info.def<ConnectivityMonitor>(
        {"stop"},
        [](ConnectivityMonitor& m, const Args&) {
          m.stop();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

ConnectivityMonitor& ConnectivityMonitor::current() {
  Runtime& rt = Runtime::current();
  if (ConnectivityMonitor* m = rt.find<ConnectivityMonitor>()) return *m;
  return rt.add<ConnectivityMonitor>(std::make_shared<HeadlessConnectivityMonitor>());
}

void ConnectivityMonitor::setRunning(bool running) {
  running_ = running;
  if (!running) reported_ = false;  // a new start reports its first result again
}

void ConnectivityMonitor::report(bool available) {
  // Within a run, the results true, true, false send two events: the repeat is dropped.
  if (!running_ || (reported_ && available == available_)) return;
  reported_ = true;
  // Stored before the event goes out, so if a listener leads to another report(), that one is
  // compared with the new result.
  available_ = available;
  dispatchEvent(std::make_shared<TextEvent>(
      events::kStatus, available ? "Service.available" : "Service.unavailable"));
}

}  // namespace platform
