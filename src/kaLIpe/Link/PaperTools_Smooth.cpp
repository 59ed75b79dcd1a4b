// Attribute lifting: every node's attributes become members of the node itself.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"

namespace kaLIpe {

using platform::Record;
using platform::Value;

Value PaperTools::XMLSmooth(const Value& object) {
  auto* node = object.ptr<Record>();
  if (!node) return object;
  // Children are lifted in place: walking the map itself spares a copy of its keys.
  node->map().forEach([this](const std::string& key, const Value& child) {
    if (key != "Contenu" && key != "Parametres" && isPlainRecord(child)) XMLSmooth(child);
  });
  const auto attributes = node->at("Parametres").as<Record>();
  if (!attributes) return object;
  attributes->putInto(*node);
  // The key stays, holding no value.
  node->put("Parametres", Value::null());
  return object;
}

}  // namespace kaLIpe
