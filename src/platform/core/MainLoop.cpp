/*
 * Runs timers, posted callbacks, polled sources and frame hooks against a single clock. One frame
 * deadline, nextFrameAt_, stands beside the timers' own due times, and the earlier of the two
 * decides what runs next or how long to wait. run() and the host-driven runTurn() follow the clock
 * as it moves, while advanceTime() and stepFrame() push a virtual clock from one deadline to the
 * next; they share the helpers for timers, posts, sources and frames. Callbacks may change these
 * collections while they run, so the helpers copy, swap or search afresh. There is no locking, and
 * sources are raw pointers that must be removed before they are destroyed.
 */
#include "platform/core/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Runtime.h"

namespace platform {

// A rate that is not above zero falls back to 30, so the interval is finite. The first frame is
// due one interval after construction.
MainLoop::MainLoop(Clock& clock, double frameRate)
    : clock_(clock),
      frameRate_(frameRate > 0 ? frameRate : 30),
      nextFrameAt_(clock.now() + 1000.0 / frameRate_) {}

MainLoop::~MainLoop() = default;

void MainLoop::setFrameRate(double fps) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(fps > 0) || fps > 1000) return;
  // Works back to when the current interval began and measures the new one from there. With the
  // next frame at 140 ms, going from 25 to 50 fps gives 140 - 40 = 100, then 100 + 20 = 120.
  const double last = nextFrameAt_ - frameInterval();
  frameRate_ = fps;
  nextFrameAt_ = last + frameInterval();
}

void MainLoop::post(std::function<void()> fn) {
  posted_.push_back(std::move(fn));
}

MainLoop::TimerId MainLoop::setTimeout(double ms, std::function<void()> fn) {
  const TimerId id = nextTimerId_++;
  // A period of 0 marks a one-shot timer, and the order number settles ties between timers due at
  // the same moment.
  timers_[id] = Timer{clock_.now() + std::max(ms, 0.0), 0, timerOrder_++, std::move(fn)};
  return id;
}

MainLoop::TimerId MainLoop::setInterval(double ms, std::function<void()> fn) {
  // At least 1 ms: a period of 0 would turn the interval into a one-shot timer.
  const double period = std::max(ms, 1.0);
  const TimerId id = nextTimerId_++;
  timers_[id] = Timer{clock_.now() + period, period, timerOrder_++, std::move(fn)};
  return id;
}

void MainLoop::clearTimer(TimerId id) {
  timers_.erase(id);
}

int MainLoop::addSource(IoSource* source) {
  // Adding a source twice has no effect, so it is polled once per pass. The result is the number
  // of sources, not a handle; removal goes by pointer.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
  return static_cast<int>(sources_.size());
}

void MainLoop::removeSource(IoSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

int MainLoop::addFrameHook(Phase phase, std::function<void()> fn) {
  hooks_.push_back(Hook{nextHookId_, phase, std::move(fn)});
  return nextHookId_++;
}

void MainLoop::removeFrameHook(int id) {
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
      hooks_.end());
}

void MainLoop::joinBroadcast(const std::string& type, const std::shared_ptr<EventDispatcher>& d) {
  Audience& a = broadcast_[type];
  auto found = a.index.find(d.get());
  // A live entry means the object has already joined. An expired one means a new object received a
  // dead one's address, so it must take a new place at the end.
  if (found != a.index.end() && !a.members[found->second].dispatcher.expired()) return;
  if (found != a.index.end()) a.members[found->second].raw = nullptr;  // a dead object's slot
  a.index[d.get()] = a.members.size();
  a.members.push_back(Member{d, d.get()});
}

void MainLoop::leaveBroadcast(const std::string& type, const EventDispatcher* d) {
  auto it = broadcast_.find(type);
  if (it == broadcast_.end()) return;
  Audience& a = it->second;
  auto found = a.index.find(d);
  if (found == a.index.end()) return;
  // The slot is emptied, not erased: erasing would shift later members, making their indexes wrong
  // and upsetting a broadcast in progress. The next broadcast closes the gap.
  a.members[found->second].dispatcher.reset();
  a.members[found->second].raw = nullptr;
  a.index.erase(found);
}

