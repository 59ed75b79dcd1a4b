/*
 * Resolves names on runtime objects and on primitive values. A lookup on an Object walks its
 * ClassInfo chain for a property, then asks getOwn() for a member in the object's OrderedMap, then
 * walks the chain again for a method. Methods found by get() come back as functions made by
 * boundMethod(), while callMethod() runs a class method directly. Primitive values have no class
 * chain, so PrimitiveMembers keeps one process-wide table per kind. Functions already bound hold
 * plain pointers to a Method, which is why extending a name again moves the old Method aside
 * instead of freeing it.
 */
#include "platform/value/Object.h"

#include <algorithm>

#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace platform {

// ---- ClassInfo ----

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, std::string package)
    : ClassInfo(std::move(name), parent, std::move(package), parent && parent->isDynamic()) {}

// The parent is kept as a plain pointer and must outlive this class, since every lookup walks
// through it.
ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, std::string package, bool dynamic)
    : name_(std::move(name)), package_(std::move(package)), parent_(parent), dynamic_(dynamic) {}

std::string ClassInfo::qualifiedName() const {
  return package_.empty() ? name_ : package_ + "." + name_;
}

// Classes are compared by address, not by name, so two tables with equal names are still different
// classes. A class counts as the same as itself.
bool ClassInfo::isSameOrSubclassOf(const ClassInfo& other) const noexcept {
  for (const ClassInfo* c = this; c; c = c->parent_)
    if (c == &other) return true;
  return false;
}

ClassInfo& ClassInfo::property(std::string_view name, Getter get, Setter set) {
  auto [it, fresh] =
      properties_.insert_or_assign(std::string(name), Property{std::move(get), std::move(set)});
  (void)it;
  // Only a new name is noted, so registering x, y and then x again lists x, y, with the second x
  // in force.
  if (fresh) propertyOrder_.emplace_back(name);
  return *this;
}

ClassInfo& ClassInfo::method(std::initializer_list<std::string_view> names, MethodFn fn,
                             int minArgs, int maxArgs) {
  if (names.size() == 0) return *this;
  // All aliases share this one Method, whose name is the first of the list.
  auto m = std::make_shared<Method>(
      Method{std::string(*names.begin()), std::move(fn), minArgs, maxArgs});
  for (std::string_view n : names) {
    auto [it, fresh] = methods_.insert_or_assign(std::string(n), m);
    (void)it;
    if (fresh) methodOrder_.emplace_back(n);
  }
  return *this;
}

namespace {

// Installs one method under each of its names. A method it replaces is kept alive, since
// functions bound to it may still be held; new names are noted in `order` when given.
template <class Table, class M>
void installUnderNames(Table& table, std::vector<std::shared_ptr<M>>& replaced,
                       std::initializer_list<std::string_view> names,
                       const std::shared_ptr<M>& method,
                       std::vector<std::string>* order = nullptr) {
  for (std::string_view n : names) {
    // The key is built as a std::string because PrimitiveTable uses the default hash, which cannot
    // look up a string_view.
    auto it = table.find(std::string(n));
    if (it == table.end()) {
      table.emplace(std::string(n), method);
      if (order) order->emplace_back(n);
      continue;
    }
    // The old pointer must be saved before the next line overwrites it. Extending one name three
    // times leaves two methods here and the third in the table.
    replaced.push_back(std::move(it->second));
    it->second = method;
  }
}

}  // namespace

// Const, though it changes the extension tables, because classes are handed out as const
// references by staticClassInfo(). Those tables are mutable for this reason.
const ClassInfo& ClassInfo::extend(std::initializer_list<std::string_view> names, MethodFn fn,
                                   int minArgs, int maxArgs) const {
  if (names.size() == 0) return *this;
  installUnderNames(extensions_, replaced_, names,
                    std::make_shared<Method>(
                        Method{std::string(*names.begin()), std::move(fn), minArgs, maxArgs}),
                    &extensionOrder_);
  return *this;
}

// The nearest class wins, so a subclass can redefine a property of its parent. The returned
// pointer stays valid when more properties are added, as unordered_map does not move its elements.
const ClassInfo::Property* ClassInfo::findProperty(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->parent_) {
    auto it = c->properties_.find(name);
    if (it != c->properties_.end()) return &it->second;
  }
  return nullptr;
}

