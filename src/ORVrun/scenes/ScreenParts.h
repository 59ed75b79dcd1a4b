#pragma once
// Small helpers shared by the screens and bars: the clips they reach by name, their sizes
// and texts, the stage's size and the layout pairs, and the listeners they register on
// their clips.

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class TextField;
}  // namespace platform

namespace orv::screen_parts {

using platform::Value;

// The stage in design units (0 before the metrics exist).
double stageWidth();
double stageHeight();
// The tablet or phone value of the layout pair NAME.
double layout(const char* name);

platform::DisplayObject* at(const Value& from, std::initializer_list<const char*> names);
platform::TextField* fieldAt(const Value& from, std::initializer_list<const char*> names);
// The size of the descendant reached by the names (the clip itself without names), 0 when
// there is none; the setters then do nothing.
double widthOf(const Value& from, std::initializer_list<const char*> names = {});
double heightOf(const Value& from, std::initializer_list<const char*> names = {});
void setWidth(const Value& from, std::initializer_list<const char*> names, double width);
void setHeight(const Value& from, std::initializer_list<const char*> names, double height);
void setText(const Value& from, std::initializer_list<const char*> names, const std::string& text);
void setVisible(const Value& clip, bool visible);
// The child of that name; a new empty clip (so that the design engine walks into it at
// each opening), or a mask shape covering the stage, made under that name when the
// holder has none.
Value childClip(const Value& holder, const char* name);
Value childMask(const Value& holder, const char* name);
// A timeline clip shows its frame of that label.
void showFrame(const Value& clip, const char* label);

// The current language's text (whole, also when it holds " , "), or the fallback when it
// is missing or empty.
std::string text(const std::string& key, const std::string& fallback = "");

// Registers fn(event) as the target's listener of that toolkit event word ("MOUSE_UP").
void listen(const Value& target, const char* type, const std::string& name,
            std::function<void(const Value& event)> fn);
// The release counts as a tap (the pointer has not moved since the press).
bool isTap();

}  // namespace orv::screen_parts
