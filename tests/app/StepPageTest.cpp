// The step screen in the real guide on the demo board: pages built and turned, their
// parts stacked, the quiz hosted.
#include <gtest/gtest.h>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVStep.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/value/List.h"
#include "support/GuideTest.h"

using orv::ORVCore;
using platform::Value;

namespace {

class StepPageTest : public app_test::GuideTest {
 protected:
  void startGuide(int width = 375, int height = 667) {
    rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
    start(width, height);
    ASSERT_TRUE(runUntilStarted());
  }
  // The circuit's package downloaded and extracted as the home screen does it.
  void installCircuit(const std::string& id) {
    bool done = false, failed = false;
    orv::Tools::fileZipQueueAdd(
        url("/ways/" + id + "_fr.zip"), "ways/" + id, id, [&](const std::string&) { done = true; },
        {}, [&](const std::string&) { failed = done = true; });
    ASSERT_TRUE(guide().runUntil([&] { return done; }, 600));
    ASSERT_FALSE(failed);
    auto list = ORVCore::listWayDownloaded().as<platform::List>();
    list->push(Value(id));
    ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
  }
  std::shared_ptr<orv::ORVStep> step() {
    return std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  }
};

TEST_F(StepPageTest, Explore) {
  startGuide();
  installCircuit("vieilleville");
  orv::ORVInterfaces::openPageByTarget("vieilleville", "s1");
  guide().run(60);
  EXPECT_EQ(core().actualSceneName(), "step");
  guide().host().writeSnapshot("/tmp/step_explore.png");
}

}  // namespace
