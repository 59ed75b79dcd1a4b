#pragma once
// A design engine on a test runtime: a stage of a chosen size, the program's root clip on
// it holding the scene clip the engine is made on, and builders for clips and designs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kaLIpe/Global/Values.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"
#include "support/TestRuntime.h"

namespace plug_test {

using plug::ResponsiveTools;
namespace entry = plug::entry;

// A timeline clip named `name` holding a filled rectangle of w by h at its origin (no
// rectangle when w or h is 0), added to `parent` when one is given.
std::shared_ptr<platform::MovieClip> box(const std::string& name, double w, double h,
                                         const std::shared_ptr<platform::MovieClip>& parent = {},
                                         std::uint32_t color = 0x3366CC);

class EngineTest : public testing_support::RuntimeTest {
 protected:
  explicit EngineTest(int stageWidth = 1280, int stageHeight = 800);
  // The engine's registrations (design buttons on the stage) go first: the stage would
  // otherwise keep the tree, whose root keeps the engine.
  ~EngineTest() override;

  // Reference size, then the stage in pixels with the ratio stage width / reference width.
  void useScreen(double referenceWidth, double referenceHeight, double stageWidth,
                 double stageHeight);
  // Parses the XML text into a design stored under the name (current when none is).
  platform::Value loadDesign(const std::string& xml, const std::string& name = "design");
  // The attributes record of an entry of the current design.
  platform::Record& attributes(const std::string& key);
  // Runs frames of the loop.
  void frames(int n);

  platform::Stage& stage() { return platform::Stage::of(rt()); }

  std::shared_ptr<platform::MovieClip> root;
  std::shared_ptr<platform::MovieClip> scene;
  std::shared_ptr<ResponsiveTools> engine;
};

}  // namespace plug_test
