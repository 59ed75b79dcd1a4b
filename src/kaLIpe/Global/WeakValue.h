#pragma once
// A link that does not keep its object alive: an object is held weakly (it reads as null
// once gone), any other value as it is. The toolkit's links to the stage and the root are
// of this kind, since the root's list of toolkit objects holds them.

#include <memory>

#include "platform/value/Value.h"

namespace kaLIpe {

class WeakValue {
 public:
  WeakValue() = default;
  WeakValue(const platform::Value& v) { *this = v; }  // NOLINT: assigned like a field
  WeakValue& operator=(const platform::Value& v) {
    if (v.isObject()) {
      object_ = v.asObject();
      plain_ = platform::Value();
      isObject_ = true;
    } else {
      object_.reset();
      plain_ = v;
      isObject_ = false;
    }
    return *this;
  }
  platform::Value value() const {
    if (!isObject_) return plain_;
    if (auto o = object_.lock()) return platform::Value(o);
    return platform::Value::null();
  }
  bool isNothing() const { return value().isNothing(); }

 private:
  std::weak_ptr<platform::Object> object_;
  platform::Value plain_ = platform::Value::null();
  bool isObject_ = false;
};

}  // namespace kaLIpe
