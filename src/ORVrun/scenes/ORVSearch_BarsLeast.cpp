// The search screen's flag that the header's return sets, standing in until the screen
// comes.
#include "ORVrun/scenes/ORVSearch.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {
struct SearchBarsState {
  bool isOpenFromReturn = false;
};
}  // namespace

bool& ORVSearch::isOpenFromReturn() {
  return platform::Runtime::current().get<SearchBarsState>().isOpenFromReturn;
}

}  // namespace orv
