// Display elements: frame jumps of one clip, and the walks that play, stop, send to a
// frame, pause or set a member on a clip and everything inside it.
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::MovieClip;
using platform::Value;

namespace {

// Plays, stops or sends to a frame a clip and, depth first, every timeline clip below it
// (on an explicit stack, so that no depth of tree runs out of call stack). Anything without
// a timeline is passed over with what it holds, and so is a clip that does not have the
// frame asked for.
void walkTimelines(MovieClip& clip, const Value& frame, bool go, bool play) {
  std::vector<std::shared_ptr<platform::DisplayObject>> pending{
      std::static_pointer_cast<platform::DisplayObject>(clip.shared_from_this())};
  while (!pending.empty()) {
    auto* c = static_cast<MovieClip*>(pending.back().get());
    const auto hold = std::move(pending.back());
    pending.pop_back();
    if (go) {
      const int f = c->resolveFrame(frame);
      if (!f) continue;
      c->gotoFrame(f, play);
    } else if (play) {
      c->play();
    } else {
      c->stop();
    }
    const auto children = c->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (dynamic_cast<MovieClip*>(it->get())) pending.push_back(*it);
  }
}

}  // namespace

void MiscTools::registerTimelineOperations(Table& t) {
  t.add("RandomFrame", 1, 4, [](MiscTools& m, const Args& a) {
    m.RandomFrame(arg(a, 0), opt(a, 1, "Stop"), opt(a, 2, -1), opt(a, 3, 0));
    return Value();
  });
  t.add("AnimationScroll", 1, 2, [](MiscTools& m, const Args& a) {
    m.AnimationScroll(arg(a, 0), opt(a, 1, 1));
    return Value();
  });
  t.add("TotalPlay", 1, 2, [](MiscTools& m, const Args& a) {
    m.TotalPlay(arg(a, 0), opt(a, 1, 0));
    return Value();
  });
  t.add("TotalStop", 1, 2, [](MiscTools& m, const Args& a) {
    m.TotalStop(arg(a, 0), opt(a, 1, 0));
    return Value();
  });
  t.add("TotalGotoAndPlay", 1, 3, [](MiscTools& m, const Args& a) {
    m.TotalGotoAndPlay(arg(a, 0), opt(a, 1, 1), opt(a, 2, 0));
    return Value();
  });
  t.add("TotalGotoAndStop", 1, 3, [](MiscTools& m, const Args& a) {
    m.TotalGotoAndStop(arg(a, 0), opt(a, 1, 1), opt(a, 2, 0));
    return Value();
  });
  t.add("TotalPause", 1, 4, [](MiscTools& m, const Args& a) {
    m.TotalPause(arg(a, 0), opt(a, 1, true), opt(a, 2, 0), opt(a, 3, false));
    return Value();
  });
  t.add("TotalSet", 3, 4, [](MiscTools& m, const Args& a) {
    m.TotalSet(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, 0));
    return Value();
  });
}

// ---- one clip ----

void MiscTools::RandomFrame(const Value& clip, const Value& mode, const Value& max,
                            const Value& min) {
  auto* c = clipOf(clip);
  if (!c) return;
  const double hi = max.toNumber() == -1 ? c->totalFrames() : std::floor(max.toNumber());
  const double lo = std::ceil(min.toNumber());
  // Evenly over the whole numbers from lo to hi, both included; frames count from 1.
  const double drawn =
      lo + std::floor(platform::Runtime::current().random().next() * (hi - lo + 1));
  const int frame = std::max(1, static_cast<int>(std::fmin(drawn, hi)));
  c->gotoFrame(frame, textOf(mode) == "Play");
}

void MiscTools::AnimationScroll(const Value& clip, const Value& frames) {
  auto* c = clipOf(clip);
  if (!c || c->totalFrames() < 1) return;
  const long total = c->totalFrames();
  long at = (c->currentFrame() - 1 + static_cast<long>(frames.toInteger())) % total;
  if (at < 0) at += total;
  c->gotoFrame(static_cast<int>(at) + 1, false);
}

