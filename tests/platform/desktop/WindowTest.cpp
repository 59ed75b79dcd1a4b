/*
 * Checks the desktop window against the stage it shows: its pixels, its scaling, and its way of
 * turning GTK events into touches, wheel turns, focus changes and typed keys. The tests put a
 * listener or a drawn square on the stage, wait until frames have been shown, hand made-up events
 * to GTK through deliver() and let the loop settle before they read the log. For pixels and taps
 * the headless host supplies the expected result. One test closes the shell during an extraction
 * to see the order in which things end.
 */
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "ShellTest.h"
#include "WindowProbe.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/DemoScene.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"

using namespace platform;
using desktop_test::buttonEvent;
using desktop_test::differing;
using desktop_test::ShellTest;

namespace {

// Draws the demo scene without a window and returns the picture, or null where none was rendered.
// The host ends with this function, so the caller gets a clone with pixels of its own.
std::shared_ptr<BitmapData> headlessFrame(ScreenSize size, const std::filesystem::path& root) {
  HeadlessOptions o;
  o.width = size.width;
  o.height = size.height;
  HeadlessHost host(o, RuntimeSettings::forTests(root));
  DemoScene::addTo(host.stage());
  host.run(1);
  auto frame = host.render();
  return frame ? frame->clone() : nullptr;
}

// A square that records the input events it gets.
std::shared_ptr<Sprite> target(Stage& stage, std::vector<std::string>& log) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0x3E7CB1, 1);
  // The square covers 100 to 200 both ways, so a click at (150, 150) hits its middle and one at
  // (20, 20) misses it.
  s->graphics().drawRect(100, 100, 100, 100);
  s->graphics().endFill();
  // The listeners hold the log by reference, so it must last as long as events can reach the
  // square.
  for (const char* type : {events::kTouchBegin, events::kTouchEnd, events::kTouchTap,
                           events::kMouseDown, events::kMouseUp, events::kClick})
    s->addEventListener(
        type, Value(Function::make1([&log, type](const Value&) { log.emplace_back(type); })));
  stage.addChild(s);
  return s;
}

}  // namespace

class WindowTest : public ShellTest {};
class WindowSizeTest : public ShellTest, public ::testing::WithParamInterface<ScreenSize> {};

// The window's pixels, as the display shows them, against the headless host's frame (of the
// demo scene while the guide has no screens to tap through).
TEST_P(WindowSizeTest, ShowsTheStageAsTheHeadlessHostDrawsIt) {
  const ScreenSize size = GetParam();
  // The headless host has come and gone before the shell is made, and it works in a folder of its
  // own, so the two runtimes do not meet.
  const auto reference = headlessFrame(size, dir() / "headless");
  ASSERT_TRUE(reference);
  DesktopShell& s = shell(size);
  DemoScene::addTo(s.window().stage());
  // Several frames are let through first, so that the screenshot shows the scene and not a window
  // still being set up.
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 5; }));
  settle(100);
  EXPECT_EQ(s.window().stage().stageWidth(), size.width);
  EXPECT_EQ(s.window().stage().stageHeight(), size.height);
  std::string error;
  const auto file = dir() / "window.png";
  ASSERT_TRUE(s.window().screenshot(file, error)) << error;
  const auto shown = PictureCodec::readFile(file, error);
  ASSERT_TRUE(shown) << error;
  ASSERT_EQ(shown->width(), size.width);
  ASSERT_EQ(shown->height(), size.height);
  // A pixel counts as different when a colour channel is off by more than 24 of 255, which
  // forgives small differences in drawing. Less than 1 % may be: of the 375 x 667 = 250125 pixels
  // of the phone, at most 2501.
  EXPECT_LT(differing(*shown, *reference, 24), 0.01);
}

// The names go by position, so the order of the sizes and the test on the index must be changed
// together.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, WindowSizeTest,
                         ::testing::Values(ScreenSize{375, 667}, ScreenSize{768, 1024}),
                         [](const auto& info) { return info.index == 0 ? "phone" : "tablet"; });

