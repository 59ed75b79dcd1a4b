// The header bar in the started guide: its faces and their slides, the inner face's title
// (centred or scrolling, changed with a slide), the automatic hiding, the contest zone and
// the numbered selector, and where return and home lead, tapped through the headless host.
#include <gtest/gtest.h>

#include <functional>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/value/Function.h"
#include "support/BarsTest.h"
#include "support/GoldenTour.h"
#include "support/ScreensTest.h"
#include "support/StepSession.h"

using orv::clipAt;
using orv::clipValueAt;
using orv::ORVCore;
using orv::ORVHeader;
using orv::ORVInterfaces;
using platform::DisplayObject;
using platform::Value;

namespace {

// Drives the header both ways: by its static calls, to put it in a given state, and by taps
// through the host, to see where they lead. The helpers look the clips up again at each call
// instead of keeping them. Slides take frames, so a test runs kSlide frames before it reads a
// resting position, or fewer to catch the bar on its way.
class HeaderBarTest : public app_test::BarsTest {
 protected:
  // The tablet: slides take byFps(10) = 10 frames there (none on a short phone).
  void SetUp() override { startGuide(768, 1024, "fr"); }

  static Value inner() { return ORVHeader::innerHeader(); }
  static Value returnButton() { return clipValueAt(inner(), {"_Info", "_ButtonReturn"}); }
  static Value homeButton() { return clipValueAt(inner(), {"_Info", "_ButtonHome"}); }
  static DisplayObject* face(const Value& v) { return kaLIpe::displayOf(v); }
  // Null when the title clip holds no text field under that name; the tests use the result
  // unchecked, so a renamed clip shows up here first.
  static platform::TextField* titleField() {
    return dynamic_cast<platform::TextField*>(clipAt(ORVHeader::titleClip(), {"_Text"}));
  }
  static DisplayObject* title() { return kaLIpe::displayOf(ORVHeader::titleClip()); }
  static DisplayObject* mask() { return clipAt(inner(), {"_Info", "_Text", "_Mask"}); }
  // A wrong path gives "(none)", so the test fails on a readable comparison instead of a null
  // pointer.
  static std::string text(std::initializer_list<const char*> path) {
    auto* field = dynamic_cast<platform::TextField*>(clipAt(inner(), path));
    return field ? field->text() : "(none)";
  }
  std::string scene() { return core().actualSceneName(); }
  // Opens the screen; the screens that open the header themselves show the inner face,
  // as their own load does.
  void go(const std::string& name) {
    // The frames let the scene change finish before the header is opened over it. Home is left out
    // below because it goes with the home face, and the return and home buttons belong to the
    // inner one.
    core().openScene(name);
    frames(4);
    if (name != "home") openInner(name);
  }
  void openInner(const std::string& titleText = "Vaudrac") {
    // Does its full work only when the inner face is closed: on an open one the new title would be
    // stored but not shown.
    ORVHeader::openMode("intern", true, record({{"text", titleText}}));
    frames(kSlide);
  }
  // The step screen showing a step, a contest step ("1") or not.
  void onStep(const std::string& score, const std::string& from = "way") {
    // The screen the step is opened from comes first, because the return button leads back to it:
    // "way" gives the circuit, "search" the search.
    go(from);
    auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
    // The step is put in place by hand, with no circuit loaded, and must be there before the step
    // screen opens. Its score is the text "1" for a contest step and "0" for a plain one.
    step->actualStep = record({{"Parametres", record({{"id", "s1"}, {"score", score}})}});
    step->numberNumero = 2;
    go("step");
    openInner("La tour du Guet");
  }
};

TEST_F(HeaderBarTest, TheFacesSlideInAndOutOfTheirHolder) {
  const Value home = ORVHeader::home(), intern = ORVHeader::intern();
  EXPECT_TRUE(BarsTest::shown(home)) << "the home face at start";
  EXPECT_FALSE(face(intern)->parent()) << "the inner face waits off the display";
  // The height reported follows the face that is open, not the tallest one: the home face here,
  // the inner face once it has slid in, then the home face again.
  EXPECT_EQ(ORVInterfaces::headerHeight(), face(home)->height());

  ORVHeader::openMode("intern", true, record({{"text", "La porte"}}));
  EXPECT_EQ(ORVHeader::actualMode(), "intern");
  EXPECT_TRUE(intern.get("isOpen").toBool());
  EXPECT_FALSE(home.get("isOpen").toBool());
  // Five frames are half of the tablet's ten-frame slide, so the inner face is still above its
  // resting place at y 0.
  frames(5);
  EXPECT_LT(face(intern)->y(), 0) << "sliding";
  frames(kSlide);
  EXPECT_EQ(face(intern)->y(), 0);
  EXPECT_FALSE(face(home)->parent()) << "the home face slid up and left";
  // The face that leaves goes up by twice the height of the inner face, not of its own.
  EXPECT_EQ(face(home)->y(), -2 * face(intern)->height());
  EXPECT_EQ(ORVInterfaces::headerHeight(), ORVInterfaces::headerRealHeight());
  EXPECT_EQ(titleField()->text(), "La porte");

  ORVHeader::openMode("home", false);
  // Read with no frame run in between: without a transition the faces have changed places by the
  // time the call returns.
  EXPECT_EQ(face(home)->y(), 0) << "no slide without transition";
  EXPECT_TRUE(BarsTest::shown(home));
  EXPECT_FALSE(face(intern)->parent());
  EXPECT_EQ(ORVInterfaces::headerHeight(), face(home)->height());
}

TEST_F(HeaderBarTest, AnOpenInnerFaceOnlyMergesItsParameters) {
  ORVHeader::openMode("intern", true, record({{"text", "La porte"}, {"hideButtons", true}}));
  frames(kSlide);
  EXPECT_FALSE(face(returnButton())->visible());
  EXPECT_FALSE(face(homeButton())->visible());
  // The mode is already open, so the call only merges the record into the stored parameters:
  // "text" is replaced, "hideButtons" is kept although this record lacks it, and nothing on the
  // display is redrawn. To show a new title, use changeMode or go through the home face first.
  ORVHeader::openMode("intern", true, record({{"text", "Le pont"}}));
  EXPECT_EQ(titleField()->text(), "La porte") << "the title stays";
  EXPECT_FALSE(face(returnButton())->visible()) << "and so do the buttons";
  const Value param = ORVHeader::intern().get("param");
  EXPECT_EQ(kaLIpe::textOf(param.get("text")), "Le pont");
  EXPECT_TRUE(param.get("hideButtons").toBool());
}

TEST_F(HeaderBarTest, ATitleThatFitsIsCentredAndOneTooLongScrollsBetweenPauses) {
  openInner("Vaudrac");
  // Centred on the mask by the width of the field: a mask at 100, 200 wide, with a field of 80
  // puts the title at 100 + 100 - 40 = 160.
  const double centred = mask()->x() + mask()->width() / 2 - titleField()->width() / 2;
  EXPECT_DOUBLE_EQ(title()->x(), centred);
  frames(300);
  EXPECT_DOUBLE_EQ(title()->x(), centred) << "it never moves";

  // Back to the home face first, or the second call would find the inner face open and keep the
  // old title.
  ORVHeader::openMode("home", false);
  ORVHeader::openMode("intern", false,
                      record({{"text",
                               "La très longue promenade des Tilleuls et du chemin de "
                               "ronde jusqu'à la tour du Guet"}}));
  // The rest of the test means something only if the title overflows, so a wider mask or a smaller
  // font stops it here.
  ASSERT_GT(title()->width(), mask()->width());
  const double left = mask()->x(), right = mask()->x() + mask()->width();
  EXPECT_EQ(title()->x(), left) << "aligned on the mask's left edge";
  // 90 frames of pause (3 s at 30 frames a second), then 2 units a frame to the left.
  frames(90);
  EXPECT_EQ(title()->x(), left);
  frames(1);
  EXPECT_EQ(title()->x(), left - 2);
  // Starts at 1 for the frame already run above. The limit of 2000 ends the loop if the title
  // stands still, and the check after it then fails.
  int moving = 1;
  while (title()->x() + title()->width() > right && moving < 2000) {
    frames(1);
    ++moving;
  }
  // The last step is cut to what remains: an overflow of 101 units takes 50 steps of 2 and one of
  // 1, so 51 frames, and the title does not overshoot.
  EXPECT_DOUBLE_EQ(title()->x() + title()->width(), right) << "stopped exactly on the edge";
  const double rest = title()->x();
  frames(90);
  EXPECT_DOUBLE_EQ(title()->x(), rest) << "pause at the right end";
  frames(1);
  EXPECT_DOUBLE_EQ(title()->x(), rest + 2) << "then back to the right";
  // One frame of the way back has run already, hence the minus one. With the overflow of 101, the
  // 51 frames out are matched by 51 back.
  frames(moving - 1);
  EXPECT_EQ(title()->x(), left) << "as many frames back to the left edge";
  frames(90);
  EXPECT_EQ(title()->x(), left) << "where it rests again";
}

// An edge the title runs past fades, so that no glyph cut by the mask shows.
TEST_F(HeaderBarTest, ATitleFadesAtTheEdgesItRunsPast) {
  auto* fadeLeft = clipAt(inner(), {"_Info", "_Text", "_FadeLeft"});
  auto* fadeRight = clipAt(inner(), {"_Info", "_Text", "_FadeRight"});
  ASSERT_TRUE(fadeLeft && fadeRight);
  // Puts both edges in one string, such as "left -", so that a failure shows the two states
  // together.
  const auto fades = [&] {
    return std::string(fadeLeft->visible() ? "left" : "-") + " " +
           (fadeRight->visible() ? "right" : "-");
  };
  openInner("Vaudrac");
  frames(1);
  EXPECT_EQ(fades(), "- -") << "a title that fits";

  ORVHeader::openMode("home", false);
  ORVHeader::openMode("intern", false,
                      record({{"text",
                               "La très longue promenade des Tilleuls et du chemin de "
                               "ronde jusqu'à la tour du Guet"}}));
  frames(1);
  EXPECT_EQ(fades(), "- right") << "at rest on the left edge";
  EXPECT_DOUBLE_EQ(fadeLeft->x(), mask()->x());
  EXPECT_DOUBLE_EQ(fadeRight->x() + fadeRight->width(), mask()->x() + mask()->width());
  // With the frame before, 96 have run: 90 of pause and 6 of movement, so the title has gone about
  // 12 units to the left and runs past both edges.
  frames(95);
  EXPECT_EQ(fades(), "left right") << "while it moves";
  const double right = mask()->x() + mask()->width();
  for (int i = 0; i < 2000 && title()->x() + title()->width() > right; ++i) frames(1);
  // One more frame before the fades are read, as the loop stops on the very frame the title
  // reaches the edge.
  frames(1);
  EXPECT_EQ(fades(), "left -") << "at rest on the right edge";
}

// The phone, where a long title is wider than the room between the buttons.
class HeaderBarPhoneTest : public HeaderBarTest {
 protected:
  // Replaces the tablet start, so the guide starts once, at the phone's size. Only the helpers are
  // inherited; the tests of the tablet suite do not run again here.
  void SetUp() override { startGuide(375, 667, "fr"); }
};

TEST_F(HeaderBarPhoneTest, HiddenButtonsLeaveTheirRoomToTheTitle) {
  const std::string language = "Langues · Languages · Idiomas";
  // Taken before any button is hidden: this is the mask between the two buttons, the one that must
  // come back at the end of the test.
  const double shownX = mask()->x(), shownWidth = mask()->width();
  openInner(language);
  ASSERT_GT(title()->width(), shownWidth) << "too long between the buttons";
  EXPECT_EQ(title()->x(), shownX) << "so it scrolls from the mask's left edge";

  // Hidden buttons without a new title: the same title is placed again in the wider mask.
  ORVHeader::openMode("home", false);
  ORVHeader::openMode("intern", false, record({{"hideButtons", true}}));
  DisplayObject* holder = clipAt(inner(), {"_Info", "_Text"});
  // The buttons are placed in "_Info" but the mask in "_Text" inside it, so the holder's x is
  // taken off: a return button at 10 and a holder at 60 give a left edge of -50. The right edge
  // adds the width of the home button's "_Up" face, not of the whole button.
  const double left = face(returnButton())->x() - holder->x();
  const double right = face(homeButton())->x() +
                       clipAt(inner(), {"_Info", "_ButtonHome", "_Up"})->width() - holder->x();
  EXPECT_DOUBLE_EQ(mask()->x(), left);
  EXPECT_DOUBLE_EQ(mask()->x() + mask()->width(), right);
  ASSERT_LE(title()->width(), mask()->width()) << "the whole title shows";
  const double centred = mask()->x() + mask()->width() / 2 - titleField()->width() / 2;
  EXPECT_DOUBLE_EQ(title()->x(), centred);
  frames(300);
  EXPECT_DOUBLE_EQ(title()->x(), centred) << "and does not scroll";

  // The buttons come back with the next title: so does the mask between them.
  ORVHeader::changeMode(record({{"text", language}}));
  // Two slides are allowed for, as the old title leaves before the new one is in place.
  frames(2 * kSlide);
  EXPECT_TRUE(face(returnButton())->visible());
  EXPECT_DOUBLE_EQ(mask()->x(), shownX);
  EXPECT_DOUBLE_EQ(mask()->width(), shownWidth);
  EXPECT_EQ(title()->x(), shownX) << "scrolling again";
}

TEST_F(HeaderBarTest, AChangeOfTitleSlidesAndIgnoresReturnAndHomeMeanwhile) {
  go("way");
  openInner("Les remparts");
  const double rest = title()->y();
  // While the title changes, the inner face counts as closed: the buttons are off and the height
  // reported falls back to the home face's. Code that lays out a screen during this time gets that
  // smaller or larger value, not the inner bar's.
  ORVHeader::changeMode(record({{"text", "La tour du Guet"}}));
  EXPECT_FALSE(ORVHeader::isButtonEnabled());
  EXPECT_FALSE(ORVHeader::intern().get("isOpen").toBool());
  EXPECT_EQ(ORVInterfaces::headerHeight(), face(ORVHeader::home())->height())
      << "the home face's height while the title changes";
  // Three of the slide's frames, so that the tap falls in the middle of the change.
  frames(3);
  tap(returnButton());
  EXPECT_EQ(scene(), "way") << "return ignored";
  frames(2 * kSlide);
  EXPECT_TRUE(ORVHeader::isButtonEnabled());
  EXPECT_EQ(titleField()->text(), "La tour du Guet");
  EXPECT_EQ(title()->y(), rest);
  // The same tap now works, which shows that the first was refused for its moment and not for its
  // place.
  tap(returnButton());
  frames(4);
  EXPECT_EQ(scene(), "home");
}

TEST_F(HeaderBarTest, AutoHidingHidesTheBarAfterFiveSecondsWithoutATap) {
  // Collects what the callback is told, in order: false when the bar hides, true when a tap brings
  // it back.
  std::vector<bool> told;
  ORVHeader::setHide(true);
  ORVHeader::valueHide().callback =
      Value(platform::Function::make1([&](const Value& shown) { told.push_back(shown.toBool()); }));
  // Five seconds at 30 frames a second make 150 frames; stopping at 149 first pins the exact
  // frame.
  frames(149);
  EXPECT_TRUE(ORVHeader::isOpen());
  frames(1);
  EXPECT_FALSE(ORVHeader::isOpen()) << "150 frames";
  // The hundred frames beyond the slide leave time for a second notice, which must not come.
  frames(kSlide + 100);
  EXPECT_FALSE(face(ORVHeader::header())->parent()) << "slid up and left the display";
  EXPECT_EQ(told, std::vector<bool>{false}) << "told once";

  // A point well below the bar: a tap there is enough to bring it back, with no need to touch the
  // header.
  guide().host().tap(next(), {400, 500});
  frames(2);
  EXPECT_TRUE(ORVHeader::isOpen());
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  frames(kSlide);
  EXPECT_EQ(face(ORVHeader::header())->y(), 0);

  // The count goes on from where a tap left it; switching off shows a hidden bar.
  frames(150);
  EXPECT_FALSE(ORVHeader::isOpen());
  ORVHeader::setHide(false);
  EXPECT_TRUE(ORVHeader::isOpen());
  // The last false comes from the hiding just before. Switching the automatic hiding off shows the
  // bar without telling the callback, so a listener must not count on a final true.
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

TEST_F(HeaderBarTest, TheContestZoneShowsTheProfileTheScoreAndTheTime) {
  openInner();
  // The clips inside the inner face are measured in its own units and the header's heights in the
  // stage's, so the sums below are multiplied by this scale and the zoom mark's place is divided
  // by it.
  const double scale = face(inner())->scaleY();
  const double bar = clipAt(inner(), {"_Info", "_Back"})->height() * scale;
  EXPECT_DOUBLE_EQ(ORVInterfaces::headerRealHeight(), bar);
  ORVHeader::displayScoreGame(true);
  // Kept before the strip and the profile line make the header taller: the zoom mark is placed
  // when the zone opens and stays there, so later heights would not match it.
  const double zoomY = ORVInterfaces::headerHeight() / scale;
  ORVHeader::displayScoreMode(true);
  EXPECT_EQ(clipAt(inner(), {"_Game", "_Mode"})->alpha(), 0) << "the fields cover the modes";
  // The strip starts 3 units above the foot of what precedes it. With the modes at 50, a strip of
  // 30 and a scale of 2, the bar is (50 - 3 + 30) * 2 = 154 high; the profile line then adds the
  // row of modes, and 20 more units make it 194.
  const double strip = clipAt(inner(), {"_Game", "_Info", "_Time", "_Back"})->height();
  EXPECT_NEAR(ORVInterfaces::headerRealHeight(),
              (clipAt(inner(), {"_Game", "_Mode"})->y() - 3 + strip) * scale, 1e-9);
  ORVHeader::displayScoreUser(true);
  const double modes = clipAt(inner(), {"_Game", "_Mode", "_ButtonSave", "_Up"})->height();
  EXPECT_NEAR(ORVInterfaces::headerRealHeight(),
              (clipAt(inner(), {"_Game", "_Mode"})->y() + modes - 3 + strip) * scale, 1e-9)
      << "the profile line under the modes";
  EXPECT_DOUBLE_EQ(clipAt(inner(), {"_Info", "_Zoom"})->y(), zoomY)
      << "the zoom mark under the header, placed when the zone opened";
  ORVHeader::displayScoreMode(false);
  EXPECT_EQ(clipAt(inner(), {"_Game", "_Mode"})->alpha(), 0)
      << "the modes stay as they are while the profile line is shown";
  EXPECT_TRUE(clipAt(inner(), {"_Game", "_Info", "_Back"})->visible()) << "the profile's ground";

  ORVHeader::applyUserText("");
  EXPECT_EQ(text({"_Game", "_Info", "_Profil", "_Info", "_Text"}), "Anonyme");
  EXPECT_FALSE(clipAt(inner(), {"_Game", "_Info", "_Profil", "_ButtonUnlog"})->visible());
  ORVHeader::applyUserText("Camille");
  EXPECT_EQ(text({"_Game", "_Info", "_Profil", "_Info", "_Text"}), "Camille");
  EXPECT_TRUE(clipAt(inner(), {"_Game", "_Info", "_Profil", "_ButtonUnlog"})->visible());
}

TEST_F(HeaderBarTest, TheScoreGroupsTheDigitsOfItsNumberOnly) {
  openInner();
  struct Case {
    const char* template_;
    double score;
    const char* shows;
  };
  // The score is rounded up, so 12.2 gives 13, and its digits are grouped by three from the right,
  // so 1234567 gives "1 234 567". The words of the template around "*point*" are left alone.
  for (const Case& c : std::vector<Case>{{"*point* pt", 0, "0 pt"},
                                         {"*point* pt", 12.2, "13 pt"},
                                         {"*point* pt", 999, "999 pt"},
                                         {"*point* pt", 1000, "1 000 pt"},
                                         {"*point* pt", 1234567, "1 234 567 pt"},
                                         {"Score : *point* points", 45210, "Score : 45 210 points"},
                                         {"*point*", 12345, "12 345"}}) {
    // The template is read from the shared texts when the score is applied, so it has to be set
    // first in each round.
    ORVCore::textByLanguage().set("headerScorePoints", c.template_);
    ORVHeader::applyScoreText(c.score);
    EXPECT_EQ(text({"_Game", "_Info", "_Score", "_Text"}), c.shows) << c.template_ << c.score;
  }
}

TEST_F(HeaderBarTest, TheTimeFillsMinutesSecondsAndFrames) {
  openInner();
  struct Case {
    const char* template_;
    double frames;
    const char* shows;
  };
  // The time comes in frames, 30 to the second: 95 frames are 3 seconds and 5 frames, shown as
  // "00:03:05" when the template has "*M*" and as "00:03" when it has not. Minutes do not turn
  // into hours: 30 * 3600 frames show 60 min.
  for (const Case& c : std::vector<Case>{{"*MS*:*S*", 95, "00:03"},
                                         {"*MS*:*S*:*M*", 95, "00:03:05"},
                                         {"*MS*:*S*", 30 * 125, "02:05"},
                                         {"*MS* min *S* s", 30 * 3600, "60 min 00 s"}}) {
    ORVCore::textByLanguage().set("headerScoreTime", c.template_);
    ORVHeader::applyTimeText(c.frames);
    EXPECT_EQ(text({"_Game", "_Info", "_Time", "_Text"}), c.shows) << c.template_;
  }
}

TEST_F(HeaderBarTest, TheNumberedSelectorMarksTheButtonTappedAndRunsItsCall) {
  openInner();
  std::vector<int> called;
  // Each button gets a call that notes its own number, n being copied and the list shared, so the
  // list tells which calls ran, how often and in what order.
  auto call = [&](int n) {
    return Value(platform::Function::make0([&called, n] { called.push_back(n); }));
  };
  ORVHeader::displayNumero();  // none shown: nothing happens
  EXPECT_FALSE(face(ORVHeader::numero())->parent());
  ORVHeader::displayNumero(
      Value(platform::makeList({record({{"call", call(1)}, {"active", true}}),
                                record({{"call", call(2)}, {"active", false}}),
                                record({{"call", call(3)}, {"active", false}})})));
  EXPECT_EQ(face(ORVHeader::numero())->parent(), face(inner()));
  const Value contain = clipValueAt(ORVHeader::numero(), {"_Contain"});
  // The buttons are named from 1, "numero1" for the first record of the list. The frame label of
  // the ground, "on" or "off", is the mark under test.
  auto frameOf = [&](int n) {
    const std::string name = "numero" + std::to_string(n);
    auto* back =
        dynamic_cast<platform::MovieClip*>(clipAt(clipValueAt(contain, {name.c_str()}), {"_Back"}));
    return back ? back->currentLabel() : std::string("(none)");
  };
  EXPECT_EQ(frameOf(1), "on");
  EXPECT_EQ(frameOf(2), "off");
  const double backWidth = clipAt(ORVHeader::numero(), {"_Back"})->width();
  // The row of buttons is centred on the selector's ground: a ground of 200 and a row of 90 put it
  // at 100 - 45 = 55.
  EXPECT_DOUBLE_EQ(face(contain)->x(), backWidth / 2 - face(contain)->width() / 2);
  tap(clipValueAt(contain, {"numero2"}));
  // One call from one tap, and the mark has moved with it: the selector changes the frames itself,
  // without a new list from the caller.
  EXPECT_EQ(called, std::vector<int>{2});
  EXPECT_EQ(frameOf(1), "off");
  EXPECT_EQ(frameOf(2), "on");
  // An empty list takes the selector off the inner face and also empties its row, so no old button
  // is left for the next list.
  ORVHeader::displayNumero(Value(platform::makeList({})));
  EXPECT_FALSE(face(ORVHeader::numero())->parent());
  EXPECT_EQ(kaLIpe::childCount(contain), 0);
}

TEST_F(HeaderBarTest, ReturnAndHomeLeadWhereTheScreenSays) {
  struct Case {
    const char* name;
    std::function<void()> before;
    const char* button;     // "return" or "home"
    const char* scene;      // current afterwards
    bool toSearch = false;  // the search screen knows it is returned to
  };
  // Where return leads depends on how the screen was reached, so each case first walks the way
  // there. The credits need the settings before them to have a history to go back to, and the
  // bookmark mode wins over the circuit the step was opened from.
  const std::vector<Case> cases = {
      {"circuit: return home", [this] { go("way"); }, "return", "home"},
      {"search: return home", [this] { go("search"); }, "return", "home"},
      {"bookmarks: return home", [this] { go("bookmark"); }, "return", "home"},
      {"credits: back in the history",
       [this] {
         go("setting");
         go("credits");
       },
       "return", "setting"},
      {"a step: back to its circuit", [this] { onStep("0"); }, "return", "way"},
      {"a step opened from the search: back there", [this] { onStep("0", "search"); }, "return",
       "search", true},
      {"a contest step in free mode: back at once", [this] { onStep("1"); }, "return", "way"},
      {"a step in bookmark mode: back to the bookmarks",
       [this] {
         onStep("0");
         ORVHeader::isBookmarkMode() = true;
       },
       "return", "bookmark"},
      {"home from a circuit", [this] { go("way"); }, "home", "home"},
      {"home from a step", [this] { onStep("0"); }, "home", "home"},
  };
  // A shared flag, cleared so that the first case does not depend on what ran before.
  orv::ORVSearch::isOpenFromReturn() = false;
  for (const Case& c : cases) {
    // Each round starts again from home and out of the bookmark mode, or the history and the mode
    // of the round before would change where return leads.
    go("home");
    ORVHeader::isBookmarkMode() = false;
    c.before();
    ASSERT_TRUE(ORVHeader::intern().get("isOpen").toBool()) << c.name;
    tap(std::string(c.button) == "return" ? returnButton() : homeButton());
    frames(4);
    EXPECT_EQ(scene(), c.scene) << c.name;
    // No case here may ask anything, not even the contest step: in free mode, return leaves it
    // without a question. The test after this one covers the cases that ask.
    EXPECT_EQ(alerts().openCount(), 0u) << c.name;
    // Set by the return, cleared once the search screen is left again.
    EXPECT_EQ(orv::ORVSearch::isOpenFromReturn(), c.toSearch) << c.name;
  }
}

TEST_F(HeaderBarTest, LeavingAContestStepAsksFirst) {
  struct Case {
    const char* name;
    bool saveMode;
    const char* button;
    const char* answer;
    const char* scene;
  };
  // The answer is the button's index: "0" is "Oui" and leaves, "1" is "Non" and stays. Return asks
  // in contest mode, while home asks in free mode too.
  for (const Case& c :
       std::vector<Case>{{"return in contest mode, stay", true, "return", "1", "step"},
                         {"return in contest mode, leave", true, "return", "0", "way"},
                         {"home in free mode too, stay", false, "home", "1", "step"},
                         {"home in free mode, leave", false, "home", "0", "home"}}) {
    go("home");
    orv::ORVWay::isScoreSave() = c.saveMode;
    // The mode was chosen before: the circuit screen opens no profile window on the way.
    std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay())->isScoreSaveNew = false;
    onStep("1");
    // The list of alerts shown grows from round to round, so the check is on one more than before
    // and reads the last one.
    const std::size_t before = alerts().shown().size();
    tap(std::string(c.button) == "return" ? returnButton() : homeButton());
    ASSERT_EQ(alerts().shown().size(), before + 1) << c.name;
    EXPECT_EQ(alerts().shown().back().title, "Quitter") << c.name;
    EXPECT_EQ(alerts().shown().back().message, "Quitter la partie en cours ?") << c.name;
    EXPECT_EQ(alerts().shown().back().buttons, (std::vector<std::string>{"Oui", "Non"}));
    alerts().press(c.answer);
    frames(6);
    EXPECT_EQ(scene(), c.scene) << c.name;
  }
  // The last case leaves the free mode already; setting it here keeps that true if the cases are
  // put in another order.
  orv::ORVWay::isScoreSave() = false;
}

TEST_F(HeaderBarTest, AWindowOrAWebViewClosesFirst) {
  go("way");
  openInner();
  const Value window = ORVCore::windowLogProfil();
  core().openWindow(window);
  frames(kSlide);
  tap(returnButton());
  // Either outcome will do: the core has let go of the window, or still holds it while it slides
  // away, marked as closed.
  EXPECT_TRUE(core().actualWindow.isNothing() || !core().actualWindow.get("isOpen").toBool());
  frames(kSlide);
  EXPECT_EQ(scene(), "way") << "return only closed the window";

  core().openWindow(window);
  frames(kSlide);
  tap(homeButton());
  EXPECT_FALSE(window.get("isOpen").toBool()) << "closed at once";
  // The two steps frame the delay: after 27 frames the circuit is still there, and 6 more go past
  // the thirtieth. An earlier or a much later change of screen fails one of the checks.
  frames(27);
  EXPECT_EQ(scene(), "way");
  frames(6);
  EXPECT_EQ(scene(), "home") << "home opens 30 frames later";

  go("way");
  openInner();
  // Both buttons do the same here, home included: with a web view open, the tap is spent on
  // closing it. The view is opened again for each button.
  for (const Value& button : {returnButton(), homeButton()}) {
    ORVCore::openWebview(url("/site/fr/index.html"));
    ASSERT_TRUE(ORVCore::webview().target);
    tap(button);
    EXPECT_FALSE(ORVCore::webview().target) << "the web view closed";
    frames(4);
    EXPECT_EQ(scene(), "way") << "and nothing else";
  }
}

TEST_F(HeaderBarTest, TheCloseBarClosesTheWebViewAndTellsHome) {
  ORVCore::openWebview(url("/site/fr/index.html"), -1, -1, 0, 0, true, true, Value(), true);
  // Taken once and used again for the second opening: the close bar is the same clip, put on and
  // off the display.
  const Value bar = ORVHeader::webview().get("header");
  ASSERT_TRUE(BarsTest::shown(bar));
  // Home answers a page closed over it with the first start's offer, once.
  orv::ORVHome::isFirstOpen() = true;
  const auto before = alerts().shown().size();
  tap(clipValueAt(bar, {"_ButtonClose"}));
  EXPECT_FALSE(ORVCore::webview().target);
  EXPECT_FALSE(face(bar)->parent()) << "the close bar came down";
  EXPECT_EQ(alerts().shown().size(), before + 1);
  EXPECT_FALSE(orv::ORVHome::isFirstOpen());

  // Any release over the button closes: a drag that ends on it too.
  ORVCore::openWebview(url("/site/fr/index.html"), -1, -1, 0, 0, true, true, Value(), true);
  ASSERT_TRUE(ORVCore::webview().target);
  // The middle is worked out while the bar is shown. The drag then starts 120 units to its left
  // and ends on it, so the press was not on the button; the inner face's own buttons refuse such a
  // gesture.
  const platform::Point close = middle(clipValueAt(bar, {"_ButtonClose"}));
  guide().host().drag(next(), {close.x - 120, close.y}, close, 4);
  frames(6);
  EXPECT_FALSE(ORVCore::webview().target);
}

TEST_F(HeaderBarTest, OnlyATapOnTheButtonActs) {
  go("way");
  openInner();
  const Value unlog = clipValueAt(inner(), {"_Game", "_Info", "_Profil", "_ButtonUnlog"});
  // The contest zone and a named user are set up so that the log out button is on the display and
  // has someone to log out.
  ORVHeader::displayScoreGame(true);
  ORVHeader::displayScoreUser(true);
  ORVHeader::applyUserText("Camille");
  orv::ORVWay::actualUser() = Value(platform::makeRecord({{"id", "camille0"}}));
  // Called here for its effect and not its result: the same call after the refused taps is
  // expected to give an empty list.
  asked();
  // A drag that ends on the button, a press on another button released on it, a tap while
  // the core is locked: nothing.
  dragFrom(returnButton(), 30);
  EXPECT_EQ(scene(), "way");
  // Pressed on home and released on return: neither may act, as press and release have to fall on
  // the same button.
  guide().host().drag(next(), middle(homeButton()), middle(returnButton()), 1);
  frames(4);
  EXPECT_EQ(scene(), "way");
  // The lock stops the action and the pressed look alike, so a locked button does not seem to
  // answer.
  core().changeLock(true);
  tap(returnButton());
  tap(unlog);
  frames(4);
  EXPECT_EQ(scene(), "way");
  EXPECT_TRUE(clipAt(returnButton(), {"_Up"})->visible()) << "no pressed look while locked";
  core().changeLock(false);
  EXPECT_TRUE(asked().empty());
  EXPECT_TRUE(orv::ORVWay::actualUser().isObject()) << "still logged in";
  // The taps refused above work once the lock is off, so it was the lock that held them. Logging
  // out comes before the return, which leaves the screen that shows the button.
  tap(unlog);
  EXPECT_TRUE(orv::ORVWay::actualUser().isNothing()) << "logged out";
  tap(returnButton());
  frames(4);
  EXPECT_EQ(scene(), "home");
}

}  // namespace