// Both tables of a class are searched before its parent, so an extension of a subclass hides a
// parent's own method of the same name, but never one the subclass declares itself.
const ClassInfo::Method* ClassInfo::findMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->parent_) {
    auto it = c->methods_.find(name);
    if (it != c->methods_.end()) return it->second.get();
    auto ext = c->extensions_.find(name);
    if (ext != c->extensions_.end()) return ext->second.get();
  }
  return nullptr;
}

// ---- PrimitiveMembers ----

namespace {

using PrimitiveTable = std::unordered_map<std::string, std::shared_ptr<PrimitiveMembers::Method>>;

// One table per primitive kind; replaced methods are kept (see ClassInfo::extend).
struct PrimitiveTables {
  PrimitiveTable text, number, boolean;
  std::vector<std::shared_ptr<PrimitiveMembers::Method>> replaced;
  PrimitiveTable* of(Kind kind) {
    switch (kind) {
      case Kind::Text:
        return &text;
      case Kind::Number:
        return &number;
      case Kind::Boolean:
        return &boolean;
      // Kinds without a table give null, which extend() takes as nothing to do and find() as not
      // found.
      default:
        return nullptr;
    }
  }
};

PrimitiveTables& primitiveTables() {
  // Built on the first call, so extend() can also run during the static initialization of other
  // source files.
  static PrimitiveTables tables;
  return tables;
}

}  // namespace

void PrimitiveMembers::extend(Kind kind, std::initializer_list<std::string_view> names, MethodFn fn,
                              int minArgs, int maxArgs) {
  PrimitiveTable* table = primitiveTables().of(kind);
  if (!table || names.size() == 0) return;
  installUnderNames(*table, primitiveTables().replaced, names,
                    std::make_shared<Method>(
                        Method{std::string(*names.begin()), std::move(fn), minArgs, maxArgs}));
}

const PrimitiveMembers::Method* PrimitiveMembers::find(Kind kind, std::string_view name) {
  PrimitiveTable* table = primitiveTables().of(kind);
  if (!table) return nullptr;
  auto it = table->find(std::string(name));
  return it == table->end() ? nullptr : it->second.get();
}

Value PrimitiveMembers::bound(const Value& self, std::string_view name) {
  const Method* m = find(self.kind(), name);
  if (!m) return Value();
  // The function keeps the value and a pointer to the method found now. If the name is extended
  // again later, this function goes on calling the earlier method.
  return Value(Function::make([self, m](const Args& a) { return m->fn(self, a); }, m->minArgs,
                              m->maxArgs, m->name));
}

Value PrimitiveMembers::call(const Value& self, std::string_view name, const Args& args) {
  const Method* m = find(self.kind(), name);
  if (!m)
    throw ScriptError("Cannot call " + std::string(name) + " on " + self.toText() + ".",
                      ScriptError::Type::TypeError);
  // Checked here because m->fn is called directly and gets the arguments as they are.
  if (!acceptsArgumentCount(args.size(), m->minArgs, m->maxArgs))
    throwArgumentCount(m->name, std::to_string(m->minArgs), args.size());
  return m->fn(self, args);
}

// ---- Object ----

const ClassInfo& Object::staticClassInfo() {
  static const ClassInfo info("Object", nullptr, "", false);
  return info;
}

Object::~Object() = default;

OrderedMap& Object::ensureMembers() {
  if (!members_) members_ = std::make_unique<OrderedMap>();
  // Goes through members() rather than members_, so that deferred entries are made before the
  // caller writes to the map.
  return *members();
}

void Object::makeMembers() {
  // Cleared first: an override of makePendingMembers() that reaches the map through members()
  // would otherwise come back here without end.
  members_->setPending(false);
  makePendingMembers();
}

// When the answer is false, `out` is left as it was.
bool Object::getOwn(std::string_view name, Value& out) {
  const OrderedMap* m = members();
  if (!m) return false;
  const Value* v = m->find(name);
  if (!v) return false;
  out = *v;
  return true;
}

// `v` is moved from only when the member is stored; a refused value stays with the caller.
bool Object::setOwn(std::string_view name, Value& v) {
  if (!canCarryMembers()) return false;
  ensureMembers().set(name, std::move(v));
  return true;
}

bool Object::removeOwn(std::string_view name) {
  OrderedMap* m = members();
  return m && m->remove(name);
}

std::vector<std::string> Object::memberKeys() const {
  const OrderedMap* m = members();
  return m ? m->keys() : std::vector<std::string>{};
}

