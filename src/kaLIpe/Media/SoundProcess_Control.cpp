// Stopping and pausing plays by play, sound, group or all at once.
#include <array>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// The addressing part of a call: up to three names, ended by the first argument that
// `ends` accepts; that argument and the one after it are answered as well.
struct Addressing {
  std::array<Value, 3> names;
  Value ender;
  Value after;
  bool ended = false;
};

// Collects arguments into `names` until one is accepted as the ender. With ("Music", false, opts),
// names[0] is "Music", the ender is false and `after` is opts; the two names not given keep their
// default value.
template <class Ends>
Addressing readAddressing(const Args& a, Ends ends) {
  Addressing out;
  for (std::size_t i = 0; i < 3 && i < a.size(); ++i) {
    if (ends(a[i])) {
      out.ender = a[i];
      out.after = arg(a, i + 1);
      out.ended = true;
      return out;
    }
    out.names[i] = a[i];
  }
  out.ender = arg(a, 3);
  out.after = arg(a, 4);
  return out;
}

// The plays of a sound as they stand before any of them is told.
std::vector<std::shared_ptr<Record>> playsOf(const Record& sound) {
  // A separate list is needed because stopping a play can erase it from `Playing` while the caller
  // is still looping; the shared pointers also keep each record alive until its turn.
  std::vector<std::shared_ptr<Record>> out;
  if (auto* playing = sound.at("Playing").ptr<List>())
    for (const Value& p : playing->items())
      if (auto play = p.as<Record>()) out.push_back(std::move(play));
  return out;
}

}  // namespace

void SoundProcess::registerControlOperations(Table& t) {
  t.add("StopSound", 0, 5, [](SoundProcess& s, const Args& a) {
    s.StopSound(a);
    return Value();
  });
  t.add("PauseSound", 0, 4, [](SoundProcess& s, const Args& a) {
    s.PauseSound(a);
    return Value();
  });
}

void SoundProcess::forEachAddressed(const Value& group, const Value& name, const Value& play,
                                    const Value& options,
                                    const std::function<void(const RecordPtr&)>& fn) {
  auto eachPlayOf = [&](const RecordPtr& sound) {
    for (const RecordPtr& p : playsOf(*sound)) fn(p);
  };
  auto eachSoundOf = [&](const RecordPtr& g) {
    // `Parametres` sits among the keys of the sounds but holds the options of the group, so it
    // must not be searched for plays.
    for (const std::string& key : g->keys())
      if (key != "Parametres")
        if (auto sound = g->at(key).as<Record>()) eachPlayOf(sound);
  };
  std::string groupName = textOf(group);
  const std::string soundName = textOf(name);
  // A sound named without its group is looked for in the groups. When none holds it, the group
  // name stays empty and the call ends below; without that return, an unknown sound name would
  // address every play.
  if (groupName.empty() && !soundName.empty()) groupName = groupHolding(soundName);
  if (groupName.empty()) {
    if (!soundName.empty()) return;
    const Value exception = readMember(options, "exception");
    // The exception may be a list of groups or a single one: "Music" gives no items, so it is
    // wrapped into a list of one.
    std::vector<Value> excluded = itemsOf(exception);
    if (excluded.empty() && !exception.isEmpty() && !exception.isObject()) excluded = {exception};
    for (const std::string& key : Sounds->keys()) {
      bool skip = false;
      for (const Value& e : excluded) skip = skip || textOf(e) == key;
      if (RecordPtr g = groupRecord(key); g && !skip) eachSoundOf(g);
    }
    return;
  }
  RecordPtr g = groupRecord(groupName);
  if (!g) return;
  if (soundName.empty()) return eachSoundOf(g);
  RecordPtr sound = soundRecord(groupName, soundName);
  if (!sound) return;
  if (play.isEmpty()) return eachPlayOf(sound);
  // `PlayingList` holds one record per name, so of two plays sharing a name only the one listed
  // last is reached here.
  auto* byName = sound->at("PlayingList").ptr<Record>();
  if (RecordPtr p = byName ? byName->at(textOf(play)).as<Record>() : nullptr) fn(p);
}

void SoundProcess::StopSound(const Args& args) {
  const Addressing a = readAddressing(args, [](const Value& v) { return v.isBool(); });
  const bool withCallbacks = a.ender.isNothing() ? true : a.ender.toBool();
  // Plays fading out stay listed until their fade has ended them.
  forEachAddressed(a.names[0], a.names[1], a.names[2], a.after,
                   [&](const RecordPtr& p) { stopPlay(p, withCallbacks); });
}

void SoundProcess::PauseSound(const Args& args) {
  const Addressing a = readAddressing(
      args, [](const Value& v) { return v.isBool() || (v.isText() && v.asText() == "switch"); });
  // Without a state each addressed play is toggled on its own, so a mixed set swaps paused and
  // running plays.
  const Value state = a.ender.isNothing() ? Value("switch") : a.ender;
  forEachAddressed(a.names[0], a.names[1], a.names[2], Value(),
                   [&](const RecordPtr& p) { pausePlay(p, state); });
}

void SoundProcess::stopGroup(const std::string& group, const Record* except) {
  // An empty group would address every group, so the name passed must already be resolved. A play
  // with a fade-out is only marked by stopPlay and may still be listed when this returns.
  forEachAddressed(Value(group), Value(), Value(), Value(), [&](const RecordPtr& p) {
    if (p.get() != except) stopPlay(p, true);
  });
}

}  // namespace kaLIpe
