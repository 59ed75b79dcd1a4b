#pragma once
// A named command run with a completion action; subclasses replace execute.

#include <string>

#include "platform/value/Value.h"

namespace qzz {

class AbstractCommand {
 public:
  explicit AbstractCommand(std::string label = {}) : label(std::move(label)) {}
  virtual ~AbstractCommand() = default;
  AbstractCommand(const AbstractCommand&) = delete;
  AbstractCommand& operator=(const AbstractCommand&) = delete;

  // Raises an illegal-operation script error unless a subclass replaces it.
  virtual void execute(const platform::Value& action = {}, const platform::Value& argument = {});
  virtual void destroy() {}

  std::string label;

 protected:
  platform::Value _callback;
};

}  // namespace qzz
