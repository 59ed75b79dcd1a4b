// The driver with the picture service the core hands the engine: real picture files, the
// holders' deferred records reloaded at each opening and unloaded at each closing, and a
// missing picture that still ends.
#include "EngineTest.h"
#include "PictureFiles.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/value/Function.h"

namespace plug_test {
namespace {

using platform::MovieClip;
using platform::Value;

class ServicePicturesTest : public EngineTest {
 protected:
  // Builds the whole scene once and drains nothing, so each test starts with the clips laid out
  // and no opening made yet. The four clips cover the four cases: no picture, one picture, two
  // pictures for one button, and a picture that is named in the layout but expected to fail.
  ServicePicturesTest() {
    useScreen(640, 480, 1280, 800);
    writePictures(rt().settings().packageDir);
    // As the core sets its picture service up.
    files = kaLIpe::FileProcess::create(Value(root));
    files->saveBitmaps = false;
    files->setExtensionList("Bitmap", Value(platform::makeList({"png", "jpg"})));
    files->globalFonctionError = Value(platform::Function::make0([this] { ++globalErrors; }));
    engine->FileProcess = Value(files);
    engine->isForced = true;
    section = box("SectionWay", 0, 0, scene);
    plain = box("_Plain", 40, 20, section);
    photo = box("_Photo", 0, 0, section);
    button = box("_Button", 0, 0, section);
    lost = box("_Lost", 0, 0, section);
    loadDesign(R"(<scene>
        <plain position="10,20"/>
        <photo image="bitmap/logo" size="60" position="0,100"/>
        <button position="300,0">
          <buttonMode imageNormal="bitmap/go_normal" imageOver="bitmap/go_over"/>
        </button>
        <lost image="bitmap/none" position="5,5"/>
      </scene>)",
               "way");
    engine->buildDesign(Value(section),
                        Value(platform::makeRecord({{"design", "way"}, {"calibrate", true}})));
    // Takes the traces captured during the set-up, so that capture starts afresh for the test
    // body.
    traces();
  }
  ~ServicePicturesTest() override { files->RefreshAllEvents(false); }

  // The core's options: up for each clip handled, down for each end.
  std::shared_ptr<platform::Record> counting() {
    // With `functionElement` counting up and `functionEnd` counting down, `count` is the number of
    // clips handled whose end has not come yet. It returns to 0 only when there were as many ends
    // as clips.
    return platform::makeRecord(
        {{"functionElement", platform::Function::make1([this](const Value&) { ++count; })},
         {"functionEnd", platform::Function::make0([this] { --count; })},
         {"fonctionError", Value::null()}});
  }
  void drain() {
    // Emptying the posts and stepping a frame alternate, so that work one of them queues for the
    // other still gets its turn within the twelve rounds.
    for (int i = 0; i < 12; ++i) {
      loop().pumpUntil([this] { return loop().pendingPosts() == 0; }, 2000);
      loop().stepFrame();
    }
  }
  bool shows(const std::shared_ptr<MovieClip>& holder) {
    return holder->getChildByName("image") != nullptr;
  }
  std::shared_ptr<MovieClip> child(const std::shared_ptr<MovieClip>& clip, const char* name) {
    // Gives null when the child does not exist or is not a `MovieClip`, so callers check it before
    // use.
    return std::dynamic_pointer_cast<MovieClip>(clip->getChildByName(name));
  }

  std::shared_ptr<kaLIpe::FileProcess> files;
  std::shared_ptr<MovieClip> section, plain, photo, button, lost;
  int count = 0;
  int globalErrors = 0;
};

TEST_F(ServicePicturesTest, OpeningsReloadAndClosingsUnloadThroughTheHolders) {
  EXPECT_EQ(engine->totalApplyDesign(Value(section), true, Value(counting())), 4);
  EXPECT_EQ(count, 4);
  // One for the photo, two for the button and one for the lost picture make 4; the plain clip is
  // counted among the elements but loads nothing.
  EXPECT_EQ(engine->loadNumber(), 4) << "a picture each, two for the button";
  drain();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_EQ(globalErrors, 0) << "a layout's own failure callback does nothing";
  EXPECT_TRUE(shows(photo));
  EXPECT_DOUBLE_EQ(photo->width(), 60);
  EXPECT_DOUBLE_EQ(photo->height(), 60);
  EXPECT_DOUBLE_EQ(lost->x(), 5) << "laid out when its picture failed";
  // An assertion that stops the test here, because the next lines dereference both children.
  ASSERT_TRUE(child(button, "_Normal") && child(button, "_Over"));
  EXPECT_TRUE(shows(child(button, "_Normal")));
  EXPECT_TRUE(photo->get("bitmapLoad_Object").isObject());
  traces();

  EXPECT_EQ(engine->totalApplyDesign(Value(section), false, Value(counting())), 4);
  EXPECT_EQ(count, 4);
  // The closing left `count` at 4. Without this reset the four starts and four ends of the next
  // opening would leave 4, not 0.
  count = 0;
  EXPECT_FALSE(shows(photo));
  EXPECT_FALSE(shows(child(button, "_Normal")));

  // The layout put this clip at x 10. Moving it to 99 makes a second layout visible, since that
  // would bring it back to 10.
  plain->setX(99);
  EXPECT_EQ(engine->totalApplyDesign(Value(section), true, Value(counting())), 4);
  drain();
  EXPECT_EQ(count, 0) << "every reloaded holder ends once, the missing one too";
  EXPECT_EQ(globalErrors, 1) << "the reload of the missing picture has no failure callback";
  EXPECT_TRUE(shows(photo));
  EXPECT_TRUE(shows(child(button, "_Over")));
  EXPECT_DOUBLE_EQ(plain->x(), 99) << "no layout at a later opening";
}

}  // namespace
}  // namespace plug_test
