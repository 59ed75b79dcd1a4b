/*
 * Keeps entries in insertion order in a list of slots and finds them by key, linearly at first and
 * later through an index of slot numbers probed from the key's hash. Setting a new key and
 * append() both end in add(), which puts the entry last and then enters it in the index or
 * rebuilds the index. remove() only marks a slot dead, so slot numbers hold until compact() closes
 * the gaps and renumbers. Entry hashes count only while there is an index, and indexed() decides
 * in each method whether one is computed.
 */
#include "platform/value/OrderedMap.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Keys are short texts: eight bytes at a time, then a final mix so that the low bits
// (the index's slot) depend on every byte.
std::uint32_t OrderedMap::hashOf(std::string_view key) noexcept {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n > 0) {
    // The tail read in place, never through memory (a byte-wise copy stalls the load).
    std::uint64_t word;
    if (n >= 4) {
      std::uint32_t first, last;
      std::memcpy(&first, p, 4);
      // The two reads may overlap: a tail of 5 bytes is read as bytes 0-3 and 1-4, so each byte
      // counts and nothing past the key is touched.
      std::memcpy(&last, p + n - 4, 4);
      word = first | (static_cast<std::uint64_t>(last) << 32);
    } else {
      // For 1 to 3 bytes these three reads cover them all: length 2 reads bytes 0, 1, 1 and length
      // 3 reads 0, 1, 2.
      word = static_cast<unsigned char>(p[0]) |
             (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
             (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

OrderedMap::OrderedMap(const OrderedMap& other)
    : slots_(other.slots_), indexSize_(other.indexSize_), alive_(other.alive_), dead_(other.dead_) {
  if (indexed()) {
    index_ = std::make_unique_for_overwrite<std::int32_t[]>(indexSize_);
    std::copy(other.index_.get(), other.index_.get() + indexSize_, index_.get());
  }
}

OrderedMap& OrderedMap::operator=(const OrderedMap& other) {
  if (this != &other) {
    // Copying first leaves this map unchanged if the copy throws.
    OrderedMap copy(other);
    *this = std::move(copy);
  }
  return *this;
}

std::int32_t OrderedMap::findSlot(std::string_view key, std::uint32_t hash) const {
  if (!indexed()) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].alive && slots_[i].key == key) return static_cast<std::int32_t>(i);
    return -1;
  }
  const std::size_t mask = indexSize_ - 1;
  // Ends because the index is kept at most half full, so an empty position turns up. Tombstones
  // are passed over, as the key may lie beyond them.
  for (std::size_t p = hash & mask;; p = (p + 1) & mask) {
    const std::int32_t s = index_[p];
    if (s == kEmpty) return -1;
    if (s >= 0) {
      const Entry& e = slots_[static_cast<std::size_t>(s)];
      if (e.hash == hash && e.key == key) return s;
    }
  }
}

const Value* OrderedMap::find(std::string_view key) const {
  const std::int32_t s = findSlot(key, indexed() ? hashOf(key) : 0);
  return s < 0 ? nullptr : &slots_[static_cast<std::size_t>(s)].value;
}

Value* OrderedMap::find(std::string_view key) {
  const std::int32_t s = findSlot(key, indexed() ? hashOf(key) : 0);
  return s < 0 ? nullptr : &slots_[static_cast<std::size_t>(s)].value;
}

void OrderedMap::reserve(std::size_t n) {
  slots_.reserve(n);
  // Room for 20 entries needs an index of at least 40 positions; a smaller one is rebuilt at 64.
  if (n > kLinearLimit && indexSize_ < n * 2) rebuildIndex(n);
}

void OrderedMap::rebuildIndex(std::size_t room) {
  if (room < slots_.size()) room = slots_.size();
  if (room <= kLinearLimit) {
    index_.reset();
    indexSize_ = 0;
    return;
  }
  // Entries set while the map was searched linearly have no hash yet.
  if (!indexed())
    for (Entry& e : slots_) e.hash = hashOf(e.key);
  // The size is a power of two, so that `& mask` can stand in for a modulo.
  std::size_t cap = 16;
  while (cap < room * 2) cap <<= 1;
  index_ = std::make_unique_for_overwrite<std::int32_t[]>(cap);
  std::fill(index_.get(), index_.get() + cap, kEmpty);
  indexSize_ = static_cast<std::uint32_t>(cap);
  const std::size_t mask = cap - 1;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Dead slots get no position, so a rebuild also clears the tombstones.
    if (!slots_[i].alive) continue;
    std::size_t p = slots_[i].hash & mask;
    while (index_[p] != kEmpty) p = (p + 1) & mask;
    index_[p] = static_cast<std::int32_t>(i);
  }
}

