#pragma once
// A test switch read by Main: when active, only its test runs and nothing else starts.

namespace orv {

class BreakTest {
 public:
  static bool& active();
  static void test() {}
};

}  // namespace orv
