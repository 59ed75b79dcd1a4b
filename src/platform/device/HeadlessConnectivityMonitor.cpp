/*
 * Posts each result to the main loop, so a listener never hears it inside start() or
 * setAvailable(). The task reads online_ when it runs, so two changes in one turn both report the
 * last value.
 */
#include "platform/device/HeadlessConnectivityMonitor.h"

#include "platform/core/Runtime.h"

namespace platform {

void HeadlessConnectivityMonitor::start() {
  if (running()) return;
  setRunning(true);
  reportLater();
}

void HeadlessConnectivityMonitor::stop() {
  // A task carries the generation it was posted under: one posted at 0 finds 1 after a stop and
  // reports nothing, even if start() has run again.
  ++generation_;
  setRunning(false);
}

void HeadlessConnectivityMonitor::setAvailable(bool online) {
  online_ = online;
  if (running()) reportLater();
}

void HeadlessConnectivityMonitor::reportLater() {
  std::weak_ptr<Object> weak = weak_from_this();
  Runtime::current().loop().post([weak, generation = generation_] {
    auto self = std::static_pointer_cast<HeadlessConnectivityMonitor>(weak.lock());
    if (self && self->generation_ == generation) self->report(self->online_);
  });
}

}  // namespace platform
