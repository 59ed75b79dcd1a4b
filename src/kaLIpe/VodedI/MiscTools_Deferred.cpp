// Deferred calls: countdowns, repetitions and waits counted in frame events on the carrier
// clips, and the named repeating timers.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/EventRegistration.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/GuardedCall.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

platform::MainLoop& loop() {
  return platform::Runtime::current().loop();
}

// The counts are tested for equality with 0 or 1, which a fraction would step over: 2.5 goes to
// 1.5, 0.5 and -0.5 without ever being 1.
double wholeNumber(const Value& v) {
  return v.toInteger();
}

// The stack words "Contre" and "Addition" are instructions and not part of the name, so "Contrea"
// and "a" mean the same run. A text made only of such a word leaves an empty name.
std::string stackName(const std::string& stack) {
  return utf8::replaceAll(utf8::replaceAll(stack, "Contre", ""), "Addition", "");
}

// The test of a wait: "=" equal (numbers and numeric texts as numbers), "!" different, ">"
// greater, "<" smaller.
bool meets(const Value& watched, const Value& value, const std::string& op) {
  if (op == "!") return !platform::looseEquals(watched, value);
  if (op == ">" || op == "<") {
    // Two texts are ordered as texts, so "10" is smaller than "9"; as soon as one side is not a
    // text, both are compared as numbers.
    const bool texts = watched.isText() && value.isText();
    if (texts)
      return op == ">" ? watched.asText() > value.asText() : watched.asText() < value.asText();
    return op == ">" ? watched.toNumber() > value.toNumber()
                     : watched.toNumber() < value.toNumber();
  }
  return platform::looseEquals(watched, value);
}

}  // namespace

void MiscTools::registerDeferredOperations(Table& t) {
  t.add("CountdownLaunch", 1, 3, [](MiscTools& m, const Args& a) {
    m.CountdownLaunch(arg(a, 0), opt(a, 1, 1), opt(a, 2, ""));
    return Value();
  });
  t.add("InstantLaunch", 1, 2, [](MiscTools& m, const Args& a) {
    m.InstantLaunch(arg(a, 0), opt(a, 1, 10));
    return Value();
  });
  t.add("WaitLaunch", 2, 4, [](MiscTools& m, const Args& a) {
    m.WaitLaunch(arg(a, 0), arg(a, 1), opt(a, 2, "*Exist*"), arg(a, 3));
    return Value();
  });
  t.add("TimeLaunch", 1, 2,
        [](MiscTools& m, const Args& a) { return m.TimeLaunch(arg(a, 0), opt(a, 1, 1000)); });
  t.add("AddInterval", 2, 4, [](MiscTools& m, const Args& a) {
    return m.AddInterval(arg(a, 0), arg(a, 1), opt(a, 2, 25), arg(a, 3));
  });
  t.add("RemoveInterval", 1, 1, [](MiscTools& m, const Args& a) {
    m.RemoveInterval(arg(a, 0));
    return Value();
  });
}

// ---- runs on the carrier clips ----

bool MiscTools::runIsActive(TimelineClip& carrier, const std::string& name) {
  // A run counts as active only if its function is still on the clip and an event registration
  // still refers to it by name.
  if (!carrier.tryGet(name).isFunction()) return false;
  // A run whose registration went (RefreshAllEvents) is over, though its members stay.
  auto events = eventsObjectOf(Value(carrier.shared_from_this()), false);
  if (!events) return false;
  for (const std::string& key : events->keys()) {
    auto reg = events->at(key).as<EventRegistration>();
    if (reg && reg->compareWith.isText() && reg->compareWith.asText() == name) return true;
  }
  return false;
}

// Returns true when the caller has to start a run under the name it gets back, and false when an
// active run has absorbed the call. With 5 frames left on "a", a call for 10 frames sets the count
// to 10 with "Contrea", to 15 with "Additiona", and changes nothing with plain "a". In all three
// cases the running step keeps its own element.
bool MiscTools::stackedRun(TimelineClip& carrier, const Value& stack, double frames,
                           std::string_view suffix, std::string& name) {
  const std::string text = textOf(stack);
  name = stackName(text);
  if (name.empty()) {
    // A call without a name gets one free on the clip, so it cannot collide with another run.
    name = RandomFreeName("", suffix, Value(carrier.shared_from_this()));
    return true;
  }
  if (!runIsActive(carrier, name)) return true;
  const std::string count = name + "_Compte";
  if (utf8::contains(text, "Contre"))
    carrier.trySet(count, frames);
  else if (utf8::contains(text, "Addition"))
    carrier.trySet(count, carrier.tryGet(count).toNumber() + frames);
  return false;
}

