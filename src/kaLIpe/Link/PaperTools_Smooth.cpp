// Attribute lifting: every node's attributes become members of the node itself.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"

namespace kaLIpe {

using platform::Value;

Value PaperTools::XMLSmooth(const Value& object) {
  auto* node = object.ptr<Record>();
  if (!node) return object;
  for (const std::string& key : node->keys()) {
    if (key == "Contenu" || key == "Parametres") continue;
    const Value child = node->at(key);
    if (isPlainRecord(child)) node->put(key, XMLSmooth(child));
  }
  const Value parameters = node->at("Parametres");
  if (auto* attributes = parameters.ptr<Record>()) {
    for (const std::string& name : attributes->keys()) node->put(name, attributes->at(name));
    // The key stays, holding no value.
    node->put("Parametres", Value::null());
  }
  return object;
}

}  // namespace kaLIpe
