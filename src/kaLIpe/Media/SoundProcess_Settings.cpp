/*
 * Finds sound settings through the play, sound and group levels and turns loosely typed values
 * into numbers and flags, with isSet deciding when a default applies.
 */
#include "kaLIpe/Media/SoundProcess_Settings.h"

#include <cmath>

namespace kaLIpe::sound_settings {

using platform::Record;
using platform::Value;

Value firstSet(const Record* play, const Record& sound, std::string_view key) {
  if (play) {
    Value v = play->at(key);
    if (isSet(v)) return v;
  }
  Value v = sound.at(key);
  if (isSet(v)) return v;
  // A sound without a group record simply ends the search, and the caller's default applies.
  if (auto* group = sound.at("GroupObject").ptr<Record>()) {
    v = group->at(key);
    if (isSet(v)) return v;
  }
  return Value();
}

double number(const Value& v, double byDefault) {
  if (!isSet(v)) return byDefault;
  const double n = v.toNumber();
  return std::isnan(n) ? byDefault : n;
}

double levelOrFull(const Value& v) {
  const double n = number(v, 100);
  return n == 0 ? 100 : n;
}

bool isInfinite(const Value& loop) {
  return loop.isText() && loop.asText() == "infinite";
}

bool flagOn(const Value& v) {
  return isSet(v) && !(v.isBool() && !v.asBool());
}

bool additive(const Value& v) {
  if (v.isBool()) return v.asBool();
  // An unset value passes as true, which gives registerSound its default.
  return !(v.isText() && v.asText() == "0");
}

}  // namespace kaLIpe::sound_settings