namespace {

// The header as a user meets it from a first start: the language chosen, then a circuit
// and its plan.
class HeaderSessionTest : public app_test::ScreensTest {
 protected:
  static Value inner() { return ORVHeader::innerHeader(); }
  static DisplayObject* button(const char* name) { return clipAt(inner(), {"_Info", name}); }
  // A clip can be visible itself and still be hidden by a holder, so the whole chain of parents is
  // checked for a hidden or fully transparent one. The chain must also end on the stage, and a
  // null clip counts as not shown.
  static bool showing(const DisplayObject* d) {
    for (auto* at = d; at; at = at->parent())
      if (!at->visible() || at->alpha() == 0) return false;
    return d && d->stage();
  }
  DisplayObject* homeLine(const std::string& id) {
    // The line's clip is reached through home's list of circuits; at() throws on an unknown id,
    // which ends the test there.
    auto home = std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
    return kaLIpe::displayOf(kaLIpe::readMember(home->listWayById->at(id), "clip"));
  }
};

TEST_F(HeaderSessionTest, AfterTheFirstLanguageChoiceACircuitAndItsPlanHaveTheirReturnAndHome) {
  startGuide("", {"rives"});
  ASSERT_EQ(currentScene(), "setting");
  auto setting = std::dynamic_pointer_cast<orv::ORVSetting>(ORVCore::sceneSetting());
  tap(clipAt(setting->languages, {"_List", "linefr"}));
  settle();
  ASSERT_EQ(currentScene(), "home");
  // Home's first opening shows the board's advert: closed by its bar.
  ASSERT_TRUE(ORVCore::webview().target);
  // The advert lies over home, so it has to be closed before a circuit's line can be tapped.
  tap(clipAt(ORVHeader::webview().get("header"), {"_ButtonClose"}));
  settle();
  ASSERT_FALSE(ORVCore::webview().target);
  tap(homeLine("rives"));
  settle();
  ASSERT_EQ(currentScene(), "way");
  EXPECT_TRUE(showing(button("_ButtonReturn")));
  EXPECT_TRUE(showing(button("_ButtonHome")));
  // Its plan from the footer: the return closes it at once.
  auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  tap(kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at("_map")));
  // Read without settling: the tap alone must have opened the plan, and the return below must
  // close it just as directly.
  ASSERT_TRUE(step->isPictureShown());
  EXPECT_TRUE(showing(button("_ButtonReturn")));
  EXPECT_TRUE(showing(button("_ButtonHome")));
  tap(button("_ButtonReturn"));
  EXPECT_FALSE(step->isPictureShown()) << "the plan closed";
  // The first return was spent on the plan and left the circuit in place; this second one leaves
  // the circuit.
  tap(button("_ButtonReturn"));
  settle();
  EXPECT_EQ(currentScene(), "home") << "the return answers";
}

}  // namespace

