#pragma once
// The failure of a dynamically called function. Raised by the value protocol (a bad
// argument count, a member that cannot be read or set, a call of something that is not
// a function) and by code run through it; caught only where dynamic calls are made
// (the toolkit's launch, event dispatch, timers), never allowed out of a frame.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

class ScriptError : public std::runtime_error {
 public:
  enum class Type { Error, ArgumentError, ReferenceError, TypeError, RangeError };

  explicit ScriptError(std::string message, Type type = Type::Error)
      : std::runtime_error(std::move(message)), type_(type) {}
  // An error type of a module's own (its name replaces the kind's name in describe()).
  ScriptError(std::string message, std::string name)
      : std::runtime_error(std::move(message)), type_(Type::Error), name_(std::move(name)) {}

  Type type() const noexcept { return type_; }
  const char* typeName() const noexcept;
  // "TypeError: message"
  std::string describe() const;

 private:
  Type type_;
  std::string name_;
};

// Whether `count` arguments fit [minArgs, maxArgs] (maxArgs < 0: no upper bound).
inline bool acceptsArgumentCount(std::size_t count, int minArgs, int maxArgs) noexcept {
  return static_cast<int>(count) >= minArgs && (maxArgs < 0 || static_cast<int>(count) <= maxArgs);
}

// "Argument count mismatch on <callee>. Expected <expected>, got <count>."
[[noreturn]] inline void throwArgumentCount(const std::string& callee, const std::string& expected,
                                            std::size_t count) {
  throw ScriptError("Argument count mismatch on " + callee + ". Expected " + expected + ", got " +
                        std::to_string(count) + ".",
                    ScriptError::Type::ArgumentError);
}

}  // namespace platform
