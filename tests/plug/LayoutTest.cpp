// Laying one clip out from its entry: visibility, pictures, design buttons, size and
// position, text formats, named states and conditional overrides.
#include "EngineTest.h"
#include "PictureLoaderDouble.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Function.h"

namespace plug_test {
namespace {

using platform::MovieClip;
using platform::Record;
using platform::Value;

// Layouts run against a picture loader double, so a test decides the size of each picture and sees
// each request. Callbacks arrive over frames, which is why the tests step frames by hand and check
// the count in between.
class LayoutTest : public EngineTest {
 protected:
  LayoutTest() : pictures(PictureLoaderDouble::create()) {
    // The tests depend on both pairs: right alignment is worked out against 640, while conditional
    // entries are compared with 1280.
    useScreen(640, 480, 1280, 800);
    engine->FileProcess = Value(pictures);
    engine->isForced = true;
    // Reading the traces also empties them, so this call drops whatever the set-up wrote and a
    // test sees only its own lines.
    traces();
  }
  // Lays the clip out with an end callback that counts.
  void layOut(const std::shared_ptr<MovieClip>& clip, const std::string& key) {
    // The end callback captures the fixture and adds to one shared counter, so a test that lays
    // out several clips expects a running total.
    engine->applyDesign(Value(clip), Value(key),
                        Value(platform::makeRecord(
                            {{"functionEnd", platform::Function::make0([this] { ++ends; })}})));
  }
  void press(const std::shared_ptr<MovieClip>& clip) {
    clip->dispatchEvent(
        std::make_shared<platform::MouseEvent>("mouseDown", true, platform::Point{}));
  }
  // The release goes to the stage and not to the pressed clip, so it stands for letting go at any
  // place on the screen.
  void releaseAnywhere() {
    stage().dispatchEvent(
        std::make_shared<platform::MouseEvent>("mouseUp", true, platform::Point{}));
  }
  std::shared_ptr<PictureLoaderDouble> pictures;
  int ends = 0;
};

// Forcing decides whether a hidden clip is positioned. Either way it stays hidden and its end
// callback runs once, but a forced layout ends at the second frame event and a skipped one ends
// within the call.
TEST_F(LayoutTest, HiddenClipsAreLaidOutOnlyWhenForced) {
  loadDesign(R"(<scene><hidden visible="0" position="10,20"/></scene>)");
  auto forced = box("_Hidden", 10, 10, scene);
  layOut(forced, "hidden");
  EXPECT_FALSE(forced->visible());
  EXPECT_DOUBLE_EQ(forced->x(), 10);
  EXPECT_EQ(ends, 0);
  frames(1);
  EXPECT_EQ(ends, 0);
  frames(1);
  EXPECT_EQ(ends, 1) << "at the second frame event";

  engine->isForced = false;
  auto plain = box("_Hidden", 10, 10, scene);
  layOut(plain, "hidden");
  EXPECT_FALSE(plain->visible());
  EXPECT_DOUBLE_EQ(plain->x(), 0) << "not laid out";
  EXPECT_EQ(ends, 2) << "its end at once";
  frames(3);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(engine->listElement->size(), 2u);
}

// Layout has to wait for the picture because the size depends on it. With the 400 by 200 picture
// inside, a size of 100 scales by a quarter and gives 100 by 50; measured too early, the 40 by 40
// box would have become 100 by 100.
TEST_F(LayoutTest, APictureIsLaidOutOnceItIsIn) {
  loadDesign(
      R"(<scene><photo image="photo.png" size="100" position="5,6" container="_Pic"/></scene>)");
  // The double looks the size up when the picture comes in, so it must be set before frames are
  // run.
  pictures->sizes["photo.png"] = {400, 200};
  auto photo = box("_Photo", 40, 40, scene);
  photo->setX(300);
  layOut(photo, "photo");
  EXPECT_EQ(engine->loadNumber(), 1);
  EXPECT_DOUBLE_EQ(photo->x(), 300) << "nothing else happens at the call";
  ASSERT_TRUE(photo->getChildByName("_Pic"));
  frames(1);  // the picture comes in
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_DOUBLE_EQ(photo->width(), 100) << "from its first measure, picture included";
  EXPECT_DOUBLE_EQ(photo->height(), 50);
  EXPECT_DOUBLE_EQ(photo->x(), 5);
  EXPECT_DOUBLE_EQ(photo->y(), 6);
  EXPECT_EQ(ends, 0);
  frames(2);
  EXPECT_EQ(ends, 1);
  frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(pictures->requests, std::vector<std::string>{"load photo.png"});
}

// The request is the path root, a slash and the entry's image. When "child" names an existing
// clip, the picture goes into that clip, although the container is created too.
TEST_F(LayoutTest, PicturesComeUnderThePathRootIntoTheChildNamed) {
  loadDesign(R"(<scene><card image="bitmap/card" child="_Inner" container="_Made"/></scene>)");
  engine->pathRoot = "ORV/data";
  auto card = box("_Card", 0, 0, scene);
  auto inner = box("_Inner", 0, 0, card);
  layOut(card, "card");
  EXPECT_EQ(pictures->requests, std::vector<std::string>{"load ORV/data/bitmap/card"});
  EXPECT_TRUE(inner->get("isDesignChild").toBool());
  EXPECT_TRUE(card->getChildByName("_Made")) << "made all the same";
  frames(1);
  EXPECT_TRUE(inner->getChildByName("image"));
  // The double leaves this record only for a load asked for with "wait" or "waitDirect", so its
  // presence shows which way the engine asked.
  EXPECT_TRUE(inner->get("bitmapLoad_Object").isObject());
}

// A button loads two pictures, which is why the load number rises by two per clip.
TEST_F(LayoutTest, DesignButtonsShowTheirPressedPicture) {
  loadDesign(R"(<scene><ok><buttonMode imageNormal="n.png" imageOver="o.png"/></ok></scene>)");
  auto first = box("_Ok", 0, 0, scene);
  auto second = box("_Ok", 0, 0, scene);
  layOut(first, "ok");
  EXPECT_EQ(engine->loadNumber(), 2);
  layOut(second, "ok");
  EXPECT_EQ(engine->loadNumber(), 4);
  auto over = first->getChildByName("_Over");
  auto normal = first->getChildByName("_Normal");
  ASSERT_TRUE(over && normal);
  // The pressed picture lies beneath the normal one, so making it visible is not enough: the
  // normal one must also become transparent.
  EXPECT_LT(first->getChildIndex(over.get()), first->getChildIndex(normal.get()));
  EXPECT_FALSE(over->visible());
  frames(3);
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_EQ(ends, 2);

  press(first);
  EXPECT_TRUE(over->visible());
  EXPECT_DOUBLE_EQ(normal->alpha(), 0);
  // The second button is pressed while the first is still down. A single release on the stage must
  // restore both.
  press(second);
  releaseAnywhere();
  for (const auto& b : {first, second}) {
    EXPECT_FALSE(b->getChildByName("_Over")->visible());
    EXPECT_DOUBLE_EQ(b->getChildByName("_Normal")->alpha(), 1);
  }
  EXPECT_TRUE(traces().empty());
}

// Overrides add up, each changing only the attributes it names. At 1280, "1000)" holds and moves x
// to 100, then "1200()2000" holds and sets the width to 60 without touching x. "(1000" does not
// hold, so x is not put back to 0.
TEST_F(LayoutTest, ConditionalOverridesApplyOverTheBase) {
  loadDesign(R"x(<scene><title position="1,2" width="30">
      <wide conditional="1000)" position="100,2"/>
      <wider conditional="1200()2000" width="60"/>
      <narrow conditional="(1000" position="0,0"/>
    </title></scene>)x");
  auto title = box("_Title", 60, 10, scene);
  layOut(title, "title");
  EXPECT_DOUBLE_EQ(title->x(), 100);
  EXPECT_DOUBLE_EQ(title->width(), 60);
  frames(4);
  EXPECT_EQ(ends, 1);
}

// The base entry has no image, so the one load counted comes from the override. The count must
// return to zero, or the engine would seem to be loading for good.
TEST_F(LayoutTest, AConditionalPictureCountsDownWhenIn) {
  loadDesign(R"x(<scene><logo position="1,2">
      <big conditional="1000)" image="big.png" position="50,60"/>
    </logo></scene>)x");
  auto logo = box("_Logo", 10, 10, scene);
  layOut(logo, "logo");
  EXPECT_EQ(engine->loadNumber(), 1);
  frames(4);
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(logo->x(), 50) << "the override's own place once its picture is in";
  EXPECT_TRUE(logo->getChildByName("image"));
}

// States are computed during layout and stored on the clip by lower-case name, so state="Open"
// finds "stateOpen". Applying one later uses the stored values.
TEST_F(LayoutTest, NamedStatesAreComputedAndPutOn) {
  loadDesign(R"(<scene>
      <panel position="0,0" state="Open">
        <stateOpen position="100,50" width="200"/>
        <stateclose align="right" position="0,0"/>
        <StateWide position="0,0" width="600"/>
      </panel>
      <lost position="0,0" state="missing"><stateopen position="5,5"/></lost>
      <bare position="0,0" state="open"/>
    </scene>)");
  auto panel = box("_Panel", 100, 40, scene);
  layOut(panel, "panel");
  auto states = panel->get("ResponsiveDesignStates").as<Record>();
  ASSERT_TRUE(states);
  // "state" in lower case marks a state; a key with "State" is none.
  EXPECT_EQ(states->keys(), (std::vector<std::string>{"open", "close"}));
  EXPECT_DOUBLE_EQ(panel->x(), 100) << "the entry's state is put on at once";
  EXPECT_DOUBLE_EQ(panel->width(), 200);
  const Value close = states->at("close");
  // The "close" entry gives no width, so its right alignment uses the clip's original 100 and not
  // the 200 of the open state: 640 - 100 = 540.
  EXPECT_DOUBLE_EQ(kaLIpe::readMember(close, "x").toNumber(), 640 - 100);
  EXPECT_TRUE(traces().empty());

  // A tween to a state in frames.
  int done = 0;
  engine->applyState(Value(panel), "close", 4, 0,
                     Value(platform::Function::make0([&] { ++done; })));
  // Six frames are more than the tween's four, so both its final values and its single end
  // callback can be checked.
  frames(6);
  EXPECT_DOUBLE_EQ(panel->x(), 540);
  EXPECT_DOUBLE_EQ(panel->width(), 100);
  EXPECT_EQ(done, 1);

  // An unknown state name is reported as a block of five trace lines with the message in the
  // fourth, yet the layout still reaches its end.
  auto lost = box("_Lost", 10, 10, scene);
  layOut(lost, "lost");
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3],
            "L'élément nommé « _Lost » de type [object MovieClip] ne possède pas le "
            "states nommé «missing».");
  // A clip without any state entries is laid out silently even though it asks for "open". Only an
  // explicit applyState reports it.
  auto bare = box("_Bare", 10, 10, scene);
  layOut(bare, "bare");
  EXPECT_TRUE(traces().empty());
  engine->applyState(Value(bare), "open");
  EXPECT_EQ(traces()[3],
            "L'élément nommé « _Bare » de type [object MovieClip] ne possède pas de "
            "States.");
  frames(3);
  EXPECT_EQ(ends, 3);
}

