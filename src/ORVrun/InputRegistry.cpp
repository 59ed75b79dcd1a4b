/*
 * Keeps handlers in a vector in registration order, with a map from id to slot. Removal empties a
 * slot without shrinking the vector, so indexes stay valid during a walk, and an id registered
 * again returns to its old place.
 */
#include "ORVrun/InputRegistry.h"

namespace orv {

namespace {

// The condition's member is set: true, or a value other than nothing and false.
bool conditionHolds(const platform::Value& element) {
  // No condition passes, while one lacking its target or a text state fails.
  if (element.isNothing()) return true;
  const platform::Value target = element.get("target");
  const platform::Value state = element.get("state");
  if (target.isNothing() || !state.isText()) return false;
  const platform::Value member = target.get(state.asText());
  if (member.isNothing()) return false;
  return !member.isBool() || member.asBool();
}

}  // namespace

void InputRegistry::put(const std::string& id, RegistryEntry entry) {
  // The proposed index is the next free slot, used only when the id is new.
  auto [it, added] = index_.try_emplace(id, entries_.size());
  if (added)
    entries_.emplace_back(std::move(entry));
  else
    entries_[it->second] = std::move(entry);
}

bool InputRegistry::setActive(const std::string& id, bool active) {
  auto it = index_.find(id);
  if (it == index_.end() || !entries_[it->second]) return false;
  // The entry keeps its handler and place while inactive.
  entries_[it->second]->active = active;
  return true;
}

bool InputRegistry::remove(const std::string& id) {
  auto it = index_.find(id);
  if (it == index_.end() || !entries_[it->second]) return false;
  entries_[it->second].reset();
  return true;
}

const RegistryEntry* InputRegistry::find(const std::string& id) const {
  auto it = index_.find(id);
  if (it == index_.end() || !entries_[it->second]) return nullptr;
  return &*entries_[it->second];
}

bool InputRegistry::runs(const RegistryEntry& entry, const std::string& scene) {
  if (!entry.active) return false;
  if (entry.scene != "global" && entry.scene != scene) return false;
  return conditionHolds(entry.element);
}

}  // namespace orv
