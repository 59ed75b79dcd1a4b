#pragma once
// Small helpers of the step screen and the contest windows: clips of the graphics movie
// made by class, parts reached by name, text fields, the stage's size and the layout pairs,
// and attributes of the way description's nodes.

#include <initializer_list>
#include <string>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class TextField;
}  // namespace platform

namespace orv::stepui {

using platform::Value;

// A new object of the graphics movie's class, on no display (null, traced, when the movie
// has no such class).
Value make(const std::string& className);
// The descendant reached by the names, or null.
platform::DisplayObject* part(const Value& clip, std::initializer_list<const char*> names);
platform::DisplayObjectContainer* holder(const Value& clip);
// The text field itself, or its child `_Text`.
platform::TextField* field(const Value& clip);
void setText(const Value& clip, const std::string& text);
// Adds the child on top of the holder (taking it from where it is); takes it off its parent.
void addTo(const Value& parent, const Value& child);
void takeOff(const Value& child);
bool isOn(const Value& parent, const Value& child);
void show(const Value& clip, bool shown);
void setAlpha(const Value& clip, std::initializer_list<const char*> names, double alpha);

// The stage in design units (0 before the metrics), and the layout pair of that name.
double stageWidth();
double stageHeight();
double layout(const char* name);

// An attribute of an XML object's node (its `Parametres`): its text, and whether it is there.
std::string attribute(const Value& node, const char* name);
bool hasAttribute(const Value& node, const char* name);

// The first item of the current language's text under key, or the fallback.
std::string text(const std::string& key, const std::string& fallback = "...");

}  // namespace orv::stepui
