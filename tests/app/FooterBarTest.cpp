// The footer bar in the started guide: every footer definition's buttons in their slots
// and states, taps on every button reaching the action their definition names, switches
// between definitions (restyled or rebuilt with a slide, shown or hidden), queued buttons,
// the menu and the step preview, tapped through the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rect.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "support/BarsTest.h"

using orv::clipAt;
using orv::clipValueAt;
using orv::ORVCore;
using orv::ORVFooter;
using orv::ORVInterfaces;
using platform::DisplayObject;
using platform::Value;

namespace {

// Fixture for the whole file. The static helpers look the clips up again at each call and hold no
// pointer, so a test can use them before and after a switch that rebuilds the bar. Tests read what
// is drawn (alpha, position, parent) as well as the footer's own state.
class FooterBarTest : public app_test::BarsTest {
 protected:
  // The French start matters: the menu and alert titles compared below are French. The 768 by 1024
  // screen fixes the stage at 640 units wide, since one unit is 1.2 pixels here.
  void SetUp() override { startGuide(768, 1024, "fr"); }

  // Takes the form without its underscore and adds it, so names that already carry one must be cut
  // with substr(1) first.
  static Value button(const std::string& form) { return ORVFooter::getButton("_" + form); }
  static DisplayObject* bar() { return kaLIpe::displayOf(ORVFooter::footer()); }
  // The strip holding the buttons moves inside the bar when a switch slides, while the bar itself
  // stays. Its y is 0 at rest and above 0 during the slide.
  static DisplayObject* strip() {
    return kaLIpe::displayOf(kaLIpe::readMember(ORVFooter::footer(), "buttons"));
  }
  static bool menuOpen() { return ORVFooter::combo().get("isOpen").toBool(); }
  // Gives an empty text when the title is absent or not a text field, so a comparison fails with a
  // readable message instead of a crash.
  static std::string menuTitle() {
    auto* field = dynamic_cast<platform::TextField*>(clipAt(ORVFooter::combo(), {"_Title"}));
    return field ? field->text() : "";
  }
  static std::vector<std::string> menuLines() {
    std::vector<std::string> out;
    for (const Value& line : kaLIpe::childrenOf(clipValueAt(ORVFooter::combo(), {"_List"})))
      if (auto* field = dynamic_cast<platform::TextField*>(clipAt(line, {"_Text"})))
        out.push_back(field->text());
    return out;
  }
  // Waits two slide lengths because a rebuilding switch goes down and then up again. A shorter
  // wait would leave the bar taking no input, and taps that follow would be lost.
  void show(const std::string& mode) {
    ORVFooter::change(mode);
    frames(2 * kSlide);
  }
  void go(const std::string& scene) {
    core().openScene(scene);
    frames(2 * kSlide);
  }
  // A way shown on the circuit screen, with its world map.
  void wayShown() {
    // Fills the circuit screen's fields directly, without opening the scene. The id is the one the
    // tests put in the downloaded list, and the map record supplies the type, start position, zoom
    // and user marker.
    auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
    way->actualWay = record({{"id", "remparts"}, {"score", 1}});
    way->dataWay =
        record({{"localisation", record({{"Parametres", record({{"type", "map"},
                                                                {"initial", "47.2-0.41"},
                                                                {"zoom", "16"},
                                                                {"user", "mark_user.png"}})}})}});
  }
  // Puts a page in the web view and marks it as a map by hand, so the map buttons have a view to
  // send their scripts to.
  void mapShown() {
    ORVCore::openWebview(url("/map.html"));
    ORVCore::webview().googleMap = true;
  }
  // Scripts sent to the newest view. The empty check comes first because back() on an empty list
  // is undefined.
  std::vector<std::string> scripts() {
    return views->views().empty() ? std::vector<std::string>{} : views->views().back()->scripts();
  }
};

TEST_F(FooterBarTest, EveryDefinitionShowsItsButtonsInTheirSlots) {
  // The buttons in active are also listed in buttons: they are expected in the bar, but selected
  // and without reaction.
  struct Case {
    const char* mode;
    std::vector<std::string> buttons;  // left to right
    std::vector<std::string> active;
  };
  // The rows run in order on one guide, so each starts from the footer before it. That covers both
  // kinds of switch: setting to credits keeps the same three buttons, while way to home has to
  // rebuild.
  const std::vector<Case> cases = {
      {"way", {"_map", "_share", "_search"}, {}},
      {"home", {"_share", "_url", "_search", "_setting", "_credits"}, {}},
      {"setting", {"_url", "_setting", "_credits"}, {"_setting"}},
      {"credits", {"_url", "_setting", "_credits"}, {"_credits"}},
      {"way_score", {"_map", "_share", "_search", "_score"}, {}},
      {"page", {"_map", "_search"}, {}},
      {"page_multiple", {"_map", "_search", "_page"}, {}},
      {"page_quiz", {"_map"}, {}},
      {"map", {"_map", "_map_user", "_map_positions"}, {}},
      {"map_no_positionAll", {"_map", "_map_user"}, {}},
      {"mapUnity", {"_map"}, {"_map"}},
  };
  // Button positions are in the bar's own units, so the 640 stage units are divided by its scale;
  // at a scale of 2 the width would be 320.
  const double width = 640 / bar()->scaleX();
  for (const Case& c : cases) {
    show(c.mode);
    EXPECT_EQ(ORVFooter::actualFooterName(), c.mode);
    EXPECT_EQ(footerButtons(), c.buttons) << c.mode;
    EXPECT_EQ(strip()->y(), 0) << c.mode << ": slid back up";
    EXPECT_TRUE(reacts(ORVFooter::footer())) << c.mode;
    const Value definition = ORVCore::dataFooter()->at(c.mode);
    for (const std::string& key : kaLIpe::keysOf(definition)) {
      // A definition also may hold keys that describe no button; those have no slot to check.
      if (key.find("button") == std::string::npos) continue;
      const Value p = definition.get(key).get("Parametres");
      const std::string name = "_" + kaLIpe::textOf(p.get("form"));
      // The slot width comes from the _Limit clip and not from the whole button, whose other looks
      // could make it wider.
      const double slot = clipAt(button(name.substr(1)), {"_Limit"})->width();
      const double n = p.get("numero").toNumber();
      // Slots count from 1 on either side. With a slot of 80 in a bar of 640, left number 2 lies
      // at 80 * 1 + 20 = 100, and right number 1 at 640 - 80 = 560. Only left slots get the
      // quarter-slot margin.
      const double x = kaLIpe::textOf(p.get("position")) == "right" ? width - slot * n
                                                                    : slot * (n - 1) + slot / 4;
      EXPECT_DOUBLE_EQ(kaLIpe::displayOf(button(name.substr(1)))->x(), x) << c.mode << name;
      EXPECT_EQ(kaLIpe::textOf(button(name.substr(1)).get("method")),
                kaLIpe::textOf(p.get("method")))
          << c.mode << name;
      // Selected and normal looks exclude each other, and a selected button must not react: its
      // alpha pair and its input state are checked together.
      const bool active = std::count(c.active.begin(), c.active.end(), name) > 0;
      EXPECT_EQ(alpha(button(name.substr(1)), "_Select"), active ? 1 : 0) << c.mode << name;
      EXPECT_EQ(alpha(button(name.substr(1)), "_Up"), active ? 0 : 1) << c.mode << name;
      EXPECT_EQ(reacts(button(name.substr(1))), !active) << c.mode << name;
    }
  }
}

TEST_F(FooterBarTest, TapsOnEveryButtonReachTheActionTheirDefinitionNames) {
  ORVCore::listWayDownloaded() = Value(platform::makeList({"remparts"}));
  wayShown();
  // One row per tap. The before step runs once scene and footer are in place, just ahead of the
  // tap; reached is asked four frames after it.
  struct Case {
    const char* scene;
    const char* mode;
    const char* form;
    std::function<void()> before;
    std::function<bool()> reached;
  };
  const auto none = [] {};
  const std::vector<Case> cases = {
      {"home", "home", "share", none, [] { return menuOpen() && menuTitle() == "Partager"; }},
      {"home", "home", "url", none,
       [this] { return !alerts().shown().empty() && alerts().shown().back().title == "Quitter"; }},
      {"home", "home", "search", none, [] { return menuOpen() && menuTitle() == "Rechercher"; }},
      {"home", "home", "setting", none, [this] { return core().actualSceneName() == "setting"; }},
      {"home", "home", "credits", none, [this] { return core().actualSceneName() == "credits"; }},
      {"way", "way_score", "map", none, [] { return ORVCore::webview().googleMap; }},
      {"way", "way_score", "score", none,
       [this] {
         return !views->views().empty() &&
                views->views().back()->location().find("scores/index.html") != std::string::npos;
       }},
      {"step", "page_multiple", "page",
       [] {
         // The step screen on page 1 of a step of two pages.
         auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
         // Two pages with page 1 current leave one page to go to, so the page button has to bring
         // actualNumero to 2.
         step->actualWay = record({{"id", "remparts"}});
         step->actualStep = record({{"Parametres", record({{"id", "s1"}})},
                                    {"page1", record({{"Parametres", record({})}})},
                                    {"page2", record({{"Parametres", record({})}})}});
         step->numberNumero = 2;
         step->actualNumero = 1;
       },
       [] {
         return std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep())->actualNumero == 2;
       }},
      {"way", "map", "map", [this] { mapShown(); },
       [this] {
         // Only the last script counts, so the tap's own call must be the most recent one sent to
         // the view.
         const auto s = scripts();
         return !s.empty() && s.back().find("setMap") != std::string::npos;
       }},
      {"way", "map", "map_user", [this] { mapShown(); },
       [this] {
         const auto s = scripts();
         return !s.empty() && s.back().find("showUser") != std::string::npos;
       }},
      {"way", "map", "map_positions", [this] { mapShown(); },
       [] {
         return ORVInterfaces::isMapPositionShow() &&
                alpha(button("map_positions"), "_Select") == 1;
       }},
  };
  for (const Case& c : cases) {
    // A menu left open by the row before would take the next tap as a request to close, and the
    // new action would not run.
    ORVFooter::closeAllSub();
    ORVCore::openWebview("");
    // This flag is shared state that outlives a row; cleared here, it proves that the positions
    // tap set it.
    ORVInterfaces::isMapPositionShow() = false;
    if (core().actualSceneName() != c.scene) go(c.scene);
    // Must follow go(), because opening a scene can switch the footer by itself, as tapping the
    // credits does. The row's footer would then be replaced before the tap.
    show(c.mode);
    c.before();
    asked();
    // Counted before the tap so that the end of the loop answers an alert only when this tap
    // raised one.
    const std::size_t alertsBefore = alerts().shown().size();
    tap(button(c.form));
    frames(4);
    EXPECT_TRUE(c.reached()) << c.mode << " _" << c.form;
    // Closes the alert so it does not stay up over the next row.
    if (alerts().shown().size() > alertsBefore) alerts().press("1");
  }
}

