#pragma once
// The search screen's static state, held by the runtime (one per run).

#include <string>

#include "ORVrun/scenes/ORVSearch.h"
#include "platform/core/Runtime.h"
#include "platform/value/Value.h"

namespace orv {

struct SearchState {
  static SearchState& current() { return platform::Runtime::current().get<SearchState>(); }

  bool isCode = false;
  bool isOpenFromReturn = false;
  // The content and its parts: the input block, the result list and its mask, the
  // prompt and no-result panel, the highlight sample.
  platform::Value contain = platform::Value::null();
  platform::Value input = platform::Value::null();
  platform::Value maskScroll = platform::Value::null();
  platform::Value listScroll = platform::Value::null();
  platform::Value nothing = platform::Value::null();
  platform::Value style = platform::Value::null();
  // The texts of the current mode.
  std::string textInput, textWait, textNothing;
  ORVSearch::Countdown time;
};

}  // namespace orv
