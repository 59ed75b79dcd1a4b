/*
 * Builds elements that belong to no parent yet, so a test decides where in the tree they go, and
 * listeners that write into a log the test owns. DisplayTest adds access to the stage of the
 * current test's runtime.
 */
#pragma once
// Small builders for display tree tests.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "support/TestRuntime.h"

namespace display_test {

inline std::shared_ptr<platform::Shape> box(double x, double y, double w, double h,
                                            std::string name = {}) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  // Without a name given, the shape keeps whatever name it was created with.
  if (!name.empty()) s->setName(std::move(name));
  return s;
}

inline std::shared_ptr<platform::Sprite> sprite(std::string name) {
  auto s = std::make_shared<platform::Sprite>();
  s->setName(std::move(name));
  return s;
}

inline std::shared_ptr<platform::MovieClip> clip(std::string name) {
  auto s = std::make_shared<platform::MovieClip>();
  s->setName(std::move(name));
  return s;
}

// Records "<label>" each time an event reaches the listener.
inline platform::Value recorder(std::vector<std::string>& log, std::string label) {
  // The label is copied, but the log is held by reference and must outlive the listener.
  return platform::Value(
      platform::Function::make1([&log, label](const platform::Value&) { log.push_back(label); }));
}

class DisplayTest : public testing_support::RuntimeTest {
 protected:
  platform::Stage& stage() { return platform::Stage::of(rt()); }
};

}  // namespace display_test