TEST_F(FooterBarTest, AnActiveButtonOrALockedCoreTakesNoTap) {
  show("setting");
  go("setting");
  // The scene is already the one this button leads to, so the selected look checked below also
  // shows that the tap did not restyle it.
  tap(button("setting"));
  frames(4);
  EXPECT_EQ(core().actualSceneName(), "setting");
  EXPECT_EQ(alpha(button("setting"), "_Select"), 1) << "still shown active";
  core().changeLock(true);
  tap(button("credits"));
  frames(4);
  EXPECT_EQ(core().actualSceneName(), "setting") << "locked";
  // The normal look still being visible shows that the lock stops the press itself, not just the
  // action on release.
  EXPECT_TRUE(clipAt(button("credits"), {"_Up"})->visible()) << "and not pressed";
  core().changeLock(false);
  dragFrom(button("credits"), 28);
  EXPECT_EQ(core().actualSceneName(), "setting") << "a drag is no tap";
  // The same button works once unlocked and tapped without moving, so the two refusals above came
  // from the lock and the drag.
  tap(button("credits"));
  frames(4);
  EXPECT_EQ(core().actualSceneName(), "credits");
}

TEST_F(FooterBarTest, SelectedAndPressedLooksSitOverTheButtonsIcon) {
  // The middle of a look's drawing, in the button's units or on the stage.
  auto middleOf = [](const Value& clip, const char* look, const DisplayObject* space) {
    // With a null space the bounds are in stage units, which allows two looks to be compared where
    // they really appear. With the button as space they are free of the bar's scale.
    const platform::Rect r = clipAt(clip, {look})->getBounds(space);
    return platform::Point{r.x + r.width / 2, r.y + r.height / 2};
  };
  // The credits opened from home's footer: its button shown selected, over its icon.
  show("home");
  tap(button("credits"));
  frames(2 * kSlide);
  ASSERT_EQ(core().actualSceneName(), "credits");
  ASSERT_EQ(alpha(button("credits"), "_Select"), 1);
  const platform::Point selected = middleOf(button("credits"), "_Select", nullptr);
  const platform::Point icon = middleOf(button("credits"), "_Up", nullptr);
  const double scale = bar()->scaleX();
  // The tolerance is two of the button's units, multiplied by the bar's scale because these points
  // are on the stage.
  EXPECT_NEAR(selected.x, icon.x, 2 * scale);
  EXPECT_NEAR(selected.y, icon.y, 2 * scale);
  // Every button's pressed and selected looks are centred on its icon.
  for (const Value& clip : ORVFooter::listButton()) {
    const DisplayObject* own = kaLIpe::displayOf(clip);
    // A clip without a normal look has no icon to measure against, and a missing pressed or
    // selected look is passed over in the same way.
    if (!clipAt(clip, {"_Up"})) continue;
    const platform::Point up = middleOf(clip, "_Up", own);
    for (const char* look : {"_Down", "_Select"}) {
      if (!clipAt(clip, {look})) continue;
      const platform::Point at = middleOf(clip, look, own);
      EXPECT_NEAR(at.x, up.x, 2) << own->name() << look;
      EXPECT_NEAR(at.y, up.y, 2) << own->name() << look;
    }
  }
}

