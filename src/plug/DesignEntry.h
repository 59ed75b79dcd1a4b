#pragma once
// Reading design entries: the XML objects of design files, whose attributes stand under
// `Parametres` (attribute nodes or texts) and whose sub-entries are the other members.

#include <string>
#include <string_view>

#include "platform/value/Record.h"

namespace plug {

// Whether the text holds the part anywhere.
inline bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace plug

namespace plug::entry {

// The entry's attribute record, or null when it has none.
platform::Record* parameters(const platform::Value& entry);
// The attribute record, made when missing.
platform::Record& ensureParameters(platform::Record& entry);
// The attribute's text; "" when it is absent (an empty text counts as absent).
std::string text(const platform::Record* attributes, std::string_view name);
bool has(const platform::Record* attributes, std::string_view name);
// Whether an entry can match a clip: it has at least one attribute.
bool hasAttributes(const platform::Value& entry);
// The members of an entry that are sub-entries (all but `Parametres` and `Contenu`).
bool isSubEntryKey(std::string_view key);

}  // namespace plug::entry