// The step is stored on the clip under the run's name and registered by that name, which is what
// runIsActive and endRun look for. The members a step reads must be in place before this call.
void MiscTools::startRun(const std::shared_ptr<TimelineClip>& carrier, const std::string& name,
                         std::function<void()> step) {
  carrier->trySet(name, Value(platform::Function::make0(std::move(step), name)));
  AddEvents(Value(carrier), Value(name), "ENTER_FRAME");
}

// The empty suffix stands for the step itself. The names listed here must match every member a run
// stores on its clip, or leftovers would remain.
void MiscTools::endRun(TimelineClip& carrier, const std::string& name) {
  RemoveEvents(Value(carrier.shared_from_this()), Value(name));
  for (const char* suffix : {"", "_Compte", "_Element"}) carrier.remove(name + suffix);
}

// The element is launched on the frame after the count has reached 0. With 2 frames, the first
// event lowers the count to 1, the second to 0, and the third launches.
void MiscTools::CountdownLaunch(const Value& element, const Value& frames, const Value& stack) {
  const double count = wholeNumber(frames);
  std::string name;
  if (!stackedRun(*TransitionCountdown, stack, count, "Rebours", name)) return;
  // The clip stores the step and this object holds the clip, so a strong pointer in the step would
  // keep all of them alive. The step does nothing once the object is gone.
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  TransitionCountdown->trySet(name + "_Compte", count);
  startRun(TransitionCountdown, name, [self, name, element] {
    auto m = self.lock();
    if (!m) return;
    auto& carrier = *m->TransitionCountdown;
    // The count is read from the clip on each frame because stackedRun may have changed it since
    // the last one.
    const double left = carrier.tryGet(name + "_Compte").toNumber();
    // A count below 0 (given, or set so by a stack word) is spent as 0 is.
    if (!(left > 0)) {
      // The run ends first, so the element may start a new run of the same name.
      m->endRun(carrier, name);
      m->Launch(element);
    } else {
      carrier.trySet(name + "_Compte", left - 1);
    }
  });
}

// Launches the element once per frame event for the given number of events. The name is random and
// the call takes no stack text, so the count can live in the step instead of on the clip.
void MiscTools::InstantLaunch(const Value& element, const Value& frames) {
  const double count = wholeNumber(frames);
  // No repetition for a count below 1, rather than one that never ends.
  if (!(count >= 1)) return;
  const std::string name = RandomFreeName("", "Instant", Value(TransitionInstant));
  auto left = std::make_shared<double>(count);
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  startRun(TransitionInstant, name, [self, name, element, left] {
    auto m = self.lock();
    if (!m) return;
    // With a count of 3 the events see 3, 2 and 1, and each launches. The run is ended on the last
    // one before the launch, so nothing stays registered if the element raises an error.
    if (*left == 1) m->endRun(*m->TransitionInstant, name);
    m->Launch(element);
    *left -= 1;
  });
}

// Tests on each frame whether the watched element meets the value, and launches once it does. The
// options may be a record, a bare number meaning the frame limit, or any other value meaning the
// stack name.
void MiscTools::WaitLaunch(const Value& element, const Value& path, const Value& value,
                           const Value& options) {
  std::shared_ptr<Record> opts = options.as<Record>();
  if (options.isNumber())
    opts = platform::makeRecord({{"frames", options}});
  else if (!opts)
    opts = platform::makeRecord({{"pile", options}});
  const Value frames = opts->at("frames");
  // Without a limit the count starts at 0 and runs on to -1, -2 and so on; this flag is what keeps
  // that 0 from ending the wait. It is fixed when the run starts, so a stack word cannot add a
  // limit to an unlimited wait.
  const bool limited = !frames.isEmpty();
  const double count = limited ? wholeNumber(frames) : 0;
  const Value op = opts->at("operator");
  std::string name;
  if (!stackedRun(*TransitionWait, opts->at("pile"), count, "Wait", name)) return;
  TransitionWait->trySet(name + "_Compte", count);
  // The test is kept on the clip beside the count, under a suffix that endRun removes.
  TransitionWait->trySet(
      name + "_Element",
      Value(platform::makeRecord(
          {{"Element", path}, {"Valeur", value}, {"Operator", op.isEmpty() ? Value("=") : op}})));
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  startRun(TransitionWait, name, [self, name, element, limited] {
    auto m = self.lock();
    if (!m) return;
    auto& carrier = *m->TransitionWait;
    // This must be read before endRun, which removes the member, because the test is still needed
    // on the last frame.
    const Value test = carrier.tryGet(name + "_Element");
    const double left = carrier.tryGet(name + "_Compte").toNumber();
    bool running = true;
    // With a limit of 2 the test is made on three events, with 2, 1 and 0 left; if the third fails
    // too, the wait ends without a launch.
    if (limited && left == 0) {
      // The limit is reached: the test is still made on this frame.
      m->endRun(carrier, name);
      running = false;
    }
    // The element is looked up anew on each frame, so the wait follows the current state of the
    // path and not the one at the start.
    const Value watched = m->Find(readMember(test, "Element"));
    if (meets(watched, readMember(test, "Valeur"), textOf(readMember(test, "Operator")))) {
      // The run is ended before the launch so that the element can start a wait of the same name.
      // The flag avoids ending it twice when the limit fell on this frame.
      if (running) m->endRun(carrier, name);
      m->Launch(element);
    } else if (running) {
      carrier.trySet(name + "_Compte", left - 1);
    }
  });
}