TEST_F(FooterBarTest, APressOnOneButtonReleasedOnItsNeighbourIsNoTap) {
  show("home");
  // The two points lie a few design units apart, so the pointer stayed a tap's distance.
  auto* share = kaLIpe::displayOf(button("share"));
  auto* url = kaLIpe::displayOf(button("url"));
  const platform::Point from = share->localToGlobal({60, 30});
  const platform::Point to = url->localToGlobal({3, 30});
  // Guards the premise: if the layout moved the two points apart, the gesture would be refused as
  // a drag and the test would no longer be about changing buttons.
  ASSERT_LT(to.x - from.x, 20);
  const std::size_t alertsBefore = alerts().shown().size();
  guide().host().drag(next(), from, to, 1);
  frames(4);
  EXPECT_EQ(alerts().shown().size(), alertsBefore) << "the link button did not ask";
  EXPECT_FALSE(menuOpen()) << "nor did the share button open its menu";
  // Shows that the link button does raise its alert when tapped, so the unchanged count above
  // means something.
  tap(button("url"));
  frames(2);
  EXPECT_EQ(alerts().shown().size(), alertsBefore + 1) << "a tap on it does";
  alerts().press("1");
}

TEST_F(FooterBarTest, AnActionTheFooterActionsDoNotHaveIsTracedAndIgnored) {
  show("home");
  // The button is only queued here; it enters the bar with the rebuild that the next switch
  // causes.
  ORVFooter::addButtonNext("target", "left", "normal", "eraseEverything");
  show("way");
  ASSERT_EQ(footerButtons().back(), "_target");
  // Reading the traces here drops what the set-up wrote, so the exact comparison below sees just
  // the tap's line.
  traces();
  tap(button("target"));
  frames(4);
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "ORVCore.ORVInterfaces: no footer action \"eraseEverything\""});
  // The scene is still home although the way footer is shown: changing the footer alone opens no
  // scene.
  EXPECT_EQ(core().actualSceneName(), "home");
}

