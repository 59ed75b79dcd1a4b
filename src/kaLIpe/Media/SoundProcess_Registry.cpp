// Groups and sounds: registration, loading, lookups and the clean-up of everything.
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Media/SoundProcess_Settings.h"
#include "platform/core/Event.h"
#include "platform/sound/Sound.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;
namespace settings = sound_settings;

void SoundProcess::registerRegistryOperations(Table& t) {
  // The two numbers match the fewest and most arguments each operation takes; optional ones are
  // read through opt with a default, so a missing argument reaches the method as null.
  t.add("NewSoundGroup", 1, 2, [](SoundProcess& s, const Args& a) {
    s.NewSoundGroup(arg(a, 0), opt(a, 1, Value::null()));
    return Value();
  });
  t.add("NewSound", 1, 4, [](SoundProcess& s, const Args& a) {
    s.NewSound(a);
    return Value();
  });
  t.add("GetSound", 0, 2, [](SoundProcess& s, const Args& a) {
    return s.GetSound(opt(a, 0, Value::null()), opt(a, 1, Value::null()));
  });
  t.add("cleanAllSounds", 0, 0, [](SoundProcess& s, const Args&) {
    s.cleanAllSounds();
    return Value();
  });
}

// ---- lookups ----

SoundProcess::RecordPtr SoundProcess::groupRecord(const std::string& group) const {
  // A group that was never registered and one that cleanAllSounds has set to null both come out as
  // a null pointer, so callers need a single test for "no such group".
  return Sounds->at(group).as<Record>();
}

SoundProcess::RecordPtr SoundProcess::soundRecord(const std::string& group,
                                                  const std::string& name) const {
  RecordPtr g = groupRecord(group);
  // The key "Parametres" of a group record holds the group's options, not a sound. Refusing it
  // here keeps the options from being found or played as if they were a sound.
  if (!g || name == "Parametres") return nullptr;
  return g->at(name).as<Record>();
}

std::string SoundProcess::groupHolding(const std::string& name) const {
  // Groups are tried in key order and the first one holding the name wins, so a name used in two
  // groups resolves to the earlier group. An empty answer means no group has it.
  for (const std::string& group : Sounds->keys())
    if (soundRecord(group, name)) return group;
  return "";
}

// The group is both input and output: when it comes in empty it is filled with the name of the
// group that holds the sound, so the caller knows afterwards where the sound was found. A null
// result has already been traced under the given operation, and callers need not report it again.
SoundProcess::RecordPtr SoundProcess::findSound(std::string& group, const std::string& name,
                                                const char* operation) {
  if (group.empty()) {
    group = groupHolding(name);
    if (group.empty()) {
      TraceError(
          "SoundProcess", operation,
          Value("Le son \"" + name + "\" est introuvable parmis les sons déjà enregistrés."));
      return nullptr;
    }
  }
  if (!groupRecord(group)) {
    TraceError("SoundProcess", operation, Value("Le groupe \"" + group + "\" n'existe pas."));
    return nullptr;
  }
  RecordPtr sound = soundRecord(group, name);
  if (!sound)
    TraceError("SoundProcess", operation,
               Value("Le son \"" + name +
                     "\" n'existe pas ou n'a pas été trouvé dans le groupe \"" + group + "\"."));
  return sound;
}

Value SoundProcess::GetSound(const Value& group, const Value& name) {
  std::string groupName = textOf(group);
  // Without a name the answer is the group's options record; with one it is the sound record. An
  // empty group is accepted only in the second case, where findSound searches all groups.
  if (name.isEmpty()) {
    RecordPtr g = groupRecord(groupName);
    if (!g) {
      TraceError("SoundProcess", "PlaySound",
                 Value("Le groupe \"" + groupName + "\" n'existe pas."));
      return Value::null();
    }
    return g->at("Parametres");
  }
  RecordPtr sound = findSound(groupName, textOf(name), "PlaySound");
  return sound ? Value(sound) : Value::null();
}

// ---- registration ----

SoundProcess::RecordPtr SoundProcess::ensureGroup(const std::string& group) {
  registered_ = true;
  if (RecordPtr g = groupRecord(group)) return g;
  auto g = std::make_shared<Record>();
  // The options record is created together with the group, since registerSound reads it straight
  // away to fill the GroupObject of a sound.
  g->put("Parametres", Value(std::make_shared<Record>()));
  Sounds->put(group, Value(g));
  return g;
}

