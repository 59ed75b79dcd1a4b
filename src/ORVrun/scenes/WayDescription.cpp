/*
 * Turns a way description into an ordered list of step records and answers questions about single
 * steps. The readers walk the keys of the XML object: isStepKey sets the reserved ones aside, and
 * a value that is not an object is passed over. No state is kept between calls, so each lookup
 * scans again and returns the first match, or null.
 */
#include "ORVrun/scenes/WayDescription.h"

#include <algorithm>
#include <cmath>

#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

// A key outside these five counts as a step, so a new reserved root key has to be added here, or
// steps() would list its record.
bool WayDescription::isStepKey(const std::string& key) {
  return key != "data" && key != "localisation" && key != "texts" && key != "Parametres" &&
         key != "Contenu";
}

std::vector<Value> WayDescription::steps(const Value& description) {
  struct Numbered {
    double numero;
    Value step;
  };
  std::vector<Numbered> found;
  for (const std::string& key : kaLIpe::keysOf(description)) {
    if (!isStepKey(key)) continue;
    const Value step = readMember(description, key);
    if (!step.isObject()) continue;
    const double numero = platform::textToNumber(screen::attribute(step, "numero"));
    // NaN compares false with everything, which would break the ordering std::stable_sort
    // requires; infinity puts such steps last.
    found.push_back({std::isnan(numero) ? INFINITY : numero, step});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.numero < b.numero; });
  std::vector<Value> out;
  out.reserve(found.size());
  for (const Numbered& n : found) out.push_back(n.step);
  return out;
}

bool WayDescription::numberedInOrder(const std::vector<Value>& steps) {
  // The comparison is on text, so "01" does not pass for 1. An empty list passes.
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (screen::attribute(steps[i], "numero") != std::to_string(i + 1)) return false;
  return true;
}

Value WayDescription::stepById(const Value& description, const std::string& id) {
  for (const std::string& key : kaLIpe::keysOf(description)) {
    if (!isStepKey(key)) continue;
    const Value step = readMember(description, key);
    if (step.isObject() && screen::attribute(step, "id") == id) return step;
  }
  return Value::null();
}

Value WayDescription::markOfStep(const Value& description, const std::string& id) {
  const Value marks = readMember(readMember(description, "localisation"), "step");
  for (const std::string& key : kaLIpe::keysOf(marks)) {
    if (key == "Parametres" || key == "Contenu") continue;
    const Value mark = readMember(readMember(marks, key), "Parametres");
    if (mark.isObject() && kaLIpe::textOf(readMember(mark, "step")) == id) return mark;
  }
  return Value::null();
}

bool WayDescription::isConsulted(const Value& step, const Value& flags, const Value& seen,
                                 bool saveMode) {
  const std::string id = screen::attribute(step, "id");
  const bool scored = screen::attribute(step, "score") == "1";
  const bool automatic = screen::attribute(step, "auto") == "1";
  return ((!scored || automatic) && kaLIpe::readMember(flags, id).toBool()) ||
         (saveMode && kaLIpe::readMember(seen, id).toBool());
}

std::string WayDescription::lineColor(const Value& step, bool consulted) {
  const std::string color = screen::attribute(step, "color");
  if (color.empty()) return "";
  auto parts = kaLIpe::utf8::split(color, " , ");
  // For "#FF0000 , #00FF00" a consulted step gets FF0000 and another 00FF00. The separator
  // includes both spaces.
  std::string chosen = !consulted && parts.size() > 1 ? parts[1] : parts[0];
  chosen = kaLIpe::utf8::replaceAll(chosen, "#", "");
  chosen.erase(std::remove(chosen.begin(), chosen.end(), ' '), chosen.end());
  return chosen;
}

}  // namespace orv
