#pragma once
// Objects of the runtime. Every object has a class (ClassInfo) with a property table and
// a method table, reached by name; objects whose class is dynamic also carry members
// set at run time. Lookup by name: property, then own member, then method (answered as
// a function bound to the object, the same function each time while someone holds it).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value/OrderedMap.h"
#include "platform/value/Value.h"

namespace platform {

class ClassInfo {
 public:
  using Getter = std::function<Value(Object&)>;
  using Setter = std::function<void(Object&, const Value&)>;
  using MethodFn = std::function<Value(Object&, const Args&)>;

  struct Property {
    Getter get;
    Setter set;  // empty: read-only
  };
  struct Method {
    std::string name;  // first name it was registered under
    MethodFn fn;
    int minArgs = 0;
    int maxArgs = -1;  // -1: any number
  };

  // `dynamic`: instances carry members set at run time. A class is dynamic when its
  // parent is, unless said otherwise.
  ClassInfo(std::string name, const ClassInfo* parent, std::string package = {});
  ClassInfo(std::string name, const ClassInfo* parent, std::string package, bool dynamic);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& name() const noexcept { return name_; }
  const std::string& package() const noexcept { return package_; }
  // "package.Name", or the name alone without a package.
  std::string qualifiedName() const;
  const ClassInfo* parent() const noexcept { return parent_; }
  bool isDynamic() const noexcept { return dynamic_; }
  bool isSameOrSubclassOf(const ClassInfo& other) const noexcept;

  ClassInfo& property(std::string_view name, Getter get, Setter set = {});
  // One operation under one or more names (an operation and its aliases).
  ClassInfo& method(std::initializer_list<std::string_view> names, MethodFn fn, int minArgs = 0,
                    int maxArgs = -1);

  // Typed forms: the object is cast to T, which must be this class or a subclass.
  template <class T, class G>
  ClassInfo& prop(std::string_view name, G get) {
    return property(name, [get](Object& o) { return Value(get(static_cast<T&>(o))); });
  }
  template <class T, class G, class S>
  ClassInfo& prop(std::string_view name, G get, S set) {
    return property(
        name, [get](Object& o) { return Value(get(static_cast<T&>(o))); },
        [set](Object& o, const Value& v) { set(static_cast<T&>(o), v); });
  }
  template <class T, class F>
  ClassInfo& def(std::initializer_list<std::string_view> names, F fn, int minArgs = 0,
                 int maxArgs = -1) {
    return method(
        names, [fn](Object& o, const Args& a) { return Value(fn(static_cast<T&>(o), a)); }, minArgs,
        maxArgs);
  }

  // Run-time extension of an existing class, as the prototype extensions of the runtime's
  // language do: the method is found on every instance of the class and of its subclasses,
  // after the class's own methods. Extending a name again replaces its method; replaced
  // methods are kept alive, so functions already bound to them stay callable.
  const ClassInfo& extend(std::initializer_list<std::string_view> names, MethodFn fn,
                          int minArgs = 0, int maxArgs = -1) const;

  // Search this class (its own methods, then its extensions), then its ancestors.
  const Property* findProperty(std::string_view name) const;
  const Method* findMethod(std::string_view name) const;
  // Names of this class's own methods (every alias counted), in registration order.
  const std::vector<std::string>& ownMethodNames() const noexcept { return methodOrder_; }
  const std::vector<std::string>& ownPropertyNames() const noexcept { return propertyOrder_; }
  // Names added by extend(), in order.
  const std::vector<std::string>& extensionNames() const noexcept { return extensionOrder_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  std::string name_;
  std::string package_;
  const ClassInfo* parent_;
  bool dynamic_;
  std::unordered_map<std::string, Property, Hash, std::equal_to<>> properties_;
  std::unordered_map<std::string, std::shared_ptr<Method>, Hash, std::equal_to<>> methods_;
  std::vector<std::string> methodOrder_;
  std::vector<std::string> propertyOrder_;
  // Extensions change a class table that is otherwise built once; they are kept apart so
  // that the built table stays as it was declared.
  mutable std::unordered_map<std::string, std::shared_ptr<Method>, Hash, std::equal_to<>>
      extensions_;
  mutable std::vector<std::string> extensionOrder_;
  mutable std::vector<std::shared_ptr<Method>> replaced_;
};

// Members of the primitive kinds (texts, numbers, booleans), which have no class table:
// the prototype extensions of the runtime's language. A method receives the value itself
// as `self`; `Value::get` answers it bound to the value and `Value::callMethod` calls it.
// Empty until something extends a kind; extending a name again replaces its method.
class PrimitiveMembers {
 public:
  using MethodFn = std::function<Value(const Value& self, const Args& args)>;
  struct Method {
    std::string name;
    MethodFn fn;
    int minArgs = 0;
    int maxArgs = -1;  // -1: any number
  };

