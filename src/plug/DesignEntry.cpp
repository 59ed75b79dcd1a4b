/*
 * Looks up design attributes through the `Parametres` member, reading a missing record as null and
 * a missing attribute as empty text, so that lookups can be chained without checks between them.
 */
#include "plug/DesignEntry.h"

namespace plug::entry {

using platform::Record;
using platform::Value;

Record* parameters(const Value& entry) {
  auto* record = entry.ptr<Record>();
  if (!record) return nullptr;
  return record->at("Parametres").ptr<Record>();
}

Record& ensureParameters(Record& entry) {
  if (auto* p = entry.at("Parametres").ptr<Record>()) return *p;
  auto made = std::make_shared<Record>();
  // A value there that is not a Record is replaced; the entry shares ownership of the new one,
  // which keeps the returned reference valid.
  entry.put("Parametres", Value(made));
  return *made;
}

std::string text(const Record* attributes, std::string_view name) {
  if (!attributes) return {};
  const Value* v = attributes->map().find(name);
  if (!v || v->isNothing()) return {};
  return v->toText();
}

bool has(const Record* attributes, std::string_view name) {
  return !text(attributes, name).empty();
}

bool hasAttributes(const Value& entry) {
  const Record* p = parameters(entry);
  return p && p->size() > 0;
}

bool isSubEntryKey(std::string_view key) {
  return key != "Parametres" && key != "Contenu";
}

}  // namespace plug::entry
