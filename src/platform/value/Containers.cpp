// Records, lists and functions.
#include <algorithm>

#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"

namespace platform {

// ---- Record ----

const ClassInfo& Record::staticClassInfo() {
  static const ClassInfo info("Object", &Object::staticClassInfo(), "", true);
  return info;
}

// Copies the record's map into a new Record; adding or removing keys in one then leaves the other
// as it was.
std::shared_ptr<Record> Record::shallowCopy() const {
  auto r = std::make_shared<Record>();
  r->map() = map();
  return r;
}

void Record::putInto(Record& target) const {
  const OrderedMap& from = map();
  // Room for the case where the two records have no key in common.
  target.map().reserve(target.size() + from.size());
  from.forEach([&target](const std::string& key, const Value& v) { target.put(key, v); });
}

// ---- List ----

const ClassInfo& List::staticClassInfo() {
  static ClassInfo info("Array", &Object::staticClassInfo(), "", true);
  // A static initialiser runs once, so the members are registered a single time, before the first
  // caller gets the class info.
  static const bool built = [] {
    info.prop<List>(
        "length", [](List& l) { return static_cast<double>(l.size()); },
        [](List& l, const Value& v) {
          const double n = v.toNumber();
          // Written as a negation so that NaN, which fails every comparison, is refused too. The
          // round trip through an integer catches fractions: 2.5 becomes 2, which differs, so the
          // error is thrown.
          if (!(n >= 0) || n != static_cast<double>(static_cast<std::uint32_t>(n)))
            throw ScriptError("Array length must be a whole number.",
                              ScriptError::Type::RangeError);
          l.resize(static_cast<std::size_t>(n));
        });
    info.def<List>({"push"}, [](List& l, const Args& a) {
      for (const auto& v : a) l.push(v);
      return static_cast<double>(l.size());
    });
    info.def<List>(
        {"pop"}, [](List& l, const Args&) { return l.pop(); }, 0, 0);
    info.def<List>(
        {"join"},
        [](List& l, const Args& a) {
          // An undefined separator counts as none given, so join(undefined) also uses a comma.
          return l.join(a.empty() || arg(a, 0).isUndefined() ? std::string(",")
                                                             : arg(a, 0).toText());
        },
        0, 1);
    info.def<List>(
        {"indexOf"},
        [](List& l, const Args& a) {
          for (std::size_t i = 0; i < l.size(); ++i)
            if (strictEquals(l.at(i), arg(a, 0))) return static_cast<double>(i);
          // Must be a double like the other return, or the lambda's return type could not be
          // deduced.
          return -1.0;
        },
        1, 2);
    info.def<List>(
        {"toString"}, [](List& l, const Args&) { return l.join(","); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

// Items between the old end and i become undefined: putting at 5 in a list of 2 gives a size of 6,
// with holes at 2 to 4.
void List::put(std::size_t i, Value v) {
  if (i >= items_.size()) items_.resize(i + 1);
  items_[i] = std::move(v);
}

Value List::pop() {
  // An empty list answers undefined and stays empty.
  if (items_.empty()) return Value();
  Value v = std::move(items_.back());
  items_.pop_back();
  return v;
}

void List::insert(std::size_t i, Value v) {
  // At or beyond the end there is nothing to shift, so this acts as put: inserting at 4 in a list
  // of 2 gives a size of 5.
  if (i >= items_.size()) {
    put(i, std::move(v));
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(v));
}

void List::erase(std::size_t i) {
  // Later items move down by one, unlike removeOwn, which keeps their positions. An index beyond
  // the end is ignored.
  if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::shared_ptr<List> List::shallowCopy() const {
  // Only the items go into the copy; other members the list carries do not.
  return std::make_shared<List>(items_);
}

std::string List::join(std::string_view sep) const {
  // The lists being joined on this thread: a list met again inside itself reads as "".
  thread_local std::vector<const List*> joining;
  if (std::find(joining.begin(), joining.end(), this) != joining.end()) return "";
  joining.push_back(this);
  // Takes this list off the stack on every way out, also when an item's toText throws; otherwise
  // later joins on this thread would read it as "". A list holding 1 and itself joins as "1,": the
  // inner call finds it on the stack and adds nothing after the comma.
  struct Leave {
    ~Leave() { joining.pop_back(); }
  } leave;
  std::string out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i) out += sep;
    if (!items_[i].isNothing()) out += items_[i].toText();
  }
  return out;
}

// Indexes come first, holes included, then the members kept by Object.
std::vector<std::string> List::memberKeys() const {
  std::vector<std::string> keys;
  keys.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) keys.push_back(std::to_string(i));
  for (auto& k : Object::memberKeys()) keys.push_back(std::move(k));
  return keys;
}

bool List::getOwn(std::string_view name, Value& out) {
  std::uint32_t i;
  if (isArrayIndex(name, &i)) {
    // An index beyond the end is reported as not found, without asking Object; a hole inside the
    // list is found and reads as undefined.
    if (i >= items_.size()) return false;
    out = items_[i];
    return true;
  }
  return Object::getOwn(name, out);
}

bool List::setOwn(std::string_view name, Value& v) {
  std::uint32_t i;
  if (isArrayIndex(name, &i)) {
    // Writing beyond the end grows the list. The caller's value is moved from and should not be
    // used afterwards.
    put(i, std::move(v));
    return true;
  }
  return Object::setOwn(name, v);
}

bool List::removeOwn(std::string_view name) {
  std::uint32_t i;
  if (isArrayIndex(name, &i)) {
    if (i >= items_.size()) return false;
    items_[i] = Value();  // leaves a hole, as delete does
    return true;
  }
  return Object::removeOwn(name);
}

// ---- Function ----

const ClassInfo& Function::staticClassInfo() {
  static const ClassInfo info("Function", &Object::staticClassInfo(), "", false);
  return info;
}

std::shared_ptr<Function> Function::make(Native fn, int minArgs, int maxArgs, std::string name) {
  return std::make_shared<Function>(std::move(fn), minArgs, maxArgs, std::move(name));
}

std::shared_ptr<Function> Function::make0(std::function<void()> fn, std::string name) {
  return make(
      [fn = std::move(fn)](const Args&) {
        fn();
        return Value();
      },
      0, 0, std::move(name));
}

std::shared_ptr<Function> Function::make1(std::function<void(const Value&)> fn, std::string name) {
  return make(
      [fn = std::move(fn)](const Args& a) {
        // Reading a[0] needs no check here: call refuses any count other than one before this body
        // runs.
        fn(a[0]);
        return Value();
      },
      1, 1, std::move(name));
}

Value Function::call(const Args& args) const {
  if (!accepts(args.size())) {
    std::string expected = std::to_string(minArgs_);
    // Builds the accepted range for the message: limits 1 and 3 give "1-3", 1 and -1 give "1+",
    // and 2 and 2 give just "2".
    if (maxArgs_ != minArgs_) expected += maxArgs_ < 0 ? "+" : "-" + std::to_string(maxArgs_);
    throwArgumentCount(name_.empty() ? std::string("Function") : name_, expected, args.size());
  }
  return fn_(args);
}

// ---- builders ----

std::shared_ptr<Record> makeRecord(std::initializer_list<std::pair<std::string_view, Value>> kv) {
  auto r = std::make_shared<Record>();
  for (const auto& [k, v] : kv) r->put(k, v);
  return r;
}

std::shared_ptr<List> makeList(std::initializer_list<Value> items) {
  // Elements of an initializer list are const, so they are copied; the vector overload moves them
  // instead.
  return std::make_shared<List>(std::vector<Value>(items));
}

std::shared_ptr<List> makeList(std::vector<Value> items) {
  return std::make_shared<List>(std::move(items));
}

}  // namespace platform