TEST_F(FooterBarTest, SwitchingRestylesTheSameButtonsAndRebuildsOthers) {
  show("home");
  // Bookmarks and search share the home footer: nothing moves, its name stays.
  ORVFooter::change("bookmark");
  EXPECT_EQ(ORVFooter::actualFooterName(), "home");
  EXPECT_EQ(ORVFooter::prevFooterName(), "home");
  frames(2);
  EXPECT_EQ(strip()->y(), 0);
  // Settings to credits: the same buttons, restyled without a slide.
  show("setting");
  ORVFooter::change("credits");
  // Checked without running a frame: the restyle is complete when change() returns.
  EXPECT_EQ(alpha(button("setting"), "_Select"), 0);
  EXPECT_EQ(alpha(button("credits"), "_Select"), 1);
  frames(2);
  EXPECT_EQ(strip()->y(), 0) << "no slide";
  // Other buttons: the strip slides down, the bar takes no input meanwhile, then back up.
  ORVFooter::change("way");
  // Input is cut at once, before the first frame of the slide, so no tap can land on a button
  // about to be replaced.
  EXPECT_FALSE(reacts(ORVFooter::footer()));
  frames(5);
  EXPECT_GT(strip()->y(), 0);
  frames(2 * kSlide);
  EXPECT_EQ(strip()->y(), 0);
  EXPECT_TRUE(reacts(ORVFooter::footer()));
  EXPECT_EQ(footerButtons(), (std::vector<std::string>{"_map", "_share", "_search"}));
  // An unknown name changes nothing but the memory of the previous name.
  ORVFooter::change("_WindowScore");
  EXPECT_EQ(ORVFooter::actualFooterName(), "way");
  // The previous name becomes the current one even though the switch was refused, so going back
  // from here would stay on way.
  EXPECT_EQ(ORVFooter::prevFooterName(), "way");
  // Moving to map makes way the previous footer again, which gives changeToPrev() a different
  // footer to return to.
  ORVFooter::change("map");
  frames(2 * kSlide);
  ORVFooter::changeToPrev();
  frames(2 * kSlide);
  EXPECT_EQ(ORVFooter::actualFooterName(), "way");
}

