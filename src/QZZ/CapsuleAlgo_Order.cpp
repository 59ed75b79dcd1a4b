/*
 * Brings questions with the same hint next to one another in the play order. groupHints reads the
 * hints again after every move and stops when a whole pass moves nothing; the order is changed in
 * place, and places from n on stay untouched.
 */
#include <algorithm>

#include "QZZ/CapsuleAlgo.h"

namespace qzz {

std::vector<int> CapsuleAlgo::indexOfPos(const std::vector<std::string>& list,
                                         const std::string& value) {
  std::vector<int> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) out.push_back(static_cast<int>(i));
  return out;
}

void CapsuleAlgo::groupHints(std::vector<int>& order, const std::vector<std::string>& hintOf,
                             int n) {
  const int places = std::clamp(n, 0, static_cast<int>(order.size()));
  // Each move lengthens one group's run at its first place, so this ends.
  for (bool moved = true; moved;) {
    moved = false;
    std::vector<std::string> hints;
    for (int p = 0; p < places; ++p) {
      const auto q = static_cast<std::size_t>(order[static_cast<std::size_t>(p)]);
      // A question without an entry counts as having an empty hint, and empty hints form a group
      // like the others.
      hints.push_back(q < hintOf.size() ? hintOf[q] : std::string());
    }
    std::vector<std::string> seen;
    for (int p = 0; p < places && !moved; ++p) {
      const std::string& hint = hints[static_cast<std::size_t>(p)];
      if (std::find(seen.begin(), seen.end(), hint) != seen.end()) continue;
      seen.push_back(hint);
      const std::vector<int> group = indexOfPos(hints, hint);
      for (std::size_t m = 1; m < group.size(); ++m) {
        if (group[m] <= group[m - 1] + 1) continue;
        const int question = order[static_cast<std::size_t>(group[m])];
        // Hints A B A in order 0 1 2 become 2 0 1. The positions in group are stale afterwards,
        // hence the new pass.
        order.erase(order.begin() + group[m]);
        order.insert(order.begin() + group[m - 1], question);
        moved = true;
        break;
      }
    }
  }
}

}  // namespace qzz
