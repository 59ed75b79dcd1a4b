#include "platform/value/OrderedMap.h"

#include <functional>

namespace platform {

std::size_t OrderedMap::hashOf(std::string_view key) noexcept {
  return std::hash<std::string_view>{}(key);
}

std::int32_t OrderedMap::findSlot(std::string_view key) const {
  if (index_.empty()) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].alive && slots_[i].key == key) return static_cast<std::int32_t>(i);
    return -1;
  }
  const std::size_t mask = index_.size() - 1;
  for (std::size_t p = hashOf(key) & mask;; p = (p + 1) & mask) {
    const std::int32_t s = index_[p];
    if (s == kEmpty) return -1;
    if (s >= 0 && slots_[static_cast<std::size_t>(s)].key == key) return s;
  }
}

const Value* OrderedMap::find(std::string_view key) const {
  const std::int32_t s = findSlot(key);
  return s < 0 ? nullptr : &slots_[static_cast<std::size_t>(s)].value;
}

Value* OrderedMap::find(std::string_view key) {
  const std::int32_t s = findSlot(key);
  return s < 0 ? nullptr : &slots_[static_cast<std::size_t>(s)].value;
}

void OrderedMap::rebuildIndex() {
  if (slots_.size() <= kLinearLimit) {
    index_.clear();
    return;
  }
  std::size_t cap = 16;
  while (cap < slots_.size() * 2) cap <<= 1;
  index_.assign(cap, kEmpty);
  const std::size_t mask = cap - 1;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].alive) continue;
    std::size_t p = hashOf(slots_[i].key) & mask;
    while (index_[p] != kEmpty) p = (p + 1) & mask;
    index_[p] = static_cast<std::int32_t>(i);
  }
}

Value& OrderedMap::set(std::string_view key, Value v) {
  const std::int32_t s = findSlot(key);
  if (s >= 0) {
    Value& slot = slots_[static_cast<std::size_t>(s)].value;
    slot = std::move(v);
    return slot;
  }
  slots_.push_back(Entry{std::string(key), std::move(v), true});
  ++alive_;
  const std::size_t n = slots_.size();
  if (n > kLinearLimit) {
    // Grow when the index (live slots plus tombstones) passes half full.
    if (index_.empty() || n * 2 > index_.size()) {
      rebuildIndex();
    } else {
      const std::size_t mask = index_.size() - 1;
      std::size_t p = hashOf(slots_.back().key) & mask;
      while (index_[p] >= 0) p = (p + 1) & mask;
      index_[p] = static_cast<std::int32_t>(n - 1);
    }
  }
  return slots_.back().value;
}

bool OrderedMap::remove(std::string_view key) {
  const std::int32_t s = findSlot(key);
  if (s < 0) return false;
  Entry& e = slots_[static_cast<std::size_t>(s)];
  e.alive = false;
  e.value = Value();
  --alive_;
  ++dead_;
  if (!index_.empty()) {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t p = hashOf(e.key) & mask;; p = (p + 1) & mask) {
      if (index_[p] == s) {
        index_[p] = kTomb;
        break;
      }
    }
  }
  if (dead_ > 16 && dead_ > alive_) compact();
  return true;
}

void OrderedMap::compact() {
  std::vector<Entry> live;
  live.reserve(alive_);
  for (auto& e : slots_)
    if (e.alive) live.push_back(std::move(e));
  slots_ = std::move(live);
  dead_ = 0;
  rebuildIndex();
}

void OrderedMap::clear() {
  slots_.clear();
  index_.clear();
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
