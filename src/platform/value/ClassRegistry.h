#pragma once
// Classes by name, so that objects can be created from a name (the graphics movie's
// symbols, the program's own classes). A class is itself a value of kind "Class".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Object.h"

namespace platform {

class ClassObject : public Object {
  PLATFORM_OBJECT(ClassObject)
 public:
  using Factory = std::function<ObjectPtr(const Args&)>;
  ClassObject(std::string qualifiedName, const ClassInfo* info, Factory factory)
      : qualifiedName_(std::move(qualifiedName)), info_(info), factory_(std::move(factory)) {}

  // Null when the class cannot be instantiated or its construction failed.
  ObjectPtr construct(const Args& args = {}) const { return factory_ ? factory_(args) : nullptr; }
  const std::string& qualifiedName() const noexcept { return qualifiedName_; }
  // The name without package.
  std::string shortName() const;
  // The runtime class that instances have (a symbol's base class, for instance).
  const ClassInfo* info() const noexcept { return info_; }
  std::string toText() const override { return "[class " + shortName() + "]"; }

 private:
  std::string qualifiedName_;
  const ClassInfo* info_;
  Factory factory_;
};

class ClassRegistry {
 public:
  // Registers under the qualified name ("pkg.Name"); it is also found as "pkg::Name"
  // and by its short name when no other class has that short name. A name already
  // registered keeps its first class unless `replace` is set; answers whether it was added.
  bool add(std::string_view qualifiedName, const ClassInfo* info, ClassObject::Factory factory,
           bool replace = false);
  bool remove(std::string_view qualifiedName);
  std::shared_ptr<ClassObject> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // Creates an instance by class name; null when unknown.
  ObjectPtr create(std::string_view name, const Args& args = {}) const;

 private:
  static std::string normalise(std::string_view name);
  std::map<std::string, std::shared_ptr<ClassObject>, std::less<>> byQualified_;
  std::multimap<std::string, std::string, std::less<>> byShort_;
};

}  // namespace platform
