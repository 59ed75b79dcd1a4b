// The volume of a play, at its start and at every frame: the additive levels (sound,
// play, group, global), the distance between two elements and one step of its fade.
#include <algorithm>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Media/SoundProcess_Settings.h"
#include "platform/sound/SoundChannel.h"

namespace kaLIpe {

using platform::Record;
using platform::Value;
namespace settings = sound_settings;

// The four levels add up as offsets from 100, then distance and fade scale the result. Sound 80,
// play 50, group and global 100 give 30; at a distance factor of 50 and full fade the volume is
// 0.15.
void SoundProcess::applyVolume(const RecordPtr& play) {
  RecordPtr sound = play->at("SoundObject").as<Record>();
  if (!sound) return;
  auto* group = sound->at("GroupObject").ptr<Record>();
  const double level = settings::number(sound->at("volume"), 100) +
                       (settings::levelOrFull(play->at("volume")) - 100) +
                       (settings::levelOrFull(group ? group->at("volume") : Value()) - 100) +
                       (Volume - 100);
  const double distance = distanceFactor(play->at("volumeDistance"));
  // The fade step may end the play.
  const double fade = fadeFactor(play);
  const double volume = std::clamp(level / 100, 0.0, 1.0) * distance / 100 * fade / 100;
  // Transform and channel are read after the fade step because stopPlay may have changed the play.
  auto transform = play->at("transform").as<platform::SoundTransform>();
  if (!transform) return;
  transform->volume = volume;
  if (auto* channel = play->at("channel").ptr<platform::SoundChannel>())
    channel->setSoundTransform(*transform);
}

double SoundProcess::distanceFactor(const Value& distance) {
  if (!settings::isSet(distance)) return 100;
  const Value first = readMember(distance, "Element1");
  const Value second = readMember(distance, "Element2");
  // A distance setting that lacks one of its elements silences the play.
  if (first.isEmpty() || second.isEmpty()) return 0;
  const double d = GetDistance(first, second);
  const Value minGiven = readMember(distance, "min");
  const Value maxGiven = readMember(distance, "max");
  const double min = minGiven.isEmpty() ? 50 : minGiven.toNumber();
  const double max = maxGiven.isEmpty() ? 500 : maxGiven.toNumber();
  // With the defaults 50 and 500, a distance of 60 gives 100 - 110 / 550 * 100 = 80, and 500 or
  // more gives 0.
  return std::clamp(100 - (d + min) / (max + min) * 100, 0.0, 100.0);
}

// Each call moves the fade by a tenth of its setting: a fadeIn of 20 adds 2, reaching 100 after 50
// calls. Closing during a fade-in continues down from the level reached.
double SoundProcess::fadeFactor(const RecordPtr& play) {
  const double fadeIn = settings::number(play->at("fadeIn"));
  const double fadeOut = settings::number(play->at("fadeOut"));
  const bool closing = play->at("close").toBool();
  const Value fade = play->at("fade");
  const bool hasFade = settings::isSet(fade);
  if (fadeIn > 0 && !closing && (!hasFade || fade.toNumber() != 100)) {
    play->put("fade", std::clamp((hasFade ? fade.toNumber() : 0) + fadeIn / 10, 0.0, 100.0));
  } else if (fadeOut > 0 && closing) {
    const double level = std::clamp((hasFade ? fade.toNumber() : 100) - fadeOut / 10, 0.0, 100.0);
    play->put("fade", level);
    if (level == 0) {
      // Erased before stopPlay, so a later call cannot enter this branch and stop the play again.
      play->erase("fadeOut");
      stopPlay(play, true);
    }
  }
  const Value now = play->at("fade");
  return settings::isSet(now) ? now.toNumber() : 100;
}

}  // namespace kaLIpe
