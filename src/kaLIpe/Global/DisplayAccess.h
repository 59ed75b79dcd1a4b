#pragma once
// How the toolkit reaches display elements through loose values: the kind of element a
// value holds, its children, its numeric properties by name, and whether it carries members.

#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace platform

namespace kaLIpe {

platform::DisplayObject* displayOf(const platform::Value& value);
platform::DisplayObjectContainer* containerOf(const platform::Value& value);
// A timeline clip.
platform::MovieClip* clipOf(const platform::Value& value);
// A vector shape (the walks do not enter them).
bool isVectorShape(const platform::Value& value);
// An object on which any member can be stored (clips, sprites, plain records).
bool carriesMembers(const platform::Value& value);

// The children of a container in index order, as they stand now (none for other values).
std::vector<platform::Value> childrenOf(const platform::Value& value);
int childCount(const platform::Value& value);
platform::Value childAt(const platform::Value& value, int index);
// The element's parent, or null.
platform::Value parentOf(const platform::Value& value);

// A member read as a number (NaN when it cannot be read).
double numberOf(const platform::Value& holder, std::string_view name);

}  // namespace kaLIpe
