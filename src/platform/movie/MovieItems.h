#pragma once
// Makers of a movie's plain items: shapes (their drawing replayed), text fields (their
// box, format and default text) and bitmaps (sharing the movie's decoded picture).

#include <map>
#include <memory>
#include <string>

#include "platform/display/Timeline.h"
#include "platform/graphics/BitmapData.h"
#include "platform/movie/MovieDefinition.h"

namespace platform::movieitems {

using Pictures = std::map<std::string, std::shared_ptr<BitmapData>, std::less<>>;

TimelineInstance::Factory shape(const std::vector<DrawCommand>& drawing, const Pictures& pictures);
TimelineInstance::Factory text(const TextDef& text);
TimelineInstance::Factory bitmap(const BitmapDef& bitmap, const Pictures& pictures);

// The keyframe state of an item's placement and look.
TimelineState stateOf(const DisplayStateDef& d);
// `over` laid on `base`: what `over` sets wins.
DisplayStateDef merged(DisplayStateDef base, const DisplayStateDef& over);

}  // namespace platform::movieitems
