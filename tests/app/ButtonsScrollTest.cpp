// Button effects, drag scrolling and input fields in the started guide, driven by the
// headless host's scripted taps, drags and typing (stage pixels: the tablet shows a design
// unit as 1.2 pixels).
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "plug/SceneInterface.h"
#include "support/GuideTest.h"

using kaLIpe::readMember;
using orv::ORVCore;
using platform::DisplayObject;
using platform::Value;

namespace {

// The part names decide what the tests can ask of each clip: _Up with _Down is a press button, _On
// with _Off a switch, _Up with _Lock a lockable button. TestInput has none of these pairs, so it
// also serves as the clip that gets no button effect. The filled 120 x 60 shapes give a button put
// at (100, 700) the area x 100..220, y 700..760, which is where the scripted presses at (150, 720)
// land.
const char* kClips = R"(<movie format="1"><library>
  <clip class="TestButton"><frame>
    <sprite name="_Up"><shape><beginFill color="#1F3A5F"/><drawRect x="0" y="0" width="120" height="60"/></shape></sprite>
    <sprite name="_Down"><shape><beginFill color="#EB6A08"/><drawRect x="0" y="0" width="120" height="60"/></shape></sprite>
  </frame></clip>
  <clip class="TestSwitch"><frame>
    <instance symbol="TestButton" name="_On"/><instance symbol="TestButton" name="_Off"/>
  </frame></clip>
  <clip class="TestLock"><frame>
    <instance symbol="TestButton" name="_Up"/>
    <sprite name="_Lock"><shape><beginFill color="#C9BFAE"/><drawRect x="0" y="0" width="120" height="60"/></shape></sprite>
  </frame></clip>
  <clip class="TestInput"><frame>
    <clip name="_Back"><frame label="normal" stop="true"/><frame label="focus"/></clip>
    <text name="_Input" width="300" height="40" size="20" type="input"></text>
  </frame></clip>
</library></movie>)";

// Starts the whole guide for each test and hands out the home section's _Scene clip as the place
// to put test objects. Positions are in that clip's design units; only the pointer positions go
// through px() to become stage pixels.
class ButtonsScrollTest : public app_test::GuideTest {
 protected:
  // The language is stored before start(), so the guide already finds it while starting. A stage
  // of 768 pixels is 640 design units wide at 1.2 pixels each, the width of the list's mask. A
  // failed ASSERT in here keeps the test body from running, so the tests can use `holder` without
  // checking it.
  void SetUp() override {
    rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
    start(768, 1024);
    ASSERT_TRUE(runUntilStarted());
    auto movie = platform::MovieFile::fromText(kClips, dir(), "clips.gmovie");
    ASSERT_TRUE(movie.ok()) << movie.error.describe();
    // The library has to be admitted before make() can create its clips by class name.
    platform::MovieDomain::of(rt()).admit(movie.library, rt());
    holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
        ORVCore::sceneHome()->section->getChildByName("_Scene"));
    ASSERT_TRUE(holder);
  }
  // Creates a clip by its class name and places it in the scene, in design units. The symbol must
  // be one of the classes in kClips, as the result of the cast is used unchecked.
  Value make(const char* symbol, double x, double y) {
    auto clip = std::dynamic_pointer_cast<DisplayObject>(rt().classes().create(symbol));
    clip->setX(x);
    clip->setY(y);
    holder->addChild(clip);
    return Value(clip);
  }
  // The rectangle is drawn from 0,0 and the shape itself is moved, so x() and y() give its real
  // corner.
  static std::shared_ptr<platform::Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<platform::Shape>();
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
  }
  // A list of that height under a mask of 640 x 400 at y 200, in `parent`.
  std::shared_ptr<platform::Sprite> list(double height, platform::DisplayObjectContainer& parent) {
    // The mask is a sibling of the content and is known by its name, _Mask. It covers y 200..600,
    // so a content of height h can travel between 600 - h, its bottom on the mask's bottom, and
    // 200, its top on the mask's top. For 1200 that is -600..200.
    auto mask = box(0, 200, 640, 400);
    mask->setName("_Mask");
    parent.addChild(mask);
    auto content = std::make_shared<platform::Sprite>();
    content->addChild(box(0, 0, 640, height));
    content->setY(200);
    parent.addChild(content);
    return content;
  }
  // Host frames start from the host's own count.
  int next() { return guide().host().frame() + 1; }
  // Design units to stage pixels: (320, 500) becomes (384, 600).
  platform::Point px(double x, double y) { return {x * 1.2, y * 1.2}; }
  // A missing part counts as not shown, so only a positive expectation also proves that the part
  // exists.
  static bool shown(const Value& clip, const char* part) {
    DisplayObject* d = orv::clipAt(clip, {part});
    return d && d->visible() && d->alpha() > 0;
  }

  // The home section's _Scene clip, set in SetUp and parent of what the tests add.
  std::shared_ptr<platform::DisplayObjectContainer> holder;
};

