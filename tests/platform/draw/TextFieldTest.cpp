/*
 * Drives text fields the way a script does, by setting properties and calling methods by name, and
 * also through the C++ methods for clicks, keys and sizes. The fields come from the runtime's
 * class registry, which the fixture fills first. The tests follow how the field adds scale,
 * position and events to the text box it holds: the box lays out and measures the text, and the
 * field moves, resizes or sends events as a result.
 */
#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/graphics/DrawClasses.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/ScriptError.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

class TextFieldTest : public RuntimeTest {
 protected:
  // Has to run before anything is created by name: field() and the tests look up TextField and
  // TextFormat in this registry.
  TextFieldTest() { registerDrawClasses(rt().classes()); }

  // Gives null if the class makes some other kind of object; the first test asserts that it does
  // not.
  std::shared_ptr<TextField> field() {
    auto t = rt().classes().create("TextField");
    return std::dynamic_pointer_cast<TextField>(t);
  }
};

TEST_F(TextFieldTest, PropertiesByNameAndNoMembers) {
  auto t = field();
  ASSERT_TRUE(t);
  auto fmt = rt().classes().create("TextFormat", {Value("Arial"), Value(12), Value(0x336699)});
  t->set("defaultTextFormat", Value(fmt));
  t->set("text", Value("Hello World"));
  EXPECT_EQ(t->get("text").toText(), "Hello World");
  EXPECT_EQ(t->get("length").toNumber(), 11);
  EXPECT_DOUBLE_EQ(t->get("textWidth").toNumber(), 69.322265625);
  EXPECT_DOUBLE_EQ(t->get("textHeight").toNumber(), 13.96875);
  EXPECT_EQ(t->get("numLines").toNumber(), 1);
  EXPECT_EQ(t->callMethod("getTextFormat").get("color").toNumber(), 0x336699);
  // No members on a text field, and bad values are script errors.
  EXPECT_FALSE(t->canCarryMembers());
  EXPECT_THROW(t->set("custom", Value(1)), ScriptError);
  EXPECT_THROW(t->set("autoSize", Value("sideways")), ScriptError);
  // The text has one line, so index 5 is out of range. By name this is an error, where lineMetrics
  // of the box just returns false.
  EXPECT_THROW(t->callMethod("getLineMetrics", {Value(5)}), ScriptError);
  auto m = t->callMethod("getLineMetrics", {Value(0)});
  EXPECT_DOUBLE_EQ(m.get("x").toNumber(), 2);
  EXPECT_DOUBLE_EQ(m.get("width").toNumber(), 69.322265625);
  EXPECT_EQ(t->callMethod("getLineText", {Value(0)}).toText(), "Hello World");
  // The default box is 100 x 100; autoSize fits it to the text plus the gutter.
  EXPECT_EQ(t->get("width").toNumber(), 100);
  // The box shrinks from 100 x 100 to 73.32 x 17.97, the text plus 4 each way.
  t->set("autoSize", Value("left"));
  EXPECT_DOUBLE_EQ(t->get("width").toNumber(), 69.322265625 + 4);
  EXPECT_DOUBLE_EQ(t->get("height").toNumber(), 13.96875 + 4);
}

TEST_F(TextFieldTest, WidthResizesTheBoxAndScaleStretchesIt) {
  struct Case {
    double scaleX, scaleY, setWidth;
    double boxWidth, measuredWidth, measuredHeight;
  };
  // The width asked for is the one on screen, so the box gets it divided by the scale: 250 / 2 =
  // 125 and 40 / 0.5 = 80. The height is not set, so it measures the default 100 times scaleY, 300
  // in the third case.
  const std::vector<Case> cases = {
      {1, 1, 250, 250, 250, 100},
      {2, 1, 250, 125, 250, 100},  // non-uniform: the box is narrower, the glyphs stretched
      {0.5, 3, 40, 80, 40, 300},
      {1, 1, -5, 100, 100, 100},  // a negative width is ignored
  };
  for (const auto& c : cases) {
    auto t = field();
    t->setScaleX(c.scaleX);
    t->setScaleY(c.scaleY);
    t->setWidth(c.setWidth);
    EXPECT_DOUBLE_EQ(t->box().width(), c.boxWidth);
    EXPECT_DOUBLE_EQ(t->width(), c.measuredWidth);
    EXPECT_DOUBLE_EQ(t->height(), c.measuredHeight);
    EXPECT_DOUBLE_EQ(t->scaleX(), c.scaleX);  // the scale stays as it was
  }
}

TEST_F(TextFieldTest, AutoSizeCenterAndRightMoveTheField) {
  struct Case {
    const char* mode;
    double x;
  };
  const double w = 69.322265625 + 4;
  // The box shrinks from 200 to 73.32, so the field moves to the right. Centred, the middle stays
  // at 10 + 100 = 110 and x becomes 73.34; right-aligned, the right edge stays at 210 and x
  // becomes 136.68.
  const std::vector<Case> cases = {
      {"left", 10}, {"center", 10 + (200 - w) / 2}, {"right", 10 + 200 - w}, {"none", 10}};
  for (const auto& c : cases) {
    auto t = field();
    t->set("defaultTextFormat",
           Value(rt().classes().create("TextFormat", {Value("Arial"), Value(12)})));
    t->setX(10);
    t->set("width", Value(200));
    // Set while the field has no text yet. The expected x depends only on the first box and the
    // final width, so no step in between may shift the anchor.
    t->set("autoSize", Value(c.mode));
    t->set("text", Value("Hello World"));
    EXPECT_DOUBLE_EQ(t->x(), c.x) << c.mode;
  }
}

