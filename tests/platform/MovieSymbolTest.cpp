// What a movie's symbols do once built: behaviour flags at the first frame, masks that
// follow the timeline, and symbols made of a program's own class.

#include <gtest/gtest.h>

#include "MovieTestSupport.h"
#include "platform/movie/MovieFile.h"
#include "platform/movie/SymbolClip.h"
#include "platform/movie/SymbolSprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;
using movie_test::MovieTest;

namespace {

// A program class that library symbols may name as their base.
class Gauge : public MovieClip {
 public:
  static const ClassInfo& staticClassInfo() {
    // A function-local static is built on the first call and keeps one address from then on, so
    // the registry entry and the instances refer to the same object.
    static const ClassInfo info("Gauge", &MovieClip::staticClassInfo(), "test", true);
    return info;
  }
  // This override is why an object made for the symbol Meter reports the class name Gauge.
  const ClassInfo& classInfo() const override { return staticClassInfo(); }
};

}  // namespace

// build turns library markup into a library and make creates one symbol from it, so the tests need
// no Loader.
class MovieSymbolTest : public MovieTest {
 protected:
  std::shared_ptr<MovieLibrary> build(const std::string& library) {
    const auto r = MovieFile::fromText(
        "<movie format=\"1\"><library>" + library + "</library></movie>", dir(), "t.gmovie");
    // ASSERT cannot be used in a function that returns a value, so a failed read is only recorded
    // here and the caller still gets r.library.
    EXPECT_TRUE(r.ok()) << r.error.describe();
    return r.library;
  }
  std::shared_ptr<DisplayObject> make(const std::shared_ptr<MovieLibrary>& lib,
                                      const std::string& name) {
    // A null library gives a null object, which the caller can check. The name must be one the
    // library defines, because the result of symbol() is used directly.
    return lib ? lib->symbol(name)->create() : nullptr;
  }
};

// No frame is stepped here: a flag has taken effect by the time make returns the holder, or within
// addChild for a clip without a parent. In the first case the authored alpha 0 makes the clip
// leave, and it ends up invisible with its alpha back at 1. With alpha 0.5 it stays untouched.
TEST_F(MovieSymbolTest, BehaviourFlagsRunOnceTheClipHasAParentAtItsFirstFrame) {
  struct Case {
    const char* what;
    std::string behaviour;
    std::string alpha;  // authored alpha of the placed instance
    bool leaves;
    double alphaAfter;
  };
  const std::vector<Case> cases = {
      {"transparent reference clip", "removeOnFirstFrameIfTransparent", "0", true, 1},
      {"visible reference clip", "removeOnFirstFrameIfTransparent", "0.5", false, 0.5},
      {"invisible square", "removeOnFirstFrame", "1", true, 1},
      {"no flag", "", "0", false, 0},
  };
  for (const auto& c : cases) {
    // Without a behaviour the attribute is left out altogether instead of being written empty.
    const std::string flag = c.behaviour.empty() ? "" : " behaviour=\"" + c.behaviour + "\"";
    auto lib = build("<clip class=\"Screen\"" + flag +
                     "><frame><shape><beginFill/><drawRect x=\"0\" y=\"0\" width=\"30\" "
                     "height=\"20\"/></shape></frame></clip>"
                     "<clip class=\"Holder\"><frame><instance symbol=\"Screen\" name=\"_Screen\" "
                     "alpha=\"" +
                     c.alpha + "\"/></frame></clip>");
    auto holder = std::dynamic_pointer_cast<MovieClip>(make(lib, "Holder"));
    ASSERT_TRUE(holder) << c.what;
    // A clip that left is no longer found by getChildByName, but the holder still gives it out as
    // a member under its name.
    auto screen = holder->get("_Screen").as<DisplayObject>();
    ASSERT_TRUE(screen) << c.what;
    EXPECT_EQ(holder->getChildByName("_Screen") == nullptr, c.leaves) << c.what;
    EXPECT_EQ(screen->visible(), !c.leaves) << c.what;
    EXPECT_EQ(screen->alpha(), c.alphaAfter) << c.what;
    // It is still measured after it left.
    EXPECT_EQ(screen->width(), 30) << c.what;
  }

  // Made by the program, it leaves the first parent it is put in; once only.
  auto lib = build("<sprite class=\"Square\" behaviour=\"removeOnFirstFrame\"/>");
  // Created on its own, the square has no parent yet, so its flag is still waiting.
  auto square = make(lib, "Square");
  auto box = std::make_shared<Sprite>();
  box->addChild(square);
  EXPECT_EQ(square->parent(), nullptr);
  EXPECT_FALSE(square->visible());
  // Leaving has hidden the square. Showing it again first lets the last check prove that the
  // second addChild does not hide it once more.
  square->setVisible(true);
  box->addChild(square);
  EXPECT_EQ(square->parent(), box.get());
  EXPECT_TRUE(square->visible());
}

