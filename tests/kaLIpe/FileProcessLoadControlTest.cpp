// The load display of the file service: a percentage shown on a clip by its load mode.
#include <memory>
#include <string>
#include <vector>

#include "ToolkitTest.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Timeline.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::FileProcess;
using platform::makeRecord;
using platform::Value;

// Drives the load display through a table of modes and checks what each does to a clip's size,
// rotation and frame. The show method packs clip, mode, callback and percentage into the nested
// records the display takes, and calls it by name. Every step passes the same callback, whose
// calls collect in one list, so that list also shows that the other modes leave the callback
// alone.
class FileProcessLoadControlTest : public ToolkitTest {
 protected:
  // A bar 200 by 20 on a ten-frame timeline.
  static std::shared_ptr<platform::MovieClip> bar() {
    auto clip = platform::MovieClip::create(std::make_shared<platform::Timeline>(10));
    clip->addChild(std::make_shared<platform::Bitmap>(platform::BitmapData::create(200, 20)));
    return clip;
  }
  void show(const std::shared_ptr<platform::MovieClip>& clip, const std::string& mode,
            double percent) {
    const Value options = Value(
        makeRecord({{"loadClip", Value(clip)}, {"loadMode", mode}, {"loadFonction", function}}));
    file->callMethod("loadControl",
                     {Value(makeRecord({{"Parametres", options}, {"Pourcentage", percent}}))});
  }

  std::shared_ptr<FileProcess> file = FileProcess::create();
  std::vector<double> called;
  Value function =
      Value(platform::Function::make1([this](const Value& v) { called.push_back(v.toNumber()); }));
};

TEST_F(FileProcessLoadControlTest, EachModeShowsThePercentage) {
  struct Step {
    double percent;
    double width, height, rotation;
    int frame;
  };
  // Frames are expected at the nearest tenth: 44 % of ten frames is 4.4, so frame 4, while 46 %
  // gives 4.6, so frame 5, and 0 % stays on frame 1. Rotation is a share of the full turn, 25 %
  // being 90 degrees.
  struct Case {
    const char* mode;
    std::vector<Step> steps;
  } cases[] = {
      // The first size is kept: later steps scale from it, 100 % gives it back.
      {"horizontal",
       {{25, 50, 20, 0, 1}, {100, 200, 20, 0, 1}, {0, 0, 20, 0, 1}, {50, 100, 20, 0, 1}}},
      {"vertical", {{50, 200, 10, 0, 1}, {100, 200, 20, 0, 1}}},
      {"rotation", {{25, 200, 200, 90, 1}}},
      {"frame",
       {{0, 200, 20, 0, 1}, {44, 200, 20, 0, 4}, {46, 200, 20, 0, 5}, {100, 200, 20, 0, 10}}},
      {"function", {{30, 200, 20, 0, 1}}},
      {"other", {{30, 200, 20, 0, 1}}},
  };
  for (const auto& c : cases) {
    // A new clip for each mode, since the steps within one mode build on each other.
    auto clip = bar();
    for (const Step& s : c.steps) {
      show(clip, c.mode, s.percent);
      const std::string where = std::string(c.mode) + " at " + std::to_string(s.percent);
      EXPECT_NEAR(clip->rotation(), s.rotation, 1e-9) << where;
      // A turned clip measures by its bounding box, so the sizes written in the rotation case are
      // not compared.
      if (s.rotation == 0) {
        EXPECT_NEAR(clip->width(), s.width, 1e-9) << where;
        EXPECT_NEAR(clip->height(), s.height, 1e-9) << where;
      }
      EXPECT_EQ(clip->currentFrame(), s.frame) << where;
    }
  }
  EXPECT_EQ(called, (std::vector<double>{30}));
  // Without a clip nothing is shown and nothing is reported.
  file->LoadControl(Value(makeRecord(
      {{"Parametres", Value(makeRecord({{"loadMode", "function"}, {"loadFonction", function}}))},
       {"Pourcentage", 10}})));
  EXPECT_EQ(called.size(), 1u);
  EXPECT_TRUE(traces().empty());
}