void MainLoop::broadcast(const std::string& type) {
  auto it = broadcast_.find(type);
  if (it == broadcast_.end()) return;
  // Map nodes do not move, so this reference stays valid when a listener joins another type during
  // delivery.
  Audience& a = it->second;
  // Drop the slots of objects that left or died, keeping the order of the others.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < a.members.size(); ++i) {
    Member& m = a.members[i];
    if (m.raw == nullptr || m.dispatcher.expired()) {
      auto f = m.raw ? a.index.find(m.raw) : a.index.end();
      if (f != a.index.end() && f->second == i) a.index.erase(f);
      continue;
    }
    // Survivors slide down and their index follows. If the second of three members left, the third
    // moves from slot 2 to slot 1.
    if (kept != i) a.members[kept] = std::move(m);
    a.index[a.members[kept].raw] = kept;
    ++kept;
  }
  a.members.resize(kept);
  // Objects that join during the broadcast are appended and get it next time.
  for (std::size_t i = 0; i < kept && i < a.members.size(); ++i) {
    // The lock keeps the listener alive through its own delivery. Members are reached by index
    // because a join during delivery can reallocate the vector.
    std::shared_ptr<EventDispatcher> d = a.members[i].dispatcher.lock();
    if (!d || a.members[i].raw == nullptr) continue;
    d->deliverBroadcast(std::make_shared<Event>(type));
  }
}

double MainLoop::nextTimerDue() const {
  // With no timers the answer is infinity, which loses every comparison with the frame deadline.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& [id, t] : timers_) best = std::min(best, t.due);
  return best;
}

// Fires the earliest timer due at or before limit; false when none is.
bool MainLoop::fireNextTimerUntil(double limit) {
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due > limit) continue;
    if (best == timers_.end() || it->second.due < best->second.due ||
        (it->second.due == best->second.due && it->second.order < best->second.order))
      best = it;
  }
  if (best == timers_.end()) return false;
  const TimerId id = best->first;
  // Copied out because the entry may be erased below, and the callback may clear its own timer
  // while running. Rescheduling also comes before the call, so a clear from inside it sticks.
  std::function<void()> fn = best->second.fn;
  if (best->second.period > 0) {
    best->second.due += best->second.period;
    // An interval that fell behind skips the missed ticks. With period 100, due at 1000 and the
    // clock at 1350, 1100 is already past, so the next tick is at 1450.
    if (best->second.due <= clock_.now()) best->second.due = clock_.now() + best->second.period;
    best->second.order = timerOrder_++;
  } else {
    timers_.erase(best);
  }
  (void)id;
  fn();
  return true;
}

void MainLoop::runPosted() {
  if (posted_.empty()) return;
  std::vector<std::function<void()>> now;
  // Swapping leaves posted_ empty, so anything these callbacks post waits for the next call and
  // cannot keep this loop going.
  now.swap(posted_);
  for (auto& fn : now) fn();
}

bool MainLoop::pollSources() {
  bool any = false;
  // Iterates over a copy since a poll may add or remove sources, and checks the live list so that
  // one removed meanwhile is not touched. poll() stands before the || so that an earlier success
  // does not skip it.
  const auto sources = sources_;
  for (IoSource* s : sources)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) any = s->poll() || any;
  return any;
}

void MainLoop::runDue() {
  const double now = clock_.now();
  // A timer that re-arms itself within this turn waits for the next turn.
  std::size_t guard = timers_.size() * 4 + 16;
  // The limit was read once, but a zero-delay timer added while the clock stands still is due at
  // once. The guard ends such a chain: starting with 3 timers, at most 3 * 4 + 16 = 28 calls fire.
  while (guard-- && fireNextTimerUntil(now)) {
  }
  runPosted();
  pollSources();
}