void SoundProcess::NewSoundGroup(const Value& name, const Value& options) {
  const std::string group = textOf(name);
  if (groupRecord(group)) {
    // This path does not go through ensureGroup, so the flag has to be set here too. The existing
    // group keeps its options and sounds, and the options passed in are ignored.
    registered_ = true;
    return;
  }
  RecordPtr g = ensureGroup(group);
  // The options are replaced while the group is still empty. A sound registered before this point
  // would keep the earlier record as its GroupObject and never see the new settings.
  if (auto* given = options.ptr<Record>()) g->put("Parametres", Value(given->shallowCopy()));
}

// Sorts out three call shapes: (groups, options) for a bulk registration, (name, link, options)
// which goes to the group "Sounds", and (group, name, link, options). A list is excluded from the
// bulk form although it may count as a record.
void SoundProcess::NewSound(const Args& a) {
  const Value& first = arg(a, 0);
  if (first.isRecord() && !first.isList()) {
    // (groups, options): every sound record of every group.
    const Value& options = arg(a, 1);
    const Value endLoad = options.isObject() ? options.get("EndLoadFunction") : Value();
    for (const std::string& group : first.asObject()->memberKeys()) {
      auto* sounds = first.get(group).ptr<Record>();
      if (!sounds) continue;
      for (const std::string& name : sounds->keys()) {
        auto* given = sounds->at(name).ptr<Record>();
        if (!given) continue;
        // The copy lets the common EndLoadFunction be added without changing the caller's record.
        // When set, it replaces the one the sound brought along.
        RecordPtr soundOptions = given->shallowCopy();
        if (settings::isSet(endLoad)) soundOptions->put("EndLoadFunction", endLoad);
        NewSound(Value(group), Value(name), soundOptions->at("link"), Value(soundOptions));
      }
    }
    return;
  }
  const Value& third = arg(a, 2);
  // The third argument decides: absent, nothing or a record means it is the options, as in
  // ("boom", "boom.mp3"), which lands in "Sounds". Anything else is a link, as in ("fx", "boom",
  // "boom.mp3").
  if (a.size() <= 2 || third.isNothing() || third.isRecord())
    NewSound(Value("Sounds"), first, arg(a, 1), third);
  else
    NewSound(first, arg(a, 1), third, arg(a, 3));
}

void SoundProcess::NewSound(const Value& group, const Value& name, const Value& link,
                            const Value& options) {
  registerSound(textOf(group), textOf(name), link, options);
}

void SoundProcess::registerSound(const std::string& group, const std::string& name,
                                 const Value& link, const Value& options) {
  RecordPtr g = ensureGroup(group);
  auto* given = options.ptr<Record>();
  RecordPtr sound = given ? given->shallowCopy() : std::make_shared<Record>();
  // These fields are written over the copied options, so a caller cannot preset the name, group,
  // play lists or load state through a key of the same name.
  sound->put("name", Value(name));
  sound->put("group", Value(group));
  sound->put("GroupObject", g->at("Parametres"));
  if (!settings::isSet(sound->at("volume"))) sound->put("volume", 100);
  sound->put("additive", settings::additive(sound->at("additive")));
  sound->put("Playing", Value(std::make_shared<List>()));
  sound->put("PlayingList", Value(std::make_shared<Record>()));
  sound->put("load", 0);

  // A sound of the same name is replaced; its load (not its plays) stops.
  if (auto earlier = soundRecord(group, name))
    if (auto* s = earlier->at("Sound").ptr<platform::Sound>(); s && s->loading()) s->close();
  // The record must be in its group before loadSound runs: a class link can fail at once, and
  // soundFailed removes the entry only if it finds this very record there.
  g->put(name, Value(sound));
  // The function is kept on the manager, not per sound, so the latest registration that gives one
  // replaces the earlier one.
  if (given && settings::isSet(given->at("EndLoadFunction")))
    EndLoadFunction = given->at("EndLoadFunction");
  loadSound(sound, link);
}

