#pragma once
// The quiz engine: reads the quiz file, orders the play, lays out and plays the
// questions, and reports points and time through the module callback record.

#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace qzz {

class CapsuleAlgo {
 public:
  // Positions, ascending, at which the list holds an element equal to the value.
  static std::vector<int> indexOfPos(const std::vector<std::string>& list,
                                     const std::string& value);
  // Pulls the questions that share a hint next to each other among the first n places
  // of the play order; `hintOf` gives each question's hint by file index.
  static void groupHints(std::vector<int>& order, const std::vector<std::string>& hintOf, int n);
};

}  // namespace qzz
