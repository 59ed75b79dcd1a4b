// Golden pictures of the home and circuit screens at a phone and a tablet size: the list
// of circuits (one downloaded, one not, one static), the download alert, a download under
// way, and a circuit's steps with a consulted one. Regenerate with
//   GUIDE_UPDATE_GOLDEN=1 ./build/default/tests/app/app_tests --gtest_filter='*HomePictures*'
// and look at every picture; each run also writes them to build/default/tests/app/snapshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "support/GoldenPicture.h"
#include "support/HomeSession.h"

using kaLIpe::readMember;
using orv::ORVCore;
using platform::Value;

namespace {

class HomePictures : public app_test::HomeSession,
                     public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [width, height] = GetParam();
    // The old town's package stops half way, so its progress stays on the screen: its
    // silence is counted on the test's clock, which does not move, however long the run.
    server().setFault("/ways/vieilleville_fr.zip", {.stall = true});
    networkWaitMs = 2;
    stallsOnTestClock();
    startHome(width, height);
    ASSERT_TRUE(closePage());
    ASSERT_TRUE(answer("1"));
    ASSERT_TRUE(runUntil(
        [&] {
          for (const char* id : {"remparts", "vieilleville"})
            if (readMember(ORVCore::listImagesIsLoad()->at(id), "picto").isNothing()) return false;
          return true;
        },
        100000));
    guide().run(4);
  }
  // Every picture of the screen shown is in (they load on later turns).
  bool picturesIn() {
    auto in = [](const Value& holder) {
      const auto* d = kaLIpe::displayOf(holder);
      return d && kaLIpe::childCount(holder) > 0 && d->width() > 0;
    };
    if (core().actualSceneName() == "way") {
      for (const Value& line : way()->listStep)
        if (!in(orv::clipValueAt(readMember(line, "line"), {"_Image"}))) return false;
      return true;
    }
    for (const char* id : {"remparts", "vieilleville"})
      if (!in(partOf(id, "_Image")) || !in(partOf(id, "_Picto"))) return false;
    return true;
  }
  void expectPicture(const std::string& what) {
    ASSERT_TRUE(runUntil([&] { return picturesIn(); }, 100000)) << what;
    const auto [width, height] = GetParam();
    const std::string name = what + "_" + std::to_string(width) + "x" + std::to_string(height);
    std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
    guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + name + ".png");
    auto picture = guide().host().render();
    testing_support::matchesGolden(*picture,
                                   std::string(GUIDE_TEST_DATA) + "/golden/" + name + ".png");
  }
};

TEST_P(HomePictures, TheHomeListACircuitTheDownloadAlertAndAProgress) {
  ASSERT_TRUE(download("remparts"));
  guide().run(4);
  expectPicture("home_list");

  // The ramparts: its first step opened by itself, then back on its list.
  tap(line("remparts"));
  ASSERT_TRUE(runUntil(
      [&] { return core().actualSceneName() == "step" && !core().openingUnderWay; }, 100000));
  core().openScene("way", "right");
  ASSERT_TRUE(runUntil([&] { return core().actualSceneName() == "way" && !core().openingUnderWay; },
                       100000));
  // The header's title slides back in with the circuit's name.
  guide().run(40);
  expectPicture("way_list");
  core().openScene("home", "right");
  ASSERT_TRUE(runUntil(
      [&] { return core().actualSceneName() == "home" && !core().openingUnderWay; }, 100000));
  // The footer's buttons slide in again.
  guide().run(40);

  tap(partOf("vieilleville", "_PictoLoad"));
  expectPicture("home_download_alert");
  ASSERT_TRUE(answer("0"));
  // Half the package is in: 45 % of the bar (the download fills 90 % of it).
  const double full = kaLIpe::displayOf(partOf("vieilleville", "_Back"))->width();
  auto* bar = kaLIpe::displayOf(partOf("vieilleville", "_BackLoad"));
  ASSERT_TRUE(runUntil([&] { return std::abs(bar->width() - 0.45 * full) < 0.5; }, 100000));
  guide().run(2);
  expectPicture("home_progress");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, HomePictures,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace
