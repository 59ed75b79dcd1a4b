// The value conversion of the configuration, the data file's values and the design values.
#include <cmath>

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

using platform::Value;

namespace {

// A decimal or "0x" numeral with optional blanks around it; a blank text reads as 0.
bool readsAsNumber(const std::string& text, double& number) {
  number = platform::textToNumber(text);
  return !std::isnan(number);
}

Value converted(const Value& value) {
  if (value.isBool()) return Value(value.asBool() ? 1 : 0);
  // Attribute values of an XML object are XML values: their text counts.
  if (!value.isText() && !kaLIpe::isXmlValue(value)) return value;
  const std::string text = kaLIpe::textOf(value);
  double number = 0;
  if (readsAsNumber(text, number)) return Value(number);
  if (text.find(" , ") == std::string::npos) return value;
  auto list = std::make_shared<platform::List>();
  for (const std::string& part : kaLIpe::utf8::split(text, " , ")) {
    double n = 0;
    list->push(readsAsNumber(part, n) ? Value(n) : Value(part));
  }
  return Value(list);
}

}  // namespace

void ORVCore::applyMultiConversion(const Value& record) {
  auto* fields = record.ptr<platform::Record>();
  if (!fields) return;
  for (const std::string& key : fields->keys()) fields->put(key, converted(fields->at(key)));
}

}  // namespace orv
