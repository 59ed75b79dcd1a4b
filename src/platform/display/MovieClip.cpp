/*
 * Moves a play head over a timeline and keeps the clip's children in step with it. Frame changes
 * go through enterFrame, which removes children whose span has ended, updates those that go on,
 * places the new ones and then runs the frame's script. The placed_ list links timeline instances
 * to their children by weak pointers, with a change count that tells whether the program has
 * touched a child since. Scripts and child handlers may move the clip again in the middle of this,
 * so the order of the steps matters.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/display/FrameLabel.h"
#include "platform/display/GuardedCall.h"
#include "platform/value/List.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {
// The message is dropped when no runtime is current.
void report(const std::string& what) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("MovieClip: " + what);
}

}  // namespace

MovieClip::MovieClip() = default;

// Done in two steps because placing children needs a clip already owned by a shared_ptr, which is
// not yet so inside a constructor.
std::shared_ptr<MovieClip> MovieClip::create(std::shared_ptr<const Timeline> timeline) {
  auto clip = std::make_shared<MovieClip>();
  clip->setTimeline(std::move(timeline));
  return clip;
}

MovieClip::~MovieClip() = default;

int MovieClip::totalFrames() const noexcept {
  return timeline_ ? timeline_->totalFrames() : 1;
}

// Removes only children still parented here; one the program moved elsewhere stays there. placed_
// must be emptied before the swap, since its indexes and state pointers belong to the old
// timeline. The playing flag is left as it was.
void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
  for (const auto& p : placed_)
    if (auto c = p.child.lock(); c && c->parent() == this) removeChild(c.get());
  placed_.clear();
  timeline_ = std::move(timeline);
  currentFrame_ = 1;
  enterFrame(1, true);
}

std::string MovieClip::currentLabel() const {
  if (!timeline_) return {};
  const auto* l = timeline_->labelAtOrBefore(currentFrame_);
  return l ? l->name : std::string();
}

std::string MovieClip::currentFrameLabel() const {
  if (!timeline_) return {};
  const auto* l = timeline_->labelOn(currentFrame_);
  return l ? l->name : std::string();
}

std::vector<FrameLabelInfo> MovieClip::currentLabels() const {
  return timeline_ ? timeline_->labels() : std::vector<FrameLabelInfo>{};
}

void MovieClip::hold() {
  if (Runtime* rt = Runtime::currentOrNull()) heldFrame_ = rt->loop().frameCount();
}

void MovieClip::play() {
  // Returning before hold() matters: calling play() on a playing clip in each frame would
  // otherwise keep it from ever advancing.
  if (playing_) return;
  playing_ = true;
  hold();
}

void MovieClip::stop() {
  playing_ = false;
}

// The result is clamped to at least 1, which leaves 0 free to mean refusal. On a clip of 10 frames
// the number 3.7 gives 3, 0 gives 1 and 99 gives 10.
int MovieClip::resolveFrame(const Value& frame, std::string* error) const {
  if (frame.isText()) {
    if (timeline_)
      if (int f = timeline_->frameOfLabel(frame.asText())) return f;
    const double n = textToNumber(frame.asText());
    // Empty text is refused here whatever number it converts to.
    if (std::isfinite(n) && !frame.asText().empty())
      return std::clamp(static_cast<int>(n), 1, totalFrames());
    if (error)
      *error = "Error #2109: Frame label " + frame.asText() + " not found in scene Scene 1.";
    return 0;
  }
  const double n = frame.toNumber();
  if (!std::isfinite(n)) {
    if (error)
      *error = "Error #2109: Frame label " + frame.toText() + " not found in scene Scene 1.";
    return 0;
  }
  return std::clamp(static_cast<int>(n), 1, totalFrames());
}

// The playing flag is set before the frame is entered, so a play() or stop() in the frame's script
// has the last word. Going to the current frame changes the flag and the hold but does not enter
// it again: its script is not rerun and its children are untouched.
void MovieClip::gotoFrame(int frame, bool thenPlay) {
  frame = std::clamp(frame, 1, totalFrames());
  playing_ = thenPlay;
  hold();
  if (frame != currentFrame_) enterFrame(frame, false);
}

bool MovieClip::gotoAndStop(const Value& frame) {
  std::string error;
  const int f = resolveFrame(frame, &error);
  // A refused frame leaves both the position and the playing flag as they were.
  if (!f) {
    report(error);
    return false;
  }
  gotoFrame(f, false);
  return true;
}

bool MovieClip::gotoAndPlay(const Value& frame) {
  std::string error;
  const int f = resolveFrame(frame, &error);
  if (!f) {
    report(error);
    return false;
  }
  gotoFrame(f, true);
  return true;
}

void MovieClip::nextFrame() {
  gotoFrame(std::min(currentFrame_ + 1, totalFrames()), false);
}

void MovieClip::prevFrame() {
  gotoFrame(std::max(currentFrame_ - 1, 1), false);
}

// A frame has at most one script, so a new one replaces the old. Setting it on the current frame
// does not run it; it waits for the next entry.
void MovieClip::addFrameScript(int frame, FrameScript script) {
  scripts_.erase(std::remove_if(scripts_.begin(), scripts_.end(),
                                [frame](const auto& s) { return s.first == frame; }),
                 scripts_.end());
  if (script) scripts_.emplace_back(frame, std::move(script));
}

void MovieClip::advance() {
  if (!playing_) return;
  const int total = totalFrames();
  // A one-frame clip stops here, otherwise it would enter its frame, and run its script, again and
  // again.
  if (total <= 1) return;
  // With 5 frames, 4 gives 5 and 5 gives 1.
  enterFrame(currentFrame_ % total + 1, false);
}

// Only the parts present in the state are written; the others keep the value they have, so a state
// is a set of changes and not a reset.
void MovieClip::applyState(DisplayObject& d, const TimelineState& s) {
  if (s.matrix) d.setMatrix(*s.matrix);
  if (s.colorTransform) d.setColorTransform(*s.colorTransform);
  if (s.alpha) d.setAlpha(*s.alpha);
  if (s.visible) d.setVisible(*s.visible);
  for (const auto& [key, value] : s.properties)
    guardedCall("timeline property", [&d, &key = key, &value = value] { d.set(key, value); });
}

void MovieClip::placeInstance(int index, int frame) {
  const TimelineInstance& inst = timeline_->instances()[static_cast<std::size_t>(index)];
  std::shared_ptr<DisplayObject> child;
  if (inst.create) guardedCall("timeline instance", [&] { child = inst.create(); });
  if (!child) {
    // Noted as placed, so that the failure is reported once per span.
    report("timeline instance " + inst.name + " could not be made");
    placed_.push_back(Placed{index, {}, nullptr, 0});
    return;
  }
  // Name and state are set before the child is added, so it joins the list already configured.
  if (!inst.name.empty()) child->setName(inst.name);
  const TimelineState* state = inst.stateAt(frame);
  if (state) applyState(*child, *state);
  // Stack by depth among the timeline's children; the program's own children stay above.
  int insertAt = 0;
  // Finds the slot just above the last timeline child of lesser depth. With depths 1 and 5 in
  // place, depth 3 gets index 1. Children not in placed_ are skipped, and a child of equal depth
  // ends the search, so the new one goes below it.
  for (int k = 0; k < numChildren(); ++k) {
    const DisplayObject* c = children()[static_cast<std::size_t>(k)].get();
    auto it = std::find_if(placed_.begin(), placed_.end(),
                           [c](const Placed& p) { return p.child.lock().get() == c; });
    if (it == placed_.end()) continue;
    const int depth = timeline_->instances()[static_cast<std::size_t>(it->instance)].depth;
    if (depth < inst.depth)
      insertAt = k + 1;
    else
      break;
  }
  // The count is read after applyState, so that the timeline's own changes do not pass for the
  // program's. The entry is stored before addChildAt, so a frame change set off by the adding
  // finds the instance present and does not make it twice.
  placed_.push_back(Placed{index, child, state, child->changeCount()});
  addChildAt(child, insertAt);
}

void MovieClip::enterFrame(int frame, bool fresh) {
  (void)fresh;
  // Set first, so that code called from the steps below reads the new frame, and so that the
  // placing loop can notice a further move.
  currentFrame_ = frame;
  if (timeline_) {
    // Called code may replace the timeline; this copy keeps the instances and states in use here
    // alive.
    auto keepTimeline = timeline_;
    const auto& instances = keepTimeline->instances();
    // Instances that end here go; a child the program took away stays gone.
    std::vector<Placed> staying;
    std::vector<std::shared_ptr<DisplayObject>> leaving;
    for (const auto& p : placed_) {
      // An entry stays while its span goes on, even when the program took the child away.
      if (instances[static_cast<std::size_t>(p.instance)].spans(frame)) {
        staying.push_back(p);
        continue;
      }
      if (auto c = p.child.lock(); c && c->parent() == this) leaving.push_back(c);
    }
    // The list is updated before any child is removed, so a removal that moves the clip again
    // starts from the new list.
    placed_ = staying;
    for (const auto& c : leaving)
      if (c->parent() == this) removeChild(c.get());
    // Instances that go on take a new keyframe unless the program changed them.
    for (auto& p : placed_) {
      const TimelineState* s = instances[static_cast<std::size_t>(p.instance)].stateAt(frame);
      auto c = p.child.lock();
      // The same state pointer means no new keyframe, so frames between keyframes leave the child
      // alone.
      if (!c || !s || s == p.state) continue;
      // With stamp 7, a change by the program makes the count 8 and this keyframe is skipped. The
      // stamp is then renewed, so the next keyframe applies again if the child is left alone until
      // then.
      if (c->changeCount() == p.stamp) applyState(*c, *s);
      p.state = s;
      p.stamp = c->changeCount();
    }
    for (std::size_t i = 0; i < instances.size(); ++i) {
      if (!instances[i].spans(frame)) continue;
      // An entry counts even if its child is gone, which keeps a removed child from being made
      // again within its span.
      const bool present = std::any_of(placed_.begin(), placed_.end(), [i](const Placed& p) {
        return p.instance == static_cast<int>(i);
      });
      // Stops placing for this frame once a placement has moved the clip to another one.
      if (!present && currentFrame_ == frame) placeInstance(static_cast<int>(i), frame);
    }
  }
  // Runs last, so the script finds the frame's children in place. A clip without a timeline gets
  // here too.
  runFrameScript();
}

void MovieClip::runFrameScript() {
  const int frame = currentFrame_;
  for (const auto& [f, script] : scripts_)
    if (f == frame) {
      // The script may replace or remove itself through addFrameScript, which would destroy the
      // stored function while it runs; hence the copy. That also changes the vector being walked,
      // so the loop must not go on after the call.
      auto keep = script;
      guardedCall("frame script", [&] { keep(*this); });
      return;
    }
}

bool MovieClip::getOwn(std::string_view name, Value& out) {
  // What Sprite finds wins over a child of the same name.
  return Sprite::getOwn(name, out) || childAsMember(name, out);
}

// ---- class table ----

const ClassInfo& MovieClip::staticClassInfo() {
  static ClassInfo info("MovieClip", &Sprite::staticClassInfo(), "display", true);
  static const bool built = [] {
    using M = MovieClip;
    auto labelOrNull = [](const std::string& s) { return s.empty() ? Value::null() : Value(s); };
    info.prop<M>("currentFrame", [](M& m) { return m.currentFrame(); });
    info.prop<M>("totalFrames", [](M& m) { return m.totalFrames(); });
    info.prop<M>("framesLoaded", [](M& m) { return m.totalFrames(); });
    info.prop<M>("currentLabel", [labelOrNull](M& m) { return labelOrNull(m.currentLabel()); });
    info.prop<M>("currentFrameLabel",
                 [labelOrNull](M& m) { return labelOrNull(m.currentFrameLabel()); });
    info.prop<M>("currentLabels", [](M& m) {
      auto list = makeList();
      for (const auto& l : m.currentLabels())
        list->push(Value(std::make_shared<FrameLabel>(l.name, l.frame)));
      return Value(list);
    });
    info.prop<M>("isPlaying", [](M& m) { return m.isPlaying(); });
    info.prop<M>(
        "enabled", [](M& m) { return m.enabled(); },
        [](M& m, const Value& v) { m.setEnabled(v.toBool()); });
    info.def<M>(
        {"play"},
        [](M& m, const Args&) {
          m.play();
          return Value();
        },
        0, 0);
    info.def<M>(
        {"stop"},
        [](M& m, const Args&) {
          m.stop();
          return Value();
        },
        0, 0);
    info.def<M>(
        {"nextFrame"},
        [](M& m, const Args&) {
          m.nextFrame();
          return Value();
        },
        0, 0);
    info.def<M>(
        {"prevFrame"},
        [](M& m, const Args&) {
          m.prevFrame();
          return Value();
        },
        0, 0);
    // Resolves the frame before touching the clip, so a throw changes nothing. Only the first
    // argument is read; a second one is accepted and ignored.
    auto go = [](M& m, const Args& a, bool thenPlay) {
      std::string error;
      const int f = m.resolveFrame(arg(a, 0), &error);
      if (!f) throw ScriptError(error, ScriptError::Type::ArgumentError);
      m.gotoFrame(f, thenPlay);
      return Value();
    };
    info.def<M>(
        {"gotoAndStop"}, [go](M& m, const Args& a) { return go(m, a, false); }, 1, 2);
    info.def<M>(
        {"gotoAndPlay"}, [go](M& m, const Args& a) { return go(m, a, true); }, 1, 2);
    // By name, frames are counted from 0 and the scripts are functions: (index, fn, ...).
    info.def<M>(
        {"addFrameScript"},
        [](M& m, const Args& a) {
          // Arguments go in pairs: (0, f, 2, g) sets frames 1 and 3. A last index without a
          // partner is ignored.
          for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
            const int frame = a[i].toInt32() + 1;
            auto fn = a[i + 1].as<Function>();
            if (!fn) {
              // Anything that is not a function removes the frame's script.
              m.addFrameScript(frame, nullptr);
              continue;
            }
            m.addFrameScript(frame, [fn](MovieClip&) { fn->call({}); });
          }
          return Value();
        },
        0, -1);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