// The content names its mask, and that name stands for one shape on frames 1 and 2 and another on
// frame 3. The span has no from or to and covers the whole clip, so the content remains one object
// whose mask must be replaced when the timeline swaps the shapes.
TEST_F(MovieSymbolTest, MasksJoinTheChildrenTheyMaskAsTheTimelineMakesThem) {
  auto lib = build(R"(<clip class="Window">
      <frame duration="2">
        <shape name="_Mask"><beginFill/><drawRect x="0" y="0" width="10" height="10"/></shape>
      </frame>
      <frame>
        <shape name="_Mask"><beginFill/><drawRect x="0" y="0" width="5" height="5"/></shape>
      </frame>
      <span>
        <sprite name="_Content" mask="_Mask"/>
      </span>
    </clip>)");
  auto window = std::dynamic_pointer_cast<MovieClip>(make(lib, "Window"));
  ASSERT_TRUE(window);
  auto content = window->getChildByName("_Content");
  auto first = window->getChildByName("_Mask");
  EXPECT_EQ(content->mask(), first);
  window->gotoAndStop(Value(2));
  // Frame 2 still belongs to the first frame element, which lasts two frames, so the mask is the
  // same object as before.
  EXPECT_EQ(content->mask(), first);
  window->gotoAndStop(Value(3));
  auto second = window->getChildByName("_Mask");
  // Sharing a name does not make the two shapes one item; frame 3 brings a new object.
  EXPECT_NE(second, first);
  EXPECT_EQ(content->mask(), second);
  EXPECT_EQ(window->getChildByName("_Content"), content);
}

