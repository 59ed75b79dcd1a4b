#include <gtest/gtest.h>

#include "QZZ/CapsuleAlgo.h"

using qzz::CapsuleAlgo;

namespace {

// Hints by place of an order of questions 0, 1, 2...
std::string hintsOf(const std::vector<int>& order, const std::vector<std::string>& hintOf) {
  std::string out;
  for (int q : order) out += hintOf[static_cast<std::size_t>(q)];
  return out;
}

}  // namespace

TEST(HintGroupingTest, GroupsTheFirstPlaces) {
  struct Case {
    std::vector<std::string> hintOf;  // file order; the play order starts as 0, 1, 2...
    int n;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {{"A", "B", "A", "B"}, 4, {2, 0, 1, 3}},          // A B A B -> A A B B
      {{"A", "B", "A", "C", "A"}, 5, {2, 4, 0, 1, 3}},  // A B A C A -> A A A B C
      {{"A", "B", "C", "D"}, 4, {0, 1, 2, 3}},          // nothing shared
      {{"A", "A", "B", "B"}, 4, {0, 1, 2, 3}},          // already grouped
      {{"A", "B", "C", "D", "A"}, 4, {0, 1, 2, 3, 4}},  // the fifth place stays out
      {{"A", "B", "B", "C", "A"}, 4, {0, 1, 2, 3, 4}},  // the run of B is unbroken
      {{"A", "B", "A", "B"}, 9, {2, 0, 1, 3}},          // n beyond the order
      {{"B", "A", "C", "A", "B"}, 5, {4, 0, 3, 1, 2}},  // B A C A B -> B B A A C
      {{"", "X", ""}, 3, {2, 0, 1}},                    // absent hints group as ""
  };
  for (const auto& c : cases) {
    std::vector<int> order(c.hintOf.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    CapsuleAlgo::groupHints(order, c.hintOf, c.n);
    EXPECT_EQ(order, c.expected) << hintsOf(c.expected, c.hintOf);
  }
}

TEST(HintGroupingTest, IndexOfPosListsPlacesAscending) {
  EXPECT_EQ(CapsuleAlgo::indexOfPos({"A", "B", "A", "A"}, "A"), (std::vector<int>{0, 2, 3}));
  EXPECT_TRUE(CapsuleAlgo::indexOfPos({"A"}, "B").empty());
}