namespace {

// The title of a step, as a reader of its pages sees it.
class HeaderStepTitleTest : public app_test::StepSession {};

// "La tour du Guet" fits the phone's header, though not with the title field's padding: it
// stands still and centred, no edge faded, on both pages of its step.
TEST_F(HeaderStepTitleTest, AStepTitleThatFitsStandsStillWithoutFades) {
  startGuide(375, 667);
  installCircuit("remparts");
  // Looked up once, after the start, and used for both pages: the header keeps its clips while the
  // step is opened again.
  auto* fadeLeft = clipAt(ORVHeader::innerHeader(), {"_Info", "_Text", "_FadeLeft"});
  auto* fadeRight = clipAt(ORVHeader::innerHeader(), {"_Info", "_Text", "_FadeRight"});
  auto* mask = clipAt(ORVHeader::innerHeader(), {"_Info", "_Text", "_Mask"});
  ASSERT_TRUE(fadeLeft && fadeRight && mask);
  for (int page : {1, 2}) {
    openStep("remparts", "s2", page);
    auto* title = kaLIpe::displayOf(ORVHeader::titleClip());
    // Checked before the widths, as the wrong title could fit as well and let the rest of the test
    // pass for nothing.
    ASSERT_EQ(fieldText(ORVHeader::titleClip()), "La tour du Guet");
    EXPECT_LE(title->width(), mask->width()) << "page " << page;
    const double rest = title->x();
    // Well past the 90 frames of pause before a title starts to scroll, so one taken for too long
    // would move within the loop. The exact comparison at each frame catches even a slight shift
    // and says on which frame it came.
    for (int frame = 0; frame < 400; ++frame) {
      guide().run(1);
      ASSERT_EQ(title->x(), rest) << "page " << page << ", frame " << frame;
      ASSERT_FALSE(fadeLeft->visible() || fadeRight->visible())
          << "page " << page << ", frame " << frame;
    }
  }
}

}  // namespace

