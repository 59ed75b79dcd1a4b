// Time texts of the commentary and the page's time codes: while it plays, each time code
// passed shows the picture it names, in the page and in the viewer.
#include <cmath>
#include <cstdlib>

#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "platform/sound/SoundChannel.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
using namespace stepui;

namespace {

std::string twoDigits(long n) {
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

// A whole number, or 0 for an empty or unreadable part.
long wholeNumber(const std::string& part) {
  char* end = nullptr;
  const long n = std::strtol(part.c_str(), &end, 10);
  return end == part.c_str() ? 0 : n;
}

}  // namespace

std::string ORVStep::timeText(double ms) {
  const long seconds = ms > 0 ? static_cast<long>(std::floor(ms / 1000)) : 0;
  return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

double ORVStep::timeCodeMs(const std::string& value) {
  const auto colon = value.find(':');
  const long minutes = wholeNumber(value.substr(0, colon));
  const long seconds = colon == std::string::npos ? 0 : wholeNumber(value.substr(colon + 1));
  return (static_cast<double>(minutes) * 60 + static_cast<double>(seconds)) * 1000;
}

void ORVStep::setTimeCodes(const Value& timeCodes) {
  listTimeCode = timeCodes;
}

void ORVStep::loopTimeCode() {
  if (!listTimeCode.isObject() || !actualAudioChannel || !dataShiftSwip.dragActive) return;
  const double p = actualAudioChannel->position();
  const double length = audioLength();
  // The latest moment passed, after 0 and inside the sound.
  double best = 0;
  std::string chosen;
  for (const std::string& key : kaLIpe::keysOf(listTimeCode)) {
    if (key == "Parametres") continue;
    const Value code = readMember(listTimeCode, key);
    const double at = timeCodeMs(attribute(code, "value"));
    if (at > 0 && at < p && at > best && (length <= 0 || at < length)) {
      best = at;
      chosen = attribute(code, "image");
    }
  }
  if (chosen == actualTimeAudio) return;
  actualTimeAudio = chosen;
  for (const Value& vignette : listVignette) {
    const Value picture = readMember(vignette, "data");
    if (chosen.empty() || kaLIpe::textOf(readMember(picture, "id")) != chosen) continue;
    displayImage(picture);
    break;
  }
  if (!hasPictureFullSize || hasPicturePlan || !dataShiftSwipPicture.dragActive) return;
  openFullImage();
}

}  // namespace orv