// Answers the function made earlier for this method if someone still holds it, else makes a new
// one. Methods are told apart by address, which works across extend() because replaced methods
// stay alive and their addresses are not reused.
Value Object::boundMethod(const ClassInfo::Method& m) {
  if (!closures_)
    closures_ = std::make_unique<
        std::vector<std::pair<const ClassInfo::Method*, std::weak_ptr<Function>>>>();
  for (auto& [method, weak] : *closures_) {
    if (method != &m) continue;
    if (auto f = weak.lock()) return Value(f);
  }
  // The closure holds the object; the object keeps only a weak link back, so the pair
  // is no cycle and the same function is answered while anyone holds it.
  std::shared_ptr<Object> self = sharedSelf();
  const ClassInfo::MethodFn* fn = &m.fn;
  auto f = std::make_shared<Function>([self, fn](const Args& a) { return (*fn)(*self, a); },
                                      m.minArgs, m.maxArgs, m.name);
  // An entry whose function has expired is reused, so the list holds at most one entry per method
  // however often it is bound.
  auto slot =
      std::find_if(closures_->begin(), closures_->end(), [&](auto& p) { return p.first == &m; });
  if (slot != closures_->end())
    slot->second = f;
  else
    closures_->emplace_back(&m, f);
  return Value(f);
}

// An own member hides a class method of the same name, but not a property. The error for an
// unknown name depends on canCarryMembers(), which a subclass may override.
Value Object::get(std::string_view name) {
  if (const auto* p = classInfo().findProperty(name)) return p->get(*this);
  Value out;
  if (getOwn(name, out)) return out;
  if (const auto* m = classInfo().findMethod(name)) return boundMethod(*m);
  if (!canCarryMembers())
    throw ScriptError("Property " + std::string(name) + " not found on " + className() +
                          " and there is no default value.",
                      ScriptError::Type::ReferenceError);
  return Value();
}

// Only the error for an unknown name is left out; whatever a getter throws still reaches the
// caller.
Value Object::tryGet(std::string_view name) {
  if (const auto* p = classInfo().findProperty(name)) return p->get(*this);
  Value out;
  if (getOwn(name, out)) return out;
  if (const auto* m = classInfo().findMethod(name)) return boundMethod(*m);
  return Value();
}

bool Object::has(std::string_view name) {
  // The getter is not run, so a property that reads as undefined still counts as present.
  if (classInfo().findProperty(name)) return true;
  Value out;
  if (getOwn(name, out)) return true;
  return classInfo().findMethod(name) != nullptr;
}

bool Object::trySet(std::string_view name, Value v) {
  if (const auto* p = classInfo().findProperty(name)) {
    // There is no fallback to an own member: get() looks at properties first and would never reach
    // it.
    if (!p->set) return false;
    p->set(*this, v);
    return true;
  }
  return setOwn(name, v);
}

void Object::set(std::string_view name, Value v) {
  if (const auto* p = classInfo().findProperty(name)) {
    if (!p->set)
      throw ScriptError("Property " + std::string(name) + " is read-only on " + className() + ".",
                        ScriptError::Type::ReferenceError);
    p->set(*this, v);
    return;
  }
  if (!setOwn(name, v))
    throw ScriptError("Cannot create property " + std::string(name) + " on " + className() + ".",
                      ScriptError::Type::ReferenceError);
}

// Properties and class methods cannot be removed. Once a member that hid a method is gone, get()
// answers the method again.
bool Object::remove(std::string_view name) {
  return removeOwn(name);
}

// A class method not hidden by an own member is called in place, which saves making a bound
// function; that is why the argument count is checked here.
Value Object::callMethod(std::string_view name, const Args& args) {
  if (const auto* m = classInfo().findMethod(name)) {
    Value own;
    if (!getOwn(name, own)) {
      if (!acceptsArgumentCount(args.size(), m->minArgs, m->maxArgs))
        throwArgumentCount(className() + "." + std::string(name), std::to_string(m->minArgs),
                           args.size());
      return m->fn(*this, args);
    }
  }
  // Reached for a name with no class method, or one hidden by an own member. On an object that
  // carries no members, an unknown name already throws in get().
  Value f = get(name);
  if (auto* fn = f.ptr<Function>()) return fn->call(args);
  throw ScriptError(std::string(name) + " is not a function on " + className() + ".",
                    ScriptError::Type::TypeError);
}

std::string Object::toText() const {
  return "[object " + className() + "]";
}

}  // namespace platform
