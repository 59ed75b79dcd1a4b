#pragma once
// How the sound manager reads its settings. A play setting is taken from the play
// options, else from the sound record, else from its group's options, the first that is
// set winning; a setting is set whenever it holds a value, so an archive attribute counts
// whatever its text ("0" and "" included). Numeric uses read texts as numbers.

#include <string_view>

#include "platform/value/Record.h"

namespace kaLIpe::sound_settings {

inline bool isSet(const platform::Value& v) {
  return !v.isNothing();
}

// The first set value of the key on the play options (may be null), the sound record and
// the group options that the sound record keeps as `GroupObject`.
platform::Value firstSet(const platform::Record* play, const platform::Record& sound,
                         std::string_view key);

// The value as a number; the default when it is not set or reads as no number.
double number(const platform::Value& v, double byDefault = 0);

// A level in percent where 0 counts as absent (group and play volumes): 100 then.
double levelOrFull(const platform::Value& v);

// A loop count of "infinite".
bool isInfinite(const platform::Value& loop);

// A flag setting (`alone`): on when set, unless it is the Boolean false.
bool flagOn(const platform::Value& v);

// `additive`: true unless false or the text "0".
bool additive(const platform::Value& v);

}  // namespace kaLIpe::sound_settings
