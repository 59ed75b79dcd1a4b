#pragma once
// What the core and the footer actions asked of the screens' operations that stand in
// until the screens come (the *_Least.cpp files), in order; held by the runtime, read by
// the tests.

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace orv {

struct LeastCalls {
  static LeastCalls& current() { return platform::Runtime::current().get<LeastCalls>(); }
  static void note(std::string call) { current().calls.push_back(std::move(call)); }
  std::vector<std::string> calls;
};

}  // namespace orv