// The first two drags ask for more than the list can give: 1100 units up from 200 would end at
// -900 but stops at 600 - 1200 = -600, and 1300 down from there would end at 700 but stops at 200.
TEST_F(ButtonsScrollTest, ADragMovesTheListAndStopsAtBothEdges) {
  auto content = list(1200, *holder);
  core().applyScroll("testList", Value(content), Value(), Value(), "home");
  guide().host().drag(next(), px(320, 500), px(320, -600), 10);
  guide().run(14);
  EXPECT_EQ(content->y(), -600) << "its bottom edge on the mask's bottom edge";
  guide().host().drag(next(), px(320, 300), px(320, 1600), 10);
  guide().run(14);
  EXPECT_EQ(content->y(), 200) << "its top on the mask's top";
  // A drag of 100 units inside the bounds moves it by as much, and it stays on release.
  guide().host().drag(next(), px(320, 500), px(320, 400), 5);
  guide().run(10);
  // 200 - 100 = 100. The finger's way passes through the 1.2 pixel scale, hence the tolerance.
  EXPECT_NEAR(content->y(), 100, 1e-6);
  // The scroll's state hangs on the content itself, under the member "scroll"; "down" must be
  // false again once the finger is up.
  EXPECT_FALSE(readMember(readMember(Value(content), "scroll"), "down").toBool());
}

// The press at y 150 is above the mask's top at 200, and the finger moves further away from it.
TEST_F(ButtonsScrollTest, APressOutsideTheMaskDoesNotDrag) {
  auto content = list(1200, *holder);
  core().applyScroll("testList", Value(content), Value(), Value(), "home");
  guide().host().drag(next(), px(320, 150), px(320, 50), 5);
  guide().run(10);
  EXPECT_EQ(content->y(), 200);
}

// With 400 units of list in a mask of 400, both limits fall on the same place, 600 - 400 = 200, so
// a drag has no room. The list is then moved by hand to 120 to show that "apply" alone enforces
// the limits, with no pointer involved.
TEST_F(ButtonsScrollTest, AListNoTallerThanItsMaskDoesNotScrollAndApplyPutsItBack) {
  auto content = list(400, *holder);
  core().applyScroll("testList", Value(content), Value(), Value(), "home");
  guide().host().drag(next(), px(320, 500), px(320, 300), 5);
  guide().run(10);
  EXPECT_EQ(content->y(), 200);
  content->setY(120);
  readMember(readMember(Value(content), "scroll"), "apply").call();
  EXPECT_EQ(content->y(), 200);
}