TEST_F(TextFieldTest, EventLinkRaisesTheLinkEvent) {
  auto t = field();
  auto sheet = std::make_shared<StyleSheet>();
  sheet->parseCSS("body { font-family: Arial; font-size: 20 } .link { color: #0000FF }");
  t->set("styleSheet", Value(sheet));
  t->set("width", Value(400));
  t->set("htmlText",
         Value("<body>Voir <span class='link'><a href='event:https://x.fr/p?a=1'>le site</a></span>"
               " ou <a href='https://y.fr'>ailleurs</a></body>"));
  std::vector<std::string> links;
  auto parent = std::make_shared<Sprite>();
  parent->addChild(t);
  // Listens on the parent, not on the field, so the test also needs the link event to bubble.
  parent->addEventListener(
      events::kLink,
      Value(Function::make1([&](const Value& e) { links.push_back(e.get("text").toText()); })));
  // Over "le site", over plain text, over the ordinary link, beyond the text.
  const int site = 6, plain = 1, other = 15;
  TextBox& box = t->box();
  // The caret before a character is at its left edge; 3 more pixels put the point inside the
  // glyph, and half the height puts it in the middle of the line.
  auto centreOf = [&](int index, double& x, double& y) {
    double top, h;
    box.layout().caretAt(static_cast<std::size_t>(index), box.width(), 1, x, top, h);
    x += 3;
    y = top + h / 2;
  };
  double x, y;
  centreOf(site, x, y);
  EXPECT_TRUE(t->clickAt(x, y));
  centreOf(plain, x, y);
  EXPECT_FALSE(t->clickAt(x, y));
  centreOf(other, x, y);
  EXPECT_FALSE(t->clickAt(x, y));
  EXPECT_FALSE(t->clickAt(390, y));
  // Exactly one event was sent, by the one click that returned true, and its text is the address
  // without the "event:" prefix.
  EXPECT_EQ(links, std::vector<std::string>{"https://x.fr/p?a=1"});
}

TEST_F(TextFieldTest, TypedKeysFollowTheRulesAndSendChange) {
  auto t = field();
  t->set("type", Value("input"));
  t->set("restrict", Value("A-Z/0-9"));
  t->set("maxChars", Value(5));
  int changes = 0;
  t->addEventListener(events::kChange, Value(Function::make1([&](const Value&) { ++changes; })));
  t->focusChanged(true);
  // Of the seven characters, a and b are turned into capitals, "-" is refused by the restriction
  // and 3 by the limit of five. That leaves "AB/12" and one change event for each of the five
  // accepted.
  for (char32_t c : std::u32string(U"ab/1-23")) t->key(c, 0);
  EXPECT_EQ(t->get("text").toText(), "AB/12");
  EXPECT_EQ(changes, 5);
  // The caret now stands between 1 and 2, so the backspace that follows removes the 1 and not the
  // last character. These keys carry no character, only a key code.
  EXPECT_FALSE(t->key(0, 37));  // left arrow: caret only
  EXPECT_TRUE(t->key(0, 8));    // backspace before the caret
  EXPECT_EQ(t->get("text").toText(), "AB/2");
  EXPECT_EQ(changes, 6);
  EXPECT_FALSE(t->key(0, 13));  // Enter adds nothing to a single-line field
  // Text set by the program is not restricted and sends no change.
  t->set("text", Value("free text"));
  EXPECT_EQ(t->get("text").toText(), "free text");
  EXPECT_EQ(changes, 6);
  t->set("type", Value("dynamic"));
  EXPECT_FALSE(t->key('X', 0));
}

TEST_F(TextFieldTest, SizeSetOnAnAutoSizedFieldStaysUntilTheTextChanges) {
  auto t = field();
  t->set("defaultTextFormat",
         Value(rt().classes().create("TextFormat", {Value("Arial"), Value(12)})));
  t->set("wordWrap", Value(true));
  t->set("width", Value(40));
  t->set("autoSize", Value("left"));
  t->set("text", Value("Hello World"));
  // A width of 40 leaves 36 for the text, too little for the 69.32 of "Hello World", so it wraps
  // into two lines: 31.9375 with the gutter.
  const double twoLines = t->height();
  EXPECT_DOUBLE_EQ(twoLines, 2 * 13.96875 + 4);
  t->set("height", Value(twoLines + 50));  // a page text's height: its text height + 50
  EXPECT_DOUBLE_EQ(t->height(), twoLines + 50);
  // A new width lays the text out again, and that replaces the height set by hand just as new text
  // does.
  t->set("width", Value(200));  // wider: one line, the height follows
  EXPECT_DOUBLE_EQ(t->height(), 13.96875 + 4);
  t->set("height", Value(90));
  t->set("text", Value("Hello"));
  EXPECT_DOUBLE_EQ(t->height(), 13.96875 + 4);
}
