// The sound archive: sound groups with their sounds, and noise groups with their noises.
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"

namespace kaLIpe {

using platform::List;
using platform::Value;

namespace {

// Every attribute of a noise is a choice: "name,group" a sound of that group, "name" a
// sound found by name.
std::shared_ptr<List> noiseChoices(const platform::Record& attributes) {
  auto choices = std::make_shared<List>();
  for (const std::string& key : attributes.keys()) {
    const std::string text = attributes.at(key).toText();
    if (!utf8::contains(text, ",")) {
      choices->push(Value(text));
      continue;
    }
    auto pair = std::make_shared<List>();
    for (const std::string& part : utf8::split(text, ",")) pair->push(Value(part));
    choices->push(Value(pair));
  }
  return choices;
}

void applySoundArchive(SoundProcess& manager, const Value& archive) {
  for (const std::string& group : AssistFactory::entryKeys(archive)) {
    const Value node = readMember(archive, group);
    const auto attributes = AssistFactory::attributesOf(node);
    const bool noise = attributes->contains("Noise");
    if (noise)
      manager.NewNoiseGroup(Value(group));
    else
      manager.NewSoundGroup(Value(group), Value(attributes));
    for (const std::string& name : AssistFactory::entryKeys(node)) {
      const auto own = AssistFactory::attributesOf(readMember(node, name));
      // An element without attributes names nothing (text between elements included).
      if (own->size() == 0) continue;
      if (noise)
        manager.NewNoise(Value(group), Value(name), Value(noiseChoices(*own)));
      else
        manager.NewSound(Value(group), Value(name), own->at("link"), Value(own));
    }
  }
}

}  // namespace

void AssistFactory::archiveSound(const Value& manager, const Value& link, const Value& callback,
                                 const Value& options) {
  auto target = manager.as<SoundProcess>();
  if (!target) {
    TraceError("AssistFactory", "archiveSound",
               Value("L'archive de sons «" + textOf(link) +
                     "» doit être donnée à un SoundProcess, et non à " + textOf(manager) + "."));
    return;
  }
  std::weak_ptr<SoundProcess> weak = target;
  loadArchive(link, options, [weak, callback](AssistFactory& factory, const Value& archive) {
    auto sound = weak.lock();
    if (!sound) return;
    applySoundArchive(*sound, archive);
    sound->endRegistration();
    factory.Launch(callback);
  });
}

}  // namespace kaLIpe
