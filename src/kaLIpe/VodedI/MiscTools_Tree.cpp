// Display elements: ancestors, a descendant by name, values accumulated up the tree,
// sizes measured without rotation or without some children, and the playing test.
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

// Where GetTotal stops: the stage, or a loaded movie's main timeline.
bool isTreeTop(const Value& v) {
  auto* d = displayOf(v);
  return d && (dynamic_cast<platform::Stage*>(d) || d->isRoot());
}

// Each child is tested, then searched, before the next child; an explicit stack keeps any
// depth of tree within bounds.
Value findChild(const Value& container, const std::string& name) {
  auto children = childrenOf(container);
  // The stack is filled in reverse so that the first child lies at its end and is popped first.
  std::vector<Value> pending(children.rbegin(), children.rend());
  while (!pending.empty()) {
    const Value child = pending.back();
    pending.pop_back();
    if (displayOf(child)->name() == name) return child;
    if (isVectorShape(child)) continue;
    children = childrenOf(child);
    // With children A (holding a1) and B, the stack is B, A; popping A puts a1 on top, so a1 is
    // tested before B.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return Value::null();
}

}  // namespace

void MiscTools::registerTreeOperations(Table& t) {
  t.add("GetParent", 1, 2,
        [](MiscTools& m, const Args& a) { return m.GetParent(arg(a, 0), opt(a, 1, 1)); });
  t.add("GetTheChild", 2, 3,
        [](MiscTools& m, const Args& a) { return m.GetTheChild(arg(a, 0), arg(a, 1), arg(a, 2)); });
  // NAN as the default running total tells GetTotal that nothing has been added up yet.
  t.add("GetTotal", 2, 3, [](MiscTools& m, const Args& a) {
    return m.GetTotal(arg(a, 0), arg(a, 1), opt(a, 2, NAN));
  });
  t.add("GetAll", 1, 2,
        [](MiscTools& m, const Args& a) { return m.GetAll(arg(a, 0), opt(a, 1, Value::null())); });
  t.add("GetNearValue", 1, 4, [](MiscTools& m, const Args& a) {
    static const Value kThree = 3, kName = "Nom";
    return m.GetNearValue(arg(a, 0), opt(a, 1, ""), opt(a, 2, kThree), opt(a, 3, kName));
  });
  t.add("GetRealScale", 1, 1,
        [](MiscTools& m, const Args& a) { return m.GetRealScale(arg(a, 0)); });
  t.add("GetScaleWithout", 2, 3, [](MiscTools& m, const Args& a) {
    return m.GetScaleWithout(arg(a, 0), arg(a, 1), opt(a, 2, Value::null()));
  });
  t.add("TotalIsPlaying", 1, 3, [](MiscTools& m, const Args& a) {
    m.TotalIsPlaying(arg(a, 0), opt(a, 1, 0), opt(a, 2, false));
    return Value();
  });
}

Value MiscTools::GetParent(const Value& element, const Value& levels) {
  // A level of 1 leads to the direct parent, 2 to the one above it, and 0 or less stays on the
  // element. Running out of parents ends the walk early, and an ancestor that is no clip gives
  // null.
  Value at = element;
  for (double n = levels.toInteger(); n > 0 && !at.isNothing(); --n) at = parentOf(at);
  return clipOf(at) ? at : Value::null();
}

Value MiscTools::GetTheChild(const Value& container, const Value& name, const Value&) {
  return findChild(container, textOf(name));
}

double MiscTools::GetTotal(const Value& element, const Value& key, const Value& running) {
  const std::string k = textOf(key);
  double total = running.toNumber();
  // Without a running total, the first level gives its own value unscaled. With one, the element
  // itself already acts on the total as a level above would.
  bool first = std::isnan(total);
  if (isTreeTop(element)) return first ? numberOf(element, k) : total;
  // The top's own scale and position stay out of the total. In a detached branch the walk ends
  // where there is no further display element.
  for (Value at = element; displayOf(at) && !isTreeTop(at); at = parentOf(at)) {
    if (first) {
      total = numberOf(at, k);
      first = false;
    } else if (k == "width") {
      // An own width of 100 inside a parent with scaleX 0.5 totals 50.
      total *= numberOf(at, "scaleX");
    } else if (k == "height") {
      total *= numberOf(at, "scaleY");
    } else if (k == "scaleX" || k == "scaleY") {
      total *= numberOf(at, k);
    } else {
      // A level that enlarges moves what it holds by as much.
      if (k == "x" && numberOf(at, "scaleX") > 1) total *= numberOf(at, "scaleX");
      if (k == "y" && numberOf(at, "scaleY") > 1) total *= numberOf(at, "scaleY");
      // The level's offset is added after its scale is applied: an x of 10 in a parent with scaleX
      // 2 and x 5 gives 10 * 2 + 5 = 25. Other keys, such as rotation, are simply summed.
      total += numberOf(at, k);
    }
  }
  return total;
}

MiscTools::RecordPtr MiscTools::GetAll(const Value& target, const Value& keys) {
  auto out = std::make_shared<Record>();
  const std::vector<Value> wanted =
      keys.isNothing()
          ? std::vector<Value>{"x", "y", "rotation", "alpha", "visible", "width", "height"}
          : itemsOf(CapsuleArray(keys));
  for (const Value& k : wanted) out->put(textOf(k), readMember(target, textOf(k)));
  return out;
}