// The format is put on the characters present at layout, not made the field's default, so text set
// later does not have it. With two fields in the clip, only the last one added is formatted.
TEST_F(LayoutTest, TextFormatsApplyToTheTextHeldThen) {
  loadDesign(R"(<scene><label textSize="24" textStyle="bold" textColor="FF8000"/></scene>)");
  auto label = box("_Label", 0, 0, scene);
  auto back = std::make_shared<platform::TextField>();
  auto field = std::make_shared<platform::TextField>();
  label->addChild(back);
  label->addChild(field);
  field->setText("Bonjour");
  layOut(label, "label");
  auto format = field->box().getTextFormat(0, 7);
  // Bold alone also sets italic, to false, so a style replaces both flags.
  ASSERT_TRUE(format->size && format->color && format->bold && format->italic);
  EXPECT_EQ(*format->size, 24);
  EXPECT_EQ(*format->color, 0xFF8000u);
  EXPECT_TRUE(*format->bold);
  EXPECT_FALSE(*format->italic);
  EXPECT_NE(back->box().getTextFormat()->size.value_or(0), 24) << "the last field only";
  field->setText("Au revoir");
  EXPECT_NE(field->box().getTextFormat(0, 9)->size.value_or(0), 24);
}

// A call with "calibrate" stores its key and options on the clip and moves nothing. The next call
// brings only an end callback and still finds the entry in "home", after which the stored record
// is gone.
TEST_F(LayoutTest, AMarkLaysOutWithTheOptionsGivenAtOpening) {
  loadDesign(R"(<scene><plain position="10,20"/></scene>)", "home");
  auto clip = box("_Plain", 10, 10, scene);
  engine->applyDesign(Value(clip), "plain",
                      Value(platform::makeRecord({{"calibrate", true}, {"design", "home"}})));
  EXPECT_DOUBLE_EQ(clip->x(), 0);
  engine->applyDesign(Value(clip), "",
                      Value(platform::makeRecord(
                          {{"functionEnd", platform::Function::make0([this] { ++ends; })}})));
  EXPECT_DOUBLE_EQ(clip->x(), 10);
  EXPECT_TRUE(clip->get("applyDesign_Object").isUndefined());
  frames(2);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace plug_test
