/*
 * Turns a value into text by recursion: plain kinds are written at once, lists and records call
 * `shape` on their items, and other objects give only their class name.
 */
#include "support/ValueShape.h"

#include <cmath>

#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace testing_support {

using namespace platform;

std::string shape(const Value& v) {
  switch (v.kind()) {
    case Kind::Undefined:
      return "u";
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return v.asBool() ? "true" : "false";
    case Kind::Number: {
      const double d = v.asNumber();
      // Negative zero equals 0 in a comparison, so only the sign bit tells them apart.
      return (d == 0 && std::signbit(d)) ? "n:-0" : "n:" + numberToText(d);
    }
    case Kind::Text:
      return "t:'" + v.asText() + "'";
    case Kind::Object:
      break;
  }
  if (auto* l = v.ptr<List>()) {
    std::string s = "[";
    for (std::size_t i = 0; i < l->size(); ++i) s += (i ? "," : "") + shape(l->at(i));
    return s + "]";
  }
  if (auto* r = v.ptr<Record>()) {
    std::string s = "{";
    bool first = true;
    // Fields are written in the order the map visits them, so that order is part of the shape.
    r->map().forEach([&](const std::string& k, const Value& item) {
      s += (first ? "" : ",") + k + "=" + shape(item);
      first = false;
    });
    return s + "}";
  }
  return "object:" + v.asObject()->className();
}

}  // namespace testing_support