// Resized (by GTK's own request or by another client, as without a window manager), the
// window shows the stage at its size, scaled to fit and centred; a click reaches the stage
// point under it.
TEST_F(WindowTest, AResizedWindowShowsTheStageScaledToFit) {
  std::vector<std::string> log;
  DesktopShell& s = shell();
  auto t = target(s.window().stage(), log);
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 2; }));
  GtkWidget* area = s.window().stageWidget();
  struct Case {
    const char* how;
    int width, height;
  };
  for (const Case& c : {Case{"gtk", 1024, 768}, Case{"outside", 500, 400}}) {
    SCOPED_TRACE(c.how);
    // The first way asks GTK for the size. The second resizes the window beneath it, so GTK learns
    // of the change afterwards, as it would from another client.
    if (std::string(c.how) == "gtk")
      gtk_window_resize(GTK_WINDOW(s.window().toplevel()), c.width, c.height);
    else
      gdk_window_resize(gtk_widget_get_window(s.window().toplevel()), c.width, c.height);
    // The smaller ratio wins, so that the whole stage fits: 1024 x 768 gives min(2.731, 1.151) =
    // 1.151, and 500 x 400 gives min(1.333, 0.600) = 0.600.
    const double scale = std::min(c.width / 375.0, c.height / 667.0);
    ASSERT_TRUE(runUntil([&] { return std::abs(s.window().scale() - scale) < 1e-9; }));
    settle(100);
    // Resizing changes the scale alone; content laid out for 375 x 667 keeps its coordinates.
    EXPECT_EQ(s.window().stage().stageWidth(), 375);
    EXPECT_EQ(s.window().stage().stageHeight(), 667);
    const Rect shown = s.window().windowRect({0, 0, 375, 667});
    // The height limits both cases, so y comes to 0 and the spare width is halved: at 1024 x 768
    // the stage is 431.8 px wide and starts at (1024 - 431.8) / 2 = 296.1.
    EXPECT_NEAR(shown.x, (c.width - 375 * scale) / 2, 1e-9);
    EXPECT_NEAR(shown.y, (c.height - 667 * scale) / 2, 1e-9);
    EXPECT_NEAR(shown.width, 375 * scale, 1e-9);

    // The stage's square, scaled, where the window shows it (once the display has drawn
    // it); a click on it reaches it.
    const Point square = {shown.x + 150 * scale, shown.y + 150 * scale};
    std::uint32_t shownColor = 0;
    int shownWidth = 0;
    // A picture that cannot be taken or read yet is tried again. The outcome is checked through
    // the two variables, which keep the last picture's values, so a failure tells the width and
    // colour seen.
    runUntil(
        [&] {
          std::string error;
          if (!s.window().screenshot(dir() / "resized.png", error)) return false;
          const auto pixels = PictureCodec::readFile(dir() / "resized.png", error);
          if (!pixels) return false;
          shownWidth = pixels->width();
          shownColor = pixels->getPixel(static_cast<int>(square.x), static_cast<int>(square.y));
          return shownColor == 0x3E7CB1u;
        },
        5000);
    EXPECT_EQ(shownWidth, c.width);
    EXPECT_EQ(shownColor, 0x3E7CB1u);
    // The log is shared by both sizes, so it is emptied for the count to cover this click alone.
    log.clear();
    deliver(buttonEvent(area, GDK_BUTTON_PRESS, square.x, square.y));
    // The press is let through the loop before the release follows, as with a real click.
    settle(40);
    deliver(buttonEvent(area, GDK_BUTTON_RELEASE, square.x, square.y));
    settle(40);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 1) << "the square is clicked";
  }
}