  // Kind must be Text, Number or Boolean; other kinds are ignored.
  static void extend(Kind kind, std::initializer_list<std::string_view> names, MethodFn fn,
                     int minArgs = 0, int maxArgs = -1);
  static const Method* find(Kind kind, std::string_view name);
  // The method bound to the value, as a function (undefined when the kind has no such member).
  static Value bound(const Value& self, std::string_view name);
  // Calls the member on the value; a wrong argument count or an unknown name raises a
  // script error.
  static Value call(const Value& self, std::string_view name, const Args& args);
};

// Declares the class table of an object class. Define `buildClassInfo` in the .cpp.
#define PLATFORM_OBJECT(Name)                               \
 public:                                                    \
  static const ::platform::ClassInfo& staticClassInfo();    \
  const ::platform::ClassInfo& classInfo() const override { \
    return staticClassInfo();                               \
  }                                                         \
                                                            \
 private:

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  static const ClassInfo& staticClassInfo();
  virtual const ClassInfo& classInfo() const { return staticClassInfo(); }
  const std::string& className() const { return classInfo().name(); }

  // Whether members can be set at run time on this object.
  virtual bool canCarryMembers() const { return classInfo().isDynamic(); }

  // A pointer that owns this object: shared_from_this(), or for an object kept in the
  // storage of another (a node of a parsed XML document), one sharing that owner's count.
  virtual ObjectPtr sharedSelf() { return shared_from_this(); }

  // Reads a member: property, own member, method. An unknown name reads as undefined
  // on an object that carries members and raises a script error on one that does not.
  Value get(std::string_view name);
  // Like get, but answers undefined instead of raising.
  Value tryGet(std::string_view name);
  bool has(std::string_view name);
  // Sets a property or a member; raises a script error for a read-only property or an
  // object that carries no members.
  void set(std::string_view name, Value v);
  // Like set, but answers false instead of raising.
  bool trySet(std::string_view name, Value v);
  // Removes an own member; false when there was none.
  bool remove(std::string_view name);
  // Own member names in order (for a list: its indexes, then its members).
  virtual std::vector<std::string> memberKeys() const;

  // Calls the named member (a method, or a function member).
  Value callMethod(std::string_view name, const Args& args = {});

  // "[object ClassName]" by default.
  virtual std::string toText() const;
  // The primitive this object compares as in loose equality (its text by default).
  virtual Value toPrimitive() const { return Value(toText()); }

  // Own members, created on first write (null for an object without any yet). Members
  // left to be made on first use are made here.
  OrderedMap* members() {
    if (members_ && members_->pending()) makeMembers();
    return members_.get();
  }
  const OrderedMap* members() const { return const_cast<Object*>(this)->members(); }

 protected:
  // Own members beyond the class tables. Subclasses with indexed or named children
  // extend these.
  virtual bool getOwn(std::string_view name, Value& out);
  virtual bool setOwn(std::string_view name, Value& v);
  virtual bool removeOwn(std::string_view name);
  OrderedMap& ensureMembers();
  // For a class whose objects always carry members (records): their map kept inside the
  // object, which saves one allocation per object. The class's destructor must call
  // forgetKeptMembers().
  void keepMembersIn(OrderedMap& inside) noexcept { members_.reset(&inside); }
  void forgetKeptMembers() noexcept { (void)members_.release(); }
  // The kept members are made by makePendingMembers() when first asked for: an object
  // read from elsewhere (an element's attributes) costs nothing until it is read.
  void deferMembers() noexcept { members_->setPending(true); }
  virtual void makePendingMembers() {}

 private:
  Value boundMethod(const ClassInfo::Method& m);
  void makeMembers();

  std::unique_ptr<OrderedMap> members_;
  std::unique_ptr<std::vector<std::pair<const ClassInfo::Method*, std::weak_ptr<Function>>>>
      closures_;
};

// Helpers for native argument lists.
inline const Value& arg(const Args& a, std::size_t i) {
  static const Value undef;
  return i < a.size() ? a[i] : undef;
}
// The argument, or the default when it was not passed at all.
inline Value argOr(const Args& a, std::size_t i, Value def) {
  return i < a.size() ? a[i] : std::move(def);
}

}  // namespace platform
