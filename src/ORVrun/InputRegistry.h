#pragma once
// One of the core's input registries: handlers kept by id, each with its launch element,
// an active flag, the scene it belongs to ("global" or a scene name) and an optional
// condition {target, state}. A removed entry keeps its id, mapped to nothing, so the
// walk costs one step per id ever registered and indexes never move.
//
// A walk may run while handlers add, replace or remove entries: each step looks its
// entry up afresh, so a removed entry not yet reached does not run and a replaced one
// runs in its new form; entries added during a walk wait for the next one.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/value/Value.h"

namespace orv {

struct RegistryEntry {
  platform::Value call;
  bool active = true;
  std::string scene = "global";
  platform::Value element;  // {target, state} or nothing
};

class InputRegistry {
 public:
  // Puts the entry under id, replacing the one there.
  void put(const std::string& id, RegistryEntry entry);
  // False when id has no entry.
  bool setActive(const std::string& id, bool active);
  // Maps id to nothing; false when it had no entry.
  bool remove(const std::string& id);
  // The entry of id, or null.
  const RegistryEntry* find(const std::string& id) const;
  // Whether id was ever registered (a removed id still is).
  bool knows(const std::string& id) const { return index_.count(id) != 0; }
  // Ids ever registered.
  std::size_t size() const { return entries_.size(); }

  // Whether the entry runs now: active, of scene "global" or `scene`, its condition set.
  static bool runs(const RegistryEntry& entry, const std::string& scene);

  // Runs `run(call)` for every entry that runs now, in registration order.
  template <class Run>
  void dispatch(const std::string& scene, Run&& run) {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<RegistryEntry>& slot = entries_[i];
      if (!slot || !runs(*slot, scene)) continue;
      // A copy: the handler may replace or remove its own entry.
      const platform::Value call = slot->call;
      run(call);
    }
  }

 private:
  std::vector<std::optional<RegistryEntry>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace orv