// Ctrl with the wheel, and a touchpad's pinch, are two fingers pinching about the pointer,
// lifted after a pause of the wheel or at the gesture's end; the plain wheel stays a wheel.
TEST_F(WindowTest, CtrlWheelAndATouchpadPinchAreAPinchAboutThePointer) {
  DesktopShell& s = shell();
  std::vector<std::string> log;
  // Writes a touch as type, finger and x, such as "touchBegin#1@120". For an event of another kind
  // the cast to TouchEvent gives null, and the type stands alone.
  auto logger = Value(Function::make1([&log](const Value& v) {
    auto* e = v.ptr<Event>();
    std::string line = e->type();
    if (auto* t = v.ptr<TouchEvent>())
      line += "#" + std::to_string(t->touchPointID) + "@" + numberToText(t->stageX);
    log.push_back(line);
  }));
  for (const char* type :
       {events::kTouchBegin, events::kTouchMove, events::kTouchEnd, events::kMouseWheel})
    s.window().stage().addEventListener(type, logger);
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 2; }));
  GtkWidget* area = s.window().stageWidget();

  // Without Ctrl the same notch must give one wheel event and no fingers.
  deliver(desktop_test::wheelEvent(area, 200, 300, true, 0));
  settle(20);
  EXPECT_EQ(log, std::vector<std::string>{"mouseWheel"});
  log.clear();
  // The fingers start 80 px either side of the pointer at 200, so at 120 and 280. The notch up
  // spreads them by 1.15 to 92 px, at 108 and 292, and the notch down brings them back.
  deliver(desktop_test::wheelEvent(area, 200, 300, true, GDK_CONTROL_MASK));
  deliver(desktop_test::wheelEvent(area, 200, 300, false, GDK_CONTROL_MASK));
  settle(20);
  EXPECT_EQ(log,
            (std::vector<std::string>{"touchBegin#1@120", "touchBegin#2@280", "touchMove#1@108",
                                      "touchMove#2@292", "touchMove#1@120", "touchMove#2@280"}));
  log.clear();
  // The fingers are still down when the log is emptied, so the next thing in it is their lifting
  // once the wheel has paused.
  ASSERT_TRUE(runUntil([&] { return !log.empty(); }, 2000)) << "the fingers lift";
  settle(20);
  EXPECT_EQ(log, (std::vector<std::string>{"touchEnd#2@280", "touchEnd#1@120"}));

  log.clear();
  deliver(desktop_test::pinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 100, 100, 1));
  // The scale counts from the start of the gesture: 80 px times 1.5 is 120, which puts the fingers
  // at 100 - 120 = -20 and at 220. A finger may thus lie outside the stage.
  deliver(desktop_test::pinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 100, 100, 1.5));
  // The end repeats the last scale, so the fingers lift where they are with no further move.
  deliver(desktop_test::pinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_END, 100, 100, 1.5));
  settle(20);
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin#1@20", "touchBegin#2@180", "touchMove#1@-20",
                                           "touchMove#2@220", "touchEnd#2@220", "touchEnd#1@-20"}));
}

// A click in the window is the headless host's tap: the mouse acts as a finger.
TEST_F(WindowTest, MouseActsAsATouch) {
  std::vector<std::string> expected;
  {
    // The expected log is recorded from the headless host and not written out here, so the two
    // hosts are held to the same events in the same order. The block ends this host before the
    // shell is made.
    HeadlessHost host(HeadlessOptions{}, RuntimeSettings::forTests(dir() / "headless"));
    auto t = target(host.stage(), expected);
    host.tap(1, {150, 150});
    host.tap(3, {20, 20});  // outside: nothing
    host.run(5);
  }
  // Two empty logs would be equal, so the comparison means something only if the tap was recorded.
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> log;
  DesktopShell& s = shell();
  auto t = target(s.window().stage(), log);
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 2; }));
  GtkWidget* area = s.window().stageWidget();
  // The window has the stage's own size here, so the points tapped above serve unchanged as window
  // coordinates.
  for (const auto& [x, y] : {std::pair{150.0, 150.0}, std::pair{20.0, 20.0}}) {
    deliver(buttonEvent(area, GDK_BUTTON_PRESS, x, y));
    settle(40);
    deliver(buttonEvent(area, GDK_BUTTON_RELEASE, x, y));
    settle(40);
  }
  EXPECT_EQ(log, expected);
}

