#pragma once
// The one loop of the program. Everything runs on its thread, one piece at a time.
//
// A frame runs in these phases, always in this order:
//   1. due work: timers whose time has come (in time order), then the completions posted
//      before this turn (in post order), then the I/O sources are polled;
//   2. the frame event, broadcast to every listening object in the order they began to
//      listen (objects that begin during the broadcast get it from the next frame);
//   3. timeline hooks (playing clips advance);
//   4. render hooks.
// Work posted during a turn runs on a later turn, never inside the call that posted it.
// Between frames, timers and completions run at their own times.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {

class EventDispatcher;
class Event;

// Something with outside input (network, decoding threads) that the loop polls.
class IoSource {
 public:
  virtual ~IoSource() = default;
  // Non-blocking; true when it delivered or advanced something.
  virtual bool poll() = 0;
  // True while it has work in flight.
  virtual bool busy() const = 0;
  // Blocks until input may be ready or the time is up (real milliseconds).
  virtual void wait(double maxMs) = 0;
  // Work that must end before the program does (files being written): a host that
  // closes lets it finish first.
  virtual bool finishesBeforeExit() const { return false; }
};

class MainLoop {
 public:
  enum class Phase { Timelines, Render };
  using TimerId = int;

  MainLoop(Clock& clock, double frameRate);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  Clock& clock() noexcept { return clock_; }
  double frameRate() const noexcept { return frameRate_; }
  // Takes effect from the next frame; values out of (0, 1000] are ignored.
  void setFrameRate(double fps);
  double frameInterval() const noexcept { return 1000.0 / frameRate_; }
  std::uint64_t frameCount() const noexcept { return frameCount_; }

  // Runs fn on a later turn.
  void post(std::function<void()> fn);
  std::size_t pendingPosts() const noexcept { return posted_.size(); }

  // Millisecond timers. A timer added while timers fire is first due one period later.
  TimerId setTimeout(double ms, std::function<void()> fn);
  TimerId setInterval(double ms, std::function<void()> fn);
  void clearTimer(TimerId id);
  bool hasTimer(TimerId id) const { return timers_.count(id) != 0; }

  int addSource(IoSource* source);
  void removeSource(IoSource* source);

  int addFrameHook(Phase phase, std::function<void()> fn);
  void removeFrameHook(int id);

  // Broadcast events (frame, activate, deactivate): objects join when they start to
  // listen and leave when they stop.
  void joinBroadcast(const std::string& type, const std::shared_ptr<EventDispatcher>& d);
  void leaveBroadcast(const std::string& type, const EventDispatcher* d);
  // Sends a broadcast event to every object that listens for it.
  void broadcast(const std::string& type);

  // Runs one frame now (all four phases), at the clock's current time.
  void runFrame();

  // Virtual clock: moves time to the next frame, firing the timers due on the way at
  // their own times, then runs the frame.
  void stepFrame();
  void stepFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame();
  }
  // Virtual clock: moves time by ms, running timers and frames at their times.
  void advanceTime(double ms);

  // Runs completions and polls sources without moving virtual time, until the
  // condition holds or the real time is up; answers the condition.
  bool pumpUntil(const std::function<bool()>& done, double realTimeoutMs = 10000);

  // Real clock: runs frames at the frame rate until quit() or the condition fails.
  void run(const std::function<bool()>& keepGoing = {});

  // For a host whose own event loop drives this one (a window system's): one turn that
  // runs what is due (a frame, else due timers and completions, else a poll of the
  // sources) without blocking, true when it ran something; the milliseconds until a
  // frame or timer is due (0: work is waiting); whether a source has work in flight.
  bool runTurn();
  double msUntilDue() const;
  bool sourcesBusy() const;
  // Whether a busy source's work must end before the program does.
  bool hasWorkToFinish() const;
  void quit() { quit_ = true; }

 private:
  struct Timer {
    double due;
    double period;  // 0: one shot
    std::uint64_t order;
    std::function<void()> fn;
  };
  struct Member {
    std::weak_ptr<EventDispatcher> dispatcher;
    const EventDispatcher* raw;
  };

  void runDue();
  bool fireNextTimerUntil(double limit);
  void runPosted();
  bool pollSources();
  double nextTimerDue() const;

  Clock& clock_;
  double frameRate_;
  double nextFrameAt_;
  std::uint64_t frameCount_ = 0;
  bool quit_ = false;

  std::vector<std::function<void()>> posted_;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimerId_ = 1;
  std::uint64_t timerOrder_ = 0;
  std::vector<IoSource*> sources_;
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  // Per broadcast type: listeners in the order they joined, and where each live one
  // stands, so joining and leaving cost no scan.
  struct Audience {
    std::vector<Member> members;
    std::unordered_map<const EventDispatcher*, std::size_t> index;
  };
  std::map<std::string, Audience, std::less<>> broadcast_;
};

}  // namespace platform
