#pragma once
// Finding the named clips of the graphics movie from the core.

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/value/Value.h"

namespace orv {

// The descendant reached by the names, child after child, or null.
platform::DisplayObject* clipAt(const platform::Value& from,
                                std::initializer_list<const char*> names);
platform::Value clipValueAt(const platform::Value& from, std::initializer_list<const char*> names);
// A new object of the graphics movie's class added to the holder, or null (traced).
platform::Value newClipIn(const platform::Value& holder, const std::string& className);

}  // namespace orv