TEST_F(FooterBarTest, AHiddenBarRebuildsAtOnceAndSlidesInOrKeepsHidden) {
  show("setting");
  ORVFooter::open(false);
  EXPECT_FALSE(reacts(ORVFooter::footer()));
  // The height in use drops to 0 as soon as closing begins, while the real height keeps the bar's
  // size.
  EXPECT_EQ(ORVInterfaces::footerHeight(), 0);
  EXPECT_GT(ORVInterfaces::footerRealHeight(), 0);
  frames(kSlide);
  EXPECT_FALSE(bar()->parent()) << "slid out and left the display";
  // Settings and credits have the same three buttons, so nothing needs rebuilding and the bar has
  // no reason to return.
  ORVFooter::change("credits");
  EXPECT_FALSE(ORVFooter::isOpen()) << "the same buttons: only restyled, still hidden";
  ORVFooter::change("home");
  EXPECT_TRUE(ORVFooter::isOpen()) << "rebuilt at once and sliding in";
  // The five buttons are there before any frame runs: a hidden bar has no old strip to slide away
  // first.
  EXPECT_EQ(footerButtons().size(), 5u);
  frames(kSlide);
  EXPECT_DOUBLE_EQ(bar()->y(), ORVFooter::yInit());
  EXPECT_EQ(ORVInterfaces::footerHeight(), ORVInterfaces::footerRealHeight());
}

