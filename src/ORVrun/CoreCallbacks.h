#pragma once
// Launch elements that call back into the core while it lives: the loaders and tweens
// keep them, so they hold the core weakly.

#include <functional>
#include <memory>
#include <string>

#include "ORVrun/ORVCore.h"
#include "platform/value/Function.h"

namespace orv {

// A function of no argument, which listeners and loaders may still call with some.
inline platform::Value callback(std::function<void()> fn, std::string name = {}) {
  return platform::Value(platform::Function::make(
      [fn = std::move(fn)](const platform::Args&) {
        fn();
        return platform::Value();
      },
      0, -1, std::move(name)));
}

// A function running step(core) (the arguments dropped).
inline platform::Value coreStep(ORVCore& core, std::function<void(ORVCore&)> step,
                                std::string name) {
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(core.shared_from_this());
  return platform::Value(platform::Function::make(
      [weak, step = std::move(step)](const platform::Args&) {
        if (auto self = weak.lock()) step(*self);
        return platform::Value();
      },
      0, -1, std::move(name)));
}

// A function running step(core, first argument).
inline platform::Value coreStep1(ORVCore& core,
                                 std::function<void(ORVCore&, const platform::Value&)> step,
                                 std::string name) {
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(core.shared_from_this());
  return platform::Value(platform::Function::make(
      [weak, step = std::move(step)](const platform::Args& args) {
        if (auto self = weak.lock()) step(*self, args.empty() ? platform::Value() : args[0]);
        return platform::Value();
      },
      0, -1, std::move(name)));
}

}  // namespace orv