void MainLoop::runFrame() {
  runDue();
  broadcast(events::kEnterFrame);
  for (Phase phase : {Phase::Timelines, Phase::Render}) {
    // Copied anew for each phase: a hook added by a Timelines hook can render in the same frame,
    // while one removed during its own phase still runs this time.
    const auto hooks = hooks_;
    for (const auto& h : hooks)
      if (h.phase == phase) h.fn();
  }
  ++frameCount_;
  // Late frames are dropped, not caught up: at 25 fps, a frame due at 100 that ends at 250 puts
  // the next at 290. A virtual clock counts from its current time, even if the frame was run
  // early.
  nextFrameAt_ = std::max(nextFrameAt_, clock_.now()) + frameInterval();
  if (clock_.isVirtual()) nextFrameAt_ = clock_.now() + frameInterval();
}

void MainLoop::advanceTime(double ms) {
  auto* vc = dynamic_cast<VirtualClock*>(&clock_);
  if (!vc) return;
  const double end = clock_.now() + ms;
  // Both deadlines are read again on each pass because callbacks can change them. At 25 fps,
  // moving 50 ms from 0 with a timer at 30 stops at 30, at the frame at 40, then ends at 50.
  for (;;) {
    const double timerAt = nextTimerDue();
    if (timerAt < nextFrameAt_ && timerAt <= end) {
      vc->advanceTo(timerAt);
      fireNextTimerUntil(clock_.now());
      runPosted();
      pollSources();
    } else if (nextFrameAt_ <= end) {
      vc->advanceTo(nextFrameAt_);
      runFrame();  // fires the timers due at the frame's time first
    } else {
      break;
    }
  }
  vc->advanceTo(end);
  runPosted();
}

void MainLoop::stepFrame() {
  auto* vc = dynamic_cast<VirtualClock*>(&clock_);
  if (!vc) {
    runFrame();
    return;
  }
  // Fixed before the timers run, so a frame rate changed by one of them does not move this frame.
  const double target = nextFrameAt_;
  while (nextTimerDue() < target) {
    vc->advanceTo(nextTimerDue());
    fireNextTimerUntil(clock_.now());
    runPosted();
  }
  vc->advanceTo(target);
  runFrame();
}

bool MainLoop::pumpUntil(const std::function<bool()>& done, double realTimeoutMs) {
  // Measured on the steady clock, because virtual time stands still here and would never reach the
  // timeout.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    runPosted();
    if (done()) return true;
    const bool worked = pollSources();
    // Polling may have posted completions, and the condition may depend on them, so they run
    // before it is tested again.
    runPosted();
    if (done()) return true;
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= realTimeoutMs) return false;
    if (!worked && posted_.empty()) {
      // Only one source can be waited on, the last busy one found, so the wait is capped at 10 ms
      // to let the others be polled.
      IoSource* busy = nullptr;
      for (IoSource* s : sources_)
        if (s->busy()) busy = s;
      if (busy)
        busy->wait(std::min(10.0, realTimeoutMs - elapsed));
      else if (!clock_.isVirtual() && !timers_.empty())
        runDue();
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

bool MainLoop::runTurn() {
  const double now = clock_.now();
  // The frame is tested first because it also runs the due timers and posts.
  if (now >= nextFrameAt_) {
    runFrame();
    return true;
  }
  if (nextTimerDue() <= now || !posted_.empty()) {
    runDue();
    return true;
  }
  return pollSources();
}

double MainLoop::msUntilDue() const {
  if (!posted_.empty()) return 0;
  return std::max(0.0, std::min(nextFrameAt_, nextTimerDue()) - clock_.now());
}

bool MainLoop::sourcesBusy() const {
  return std::any_of(sources_.begin(), sources_.end(), [](IoSource* s) { return s->busy(); });
}

bool MainLoop::hasWorkToFinish() const {
  return std::any_of(sources_.begin(), sources_.end(),
                     [](IoSource* s) { return s->busy() && s->finishesBeforeExit(); });
}

void MainLoop::run(const std::function<bool()>& keepGoing) {
  // Cleared on entry, so a quit() made before run() does not stop it.
  quit_ = false;
  while (!quit_ && (!keepGoing || keepGoing())) {
    if (runTurn()) continue;
    const double wait = msUntilDue();
    if (wait <= 0) continue;
    IoSource* busy = nullptr;
    for (IoSource* s : sources_)
      if (s->busy()) busy = s;
    if (busy)
      busy->wait(wait);
    else
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
  }
}

}  // namespace platform
