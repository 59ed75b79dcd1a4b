/*
 * Classifies loose values and reads or writes their members, turning script errors from member
 * access into plain answers. typeOf is the base of the kind tests: it settles primitives and known
 * classes first, then falls back on an object's members and text form. tryRead serves these
 * internal probes, where a failure just means absent, while readMember can also tell its caller
 * that the read failed.
 */
#include "kaLIpe/Global/Values.h"

#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"
#include "platform/xml/XmlNode.h"

namespace kaLIpe {

using platform::Value;

namespace {

Value tryRead(platform::Object& o, std::string_view name) {
  try {
    return o.tryGet(name);
  } catch (const platform::ScriptError&) {
    return Value();
  }
}

}  // namespace

bool isXmlValue(const Value& value) {
  const auto* o = value.object();
  return o && (dynamic_cast<const platform::XmlNode*>(o) || o->className() == "XMLList");
}

std::optional<std::string> typeOf(const Value& value) {
  switch (value.kind()) {
    case platform::Kind::Undefined:
    case platform::Kind::Null:
      return std::nullopt;
    case platform::Kind::Number:
      return "Number";
    case platform::Kind::Text:
      return "String";
    case platform::Kind::Boolean:
      return "Boolean";
    case platform::Kind::Object:
      break;
  }
  // From here the order of the tests matters: the known classes must be settled before the guesses
  // from text, which could fit them too.
  platform::Object& o = *value.asObject();
  if (dynamic_cast<platform::Function*>(&o)) return "Function";
  if (isXmlValue(value)) return "String";
  if (dynamic_cast<platform::List*>(&o)) return "Array";
  // Compares the exact class, so an object of a class derived from Record goes on to the text
  // tests. A record holding a value under "0" counts as "Array", and isPlainRecord then refuses
  // it.
  if (&o.classInfo() == &platform::Record::staticClassInfo()) {
    const Value* first = static_cast<platform::Record&>(o).map().find("0");
    return first && !first->isNothing() ? "Array" : "Object";
  }
  // Any other object is judged by its text form, as the runtime's language would.
  std::string text;
  try {
    text = o.toText();
  } catch (const platform::ScriptError&) {
  }
  const Value length = tryRead(o, "length");
  // A date is recognised by six space-separated pieces, as in "Mon Jan 5 10:00:00 GMT+0100 2015".
  // The length test keeps out a filled collection whose text happens to split the same way.
  if ((length.isNothing() || length.toNumber() == 0) &&
      (utf8::split(text, " ").size() == 6 || text == "Invalid Date"))
    return "Date";
  if (utf8::contains(text, "[class") && tryRead(o, "push").isUndefined()) return "Class";
  // Empty text also leads here, including text left empty because toText raised.
  if (!tryRead(o, "0").isNothing() || text.empty()) return "Array";
  constexpr std::string_view kPrefix = "[object ";
  if (text.starts_with(kPrefix)) {
    const auto end = text.find(']', kPrefix.size());
    // Keeps what lies between the prefix and the bracket: "[object Sprite]" gives "Sprite".
    if (end != std::string::npos) return text.substr(kPrefix.size(), end - kPrefix.size());
  }
  return o.className();
}

bool isKind(const Value& value, std::string_view kind) {
  const auto k = typeOf(value);
  return k && *k == kind;
}

bool isPlainRecord(const Value& value) {
  return isKind(value, "Object");
}

std::string textOf(const Value& value) {
  return value.isNothing() ? std::string() : value.toText();
}

std::vector<Value> itemsOf(const Value& value) {
  if (auto* l = value.ptr<platform::List>()) return l->items();
  std::vector<Value> out;
  auto* o = value.object();
  if (!o) return out;
  const double n = tryRead(*o, "length").toNumber();
  // Written as !(n > 0) so that NaN, from a missing or non-numeric length, is refused along with
  // zero and negatives. A fractional length is cut down: 2.7 reads two items.
  if (!(n > 0) || !std::isfinite(n)) return out;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    out.push_back(tryRead(*o, std::to_string(i)));
  return out;
}

std::vector<std::string> keysOf(const Value& value) {
  auto* o = value.object();
  return o ? o->memberKeys() : std::vector<std::string>{};
}

bool hasOwnKey(const Value& holder, std::string_view key) {
  auto* o = holder.object();
  if (!o) return false;
  if (auto* l = dynamic_cast<platform::List*>(o)) {
    std::uint32_t i;
    // An index key is answered by the list's size alone; other keys fall through to its named
    // members.
    if (platform::isArrayIndex(key, &i)) return i < l->size();
  }
  const auto* m = o->members();
  return m && m->contains(key);
}

Value readMember(const Value& holder, std::string_view name, bool* failed) {
  if (failed) *failed = false;
  if (holder.isNothing()) {
    if (failed) *failed = true;
    return Value();
  }
  // A primitive is not a failure: the result is undefined and failed stays false, unlike for an
  // absent holder.
  if (!holder.isObject()) return Value();
  try {
    return holder.asObject()->get(name);
  } catch (const platform::ScriptError&) {
    if (failed) *failed = true;
    return Value();
  }
}

bool writeMember(const Value& holder, std::string_view name, Value v) {
  if (!holder.isObject()) return false;
  try {
    return holder.asObject()->trySet(name, std::move(v));
  } catch (const platform::ScriptError&) {
    return false;
  }
}

}  // namespace kaLIpe
