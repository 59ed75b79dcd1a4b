/*
 * Builds the getter and setter pairs that expose C++ data members as named properties of a class
 * table. Each helper captures a pointer to member rather than an object, so one registration
 * serves every instance of T. The stored callbacks cast the object to T without a check, so a
 * field must be registered only in the table of T or of a class derived from it. Setters convert
 * or filter the incoming value to suit the field's type.
 */
#pragma once
// Public fields of the toolkit classes, reachable by name through the class table.

#include <memory>
#include <string_view>

#include "kaLIpe/Global/WeakValue.h"
#include "platform/value/Object.h"

namespace kaLIpe::fields {

template <class T>
void value(platform::ClassInfo& info, std::string_view name, platform::Value T::*member) {
  info.property(
      name, [member](platform::Object& o) { return static_cast<T&>(o).*member; },
      [member](platform::Object& o, const platform::Value& v) { static_cast<T&>(o).*member = v; });
}

template <class T>
void flag(platform::ClassInfo& info, std::string_view name, bool T::*member) {
  info.property(
      name, [member](platform::Object& o) { return platform::Value(static_cast<T&>(o).*member); },
      [member](platform::Object& o, const platform::Value& v) {
        static_cast<T&>(o).*member = v.toBool();
      });
}

template <class T>
void number(platform::ClassInfo& info, std::string_view name, double T::*member) {
  info.property(
      name, [member](platform::Object& o) { return platform::Value(static_cast<T&>(o).*member); },
      [member](platform::Object& o, const platform::Value& v) {
        static_cast<T&>(o).*member = v.toNumber();
      });
}

// Reading goes through value() at each access, so the property reports what the weak field holds
// at that moment.
template <class T>
void weak(platform::ClassInfo& info, std::string_view name, WeakValue T::*member) {
  info.property(
      name, [member](platform::Object& o) { return (static_cast<T&>(o).*member).value(); },
      [member](platform::Object& o, const platform::Value& v) { static_cast<T&>(o).*member = v; });
}

// A table or registry: read by name; a value of the same class may replace it.
template <class T, class P>
void object(platform::ClassInfo& info, std::string_view name, std::shared_ptr<P> T::*member) {
  info.property(
      name, [member](platform::Object& o) { return platform::Value(static_cast<T&>(o).*member); },
      [member](platform::Object& o, const platform::Value& v) {
        // A value that is not a P leaves the current table in place, and no error is raised.
        if (auto p = v.as<P>()) static_cast<T&>(o).*member = std::move(p);
      });
}

// The object itself (`This`, `THIS`), answered without being held.
inline void self(platform::ClassInfo& info, std::string_view name) {
  // Only a getter is given. Storing the object in one of its own fields would form an ownership
  // cycle; shared_from_this instead requires that a shared_ptr already owns it.
  info.property(name, [](platform::Object& o) { return platform::Value(o.shared_from_this()); });
}

}  // namespace kaLIpe::fields
