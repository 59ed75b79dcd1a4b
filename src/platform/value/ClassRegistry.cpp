/*
 * Keeps named classes in two maps: qualified name to class object, and short name to qualified
 * name. add, remove and find first bring the name to its dotted form, so "pkg::Name" and
 * "pkg.Name" reach the same entry. create looks a class up through find and runs its factory, so
 * both follow the same rules for names.
 */
#include "platform/value/ClassRegistry.h"

namespace platform {

const ClassInfo& ClassObject::staticClassInfo() {
  static const ClassInfo info("Class", &Object::staticClassInfo(), "", false);
  return info;
}

std::string ClassObject::shortName() const {
  const auto p = qualifiedName_.find_last_of('.');
  return p == std::string::npos ? qualifiedName_ : qualifiedName_.substr(p + 1);
}

std::string ClassRegistry::normalise(std::string_view name) {
  std::string s(name);
  const auto p = s.find("::");
  if (p != std::string::npos) s.replace(p, 2, ".");
  return s;
}

bool ClassRegistry::add(std::string_view qualifiedName, const ClassInfo* info, ClassObject::Factory factory, bool replace) {
  const std::string q = normalise(qualifiedName);
  if (q.empty()) return false;
  auto it = byQualified_.find(q);
  if (it != byQualified_.end() && !replace) return false;
  auto cls = std::make_shared<ClassObject>(q, info, std::move(factory));
  if (it != byQualified_.end()) {
    // Only the class object changes: the same qualified name gives the same short name, so the
    // entry in byShort_ still holds.
    it->second = cls;
    return true;
  }
  byQualified_.emplace(q, cls);
  byShort_.emplace(cls->shortName(), q);
  return true;
}

bool ClassRegistry::remove(std::string_view qualifiedName) {
  const std::string q = normalise(qualifiedName);
  auto it = byQualified_.find(q);
  if (it == byQualified_.end()) return false;
  const std::string shortName = it->second->shortName();
  byQualified_.erase(it);
  auto range = byShort_.equal_range(shortName);
  // Several classes may share a short name, so only the pair that leads to q is taken out.
  for (auto s = range.first; s != range.second; ++s)
    if (s->second == q) {
      byShort_.erase(s);
      break;
    }
  return true;
}

std::shared_ptr<ClassObject> ClassRegistry::find(std::string_view name) const {
  const std::string q = normalise(name);
  auto it = byQualified_.find(q);
  if (it != byQualified_.end()) return it->second;
  if (q.find('.') != std::string::npos) return nullptr;
  auto range = byShort_.equal_range(q);
  // A short name must be unique to count: with "a.Button" and "b.Button" registered, "Button"
  // finds nothing.
  if (range.first == range.second || std::next(range.first) != range.second) return nullptr;
  // add and remove change both maps together, so this lookup needs no check for a missing entry.
  return byQualified_.find(range.first->second)->second;
}

ObjectPtr ClassRegistry::create(std::string_view name, const Args& args) const {
  auto cls = find(name);
  return cls ? cls->construct(args) : nullptr;
}

}  // namespace platform
