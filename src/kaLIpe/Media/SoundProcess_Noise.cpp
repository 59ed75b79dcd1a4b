// Noises: named lists of sounds of which one, drawn at random, plays.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

void SoundProcess::registerNoiseOperations(Table& t) {
  t.add("NewNoiseGroup", 1, 1, [](SoundProcess& s, const Args& a) {
    s.NewNoiseGroup(arg(a, 0));
    return Value();
  });
  t.add("NewNoise", 3, 3, [](SoundProcess& s, const Args& a) {
    s.NewNoise(arg(a, 0), arg(a, 1), arg(a, 2));
    return Value();
  });
  t.add("PlayNoise", 1, 3, [](SoundProcess& s, const Args& a) {
    return s.PlayNoise(arg(a, 0), arg(a, 1), arg(a, 2));
  });
}

void SoundProcess::NewNoiseGroup(const Value& name) {
  registered_ = true;
  const std::string group = textOf(name);
  // An existing group is kept with its noises, which lets NewNoise call this each time without
  // emptying it.
  if (!Noises->at(group).isRecord()) Noises->put(group, Value(std::make_shared<Record>()));
}

void SoundProcess::NewNoise(const Value& group, const Value& name, const Value& choices) {
  // The group must exist before the line that fills it, which uses the record pointer without a
  // test.
  NewNoiseGroup(group);
  // A single choice becomes a list of one, since PlayNoise recognises a noise by its being a list.
  Value list = choices.isList() ? choices : Value(platform::makeList({choices}));
  Noises->at(textOf(group)).ptr<Record>()->put(textOf(name), list);
}

Value SoundProcess::PlayNoise(const Value& first, const Value& second, const Value& third) {
  // The type of the second argument picks the form: ("steps", options record) searches the groups
  // for "steps", while ("forest", "steps", options) looks only in "forest".
  const bool byName = second.isNothing() || second.isRecord();
  const std::string name = textOf(byName ? first : second);
  const Value options = byName ? second : third;
  std::string group = byName ? "" : textOf(first);
  if (byName) {
    // The search stops at the first group holding the name, so a noise of the same name in a later
    // group is reached only by giving its group.
    for (const std::string& key : Noises->keys())
      if (auto* g = Noises->at(key).ptr<Record>(); g && g->at(name).isList()) {
        group = key;
        break;
      }
    if (group.empty()) {
      TraceError("SoundProcess", "PlayNoise",
                 Value("Impossible de trouver le noise \"" + name + "\" parmis les groupes."));
      return Value::null();
    }
  }
  auto* g = Noises->at(group).ptr<Record>();
  if (!g) {
    TraceError("SoundProcess", "PlayNoise", Value("Le groupe \"" + group + "\" n'existe pas."));
    return Value::null();
  }
  const Value choices = g->at(name);
  if (!choices.isList()) {
    TraceError("SoundProcess", "PlayNoise",
               Value("Le son \"" + name + "\" est introuvable dans le groupe \"" + group + "\""));
    return Value::null();
  }
  const Value choice = RandomArray(choices);
  // A drawn list is in the order name, group, the reverse of what playSound takes: ["step1",
  // "Feet"] plays "step1" of "Feet". A record names both by key, and anything else is taken as a
  // sound name without a group. Whichever form it has, the result is null when playSound refuses
  // or delays the play.
  if (choice.isList())
    return playSound(textOf(choice.get(1)), textOf(choice.get(0)), options, false);
  if (choice.isRecord())
    return playSound(textOf(readMember(choice, "group")), textOf(readMember(choice, "name")),
                     options, false);
  return playSound("", textOf(choice), options, false);
}

}  // namespace kaLIpe