TEST_F(ButtonsScrollTest, ANestedScaledMaskIsTestedWhereItReallyStands) {
  // Two levels below the scene clip, the outer one at x 100 and half size: the mask's
  // 640 x 400 stand at x 100..420, y 100+100..300 in design units.
  auto outer = std::make_shared<platform::Sprite>();
  outer->setX(100);
  outer->setY(100);
  outer->setScaleX(0.5);
  outer->setScaleY(0.5);
  auto inner = std::make_shared<platform::Sprite>();
  outer->addChild(inner);
  holder->addChild(outer);
  auto content = list(1200, *inner);
  core().applyScroll("nested", Value(content), Value(), Value(), "home");
  // x 400 lies inside the true mask, outside the unscaled sum of offsets' width would not.
  guide().host().drag(next(), px(400, 280), px(400, 230), 5);
  guide().run(10);
  EXPECT_NEAR(content->y(), 100, 1e-6) << "50 units of finger are 100 units of the half-size list";
  // The list's place as seen from the scene: 100 for the outer clip plus half of the list's own
  // 100, so 150.
  const auto at = ORVCore::getAbsoluteByParent(Value(content), ORVCore::scene());
  EXPECT_NEAR(readMember(at, "y").toNumber(), 100 + 0.5 * 100, 1e-6);
  // A press right of the true mask (x 430) starts nothing.
  guide().host().drag(next(), px(430, 280), px(430, 200), 5);
  guide().run(10);
  EXPECT_NEAR(content->y(), 100, 1e-6);
}

// Each frame covers a tenth of what is left. From 200 to -300 there are 500 units, so the first
// frame moves 50, to 150. After n frames 500 * 0.9^n remain, about 0.1 after 81, which is why the
// end is checked within 0.5 and not exactly. Gliding leaves the scroll active; removeScroll takes
// the "scroll" member off the content.
TEST_F(ButtonsScrollTest, LockTargetGlidesATenthOfTheWayEachFrame) {
  auto content = list(1200, *holder);
  core().applyScroll("testList", Value(content), Value(), Value(), "home");
  const Value scroll = readMember(Value(content), "scroll");
  readMember(scroll, "lockTarget").call({Value(platform::makeRecord({{"y", -300}}))});
  guide().run(1);
  EXPECT_NEAR(content->y(), 200 - 50, 1e-6);
  guide().run(80);
  EXPECT_NEAR(content->y(), -300, 0.5);
  EXPECT_TRUE(readMember(scroll, "isActive").toBool());
  core().removeScroll("testList", Value(content));
  EXPECT_TRUE(readMember(Value(content), "scroll").isNothing());
}

TEST_F(ButtonsScrollTest, APlainButtonShowsItsPressAndComesBackAtAnyRelease) {
  const Value button = make("TestButton", 100, 700);
  core().applyButtonEffect(button, "home");
  EXPECT_TRUE(shown(button, "_Up"));
  EXPECT_FALSE(shown(button, "_Down"));
  // Press and release are scripted apart here, so the pressed look can be checked between the two
  // frames.
  guide().host().pointer(next(), px(150, 720), true);
  guide().run(1);
  EXPECT_TRUE(shown(button, "_Down"));
  EXPECT_FALSE(shown(button, "_Up"));
  guide().host().pointer(next(), px(500, 300), false);
  guide().run(1);
  EXPECT_TRUE(shown(button, "_Up")) << "released elsewhere";
  EXPECT_FALSE(shown(button, "_Down"));

  // Released while the core is locked: pressed until a release gets through.
  guide().host().pointer(next(), px(150, 720), true);
  guide().run(1);
  core().changeLock(true);
  guide().host().pointer(next(), px(150, 720), false);
  guide().run(1);
  EXPECT_TRUE(shown(button, "_Down"));
  core().changeLock(false);
  // Unlocking does not replay the release that was ignored. The button comes back only with a new
  // one, here the end of a tap far from it.
  guide().host().tap(next(), px(500, 300));
  guide().run(2);
  EXPECT_TRUE(shown(button, "_Up"));

  core().removeButtonEffect(button);
  guide().host().pointer(next(), px(150, 720), true);
  // Both events are queued before any frame runs, so next() still gives the same number for both;
  // the + 1 puts the release on the frame after the press.
  guide().host().pointer(next() + 1, px(150, 720), false);
  guide().run(2);
  EXPECT_TRUE(shown(button, "_Down")) << "no release entry any more; the press look stays";
}

