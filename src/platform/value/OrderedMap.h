#pragma once
// Insertion-ordered map from text keys to values. Replacing a key keeps its slot; a
// removed key that is set again goes to the end. Small maps are searched linearly; from
// a few entries on, an open-addressing index of slot numbers is kept beside the slots,
// so copying a map copies two vectors.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace platform {

class OrderedMap {
 public:
  struct Entry {
    std::string key;
    Value value;
    bool alive = true;
  };

  OrderedMap() = default;

  std::size_t size() const noexcept { return alive_; }
  bool empty() const noexcept { return alive_ == 0; }

  // Null when absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Sets or replaces; answers the stored value.
  Value& set(std::string_view key, Value v);
  bool remove(std::string_view key);
  void clear();
  // Room for n entries in all, so that filling a map of known size grows it once.
  void reserve(std::size_t n) { slots_.reserve(n); }

  // Keys in order (a snapshot: safe to mutate the map while walking it).
  std::vector<std::string> keys() const;

  // Walks live entries in order. The callback may replace values and append entries
  // (visited too) but must not remove any: walk keys() to remove.
  template <class F>
  void forEach(F&& f) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].alive) f(slots_[i].key, slots_[i].value);
  }
  template <class F>
  void forEachMutable(F&& f) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].alive) f(slots_[i].key, slots_[i].value);
  }

 private:
  static constexpr std::size_t kLinearLimit = 8;
  static constexpr std::int32_t kEmpty = -1;
  static constexpr std::int32_t kTomb = -2;

  std::int32_t findSlot(std::string_view key) const;
  void rebuildIndex();
  void compact();
  static std::size_t hashOf(std::string_view key) noexcept;

  std::vector<Entry> slots_;
  std::vector<std::int32_t> index_;  // empty while the map is small
  std::size_t alive_ = 0;
  std::size_t dead_ = 0;
};

}  // namespace platform
