#pragma once
// Runs native work that may raise a script error (a timeline's factory, a frame script,
// an element's default action) and traces a failure instead of letting it out of a
// frame or an input event. Answers whether the work finished.

#include <exception>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/value/ScriptError.h"

namespace platform {

template <class F>
bool guardedCall(const char* context, F&& work) {
  try {
    work();
    return true;
  } catch (const ScriptError& e) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("Uncaught " + e.describe() + " (" + context + ")");
  } catch (const std::exception& e) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write(std::string("Uncaught Error: ") + e.what() + " (" + context + ")");
  }
  return false;
}

}  // namespace platform