namespace {

// The contest strip's profile line on the small phone, in English, as the contest brings it.
class HeaderProfileLineTest : public app_test::GoldenTour {
 protected:
  // Looked up at each call, so that it gives the field as it stands after a log in.
  static platform::TextField* name() {
    return dynamic_cast<platform::TextField*>(
        clipAt(ORVHeader::innerHeader(), {"_Game", "_Info", "_Profil", "_Info", "_Text"}));
  }
  // The name shown whole, or shortened with "..." when even a smaller size cannot hold it,
  // its glyphs inside the field beside the cross's room.
  static void expectShown(const std::string& given, bool whole) {
    auto* field = name();
    ASSERT_TRUE(field);
    const std::string shown = field->text();
    if (whole) {
      EXPECT_EQ(shown, given);
    } else {
      // More than three characters: at least one of the name must be left before the dots.
      ASSERT_GT(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
      // What stands before the dots must be the start of the name: for "Dominique..." the search
      // for "Dominique" at position 0 has to answer 0. Anything else means letters were lost
      // inside the name.
      EXPECT_EQ(given.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
    }
    // A format without a left margin counts as 0. The text, that margin and the gutter on both
    // sides must fit in the field together, or the last glyph would be cut.
    const auto format = field->box().getTextFormat();
    const double margin = format && format->leftMargin ? *format->leftMargin : 0;
    EXPECT_LE(field->box().textWidth() + margin + 2 * platform::TextLayout::kGutter,
              field->box().width())
        << shown;
  }
};

TEST_F(HeaderProfileLineTest, AnonymousShowsWholeAndALongNameShortened) {
  begin(320, 568, "uk");
  ASSERT_TRUE(waitFor([] { return ORVCore::webview().target != nullptr; }, 300));
  rest();
  tap(clipAt(ORVHeader::webview().get("header"), {"_ButtonClose"}));
  downloadFromHome("vieilleville");
  tap(homePart("vieilleville", "_Back"));
  ASSERT_TRUE(waitFor([&] { return guide().alerts().openCount() == 1; }, 2000));
  // Read while the contest's question is still open: the strip is already there behind it and
  // holds the anonymous name whole.
  expectShown("Anonymous", true);
  ASSERT_TRUE(answer("0"));
  rest();
  tap(clipAt(orv::ORVStep::logProfil(), {"_ButtonSub"}));
  rest();
  // The address is typed the same way twice, for the field and its confirmation.
  for (const auto& [input, typed] :
       std::vector<std::pair<const char*, std::string>>{{"_Name", "Dominique-Alexandra"},
                                                        {"_Mail", "dominique@example.fr"},
                                                        {"_MailConfirm", "dominique@example.fr"}}) {
    tap(clipAt(orv::ORVStep::logSub(), {"_Inputs", input, "_Input"}));
    type(typed);
  }
  // The terms are accepted before the save, in the order a user would follow.
  tap(clipAt(orv::ORVStep::logSub(), {"_Buttons", "_ButtonAccept"}));
  tap(clipAt(orv::ORVStep::logSub(), {"_Buttons", "_ButtonSave"}));
  rest();
  // The cross must be shown before the name is measured, since it takes room from the field and is
  // the reason this name has to be shortened.
  ASSERT_TRUE(
      clipAt(ORVHeader::innerHeader(), {"_Game", "_Info", "_Profil", "_ButtonUnlog"})->visible());
  expectShown("Dominique-Alexandra", false);
}

}  // namespace