// A class link is built on the spot and is ready at 100 or fails immediately. Any other link is
// taken as a file path and loads in the background, with the listeners below updating the "load"
// field.
void SoundProcess::loadSound(const RecordPtr& sound, const Value& link) {
  if (auto* cls = link.ptr<platform::ClassObject>()) {
    sound->put("link", link);
    sound->put("type", "Intern");
    auto made = std::dynamic_pointer_cast<platform::Sound>(cls->construct());
    if (!made || !made->loaded()) return soundFailed(sound);
    sound->put("Sound", Value(made));
    sound->put("load", 100);
    return;
  }
  // The sound's folder, then its group's, then the link.
  std::string path;
  const Value own = sound->at("folder");
  if (settings::isSet(own)) path += own.toText() + "/";
  if (auto* options = sound->at("GroupObject").ptr<Record>()) {
    const Value groupFolder = options->at("folder");
    if (settings::isSet(groupFolder)) path += groupFolder.toText() + "/";
  }
  // With own folder "fx", group folder "audio" and link "a\b", the path becomes "fx/audio/a/b"; a
  // root link "r" then gives the address "r/fx/audio/a/b.mp3".
  path = utf8::replaceAll(path + textOf(link), "\\", "/");
  sound->put("link", Value(path));
  sound->put("type", "Extern");

  std::string address = rootLink.empty() ? path : rootLink + "/" + path;
  // The extension is searched anywhere in the address, so one followed by a query, such as
  // "a.mp3?v=2", is left as it is.
  if (address.find(".mp3") == std::string::npos) address += ".mp3";
  auto file = std::make_shared<platform::Sound>();
  sound->put("Sound", Value(file));

  std::weak_ptr<SoundProcess> self = weakSelf();
  // The record holds the Sound and the Sound holds its listeners; a strong pointer to the record
  // in a listener would close the circle and keep all of them alive.
  std::weak_ptr<Record> weakSound = sound;
  file->addEventListener(platform::events::kProgress,
                         Value(platform::Function::make1([weakSound](const Value& e) {
                           auto s = weakSound.lock();
                           auto* p = e.ptr<platform::ProgressEvent>();
                           if (!s || !p || p->bytesTotal <= 0) return;
                           // 100 is kept for a sound that is ready to play.
                           const double percent = p->bytesLoaded / p->bytesTotal * 100;
                           s->put("load", std::min(percent, 99.0));
                         })));
  file->addEventListener(platform::events::kComplete,
                         Value(platform::Function::make1([weakSound](const Value&) {
                           if (auto s = weakSound.lock()) s->put("load", 100);
                         })));
  file->addEventListener(platform::events::kIoError,
                         Value(platform::Function::make1([self, weakSound](const Value&) {
                           auto s = weakSound.lock();
                           auto manager = self.lock();
                           if (s && manager) manager->soundFailed(s);
                         })));
  // Loading starts last, once the listeners are attached and the Sound is on the record, so no
  // event is missed and the load can be closed from the record.
  file->load(address);
}

void SoundProcess::soundFailed(const RecordPtr& sound) {
  const std::string name = sound->at("name").toText();
  const std::string group = sound->at("group").toText();
  TraceError("SoundProcess", "NewSound",
             Value(platform::makeList(
                 {Value("Impossible de charger le son nommé \"" + name + "\" du groupe \"" + group +
                        "\"."),
                  Value("Le son n'est pas accessible au lien : " + textOf(sound->at("link")))})));
  // Only this registration goes: a sound registered again under the name stays.
  if (RecordPtr g = groupRecord(group); g && g->at(name).as<Record>() == sound)
    g->put(name, Value::null());
}

// ---- clean-up ----

void SoundProcess::cleanAllSounds() {
  StopSound({});
  // Plays still fading out are let go as well.
  std::vector<RecordPtr> left;
  // Strong pointers are gathered first, so the loop that unlists plays does not walk plays_ while
  // entries may be leaving it.
  for (auto& [raw, state] : plays_)
    if (auto play = state.record.lock()) left.push_back(play);
  for (const RecordPtr& play : left) {
    if (auto* channel = play->at("channel").ptr<platform::SoundChannel>()) channel->stop();
    unlist(play);
  }
  for (const std::string& groupName : Sounds->keys()) {
    RecordPtr group = groupRecord(groupName);
    if (!group) continue;
    for (const std::string& key : group->keys())
      if (auto* sound = group->at(key).ptr<Record>())
        if (auto* file = sound->at("Sound").ptr<platform::Sound>()) file->close();
    // A null entry makes groupRecord report the group as missing, so a later registration builds a
    // fresh one.
    Sounds->put(groupName, Value::null());
  }
}

}  // namespace kaLIpe
