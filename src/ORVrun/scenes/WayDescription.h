#pragma once
// Readers of a way description: a circuit package's "build/way.xml" as an XML object (not
// lifted: a node's attributes stay under its `Parametres`). Its root holds `data`
// (reserved), `texts`, the plan record `localisation` and one step record per other key;
// the steps hold their pages as page1..pageN.

#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace orv {

class WayDescription {
 public:
  using Value = platform::Value;

  // A key of the description that holds a step record.
  static bool isStepKey(const std::string& key);
  // The step records in `numero` order (document order among equal numbers; a step
  // without a readable number last).
  static std::vector<Value> steps(const Value& description);
  // Whether the steps carry 1 to N, each once.
  static bool numberedInOrder(const std::vector<Value>& steps);
  // The step record whose id attribute is id, or null.
  static Value stepById(const Value& description, const std::string& id);
  // The attributes of the map mark entry of that step, or null.
  static Value markOfStep(const Value& description, const std::string& id);
  // Whether a step counts as consulted: a step that is not scored, or is automatic, by its
  // consultation flag (`flags`: step id to true); in save mode also any step that the
  // profile's way score record lists (`seen`: its `steps`).
  static bool isConsulted(const Value& step, const Value& flags, const Value& seen, bool saveMode);
  // The colour of a step's line: the first of `color` when consulted, else the second (the
  // first when there is only one), without "#"; "" without colour.
  static std::string lineColor(const Value& step, bool consulted);
};

}  // namespace orv
