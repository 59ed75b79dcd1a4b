// The core's traces, which pass on to the root's, and its test layer.
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orv {

namespace {
const char* kLabel = "* CORE";
}

void ORVCore::t(const std::string& text) {
  ORVRoot::t(text, kLabel);
}

void ORVCore::ti(const std::string& text, bool condition) {
  ORVRoot::ti(text, condition);
}

void ORVCore::tr() {
  ORVRoot::tr(kLabel);
}

void ORVCore::tError(const std::string& operation, const std::string& text) {
  ORVRoot::tError(operation, text, kLabel);
}

void ORVCore::defineTest() {
  auto* shell = kaLIpe::containerOf(sceneInit());
  if (!shell) return;
  if (auto tests = shell->getChildByName("_Tests")) shell->removeChild(tests);
}

}  // namespace orv