// A switch starts on. changeState without an argument turns it from on to off, and with true it
// goes on whatever it showed. Locking the lockable button swaps _Up for _Lock and also turns its
// mouse input off.
TEST_F(ButtonsScrollTest, OnOffAndLockableForms) {
  const Value toggle = make("TestSwitch", 100, 700);
  core().applyButtonEffect(toggle, "home");
  EXPECT_TRUE(shown(toggle, "_On"));
  EXPECT_FALSE(shown(toggle, "_Off"));
  readMember(toggle, "changeState").call();
  EXPECT_FALSE(shown(toggle, "_On"));
  EXPECT_TRUE(shown(toggle, "_Off"));
  readMember(toggle, "changeState").call({Value(true)});
  EXPECT_TRUE(shown(toggle, "_On"));

  const Value lockable = make("TestLock", 300, 700);
  core().applyButtonEffect(lockable, "home");
  EXPECT_TRUE(shown(lockable, "_Up"));
  EXPECT_FALSE(shown(lockable, "_Lock"));
  readMember(lockable, "changeLock").call({Value(true)});
  EXPECT_TRUE(shown(lockable, "_Lock"));
  EXPECT_FALSE(shown(lockable, "_Up"));
  EXPECT_FALSE(lockable.as<platform::InteractiveObject>()->mouseEnabled());

  // TestInput has only _Back and _Input, so the effect finds no form to apply and leaves no
  // idButtonEffect on the clip.
  const Value plainClip = make("TestInput", 0, 0);
  core().applyButtonEffect(plainClip, "home");
  EXPECT_TRUE(readMember(plainClip, "idButtonEffect").isNothing()) << "no form: nothing applied";
}

// The field at (100, 400) is 300 x 40, so a tap at (150, 410) hits it and one at (500, 800) misses
// it. The prompt is ordinary text in the field: the press takes it out and a release elsewhere
// puts it back if nothing was typed.
TEST_F(ButtonsScrollTest, AnInputFieldShowsItsPromptWhileEmpty) {
  const Value input = make("TestInput", 100, 400);
  core().applyInputReaction(input, "Un mot, un lieu", "", "home");
  auto* field = dynamic_cast<platform::TextField*>(orv::clipAt(input, {"_Input"}));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "Un mot, un lieu");
  guide().host().tap(next(), px(150, 410));
  guide().run(2);
  EXPECT_EQ(field->text(), "") << "emptied by the press";
  guide().host().tap(next(), px(500, 800));
  guide().run(2);
  EXPECT_EQ(field->text(), "Un mot, un lieu") << "shown again at a release elsewhere";

  // changeText shows another message in place of the prompt without replacing it: textInit still
  // holds the first prompt after the press has cleared the message.
  readMember(input, "changeText").call({Value("Tapez un code")});
  EXPECT_EQ(field->text(), "Tapez un code");
  guide().host().tap(next(), px(150, 410));
  guide().run(2);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(readMember(input, "textInit"), Value("Un mot, un lieu"))
      << "the message was shown once";

  // A second input keeps its own reaction, and the first its own.
  const Value other = make("TestInput", 100, 600);
  core().applyInputReaction(other, "Votre ville", "", "home");
  auto* otherField = dynamic_cast<platform::TextField*>(orv::clipAt(other, {"_Input"}));
  ASSERT_TRUE(otherField);
  guide().host().tap(next(), px(500, 800));
  guide().run(2);
  guide().host().tap(next(), px(150, 610));
  guide().run(2);
  EXPECT_EQ(otherField->text(), "") << "the second input emptied by its press";
  // Going back to the first input after using the second shows that applying a reaction to one
  // clip does not replace the other's.
  guide().host().tap(next(), px(150, 410));
  guide().run(2);
  EXPECT_EQ(field->text(), "") << "the first input emptied by its press";
}

}  // namespace
