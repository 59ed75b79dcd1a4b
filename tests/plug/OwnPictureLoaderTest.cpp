// Pictures loaded by the engine itself while no picture loader is given.
#include <filesystem>

#include "EngineTest.h"
#include "platform/display/Loader.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/value/Function.h"

namespace plug_test {
namespace {

using platform::Value;

// FileProcess is left unset here, which makes the engine load pictures by itself from real files
// in the package folder.
class OwnPictureLoaderTest : public EngineTest {
 protected:
  OwnPictureLoaderTest() {
    useScreen(640, 480, 1280, 800);
    engine->isForced = true;
    // The picture is 60 by 30, so a size of 30 must give a height of 15. It is saved as "pic.png"
    // while the design asks for "bitmap/pic", so the engine has to add the extension.
    auto picture = platform::BitmapData::create(60, 30, false, 0xFFCC3300);
    const auto file = rt().settings().packageDir / "bitmap" / "pic.png";
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    EXPECT_TRUE(platform::PictureCodec::writePng(*picture, file, error)) << error;
    traces();
  }
  // The condition counts its own calls and turns true at the 31st, so the loop gets a fixed number
  // of turns whether or not a load succeeds.
  void pump() {
    int ticks = 0;
    loop().pumpUntil([&] { return ++ticks > 30; }, 3000);
  }
};

TEST_F(OwnPictureLoaderTest, TriesItsExtensionsAndLaysTheClipOut) {
  loadDesign(R"(<scene><photo image="bitmap/pic" size="30" position="4,5"/></scene>)");
  // The clip starts empty, so its measure can come only from the loaded picture.
  auto photo = box("_Photo", 0, 0, scene);
  int ends = 0;
  engine->applyDesign(
      Value(photo), "photo",
      Value(platform::makeRecord({{"functionEnd", platform::Function::make0([&] { ++ends; })}})));
  EXPECT_EQ(engine->loadNumber(), 1);
  pump();
  EXPECT_EQ(engine->loadNumber(), 0);
  auto image = std::dynamic_pointer_cast<platform::MovieClip>(photo->getChildByName("image"));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->get("bitmapByFile").as<platform::Loader>());
  EXPECT_DOUBLE_EQ(photo->width(), 30) << "sized with its picture in (60 by 30)";
  EXPECT_DOUBLE_EQ(photo->height(), 15);
  EXPECT_DOUBLE_EQ(photo->x(), 4);
  frames(2);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(photo->get("bitmapLoad_Object").isUndefined()) << "no deferred record";
  EXPECT_TRUE(traces().empty());
}

// A failed load calls the error callback once and must not call the end callback, whereas the
// loader double calls both. The report is five trace lines, with the function's name in the second
// and the link in the fourth.
TEST_F(OwnPictureLoaderTest, AMissingPictureOnlyReportsItsError) {
  int errors = 0;
  auto holder = box("_Holder", 0, 0, scene);
  // These option names are spelled "fonction...", unlike the "functionEnd" that applyDesign takes.
  engine->BitmapLoad(Value("bitmap/none"), Value(holder),
                     Value(platform::makeRecord(
                         {{"fonctionError", platform::Function::make0([&] { ++errors; })},
                          {"fonctionEnd", platform::Function::make0([] { ADD_FAILURE(); })}})));
  pump();
  EXPECT_EQ(errors, 1);
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction BitmapLoad() de ResponsiveTools");
  EXPECT_EQ(lines[3], "L'image «bitmap/none» est introuvable.");
}

}  // namespace
}  // namespace plug_test