// ---- walks ----

Value MiscTools::walkStart(const Value& clip, const Value& levels) {
  return levels.toNumber() > 0 ? GetParent(clip, levels) : clip;
}

void MiscTools::TotalPlay(const Value& clip, const Value& levels) {
  if (auto* c = clipOf(walkStart(clip, levels))) walkTimelines(*c, Value(), false, true);
}

void MiscTools::TotalStop(const Value& clip, const Value& levels) {
  if (auto* c = clipOf(walkStart(clip, levels))) walkTimelines(*c, Value(), false, false);
}

void MiscTools::TotalGotoAndPlay(const Value& clip, const Value& frame, const Value& levels) {
  if (auto* c = clipOf(walkStart(clip, levels))) walkTimelines(*c, frame, true, true);
}

void MiscTools::TotalGotoAndStop(const Value& clip, const Value& frame, const Value& levels) {
  if (auto* c = clipOf(walkStart(clip, levels))) walkTimelines(*c, frame, true, false);
}

void MiscTools::TotalSet(const Value& clip, const Value& name, const Value& value,
                         const Value& levels) {
  const std::string key = textOf(name);
  const Value start = walkStart(clip, levels);
  if (!clipOf(start)) return;
  // Depth first on an explicit stack; a child that cannot take the member ends the walk of
  // its level.
  std::vector<Value> pending{start};
  while (!pending.empty()) {
    const Value node = pending.back();
    pending.pop_back();
    if (!writeMember(node, key, value)) continue;
    std::vector<Value> level;
    for (const Value& child : childrenOf(node)) {
      if (isVectorShape(child)) continue;
      if (!carriesMembers(child)) break;
      level.push_back(child);
    }
    pending.insert(pending.end(), level.rbegin(), level.rend());
  }
}

// ---- pause ----

void MiscTools::TotalPause(const Value& clip, const Value& pause, const Value& levels,
                           const Value& secondPass) {
  const Value start = walkStart(clip, levels);
  if (!clipOf(start)) return;
  if (pause.toBool() && !secondPass.toBool()) {
    // Which timelines play is known one frame later; the stop pass runs in that frame,
    // after the playing test's own second pass.
    TotalIsPlaying(start);
    const Value pass = elementCall(
        start, [](MiscTools& m, const Value& c) { m.TotalPause(c, true, 0, true); }, "TotalPause");
    CountdownLaunch(Value(platform::makeRecord({{"Fonction", pass}})), 1, "Pause");
    return;
  }
  const bool pausing = pause.toBool();
  forEachMemberNode(start, [&](const Value& node) {
    pauseNode(node, pausing);
    const Value sound = readMember(node, "Sound");
    if (sound.isObject()) sound.callMethod("PauseSound", {pausing});
  });
}

void MiscTools::pauseNode(const Value& node, bool pausing) {
  const Value own = readMember(node, "Pause");
  if (pausing) {
    if (own.isFunction())
      own.call({true});
    else if (auto* c = clipOf(node))
      c->stop();
  } else if (markedPlaying(node)) {
    if (own.isFunction())
      own.call({false});
    else if (auto* c = clipOf(node))
      c->play();
  }
}

void MiscTools::forEachMemberNode(const Value& start,
                                  const std::function<void(const Value&)>& visit) {
  // Depth first on an explicit stack; clips after a child that carries no members (a text
  // field) are still visited.
  std::vector<Value> pending{start};
  while (!pending.empty()) {
    const Value node = pending.back();
    pending.pop_back();
    try {
      visit(node);
    } catch (const platform::ScriptError&) {
    }
    const auto children = childrenOf(node);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!isVectorShape(*it) && carriesMembers(*it)) pending.push_back(*it);
  }
}

}  // namespace kaLIpe
