#pragma once
// A repeating timer object: every `delay` ms it dispatches "timer", and after
// `repeatCount` ticks (0: without end) "timerComplete".

#include "platform/core/EventDispatcher.h"
#include "platform/core/MainLoop.h"

namespace platform {

class Timer : public EventDispatcher {
  PLATFORM_OBJECT(Timer)
 public:
  Timer(double delayMs, int repeatCount = 0) : delay_(delayMs), repeatCount_(repeatCount) {}
  ~Timer() override;

  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();
  bool running() const noexcept { return id_ != 0; }
  int currentCount() const noexcept { return count_; }
  double delay() const noexcept { return delay_; }
  // Restarts the period when running.
  void setDelay(double ms);
  int repeatCount() const noexcept { return repeatCount_; }
  void setRepeatCount(int n) { repeatCount_ = n; }

 private:
  void tick();
  double delay_;
  int repeatCount_;
  int count_ = 0;
  MainLoop::TimerId id_ = 0;
};

}  // namespace platform
