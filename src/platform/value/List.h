#pragma once
// An ordered list with holes (undefined items), shared by reference. Its items are also
// reached by name ("0", "1", ...) and its size as "length"; like any dynamic object it
// can carry other members.

#include <memory>
#include <vector>

#include "platform/value/Object.h"

namespace platform {

class List : public Object {
  PLATFORM_OBJECT(List)
 public:
  List() = default;
  explicit List(std::vector<Value> items) : items_(std::move(items)) {}

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  // Undefined beyond the end.
  const Value& at(std::size_t i) const {
    static const Value undef;
    return i < items_.size() ? items_[i] : undef;
  }
  // Grows the list when needed.
  void put(std::size_t i, Value v);
  void push(Value v) { items_.push_back(std::move(v)); }
  Value pop();
  void resize(std::size_t n) { items_.resize(n); }
  void insert(std::size_t i, Value v);
  void erase(std::size_t i);
  void clear() { items_.clear(); }
  std::vector<Value>& items() noexcept { return items_; }
  const std::vector<Value>& items() const noexcept { return items_; }

  std::shared_ptr<List> shallowCopy() const;
  // Items' text forms joined by the separator (absent items as "").
  std::string join(std::string_view sep = ",") const;

  std::vector<std::string> memberKeys() const override;
  std::string toText() const override { return join(","); }

 protected:
  bool getOwn(std::string_view name, Value& out) override;
  bool setOwn(std::string_view name, Value& v) override;
  bool removeOwn(std::string_view name) override;

 private:
  std::vector<Value> items_;
};

}  // namespace platform