TEST_F(WindowTest, FocusLossDeactivatesTheApplication) {
  DesktopShell& s = shell();
  std::vector<std::string> log;
  // The sprite is not added to the stage; the two events must reach it all the same.
  auto listener = std::make_shared<Sprite>();
  for (const char* type : {events::kActivate, events::kDeactivate})
    listener->addEventListener(
        type, Value(Function::make1([&log, type](const Value&) { log.emplace_back(type); })));
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 2; }));
  auto focus = [&](bool in) {
    // Focus belongs to the toplevel window and comes from the keyboard, so the event is made for
    // these and not for the stage's widget and the pointer.
    GdkEvent* e = desktop_test::eventOn(s.window().toplevel(), GDK_FOCUS_CHANGE, true);
    e->focus_change.in = in;
    deliver(e);
    settle(20);
  };
  // The application already counts as active, so this first gain adds nothing to the log, which
  // later holds just the loss and the return.
  focus(true);
  focus(false);
  EXPECT_FALSE(s.window().stage().applicationActive());
  focus(true);
  EXPECT_TRUE(s.window().stage().applicationActive());
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
  // A dialog of ours taking the focus is no deactivation.
  s.window().beginModal();
  focus(false);
  EXPECT_TRUE(s.window().stage().applicationActive());
  // As the loss was passed over, the focus coming back is no activation either, and the log stays
  // at two entries.
  s.window().endModal();
  focus(true);
  EXPECT_EQ(log.size(), 2u);
}

// Closing the window while a package is extracted: the extraction ends and reports first.
TEST_F(WindowTest, ClosingLetsAnExtractionFinishFirst) {
  DesktopShell& s = shell();
  const auto folder = rt().settings().storageDir / "files" / "ways" / "w1";
  std::filesystem::create_directories(folder);
  ZipWriter w(folder / "zipFile.zip");
  // 60 entries of 300000 bytes make 18 MB to unpack, on a single thread, so that the extraction is
  // still running when the shell is closed.
  for (int i = 0; i < 60; ++i)
    w.add("audio/a" + std::to_string(i) + ".mp3",
          std::string(300000, static_cast<char>('a' + i % 26)));
  // The archive's directory is written at the end, so the writer must be closed before the
  // extraction can read the file.
  ASSERT_TRUE(w.close());
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 1; }));
  ZipExtraction::Options one;
  one.threads = 1;
  auto x = ZipExtraction::start(folder / "zipFile.zip", folder, one);
  std::vector<std::string> log;
  x->addEventListener(events::kComplete,
                      Value(Function::make1([&](const Value&) { log.push_back("complete"); })));
  s.window().stage().addEventListener(
      events::kDeactivate,
      Value(Function::make1([&](const Value&) { log.push_back("deactivate"); })));
  s.close();
  // Closing goes in two steps: the window is hidden at once, while closed() turns true after the
  // loop has let the extraction finish.
  EXPECT_FALSE(s.closed()) << "the extraction holds the closing back";
  EXPECT_FALSE(gtk_widget_get_visible(s.window().toplevel()));
  ASSERT_TRUE(runUntil([&] { return s.closed(); }));
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "complete"}));
  // The last entry is there in full and the working folder is empty, so the extraction was
  // completed and not broken off.
  EXPECT_EQ(std::filesystem::file_size(folder / "audio" / "a59.mp3"), 300000u);
  EXPECT_TRUE(std::filesystem::is_empty(rt().settings().storageDir / "extracting"));
}

TEST_F(WindowTest, KeysTypeInTheFocusedField) {
  DesktopShell& s = shell();
  auto field = std::make_shared<TextField>();
  field->box().setInput(true);
  field->box().setWidth(200);
  field->box().setHeight(30);
  s.window().stage().addChild(field);
  // Keys go to the stage's focused object, so the field needs the focus before they are sent.
  s.window().stage().setFocus(field);
  ASSERT_TRUE(runUntil([&] { return s.window().framesShown() >= 2; }));
  GtkWidget* area = s.window().stageWidget();
  // Sends a press and then a release of the key to the stage's widget, as events of the keyboard.
  auto key = [&](guint keyval, guint state) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* e = desktop_test::eventOn(area, type, true);
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = keyval;
      e->key.state = state;
      deliver(e);
    }
  };
  // The capital has a key value of its own, so no Shift state is set. The x is there to be
  // deleted: "Caféx" becomes "Café", with the accented letter before it left whole.
  for (guint k : {GDK_KEY_C, GDK_KEY_a, GDK_KEY_f, GDK_KEY_eacute, GDK_KEY_x}) key(k, 0);
  key(GDK_KEY_BackSpace, 0);
  settle(20);
  EXPECT_EQ(field->text(), "Café");
}
