#pragma once
// A plain record: text keys in insertion order, shared by reference.

#include <memory>

#include "platform/value/Object.h"

namespace platform {

class Record : public Object {
  PLATFORM_OBJECT(Record)
 public:
  Record() { keepMembersIn(own_); }
  ~Record() override { forgetKeptMembers(); }

  // Direct access to the keys, without the class tables.
  OrderedMap& map() { return *members(); }
  const OrderedMap& map() const { return *members(); }
  std::size_t size() const { return map().size(); }
  bool contains(std::string_view k) const { return map().contains(k); }
  // Undefined when absent.
  Value at(std::string_view k) const {
    const Value* v = map().find(k);
    return v ? *v : Value();
  }
  void put(std::string_view k, Value v) { map().set(k, std::move(v)); }
  bool erase(std::string_view k) { return map().remove(k); }
  std::vector<std::string> keys() const { return map().keys(); }

  // A new record with the same keys and values (values shared, not copied).
  std::shared_ptr<Record> shallowCopy() const;
  // Puts each key and its value into `target`, in order.
  virtual void putInto(Record& target) const;

  bool canCarryMembers() const override { return true; }

 private:
  OrderedMap own_;
};

}  // namespace platform