TEST_F(FooterBarTest, QueuedButtonsTakeTheNextSlotsOfTheirSide) {
  show("home");
  ORVFooter::addButtonNext("target", "left", "normal", "openTarget");
  // Search shares the home footer, so no rebuild happens and nothing consumes the queue.
  ORVFooter::change("search");  // the same footer: the queue waits
  ASSERT_EQ(ORVFooter::listButtonsAdd().size(), 1u);
  ORVFooter::addButtonNext("bookmark", "left", "normal", "bookmark");
  show("way");
  EXPECT_TRUE(ORVFooter::listButtonsAdd().empty());
  const double slot = clipAt(button("target"), {"_Limit"})->width();
  // The way footer fills left slots 1 to 3, so the queued buttons take 4 and 5 in the order they
  // were added. With a slot of 80 they lie at 80 * 3 + 20 = 260 and 80 * 4 + 20 = 340.
  EXPECT_DOUBLE_EQ(kaLIpe::displayOf(button("target"))->x(), slot * 3 + slot / 4) << "slot 4";
  EXPECT_DOUBLE_EQ(kaLIpe::displayOf(button("bookmark"))->x(), slot * 4 + slot / 4) << "slot 5";
  EXPECT_EQ(kaLIpe::textOf(button("target").get("method")), "openTarget");
  show("home");
  // A queued button serves one build only; to appear again it has to be added again.
  EXPECT_EQ(footerButtons().size(), 5u) << "gone at the next rebuild";
}

TEST_F(FooterBarTest, TheMenuOpensAboveItsButtonAndClosesOnTheNextCall) {
  ORVCore::listWayDownloaded() = Value(platform::makeList({"remparts"}));
  show("home");
  tap(button("share"));
  ASSERT_TRUE(menuOpen());
  EXPECT_EQ(menuLines(), (std::vector<std::string>{"Par e-mail", "Sur Facebook"}));
  EXPECT_EQ(alpha(button("share"), "_Select"), 1) << "its button looks selected";
  frames(kSlide);
  auto* menu = kaLIpe::displayOf(ORVFooter::combo());
  // The back's height is in the menu's units and is scaled to compare it with the bar's position,
  // so the menu's lower edge meets the bar's top.
  const double back = clipAt(ORVFooter::combo(), {"_Back"})->height() * menu->scaleY();
  EXPECT_DOUBLE_EQ(menu->y(), bar()->y() - back) << "slid up from behind the bar";
  // A lower child index is drawn first, so the bar covers the menu while it slides.
  EXPECT_LT(menu->parent()->getChildIndex(menu), menu->parent()->getChildIndex(bar()));
  EXPECT_GE(clipAt(ORVFooter::combo(), {"_Back"})->width(), 200);
  // The right edge must stay within the 640 units of the stage; the small excess allows for
  // rounding in the scaling.
  EXPECT_LE(menu->x() + clipAt(ORVFooter::combo(), {"_Back"})->width() * menu->scaleX(), 640.0001);

  // A second tap on its button closes it; a tap on search while it is open opens nothing.
  tap(button("share"));
  EXPECT_FALSE(menuOpen());
  frames(kSlide);
  EXPECT_FALSE(menu->parent());
  EXPECT_EQ(alpha(button("share"), "_Select"), 0);
  tap(button("share"));
  // Lets the menu finish opening, so the tap on search meets a settled menu and not one in motion.
  frames(kSlide);
  tap(button("search"));
  EXPECT_FALSE(menuOpen());
  frames(kSlide);
  // A release above it closes it; one on the bar below it does not.
  tap(button("search"));
  frames(kSlide);
  ASSERT_TRUE(menuOpen());
  // Screen pixels, not design units: 14 pixels above the bottom edge is on the bar, while the 300
  // used next is well above the menu.
  guide().host().tap(next(), {400, 1010});
  frames(2);
  EXPECT_TRUE(menuOpen());
  guide().host().tap(next(), {400, 300});
  frames(2);
  EXPECT_FALSE(menuOpen());
  frames(kSlide);
  // A line runs its call and closes the menu.
  tap(button("search"));
  frames(kSlide);
  tap(clipValueAt(clipValueAt(ORVFooter::combo(), {"_List"}), {"line1"}));
  frames(4);
  EXPECT_FALSE(menuOpen());
  EXPECT_EQ(core().actualSceneName(), "search");
}

