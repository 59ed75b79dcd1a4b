/*
 * Checks two display helpers of ORVCore on small display trees built by hand, without starting the
 * guide. One centres a section's scene on the stage using the width of its _Screen part; the other
 * puts a scaled copy of a loaded picture into an area. Both find their objects by name or by
 * member, so the names given here are part of what is tested.
 */
#include <gtest/gtest.h>

#include "ORVrun/ORVCore.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "support/TestRuntime.h"

using orv::ORVCore;
using platform::Value;

namespace {

class CoreDisplayTest : public testing_support::RuntimeTest {
 protected:
  static std::shared_ptr<platform::Shape> box(const char* name, double width) {
    auto s = std::make_shared<platform::Shape>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, width, 50);
    return s;
  }
};

TEST_F(CoreDisplayTest, SectionSceneIsCentredOnTheStage) {
  ORVCore::screen() = platform::makeRecord({{"stageWidth", 800}});
  auto section = std::make_shared<platform::MovieClip>();
  auto scene = box("_Scene", 900);
  section->addChild(box("_Screen", 600));
  section->addChild(scene);
  // The margin comes from _Screen and not from the wider scene: (800 - 600) / 2 = 100. The scene's
  // own 900 would give -50.
  ORVCore::checkAndDefine(Value(section));
  EXPECT_EQ(scene->x(), 100);

  // Without a _Screen there is no width to centre by, and the scene keeps its x.
  auto bare = std::make_shared<platform::MovieClip>();
  auto alone = box("_Scene", 900);
  alone->setX(7);
  bare->addChild(alone);
  ORVCore::checkAndDefine(Value(bare));
  EXPECT_EQ(alone->x(), 7);
}

TEST_F(CoreDisplayTest, PictureCopyFitsTheLimitingSideAndReplacesThePreviousOne) {
  // A vignette: its holder `image` keeps the loaded picture as `bitmapByFile`.
  auto vignette = std::make_shared<platform::MovieClip>();
  auto holder = std::make_shared<platform::MovieClip>();
  holder->setName("image");
  auto picture =
      std::make_shared<platform::Bitmap>(platform::BitmapData::create(200, 100, false, 0xFF00FF00));
  holder->addChild(picture);
  vignette->addChild(holder);
  ASSERT_TRUE(Value(holder).set("bitmapByFile", Value(picture)));
  auto area = std::make_shared<platform::MovieClip>();

  struct Case {
    double width, height;
    int copyWidth, copyHeight;
  };
  // The smaller of the two ratios scales the 200 x 100 picture: min(100/200, 100/100) = 0.5 gives
  // 100 x 50, and min(400/200, 100/100) = 1 gives 200 x 100.
  const std::vector<Case> cases = {
      {100, 100, 100, 50},   // wider than the area: its width limits
      {400, 100, 200, 100},  // taller in proportion: its height limits
  };
  for (const Case& c : cases) {
    ORVCore::addCloneBitmap(
        Value(vignette), Value(area),
        Value(platform::makeRecord({{"width", c.width}, {"height", c.height}})));
    auto copy = Value(area).get("image").as<platform::Bitmap>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->bitmapData()->width(), c.copyWidth);
    EXPECT_EQ(copy->bitmapData()->height(), c.copyHeight);
    EXPECT_TRUE(copy->smoothing());
    // Both cases use the same area, so a single child after the second shows that the first copy
    // was removed.
    EXPECT_EQ(area->numChildren(), 1);
    EXPECT_EQ(picture->width(), 200) << "the picture gets its size back";
    EXPECT_EQ(picture->height(), 100);
  }
}

}  // namespace