// ---- timers ----

Value MiscTools::TimeLaunch(const Value& element, const Value& delay) {
  // The name serves as a key both on the countdown clip and in the interval store, so it has to be
  // free in both.
  const std::string name = RandomFreeName("", "", [this](std::string_view n) {
    return hasOwnKey(Value(TransitionCountdown), n) || StockIntervalEvents->contains(n);
  });
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  // A single launch is made from a repeating timer: the function launches the element, then
  // removes its own interval and its entry on the clip.
  auto once = platform::Function::make0(
      [self, name, element] {
        auto m = self.lock();
        if (!m) return;
        m->Launch(element);
        m->RemoveInterval(name);
        m->TransitionCountdown->remove(name);
      },
      "LancementTime");
  TransitionCountdown->trySet(name, Value(platform::makeRecord({{"LancementTime", Value(once)}})));
  return AddInterval(name, Value(once), delay);
}

Value MiscTools::AddInterval(const Value& name, const Value& element, const Value& period,
                             const Value& link) {
  const std::string key = textOf(name);
  // A timer already running under this name is cleared first. Otherwise its entry would be
  // overwritten and its id lost while it kept ticking.
  RemoveInterval(key);
  const Value linked = link.isNothing() ? Value(platform::makeRecord()) : link;
  return startNamedInterval(
      StockIntervalEvents, key, element, period,
      [linked](MiscTools& m) { return m.ElementToElement(linked).isEmpty(); },
      [key](MiscTools& m, double id) { m.stopInterval(m.StockIntervalEvents, key, id); });
}

// Shared start of the named timers: the caller supplies the store, the test that the linked
// element is gone, and the way to stop. Returns the timer id, which is also kept in the store.
Value MiscTools::startNamedInterval(const RecordPtr& store, const std::string& key,
                                    const Value& element, const Value& period,
                                    std::function<bool(MiscTools&)> linkGone,
                                    std::function<void(MiscTools&, double)> stop) {
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  // The tick is built before the timer exists, so the id goes into a shared cell that is filled
  // once setInterval returns.
  auto id = std::make_shared<double>(0);
  auto tick = platform::Function::make0(
      [self, element, id, linkGone = std::move(linkGone), stop = std::move(stop)] {
        auto m = self.lock();
        // The main loop keeps the tick even when this object is gone, so the timer has to clear
        // itself here.
        if (!m) {
          loop().clearTimer(static_cast<platform::MainLoop::TimerId>(*id));
          return;
        }
        // An error of the element (the older copy lets them through) is traced, and the
        // timer goes on.
        platform::guardedCall("AddInterval", [&] { m->Launch(element); });
        // The link is tested after the launch, so the element still runs on the tick that finds
        // the link gone.
        if (linkGone(*m)) stop(*m, *id);
      },
      key);
  *id = loop().setInterval(period.toNumber(), [tick] { tick->call({}); });
  store->put(key, Value(platform::makeRecord({{"Boucle", Value(tick)}, {"Intervale", *id}})));
  return *id;
}

// Takes the id as well as the name. If the tick of timer 4 started timer 5 under the same name,
// timer 4 is cleared and the entry of timer 5 stays.
void MiscTools::stopInterval(const RecordPtr& store, const std::string& name, double id) {
  loop().clearTimer(static_cast<platform::MainLoop::TimerId>(id));
  // Only its own entry: the element may have started another interval of that name.
  if (store->at(name).get("Intervale").toNumber() == id) store->erase(name);
}

void MiscTools::RemoveInterval(const Value& name) {
  clearNamedInterval(StockIntervalEvents, textOf(name));
}

// An unknown name is ignored, which lets AddInterval call this for every name, new or not.
void MiscTools::clearNamedInterval(const RecordPtr& store, const std::string& key) {
  const Value entry = store->at(key);
  if (!entry.isObject()) return;
  loop().clearTimer(static_cast<platform::MainLoop::TimerId>(entry.get("Intervale").toNumber()));
  store->erase(key);
}

}  // namespace kaLIpe