class FooterFirstStartTest : public FooterBarTest {
 protected:
  // Left empty so that the guide is not started in French; a language given at the start would
  // skip the case this test is about.
  void SetUp() override {}
};

TEST_F(FooterFirstStartTest, AFooterHiddenBeforeItsSetUpComesBackToItsPlace) {
  // No language stored and two offered: the settings screen comes first, its footer slid out.
  rt().add<platform::WebViewHost>(views);
  start(768, 1024);
  ASSERT_TRUE(runUntilStarted());
  frames(2 * kSlide);
  ASSERT_EQ(core().actualSceneName(), "setting");
  // The footer was hidden while the start was still under way, so its resting place has to be
  // known when it is first shown later.
  EXPECT_FALSE(ORVFooter::isOpen());
  EXPECT_FALSE(bar()->parent());
  core().openScene("home");
  frames(3 * kSlide);
  EXPECT_TRUE(ORVFooter::isOpen());
  // The screen is 1024 / 1.2, about 853.3, units high; the bar's top lies its real height above
  // that.
  EXPECT_DOUBLE_EQ(bar()->y(), 1024 / 1.2 - ORVInterfaces::footerRealHeight())
      << "on the screen's bottom";
  EXPECT_EQ(footerButtons().size(), 5u);
}

// Tests for the step preview, the panel above the bar that shows a step's title and description.
// The empty SetUp lets each test choose its screen size through prepare().
class FooterStepTest : public FooterBarTest {
 protected:
  void SetUp() override {}
  // Has to run first in each test: it starts the guide, makes remparts the current circuit with
  // two steps and shows the mapUnity footer. Step s1 has a title and a description with a
  // line-break tag, s2 a title only.
  void prepare(int width, int height) {
    startGuide(width, height, "fr");
    auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
    way->actualWay = record({{"id", "remparts"}});
    way->listStepById = record(
        {{"s1", record({{"page1", record({{"Parametres", record({{"title", "La porte des Tanneurs"},
                                                                 {"description",
                                                                  "Bâtie vers 1340,[br/]la porte "
                                                                  "gardait la route."}})}})}})},
         {"s2", record({{"page1", record({{"Parametres", record({{"title", "La tour"}})}})}})}});
    show("mapUnity");
  }
  // The text as drawn, which may be shortened; the preview's own text member keeps it whole.
  static std::string previewText() {
    auto* field = dynamic_cast<platform::TextField*>(clipAt(ORVFooter::step(), {"_Text"}));
    return field ? field->text() : "";
  }
  static bool previewOpen() { return ORVFooter::step().get("isOpen").toBool(); }
};

