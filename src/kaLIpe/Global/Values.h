#pragma once
// How the toolkit reads loose values: the type test, text forms, list and key walks, and
// member reads that answer instead of raising.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace kaLIpe {

// The kind name of a value: "Number", "String" (texts and XML), "Boolean", "Function",
// "Date", "Class", "Array" (lists, and objects whose member "0" holds a value), "Object"
// (plain records) or the class name; nothing for an absent value.
std::optional<std::string> typeOf(const platform::Value& value);
bool isKind(const platform::Value& value, std::string_view kind);
// XML nodes and node lists of the platform's XML model.
bool isXmlValue(const platform::Value& value);
// A plain record (kind "Object").
bool isPlainRecord(const platform::Value& value);

// The text a text operation works on: nothing gives the empty text, anything else its text form.
std::string textOf(const platform::Value& value);

// The items of a value of kind "Array" (a list, or an object read by index up to its length).
std::vector<platform::Value> itemsOf(const platform::Value& value);
// The own keys of an object in its order (a list's indexes, then its members); none for a
// value that is not an object.
std::vector<std::string> keysOf(const platform::Value& value);
// Whether the object has the key as an own member, whatever its value.
bool hasOwnKey(const platform::Value& holder, std::string_view key);

// Reads a member. `failed` is set when it cannot be read: the holder is absent, or the
// object raises (a class without that member). Primitives read as undefined.
platform::Value readMember(const platform::Value& holder, std::string_view name,
                           bool* failed = nullptr);
// Writes a member; false when the holder does not take it.
bool writeMember(const platform::Value& holder, std::string_view name, platform::Value v);

}  // namespace kaLIpe
