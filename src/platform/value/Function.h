#pragma once
// A callable value with identity: it takes a list of values and answers a value. A call
// with fewer or more arguments than it accepts raises a script error before its body runs.

#include <functional>
#include <memory>
#include <string>

#include "platform/value/Object.h"
#include "platform/value/ScriptError.h"

namespace platform {

class Function : public Object {
  PLATFORM_OBJECT(Function)
 public:
  using Native = std::function<Value(const Args&)>;

  Function(Native fn, int minArgs, int maxArgs, std::string name)
      : fn_(std::move(fn)), minArgs_(minArgs), maxArgs_(maxArgs), name_(std::move(name)) {}

  // maxArgs -1: any number of arguments.
  static std::shared_ptr<Function> make(Native fn, int minArgs = 0, int maxArgs = -1,
                                        std::string name = {});
  // A function taking no argument (any extra argument is an error, as for a
  // zero-parameter function of the runtime's language).
  static std::shared_ptr<Function> make0(std::function<void()> fn, std::string name = {});
  // A function taking exactly one argument.
  static std::shared_ptr<Function> make1(std::function<void(const Value&)> fn,
                                         std::string name = {});

  Value call(const Args& args) const;
  bool accepts(std::size_t count) const noexcept {
    return acceptsArgumentCount(count, minArgs_, maxArgs_);
  }
  int minArgs() const noexcept { return minArgs_; }
  int maxArgs() const noexcept { return maxArgs_; }
  const std::string& name() const noexcept { return name_; }

  std::string toText() const override { return "function Function() {}"; }

 private:
  Native fn_;
  int minArgs_;
  int maxArgs_;
  std::string name_;
};

}  // namespace platform