TEST_F(FooterStepTest, APreviewShowsItsStepAndOpensItOnATap) {
  prepare(375, 667);
  traces();
  // The circuit's id must match the current one, or the request is dropped even though the step id
  // exists.
  ORVFooter::openStep("vieilleville", "s1");
  EXPECT_FALSE(previewOpen()) << "not the circuit shown";
  EXPECT_EQ(traces().size(), 0u) << "the root's traces write nothing";

  ORVFooter::openStep("remparts", "s1");
  ASSERT_TRUE(previewOpen());
  // Title and description are joined with " : ", and the line-break tag is removed with nothing in
  // its place, hence "1340,la".
  EXPECT_EQ(kaLIpe::textOf(ORVFooter::step().get("text")),
            "La porte des Tanneurs : Bâtie vers 1340,la porte gardait la route.");
  // The cut falls after exactly 60 characters, the last of them the space before "route", and the
  // dots are added after it.
  EXPECT_EQ(previewText(), "La porte des Tanneurs : Bâtie vers 1340,la porte gardait la ...")
      << "60 characters on a phone";
  frames(kSlide);
  auto* preview = kaLIpe::displayOf(ORVFooter::step());
  EXPECT_DOUBLE_EQ(preview->y(),
                   bar()->y() - clipAt(ORVFooter::step(), {"_Back"})->height() * preview->scaleY());

  // Asked for another step (or the same) while open: down, then up with the new one.
  ORVFooter::openStep("remparts", "s2");
  // The second request closes the open preview first and is remembered; the new step appears only
  // when the slide down has ended, one slide length later.
  EXPECT_FALSE(previewOpen());
  frames(kSlide);
  EXPECT_TRUE(previewOpen());
  EXPECT_EQ(kaLIpe::textOf(ORVFooter::step().get("idStep")), "s2");
  frames(kSlide);

  // A tap on it opens its step's first page: the circuit is not downloaded here.
  const std::size_t before = alerts().shown().size();
  tap(ORVFooter::step());
  EXPECT_FALSE(previewOpen());
  ASSERT_EQ(alerts().shown().size(), before + 1);
  // Answers the alert so that it does not cover the preview opened next.
  alerts().press("0");
  frames(kSlide);

  // The close button closes it.
  ORVFooter::openStep("remparts", "s1");
  frames(kSlide);
  tap(clipValueAt(ORVFooter::step(), {"_ButtonClose"}));
  EXPECT_FALSE(previewOpen());
  // The close button lies inside the preview, which itself reacts to taps, so its tap must not
  // also open the step.
  EXPECT_EQ(alerts().shown().size(), before + 1) << "the close button opens nothing";
  frames(kSlide);
  EXPECT_FALSE(preview->parent());
  // The circuit's id is cleared once the preview has slid out, so no closed preview still refers
  // to a step.
  EXPECT_EQ(kaLIpe::textOf(ORVFooter::step().get("idWay")), "");
}

TEST_F(FooterStepTest, ATextOfTheLimitGetsItsEllipsis) {
  prepare(375, 667);
  struct Case {
    std::string text, shows;
  };
  // Texts on both sides of the limit: 59 letters stay as they are, 60 already get the dots though
  // nothing is cut, and 63 lose three. The last has 60 characters but 61 bytes in UTF-8, so
  // counting bytes would drop its final letter.
  const std::string sixty(60, 'a'), fiftyNine(59, 'a');
  for (const Case& c :
       std::vector<Case>{{fiftyNine, fiftyNine},
                         {sixty, sixty + "..."},
                         {sixty + "bcd", sixty + "..."},
                         {std::string(30, 'e') + "é" + std::string(29, 'e'),
                          std::string(30, 'e') + "é" + std::string(29, 'e') + "..."}}) {
    // Without arguments this closes the preview of the round before. After the slide the next call
    // opens at once, which is why its text can be read without running a frame.
    ORVFooter::openStep();
    frames(kSlide);
    // The text given here is shown in place of the one built from the step's title and
    // description.
    ORVFooter::openStep("remparts", "s1", c.text);
    EXPECT_EQ(previewText(), c.shows) << c.text;
  }
}

}  // namespace
