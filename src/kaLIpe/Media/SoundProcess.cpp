// The sound manager: class table, fields, construction, its frame loop, the global volume
// and the registry trace.
#include "kaLIpe/Media/SoundProcess.h"

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Event.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

const platform::ClassInfo& SoundProcess::staticClassInfo() {
  static platform::ClassInfo info("SoundProcess", &MiscTools::staticClassInfo(), "kaLIpe.Media");
  // Runs once, on the first call, and fills the class table from the shown field list and the five
  // groups of operations.
  static const bool built = [] {
    registerFields(info);
    Table t(info);
    registerSettingOperations(t);
    registerRegistryOperations(t);
    registerPlayOperations(t);
    registerControlOperations(t);
    registerNoiseOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

void SoundProcess::registerFields(platform::ClassInfo& info) {
  using S = SoundProcess;
  fields::number<S>(info, "Volume", &S::Volume);
  fields::number<S>(info, "Load", &S::Load);
  fields::value<S>(info, "EndLoadFunction", &S::EndLoadFunction);
  fields::value<S>(info, "PlayFunction", &S::PlayFunction);
  // Written out by hand because a value from outside is turned into text before it reaches the
  // string member.
  info.property(
      "rootLink", [](platform::Object& o) { return Value(static_cast<S&>(o).rootLink); },
      [](platform::Object& o, const Value& v) { static_cast<S&>(o).rootLink = textOf(v); });
  fields::object<S>(info, "Sounds", &S::Sounds);
  fields::object<S>(info, "Noises", &S::Noises);
}

void SoundProcess::registerSettingOperations(Table& t) {
  t.add("EndLoadLaunch", 1, 1, [](SoundProcess& s, const Args& a) {
    s.EndLoadLaunch(arg(a, 0));
    return Value();
  });
  t.add("PlayLaunch", 1, 1, [](SoundProcess& s, const Args& a) {
    s.PlayLaunch(arg(a, 0));
    return Value();
  });
  t.add("SetAllVolume", 0, 1, [](SoundProcess& s, const Args& a) {
    // Without an argument the factor is 1, the full volume.
    s.SetAllVolume(opt(a, 0, 1));
    return Value();
  });
  t.add("StopAllSounds", 0, 0, [](SoundProcess& s, const Args&) {
    s.StopAllSounds();
    return Value();
  });
  t.add("TellMe", 0, 1, [](SoundProcess& s, const Args& a) {
    s.TellMe(opt(a, 0, false));
    return Value();
  });
}

// ---- construction ----

SoundProcess::SoundProcess() = default;

SoundProcess::~SoundProcess() {
  // Running plays and their sounds refer to each other; let both go.
  for (auto& [raw, state] : plays_)
    if (auto play = state.record.lock()) {
      // The channel is stopped first, while the record still leads to it.
      if (auto* channel = play->at("channel").ptr<platform::SoundChannel>()) channel->stop();
      play->erase("SoundObject");
    }
  plays_.clear();
}

// The frame loop is registered after construction because it needs shared_from_this, which does
// not work inside the constructor.
std::shared_ptr<SoundProcess> SoundProcess::create(const Value& link) {
  auto sound = std::make_shared<SoundProcess>();
  sound->construct();
  sound->Connexion(link);
  sound->registerFrameLoop();
  return sound;
}

std::weak_ptr<SoundProcess> SoundProcess::weakSelf() {
  return std::static_pointer_cast<SoundProcess>(shared_from_this());
}

void SoundProcess::registerFrameLoop() {
  std::weak_ptr<SoundProcess> self = weakSelf();
  // The object listens to itself, so a strong pointer in this function would keep it alive for
  // good.
  AddEvents(Value(shared_from_this()),
            Value(platform::Function::make(
                [self](const Args&) {
                  if (auto s = self.lock()) s->frameLoop();
                  return Value();
                },
                0, 1, "GlobalLoop")),
            "ENTER_FRAME", "GlobalLoop");
}

// An empty callback is ignored, so callers need no check. Without trailing arguments Launch gets
// an empty value in place of a list.
void SoundProcess::launch(const Value& element, const Args& trailing) {
  if (element.isEmpty()) return;
  Launch(element, Value(), trailing.empty() ? Value() : Value(platform::makeList(trailing)));
}

// ---- the frame loop ----

void SoundProcess::frameLoop() {
  double count = 0;
  double sum = 0;
  // Each frame does two jobs: it averages the load of all sounds and updates the volume of the
  // plays of those fully loaded. Groups and sounds are looked up again by name, so one that a
  // callback has removed is skipped.
  for (const std::string& groupName : Sounds->keys()) {
    RecordPtr group = groupRecord(groupName);
    if (!group) continue;
    for (const std::string& key : group->keys()) {
      // The options of the group share its record with the sounds, under this reserved key.
      if (key == "Parametres") continue;
      RecordPtr sound = group->at(key).as<Record>();
      if (!sound) continue;
      const double load = sound->at("load").toNumber();
      ++count;
      sum += load;
      // A partly loaded sound counts in the average but its plays are left alone: sounds at 100
      // and 50 give 75.
      if (load != 100) continue;
      auto* playing = sound->at("Playing").ptr<List>();
      if (!playing) continue;
      // A fade-out that ends stops its play, which may start a chain: walk a copy.
      const std::vector<Value> plays = playing->items();
      // Updating one play may have ended another in the copy, hence the check that each is still
      // listed.
      for (const Value& p : plays)
        // A paused play keeps its fade where it is.
        if (auto play = p.as<Record>(); play && listed(play.get()) && !play->at("pause").toBool())
          applyVolume(play);
    }
  }
  // A registry without sounds has nothing left to load once it has been filled.
  Load = count > 0 ? sum / count : (registered_ ? 100 : 0);
  // Exact equality holds when every sound stands at 100, as three of them give 300 / 3. A callback
  // set after loading has finished is launched at the next frame.
  if (Load == 100 && !EndLoadFunction.isEmpty()) {
    // Cleared first: the callback may set the next one.
    const Value callback = EndLoadFunction;
    EndLoadFunction = Value::null();
    launch(callback);
  }
}

// ---- settings ----

void SoundProcess::EndLoadLaunch(const Value& callback) {
  EndLoadFunction = callback;
}

void SoundProcess::PlayLaunch(const Value& callback) {
  PlayFunction = callback;
}

void SoundProcess::SetAllVolume(const Value& factor) {
  // Goes to the platform's mixer, not to the plays, so the volumes stored in `Sounds` keep their
  // values.
  platform::SoundMixer::current().setVolume(factor.toNumber());
}

void SoundProcess::StopAllSounds() {
  // Acts on the mixer alone; neither `Sounds` nor `plays_` is changed by this method.
  platform::SoundMixer::current().stopAll();
}

// Lists the groups and the names of their sounds; with `total` true, also the group options and
// the fields of each sound. All lines are gathered first and traced in one call.
void SoundProcess::TellMe(const Value& total) {
  const bool all = total.toBool();
  Tr();
  auto lines = std::make_shared<List>();
  // Fields without a value are left out; the indent tells group options from sound fields.
  auto fieldLines = [&](const Record& record, const std::string& indent) {
    for (const std::string& key : record.keys()) {
      const Value v = record.at(key);
      if (!v.isNothing()) lines->push(Value(indent + key + " : " + v.toText()));
    }
  };
  for (const std::string& groupName : Sounds->keys()) {
    // Pushed before the lookup, so the separator appears even for a key that holds no group.
    lines->push(Value(utf8::repeat("—", 18)));
    RecordPtr group = groupRecord(groupName);
    if (!group) continue;
    lines->push(Value(groupName));
    if (all)
      if (auto* options = group->at("Parametres").ptr<Record>()) fieldLines(*options, "\t");
    for (const std::string& key : group->keys()) {
      if (key == "Parametres") continue;
      auto* sound = group->at(key).ptr<Record>();
      if (!sound) continue;
      lines->push(Value("\t\t" + key));
      if (all) fieldLines(*sound, "\t\t\t");
    }
  }
  TraceAll(Value(lines));
}

}  // namespace kaLIpe
