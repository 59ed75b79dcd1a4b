#pragma once
// The quiz engine's own error, raised when its quiz file cannot be loaded. It is a
// script error, so the dispatch that delivered the failing completion catches and
// traces it.

#include <string>

#include "platform/value/ScriptError.h"

namespace qzz {

class GameEngineError : public platform::ScriptError {
 public:
  explicit GameEngineError(std::string message)
      : platform::ScriptError(std::move(message), std::string(kName)) {}
  static constexpr const char* kName = "GameEngineError";
  const char* name() const noexcept { return kName; }
};

}  // namespace qzz