TEST_F(MovieSymbolTest, ItemsComeWithTheirAuthoredStateAndSettings) {
  // Panel uses Knob before the library defines it, so symbols may refer to later ones. CDATA keeps
  // the bold tag as characters for the XML reader, leaving it to the text field to interpret as
  // HTML.
  auto lib = build(R"(<sprite class="Panel">
      <instance symbol="Knob" name="_Knob" matrix="2 0 0 2 5 6" buttonMode="true"
                mouseChildren="false" cacheAsBitmap="true" blendMode="layer" visible="false"
                colorTransform="0.5 1 1 1 10 0 0 0"/>
      <text name="_Input" x="3" y="4" width="150" height="30" type="input" wordWrap="true"
            multiline="true" maxChars="12" restrict="0-9" font="DejaVu Sans" size="18"
            color="#123456" bold="true" align="right" mouseEnabled="false" border="true">
        12
      </text>
      <text name="_Html" html="true"><![CDATA[<b>Gras</b> et fin]]></text>
      <sprite name="_Inline" rotation="90"><shape name="_S"/></sprite>
    </sprite>
    <clip class="Knob"><frame/></clip>)");
  auto panel = make(lib, "Panel");
  ASSERT_TRUE(panel);
  auto* box = panel->asContainer();
  auto knob = std::dynamic_pointer_cast<Sprite>(box->getChildByName("_Knob"));
  ASSERT_TRUE(knob);
  EXPECT_EQ(knob->matrix(), (Matrix{2, 0, 0, 2, 5, 6}));
  EXPECT_TRUE(knob->buttonMode());
  EXPECT_FALSE(knob->mouseChildren());
  EXPECT_TRUE(knob->cacheAsBitmap());
  EXPECT_EQ(knob->blendMode(), "layer");
  EXPECT_FALSE(knob->visible());
  // The eight numbers are four multipliers followed by four offsets, so red takes the first, 0.5,
  // and the fifth, 10.
  EXPECT_EQ(knob->colorTransform().redMultiplier, 0.5);
  EXPECT_EQ(knob->colorTransform().redOffset, 10);

  auto input = std::dynamic_pointer_cast<TextField>(box->getChildByName("_Input"));
  ASSERT_TRUE(input);
  TextBox& b = input->box();
  EXPECT_EQ(input->text(), "12");
  EXPECT_EQ(input->x(), 3);
  EXPECT_EQ(b.width(), 150);
  EXPECT_EQ(b.height(), 30);
  EXPECT_TRUE(b.isInput());
  EXPECT_TRUE(b.wordWrap());
  EXPECT_TRUE(b.multiline());
  EXPECT_EQ(b.maxChars(), 12);
  EXPECT_TRUE(b.border);
  EXPECT_FALSE(input->mouseEnabled());
  const CharFormat& f = b.defaultFormat();
  EXPECT_EQ(f.size, 18);
  EXPECT_EQ(f.color, 0x123456u);
  EXPECT_TRUE(f.bold);
  EXPECT_EQ(f.align, TextAlign::Right);
  auto html = std::dynamic_pointer_cast<TextField>(box->getChildByName("_Html"));
  EXPECT_EQ(html->text(), "Gras et fin");
  // Gras fills characters 0 to 3; the range ends before index 4.
  EXPECT_EQ(html->box().getTextFormat(0, 4)->bold, true);

  auto inner = std::dynamic_pointer_cast<Sprite>(box->getChildByName("_Inline"));
  ASSERT_TRUE(inner);
  // An inline sprite comes from no library symbol and so has the plain class name.
  EXPECT_EQ(inner->className(), "Sprite");
  EXPECT_DOUBLE_EQ(inner->rotation(), 90);
  EXPECT_TRUE(inner->getChildByName("_S"));
}

// A base class is looked up when a symbol is created, not when the library is read: the two
// messages expected at the end come after the traces were emptied. Meter produces none.
TEST_F(MovieSymbolTest, SymbolsWithABaseClassAreMadeOfThatClass) {
  rt().classes().add("test.Gauge", &Gauge::staticClassInfo(),
                     [](const Args&) -> ObjectPtr { return std::make_shared<Gauge>(); });
  auto lib = build(R"(<clip class="Meter" base="test.Gauge">
        <frame label="low"><sprite name="_Needle"/></frame><frame label="high"/>
      </clip>
      <clip class="Lost" base="test.Missing"><frame><sprite name="_Part"/></frame></clip>
      <clip class="Wrong" base="display.Shape"/>)");
  // Reading the traces also empties them, so the final comparison sees only what the make calls
  // below report.
  traces();
  auto meter = make(lib, "Meter");
  auto* gauge = dynamic_cast<Gauge*>(meter.get());
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->className(), "Gauge");
  // The program's class still receives the symbol's timeline, with both frames and the needle.
  EXPECT_EQ(gauge->totalFrames(), 2);
  EXPECT_TRUE(gauge->getChildByName("_Needle"));

  auto lost = make(lib, "Lost");
  EXPECT_EQ(lost->className(), "Lost");
  // An unknown base does not lose the symbol: it falls back to a SymbolClip under its own name,
  // with its part in place.
  EXPECT_TRUE(dynamic_cast<SymbolClip*>(lost.get()));
  EXPECT_TRUE(lost->asContainer()->getChildByName("_Part"));
  // display.Shape fails for another reason than test.Missing, as it makes an object that is no
  // MovieClip, but the fallback is the same.
  EXPECT_EQ(make(lib, "Wrong")->className(), "Wrong");
  EXPECT_EQ(traces(),
            (std::vector<std::string>{
                "Movie: the base class test.Missing of Lost is not known; a plain Lost is made",
                "Movie: the base class display.Shape of Wrong makes no MovieClip; a plain Wrong "
                "is made"}));
}
