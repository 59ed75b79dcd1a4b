#pragma once
// Insertion-ordered map from text keys to values. Replacing a key keeps its slot; a
// removed key that is set again goes to the end. Small maps are searched linearly; from
// a few entries on, an open-addressing index of slot numbers is kept beside the slots,
// so copying a map copies two vectors. The first two slots live inside the map.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/SmallVector.h"
#include "platform/value/Value.h"

namespace platform {

class OrderedMap {
 public:
  struct Entry {
    Entry() = default;
    Entry(std::string_view k, Value&& v, std::uint32_t h) : key(k), value(std::move(v)), hash(h) {}
    Entry(std::string_view k, ObjectPtr&& o, std::uint32_t h)
        : key(k), value(std::move(o)), hash(h) {}
    std::string key;
    Value value;
    std::uint32_t hash = 0;  // of the key, kept while the map has an index
    bool alive = true;
  };

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other);
  OrderedMap& operator=(const OrderedMap& other);
  OrderedMap(OrderedMap&& other) noexcept { *this = std::move(other); }
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    slots_ = std::move(other.slots_);
    index_ = std::move(other.index_);
    indexSize_ = std::exchange(other.indexSize_, 0);
    alive_ = std::exchange(other.alive_, 0);
    dead_ = std::exchange(other.dead_, 0);
    return *this;
  }

  std::size_t size() const noexcept { return alive_; }
  bool empty() const noexcept { return alive_ == 0; }

  // Null when absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Sets or replaces; answers the stored value.
  Value& set(std::string_view key, Value v);
  // Adds a key known not to be in the map (the names of a parsed element's attributes).
  Value& append(std::string_view key, Value v);
  // The same for an object, made into the entry's value where it stands.
  Value& append(std::string_view key, ObjectPtr object);
  bool remove(std::string_view key);
  void clear();
  // Room for n entries in all, so that filling a map of known size grows it once.
  void reserve(std::size_t n);

  // Set while the map's owner has yet to make its entries (the owner makes them before
  // anything reads or writes the map; see Object::deferMembers).
  bool pending() const noexcept { return pending_; }
  void setPending(bool pending) noexcept { pending_ = pending; }

  // The hash the index keeps of a key (also for tables of names beside maps).
  static std::uint32_t hashOf(std::string_view key) noexcept;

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

  std::int32_t findSlot(std::string_view key, std::uint32_t hash) const;
  template <class V>
  Value& add(std::string_view key, V&& v, std::uint32_t hash);
  // An index for at least `room` entries (none while the map is small).
  void rebuildIndex(std::size_t room = 0);
  void compact();

  bool indexed() const noexcept { return indexSize_ != 0; }

  // Kept small: a record holds its map, and the first two slots live inside it.
  SmallVector<Entry, 2> slots_;
  std::unique_ptr<std::int32_t[]> index_;  // indexSize_ slots, none while the map is small
  std::uint32_t indexSize_ = 0;
  std::uint32_t alive_ = 0;
  std::uint32_t dead_ = 0;
  bool pending_ = false;  // in the room after the counts: the map stays as small
};

}  // namespace platform
