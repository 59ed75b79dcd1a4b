// The search screen's operations that the footer actions use, standing in until the
// screen comes.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVSearch.h"

namespace orv {

namespace {
struct SearchState {
  bool isCode = false;
};
}  // namespace

bool& ORVSearch::isCode() {
  return platform::Runtime::current().get<SearchState>().isCode;
}
void ORVSearch::refresh() {
  LeastCalls::note(std::string("ORVSearch.refresh ") + (isCode() ? "code" : "words"));
}

}  // namespace orv