Value& OrderedMap::set(std::string_view key, Value v) {
  // A small map is searched without hashes.
  const std::uint32_t hash = indexed() ? hashOf(key) : 0;
  const std::int32_t s = findSlot(key, hash);
  if (s >= 0) {
    Value& slot = slots_[static_cast<std::size_t>(s)].value;
    slot = std::move(v);
    return slot;
  }
  return add(key, std::move(v), hash);
}

Value& OrderedMap::append(std::string_view key, Value v) {
  return add(key, std::move(v), indexed() ? hashOf(key) : 0);
}

Value& OrderedMap::append(std::string_view key, ObjectPtr object) {
  return add(key, std::move(object), indexed() ? hashOf(key) : 0);
}

template <class V>
Value& OrderedMap::add(std::string_view key, V&& v, std::uint32_t hash) {
  // Must come before any rebuild, which hashes and indexes the new entry along with the others.
  slots_.emplace_back(key, std::forward<V>(v), hash);
  ++alive_;
  const std::size_t n = slots_.size();
  // An index made ahead (reserve) takes every entry; else one is made past a few entries.
  // It grows when it (live slots plus tombstones) passes half full.
  if (indexed() ? n * 2 > indexSize_ : n > kLinearLimit) {
    rebuildIndex();
  } else if (indexed()) {
    const std::size_t mask = indexSize_ - 1;
    // The key is known to be absent, so the first tombstone or empty position can be taken.
    std::size_t p = hash & mask;
    while (index_[p] >= 0) p = (p + 1) & mask;
    index_[p] = static_cast<std::int32_t>(n - 1);
  }
  return slots_.back().value;
}

bool OrderedMap::remove(std::string_view key) {
  const std::uint32_t hash = indexed() ? hashOf(key) : 0;
  const std::int32_t s = findSlot(key, hash);
  if (s < 0) return false;
  Entry& e = slots_[static_cast<std::size_t>(s)];
  e.alive = false;
  // Releases the value now; the dead slot itself stays until compact().
  e.value = Value();
  --alive_;
  ++dead_;
  if (indexed()) {
    const std::size_t mask = indexSize_ - 1;
    for (std::size_t p = hash & mask;; p = (p + 1) & mask) {
      if (index_[p] == s) {
        // Not kEmpty: if two keys share position 5 and the second went to 6, emptying 5 would stop
        // findSlot() before it reached 6.
        index_[p] = kTomb;
        break;
      }
    }
  }
  // With 33 entries, the 17th removal leaves 16 alive and compacts. Waiting until the dead
  // outnumber the living spreads the cost of the move over many removals.
  if (dead_ > 16 && dead_ > alive_) compact();
  return true;
}

void OrderedMap::compact() {
  SmallVector<Entry, 2> live;
  live.reserve(alive_);
  for (auto& e : slots_)
    if (e.alive) live.push_back(std::move(e));
  slots_ = std::move(live);
  dead_ = 0;
  // Slot numbers have changed, so the old index is of no use; with 8 entries or fewer left it is
  // dropped.
  rebuildIndex();
}

void OrderedMap::clear() {
  slots_.clear();
  index_.reset();
  indexSize_ = 0;
  alive_ = 0;
  dead_ = 0;
}

std::vector<std::string> OrderedMap::keys() const {
  std::vector<std::string> out;
  out.reserve(alive_);
  for (const auto& e : slots_)
    if (e.alive) out.push_back(e.key);
  return out;
}

}  // namespace platform
