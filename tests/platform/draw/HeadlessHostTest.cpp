/*
 * Drives a HeadlessHost with scripted input and checks what reaches the display objects. Input is
 * queued against an absolute frame number, while run takes a count of frames to advance, so each
 * event has to be queued before the run that passes its frame. Results are then read from logs
 * filled by listeners, from the state of a text field or from the pixels of a snapshot. The alert
 * test needs no host: it builds the alert's picture directly and measures how its lines break.
 */
#include <gtest/gtest.h>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessAlertPicture.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextContent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// The grey fill gives the sprite its extent, for touches to land on and for pixel checks to find.
std::shared_ptr<Sprite> pad(double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0x888888, 1);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// Makes a listener that appends lines such as "2 pad touchBegin #1 10,20": frame, label, type,
// touch id, stage position. The log and the host are captured by reference and must outlive the
// calls to the listener; the label is copied.
Value logger(std::vector<std::string>& log, std::string label, const HeadlessHost& host) {
  return Value(Function::make1([&log, label, &host](const Value& e) {
    std::string line = std::to_string(host.frame()) + " " + label + " " + e.get("type").toText();
    // The cast gives null for mouse events, so their lines carry no id.
    if (auto* t = e.ptr<TouchEvent>()) line += " #" + std::to_string(t->touchPointID);
    line += " " + numberToText(e.get("stageX").toNumber()) + "," +
            numberToText(e.get("stageY").toNumber());
    log.push_back(line);
  }));
}

}  // namespace

class HeadlessHostTest : public RuntimeTest {
 protected:
  HeadlessOptions small() {
    HeadlessOptions o;
    o.width = 200;
    o.height = 100;
    return o;
  }
};

