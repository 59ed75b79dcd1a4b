/*
 * Keeps the switch in state held by the current runtime, off by default.
 */
#include "BreakTest.h"

#include "platform/core/Runtime.h"

namespace orv {

namespace {
struct BreakTestState {
  bool active = false;
};
}  // namespace

bool& BreakTest::active() {
  return platform::Runtime::current().get<BreakTestState>().active;
}

}  // namespace orv
