/*
 * Holds object values weakly and opens them again: `wrap` and `unwrap` undo each other while the
 * object lives, and both pass a non-object value through unchanged.
 */
#include "kaLIpe/Global/WeakLink.h"

namespace kaLIpe {

using platform::Value;

const platform::ClassInfo& WeakLink::staticClassInfo() {
  static const platform::ClassInfo info("WeakLink", &Object::staticClassInfo(), "kaLIpe.Global",
                                        false);
  return info;
}

std::string WeakLink::toText() const {
  return target().toText();
}

Value WeakLink::wrap(const Value& value) {
  if (!value.isObject()) return value;
  return Value(std::make_shared<WeakLink>(value));
}

// A link whose object is gone unwraps to null, not to the link itself.
Value WeakLink::unwrap(const Value& value) {
  if (auto* link = value.ptr<WeakLink>()) return link->target();
  return value;
}

}  // namespace kaLIpe
