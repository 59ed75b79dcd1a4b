#pragma once
// The display layers the core binds once the graphics movie is in, and the screen
// metrics; held by the runtime.

#include <memory>

#include "platform/value/Record.h"

namespace orv {

struct CoreLayers {
  static CoreLayers& current();

  std::shared_ptr<platform::Record> screen;
  platform::Value sceneInit = platform::Value::null();
  platform::Value sceneRoot = platform::Value::null();
  platform::Value scene = platform::Value::null();
  platform::Value back = platform::Value::null();
  platform::Value layers = platform::Value::null();
  platform::Value backgrounds = platform::Value::null();
  platform::Value sections = platform::Value::null();
  platform::Value contains = platform::Value::null();
  platform::Value windows = platform::Value::null();
  platform::Value interfaces = platform::Value::null();
  platform::Value splash = platform::Value::null();
  platform::Value tests = platform::Value::null();
};

}  // namespace orv