Value MiscTools::GetNearValue(const Value& element, const Value& text, const Value& minimum,
                              const Value& kind) {
  Value least = minimum, type = kind;
  // A text in the place of the minimum is taken as the kind, and the minimum falls back to 3.
  if (minimum.isText()) {
    type = minimum;
    least = 3;
  }
  const bool byName = textOf(type) == "Nom";
  // Without a text, the element's own name is cut into pieces, so the name itself can point to a
  // member.
  const Value source = textOf(text).empty() ? readMember(element, "name") : text;
  const double size = least.toNumber();
  for (const Value& piece : itemsOf(StringToStrings(source))) {
    // The length counts characters, not bytes: "été" is five bytes but meets a minimum of 3.
    if (static_cast<double>(utf8::length(textOf(piece))) < size) continue;
    const Value member = readMember(element, textOf(piece));
    // The first piece that leads to a true member wins; a member holding 0 or false is passed over
    // like a missing one.
    if (member.toBool()) return byName ? piece : member;
  }
  return byName ? Value("") : Value::null();
}

MiscTools::RecordPtr MiscTools::GetRealScale(const Value& element) {
  const Value rotation = readMember(element, "rotation");
  // A turned element measures as the box around it, so the rotation is set to 0 while both sizes
  // are read, then put back.
  writeMember(element, "rotation", 0);
  auto out = platform::makeRecord(
      {{"width", readMember(element, "width")}, {"height", readMember(element, "height")}});
  writeMember(element, "rotation", rotation);
  return out;
}

MiscTools::RecordPtr MiscTools::GetScaleWithout(const Value& element, const Value& names,
                                                const Value& options) {
  const double cx = options.isObject() ? readMember(options, "centerX").toNumber() : 0;
  const double cy = options.isObject() ? readMember(options, "centerY").toNumber() : 0;
  struct Noted {
    Value child, scaleX, scaleY, x, y;
  };
  std::vector<Noted> noted;
  for (const Value& n : itemsOf(CapsuleArray(names))) {
    const Value child = readMember(element, textOf(n));
    // Names that lead to no display element are skipped, so they need no restoring.
    if (!displayOf(child)) continue;
    noted.push_back({child, readMember(child, "scaleX"), readMember(child, "scaleY"),
                     readMember(child, "x"), readMember(child, "y")});
    // The child keeps its place in the tree and is only shrunk to a thousandth: 200 wide becomes
    // 0.2. Moving it to the centre keeps it from stretching the measured bounds.
    writeMember(child, "scaleX", 0.001);
    writeMember(child, "scaleY", 0.001);
    writeMember(child, "x", std::isnan(cx) ? 0 : cx);
    writeMember(child, "y", std::isnan(cy) ? 0 : cy);
  }
  auto out = platform::makeRecord(
      {{"width", readMember(element, "width")}, {"height", readMember(element, "height")}});
  // Undone last first: a child named twice was noted the second time already shrunk, and its first
  // note, written last, brings back the real values.
  for (auto it = noted.rbegin(); it != noted.rend(); ++it) {
    writeMember(it->child, "scaleX", it->scaleX);
    writeMember(it->child, "scaleY", it->scaleY);
    writeMember(it->child, "x", it->x);
    writeMember(it->child, "y", it->y);
  }
  return out;
}

// ---- the playing test ----

void MiscTools::TotalIsPlaying(const Value& clip, const Value& levels, const Value& secondPass) {
  const Value start = levels.toNumber() > 0 ? GetParent(clip, levels) : clip;
  if (!clipOf(start)) return;
  // The first pass notes each node's frame and schedules the second, which compares. Playing shows
  // only as a change of frame between the two.
  if (!secondPass.toBool()) {
    notePlaying(start, "TotalIsPlayingSave");
    // The second pass gets level 0 because `start` is already the ancestor asked for; going up
    // again would land too high.
    const Value pass = elementCall(
        start, [](MiscTools& m, const Value& c) { m.TotalIsPlaying(c, 0, true); },
        "TotalIsPlaying");
    CountdownLaunch(Value(platform::makeRecord({{"Fonction", pass}})), 1);
    return;
  }
  markPlayingTree(start, "TotalIsPlayingSave");
}

void MiscTools::notePlaying(const Value& start, const std::string& key) {
  forEachMemberNode(start, [&key](const Value& node) {
    writeMember(node, key, readMember(node, "currentFrame"));
  });
}

void MiscTools::markPlayingTree(const Value& start, const std::string& key) {
  forEachMemberNode(start, [this, &key](const Value& node) {
    // A one-frame clip never changes frame and so counts as stopped. A node with a frame but no
    // note, such as one added between the passes, counts as playing.
    const bool moved =
        !platform::strictEquals(readMember(node, "currentFrame"), readMember(node, key));
    markPlaying(node, moved);
  });
}

// A clip's `isPlaying` is the runtime's own (read-only) property: the mark is then kept
// here, by clip.
void MiscTools::markPlaying(const Value& node, bool playing) {
  if (writeMember(node, "isPlaying", playing)) return;
  auto* o = node.object();
  if (!o) return;
  // Dead entries are dropped at each new mark, so the map does not keep growing with clips that
  // are gone.
  std::erase_if(playingMarks_, [](const auto& entry) { return entry.second.first.expired(); });
  playingMarks_[o] = {std::weak_ptr<platform::Object>(node.asObject()), playing};
}

bool MiscTools::markedPlaying(const Value& node) {
  if (auto it = playingMarks_.find(node.object()); it != playingMarks_.end()) {
    // The map is keyed by address, which a new object can take over from a dead one. The weak
    // pointer tells them apart; a stale mark is erased and the node's own property answers.
    if (it->second.first.lock().get() == node.object()) return it->second.second;
    playingMarks_.erase(it);
  }
  return readMember(node, "isPlaying").toBool();
}

}  // namespace kaLIpe