TEST_F(HeadlessHostTest, ScriptedTapDragAndPinchArriveAtTheirFrames) {
  HeadlessHost host(rt(), small());
  auto target = pad(200, 100);
  host.stage().addChild(target);
  std::vector<std::string> log;
  for (const char* type : {"mouseDown", "mouseUp", "click", "touchBegin", "touchEnd"})
    target->addEventListener(type, logger(log, "pad", host));
  // Pressed at frame 2 and released at frame 3, so a tap takes two frames.
  host.tap(2, {10, 20});
  // The last argument, 2, puts the release at 5 + 2 + 1 = frame 8. Moves in between are not
  // logged, as no listener is added for them.
  host.drag(5, {0, 50}, {100, 50}, 2);
  // The fingers lie on both sides of x 100: 20 apart is 90 and 110, 80 apart is 60 and 140.
  host.pinch(10, {100, 50}, 20, 80, 2);
  host.run(14);
  // Order counts here: a touch line comes before the mouse line it stands beside, and click
  // follows mouseUp. The second finger of the pinch gives touch lines without mouse lines.
  const std::vector<std::string> expected = {
      "2 pad touchBegin #1 10,20",   "2 pad mouseDown 10,20",      "3 pad touchEnd #1 10,20",
      "3 pad mouseUp 10,20",         "3 pad click 10,20",          "5 pad touchBegin #1 0,50",
      "5 pad mouseDown 0,50",        "8 pad touchEnd #1 100,50",   "8 pad mouseUp 100,50",
      "8 pad click 100,50",          "10 pad touchBegin #1 90,50", "10 pad mouseDown 90,50",
      "10 pad touchBegin #2 110,50", "13 pad touchEnd #1 60,50",   "13 pad mouseUp 60,50",
      "13 pad click 60,50",          "13 pad touchEnd #2 140,50",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(host.frame(), 14);
}

TEST_F(HeadlessHostTest, TappingAnEventLinkAndTypingIntoAnInputField) {
  HeadlessHost host(rt(), small());
  auto link = std::make_shared<TextField>();
  auto sheet = std::make_shared<StyleSheet>();
  sheet->parseCSS("body { font-family: Arial; font-size: 20 }");
  link->box().setStyleSheet(sheet);
  link->box().setWidth(200);
  link->box().setHeight(30);
  link->setHtmlText("<body><a href='event:page/2'>Page deux</a> fin</body>");
  host.stage().addChild(link);
  auto input = std::make_shared<TextField>();
  input->box().setInput(true);
  // Lower-case letters typed into this field are expected to arrive as capitals; the hyphen
  // between 0 and 9 marks a range and does not admit a typed hyphen.
  input->box().setRestrict("A-Z/0-9");
  input->box().setMaxChars(6);
  input->setY(50);
  input->box().setHeight(30);
  host.stage().addChild(input);
  std::vector<std::string> links;
  host.stage().addEventListener(
      events::kLink, Value(Function::make1([&](const Value& e) {
        links.push_back(std::to_string(host.frame()) + " " + e.get("text").toText());
      })));
  int changes = 0;
  input->addEventListener(events::kChange,
                          Value(Function::make1([&](const Value&) { ++changes; })));
  host.tap(1, {20, 15});   // on "Page"
  host.tap(3, {190, 15});  // past the end of the text
  host.tap(5, {20, 60});   // focuses the input field
  // The field takes A, B, /, 1 and 2, drops the hyphen, takes X as its sixth character and is then
  // full, so y and z are refused.
  host.type(7, "ab/12-xyz");
  host.key(8, keys::kBackspace);
  host.run(9);
  // The link fires at frame 2, on the release of the tap begun at frame 1. The tap at x 190 is
  // inside the field but off the link, and adds nothing.
  EXPECT_EQ(links, std::vector<std::string>{"2 page/2"});
  EXPECT_EQ(host.stage().focus(), input);
  EXPECT_EQ(input->text(), "AB/12");
  // Six accepted characters and one backspace; refused characters do not count as changes.
  EXPECT_EQ(changes, 7);
  // A tap between two characters puts the caret there, on a focused field or not.
  double cx, top, h;
  // Asks the layout where the caret before character 2 stands, between B and the slash, so the tap
  // does not depend on the widths of the font.
  input->box().layout().caretAt(2, input->box().width(), 1, cx, top, h);
  host.tap(10, {cx + 1, 60});
  host.type(12, "9");
  // Nine frames have run, so this covers 10 to 12: the tap, its release and the typing.
  host.run(3);
  EXPECT_EQ(input->text(), "AB9/12");
  // Focus is dropped so that the next tap has to focus the field and place the caret at once.
  host.stage().setFocus(nullptr);
  // The field holds six characters, its limit; with 0 the limit is gone and a seventh fits.
  input->box().setMaxChars(0);
  host.tap(13, {2, 60});
  host.type(15, "0");
  host.run(3);
  EXPECT_EQ(input->text(), "0AB9/12");
  // The wheel over a field scrolls it, unless mouseWheelEnabled is off.
  link->box().setMultiline(true);
  link->setText("1\r2\r3\r4\r5");
  host.wheel(16, {20, 15}, -2);
  host.run(1);
  EXPECT_EQ(link->box().scrollV(), 3);
  link->box().mouseWheelEnabled = false;
  host.wheel(17, {20, 15}, 1);
  host.run(1);
  EXPECT_EQ(link->box().scrollV(), 3);
}

TEST_F(HeadlessHostTest, SnapshotsAreWrittenAfterTheirFrame) {
  HeadlessHost host(rt(), small());
  auto box = pad(50, 50);
  host.stage().addChild(box);
  int frames = 0;
  box->addEventListener(events::kEnterFrame,
                        Value(Function::make1([&](const Value&) { box->setX(++frames * 10); })));
  // The "shots" folder is not created by the test; writing the snapshot has to see to it.
  host.snapshot(3, dir() / "shots" / "three.png");
  // Runs one frame past the snapshot, which moves the box to x 40; the picture must still show it
  // at 30.
  host.run(4);
  ASSERT_EQ(host.written().size(), 1u);
  std::string error;
  auto shot = PictureCodec::readFile(dir() / "shots" / "three.png", error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 200);
  EXPECT_EQ(shot->getPixel(29, 10), 0xFFFFFFu);  // the box stood at x 30 after frame 3
  EXPECT_EQ(shot->getPixel(30, 10), 0x888888u);
  EXPECT_EQ(shot->getPixel(79, 10), 0x888888u);
  // A file that cannot be written is a trace, not a crash.
  std::filesystem::create_directories(dir() / "blocked.png");
  // A folder already holds this name, so no file can be put there.
  EXPECT_FALSE(host.writeSnapshot(dir() / "blocked.png"));
  EXPECT_FALSE(traces().empty());
}

// An alert's lines are balanced, as a phone's are: no word left alone on the last line
// of the message, the same number of lines as the card's width gives, and no word broken.
TEST_F(HeadlessHostTest, AnAlertBalancesTheLinesOfItsMessage) {
  const std::string title = "Téléchargement interrompu";
  const std::string message = "Télécharger le circuit « La vieille ville » (721 Ko) ?";
  auto picture = HeadlessAlertPicture::make(title, message, {"Oui", "Non"}, 375, 667);
  // Looks through the direct children for a field with exactly this text. The pointer it returns
  // is owned by the picture, which must stay alive while it is used.
  auto fieldOf = [&](const std::string& shown) -> TextField* {
    for (const auto& child : picture->asContainer()->children())
      if (auto* text = dynamic_cast<TextField*>(child.get()); text && text->text() == shown)
        return text;
    return nullptr;
  };
  auto* field = fieldOf(message);
  ASSERT_TRUE(field);
  auto& box = field->box();
  ASSERT_EQ(box.numLines(), 2);
  TextBox::LineMetrics first{}, last{};
  ASSERT_TRUE(box.lineMetrics(0, first));
  ASSERT_TRUE(box.lineMetrics(1, last));
  EXPECT_GT(last.width, first.width * 0.6) << "the last line holds more than a word or two";

  auto* heading = fieldOf(title);
  ASSERT_TRUE(heading);
  // The title has to wrap at this width, or the check of its first line would prove nothing.
  ASSERT_GT(heading->box().numLines(), 1);
  std::size_t begin = 0, end = 0;
  ASSERT_TRUE(heading->box().lineRange(0, begin, end));
  // Line ranges count characters, not UTF-8 bytes: "Téléchargement " is 15 characters but 17
  // bytes, so the title is decoded before it is cut. The space at the break belongs to the first
  // line.
  const std::u32string chars = TextContent::decode(title);
  ASSERT_LE(end, chars.size());
  EXPECT_EQ(chars.substr(begin, end - begin), TextContent::decode("Téléchargement "))
      << "lines end between words";
}
