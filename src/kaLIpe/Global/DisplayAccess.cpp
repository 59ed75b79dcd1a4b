/*
 * Resolves loose values to display objects by run-time type and answers with null, zero or an
 * empty list when the type does not fit. The child lookups all go through containerOf, so they can
 * be called on any value without a prior test. The raw pointers returned here own nothing and must
 * not outlive the object behind the value.
 */
#include "kaLIpe/Global/DisplayAccess.h"

#include <cmath>

#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"

namespace kaLIpe {

using platform::Value;

platform::DisplayObject* displayOf(const Value& value) {
  return dynamic_cast<platform::DisplayObject*>(value.object());
}

platform::DisplayObjectContainer* containerOf(const Value& value) {
  return dynamic_cast<platform::DisplayObjectContainer*>(value.object());
}

platform::MovieClip* clipOf(const Value& value) {
  return dynamic_cast<platform::MovieClip*>(value.object());
}

bool isVectorShape(const Value& value) {
  return dynamic_cast<platform::Shape*>(value.object()) != nullptr;
}

bool carriesMembers(const Value& value) {
  const auto* o = value.object();
  return o && o->canCarryMembers();
}

// The result is a copy holding its own values, so a caller may add or remove children while
// walking it.
std::vector<Value> childrenOf(const Value& value) {
  std::vector<Value> out;
  if (auto* c = containerOf(value)) {
    out.reserve(c->children().size());
    for (const auto& child : c->children()) out.emplace_back(child);
  }
  return out;
}

int childCount(const Value& value) {
  auto* c = containerOf(value);
  return c ? c->numChildren() : 0;
}

Value childAt(const Value& value, int index) {
  auto* c = containerOf(value);
  // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
  if (!c || index < 0 || index >= c->numChildren()) return Value::null();
  return Value(c->children()[static_cast<std::size_t>(index)]);
}

Value parentOf(const Value& value) {
  auto* d = displayOf(value);
  if (!d || !d->parent()) return Value::null();
  return Value(d->parent()->shared_from_this());
}

double numberOf(const Value& holder, std::string_view name) {
  bool failed = false;
  const Value v = readMember(holder, name, &failed);
  return failed ? NAN : v.toNumber();
}

}  // namespace kaLIpe
