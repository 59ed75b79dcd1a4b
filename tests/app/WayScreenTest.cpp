// The circuit screen on the demo board: its steps in order with their marks and locks, the
// automatic step, the play-count gate of contest steps, the choice between contest and
// free mode, the reset token, and a way description that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextField.h"
#include "platform/value/Date.h"
#include "support/HomeSession.h"

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using orv::ORVCore;
using orv::ORVWay;
using platform::Value;

namespace {

// Tests here work on the records of `way()->listStep`. A record pairs the step's description under
// "data" with its display line under "line", so the helpers look a step up by its id and then read
// one side or the other. Page openings are noticed through a mark left on the step screen, not
// through a log.
class WayScreenTest : public app_test::HomeSession {
 protected:
  // The ASSERT lines leave just this helper when they fail, not the test that called it, so a
  // failed start shows up as a first failure followed by others.
  void startQuiet() {
    startHome();
    ASSERT_TRUE(closePage());
    ASSERT_TRUE(answer("1"));
  }
  // Taps the circuit's line on home and waits for the circuit screen (or what it opens).
  void openCircuit(const std::string& id) {
    // The wait ends on leaving home, not on reaching "way": a circuit with an automatic step goes
    // on to the "step" scene by itself, and a wait for "way" could miss it.
    tap(line(id));
    ASSERT_TRUE(
        runUntil([&] { return core().actualSceneName() != "home" && !core().openingUnderWay; }));
  }
  // Back on the circuit screen from the step screen.
  void back() {
    core().openScene("way", "right");
    ASSERT_TRUE(
        runUntil([&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }));
    guide().run(2);
  }
  // Searches afresh at each call, so a test gets the record of the list as it stands after a
  // rebuild. An id that is not listed gives an empty Value.
  Value lineOf(const std::string& step) {
    for (const Value& l : way()->listStep)
      if (orv::screen::attribute(readMember(l, "data"), "id") == step) return l;
    return Value();
  }
  Value formOf(const std::string& step) { return readMember(lineOf(step), "line"); }
  // The lock is a flag of the display line, while the consulted mark below sits on the step's
  // data. After a change of mode, user or consultation, `applyListAfterLoad` must run before
  // either is read.
  bool locked(const std::string& step) { return readMember(formOf(step), "lock").toBool(); }
  bool consulted(const std::string& step) {
    return readMember(readMember(lineOf(step), "data"), "isConsult").toBool();
  }
  std::string picto(const std::string& step) {
    return frame(orv::screen::part(formOf(step), {"_Picto"}));
  }
  // The step screen's page openings since the last look, read from its state (openPage
  // sets the direction that is marked unread here).
  std::vector<std::string> opened() {
    // The step screen keeps just its latest opening, so the result has one entry at most, even if
    // two pages opened between looks. Reading also sets the mark again: a second call straight
    // after returns an empty list.
    std::vector<std::string> pages;
    auto s = stepScreen();
    if (s && s->actualDirection != kUnread)
      pages.push_back("ORVStep.openPage " + textOf(s->actualWay.get("id")) + " " +
                      textOf(s->actualStepData.get("id")) + " page " +
                      std::to_string(s->actualNumero) + " direction " +
                      std::to_string(s->actualDirection));
    forgetOpenings();
    return pages;
  }
  // Call this before the action under test. Whatever direction is left unmarked, even one from an
  // earlier opening, would be reported by `opened()` as a new page.
  void forgetOpenings() {
    if (auto s = stepScreen()) s->actualDirection = kUnread;
    orv::LeastCalls::current().calls.clear();
  }
  // Leaves the mark in place, unlike `opened()`, so it can be polled as a wait condition and the
  // opening can still be read afterwards.
  bool pageOpened() {
    auto s = stepScreen();
    return s && s->actualDirection != kUnread;
  }
  static std::shared_ptr<orv::ORVStep> stepScreen() {
    return std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  }
  // Has to differ from the directions that openings set, such as the 0 seen in these tests; an
  // opening with direction 99 would go unnoticed.
  static constexpr int kUnread = 99;
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const Value& l : way()->listStep)
      out.push_back(orv::screen::attribute(readMember(l, "data"), "id"));
    return out;
  }
  // A circuit of its own in the storage folder, described by the steps' attributes.
  Value craftedCircuit(const std::string& id, const std::vector<std::string>& steps,
                       const std::string& entryExtra = "") {
    // The attribute strings are pasted into the XML as they are, so they must already be well
    // formed and escaped. Each step gets a single page.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<way><data id=\"" + id +
                      "\"/><texts scoreText=\"*x* points\"/>";
    for (const std::string& step : steps) xml += "<step " + step + "><page title=\"p\"/></step>";
    xml += "</way>";
    rt().get<platform::FileStorage>().write("ways/" + id + "/build/way.xml", xml);
    // The entry is handed back without being added to home's list. Such a circuit therefore has no
    // line to tap and is opened through `applyCircuit`.
    auto entry = platform::makeRecord({{"id", id},
                                       {"title", Value(platform::makeList({"Essai " + id}))},
                                       {"thisLanguage", 0},
                                       {"score", entryExtra == "contest" ? 1 : 0},
                                       {"scoreNumber", 3}});
    return Value(entry);
  }
  // Applies the entry directly, without a tap on home. The scene reached may be "way" or, with an
  // automatic step, "step", so the wait accepts whatever is not home.
  void applyCircuit(const Value& entry) {
    way()->applyWay(entry);
    ASSERT_TRUE(
        runUntil([&] { return !core().openingUnderWay && core().actualSceneName() != "home"; }));
    guide().run(2);
  }
};

TEST_F(WayScreenTest, ACircuitListsItsStepsAndItsAutomaticStepOpensByItself) {
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  // Sets the mark after the download and before the tap, so that the opening read below can come
  // from this tap alone.
  forgetOpenings();
  openCircuit("remparts");
  EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}));
  EXPECT_EQ(kaLIpe::keysOf(way()->listStepById), ids());
  // The first step opens by itself: automatic and not consulted yet.
  EXPECT_EQ(opened(), std::vector<std::string>{"ORVStep.openPage remparts s1 page 1 direction 0"});
  EXPECT_EQ(core().actualSceneName(), "step");
  // The consultation is already in storage while the step is being shown; it does not wait for the
  // return to the circuit screen.
  EXPECT_TRUE(readMember(readMember(stored("dataConsultation"), "remparts"), "s1").toBool());
  // The step's line, its badge and type, and its picture from the package.
  auto* title = orv::screen::field(orv::screen::part(formOf("s2"), {"_Title"}));
  EXPECT_EQ(title->text(), "La tour du Guet");
  EXPECT_EQ(orv::screen::field(orv::screen::part(formOf("s2"), {"_Numero"}))->text(), "2");
  EXPECT_EQ(orv::screen::field(orv::screen::part(formOf("s2"), {"_Type"}))->text(), "Tour");

  back();
  // Pictures are the screen's: in while it is shown.
  EXPECT_GT(kaLIpe::childCount(orv::screen::part(formOf("s2"), {"_Image"})), 0);
  // Consulted, and as it may be read again, still open; no step opens by itself now.
  EXPECT_TRUE(consulted("s1"));
  EXPECT_FALSE(locked("s1"));
  EXPECT_EQ(picto("s1"), "off");
  EXPECT_EQ(picto("s2"), "on");
  // `lineToOpen` holds the line of the automatic step still to be opened. With s1 consulted none
  // is left, so coming back stays on the circuit screen.
  EXPECT_TRUE(way()->lineToOpen.isNothing());
  EXPECT_TRUE(opened().empty());
  tap(lineOf("s2"));
  EXPECT_EQ(opened(), std::vector<std::string>{"ORVStep.openPage remparts s2 page 1 direction 0"});
  back();
  EXPECT_TRUE(consulted("s2"));
  EXPECT_TRUE(locked("s2")) << "consulted and not to be read again";
  EXPECT_TRUE(orv::screen::isShown(orv::screen::part(formOf("s2"), {"_Lock"})));
  tap(lineOf("s2"));
  EXPECT_TRUE(opened().empty()) << "a locked line opens nothing";
  tap(lineOf("s1"));
  EXPECT_EQ(opened().size(), 1u) << "a step read again";
}

TEST_F(WayScreenTest, AStepOpenedByItselfOnTheWayBackIsShownAndAnswers) {
  // The ramparts with a second automatic step: s2 opens first, s1 on the way back.
  repackage("ways/remparts_fr.zip", [](std::string& xml) {
    // Inserting in front of the id turns `id="s2"` into `auto="1" id="s2"`, leaving the rest of
    // the tag alone. This has to come before the download, which is what brings the changed
    // package into storage.
    const auto at = xml.find("id=\"s2\"");
    ASSERT_NE(at, std::string::npos);
    xml.insert(at, "auto=\"1\" ");
  });
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  openCircuit("remparts");
  auto s = stepScreen();
  // The scene's name alone is not enough: the step must also be active, its page built, its loads
  // back at 0 and input unlocked, or the next tap could fall in the middle of a transition.
  auto shown = [&](const char* id) {
    return core().actualSceneName() == "step" && s->isActive && !core().openingUnderWay &&
           !core().isLocked() && s->isPageShown() && s->numberLoad == 0 &&
           textOf(s->actualStepData.get("id")) == id;
  };
  // Both s1 and s2 are automatic and unread, and the later one goes first. Once s2 is consulted,
  // s1 is the one left to open on the way back.
  ASSERT_TRUE(runUntil([&] { return shown("s2"); }, 300));
  // The header's return, tapped: the circuit screen, then its other automatic step.
  tap(orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"}));
  ASSERT_TRUE(runUntil([&] { return shown("s1"); }, 300))
      << "scene " << core().actualSceneName() << ", locked " << core().isLocked() << ", page shown "
      << s->isPageShown() << ", loads " << s->numberLoad;
  // The flags checked so far could all be right with the section off the display list, so its
  // place on the stage is checked apart.
  EXPECT_TRUE(kaLIpe::displayOf(Value(s->section))->stage()) << "the step screen is on display";
  // It answers: its next page opens.
  const int page = s->actualNumero;
  s->nextPage();
  EXPECT_TRUE(runUntil([&] { return s->actualNumero == page + 1 && !core().isLocked(); }, 300));
}

TEST_F(WayScreenTest, MarksAndLocksFollowTheStepsAndTheMode) {
  startQuiet();
  // Document order apart from numero order; two automatic steps.
  const Value entry = craftedCircuit(
      "essai", {"id=\"c\" numero=\"3\" mode=\"display\" title=\"C\"",
                "id=\"a\" numero=\"1\" mode=\"display\" title=\"A\" color=\"#C9BFAE , #1F3A5F\"",
                "id=\"b\" numero=\"2\" mode=\"display\" title=\"B\" multiRead=\"1\"",
                "id=\"d\" numero=\"4\" mode=\"game\" title=\"D\" score=\"1\"",
                "id=\"e\" numero=\"5\" mode=\"display\" title=\"E\" score=\"1\" auto=\"1\"",
                "id=\"f\" numero=\"6\" mode=\"display\" title=\"F\" auto=\"1\"",
                "id=\"g\" numero=\"7\" mode=\"display\" title=\"G\" auto=\"1\"",
                "id=\"h\" numero=\"8\" mode=\"cut\" title=\"H\""});
  // Set before the circuit is applied, because the choice of the step that opens by itself depends
  // on it. Here e is automatic but already consulted, which leaves f and g as candidates.
  ORVCore::dataConsultation() = Value(platform::makeRecord(
      {{"essai",
        Value(platform::makeRecord({{"a", true}, {"b", true}, {"d", true}, {"e", true}}))}}));
  ORVWay::isScoreSave() = false;
  forgetOpenings();
  applyCircuit(entry);
  ASSERT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
  // Of two automatic steps not consulted, the later one opened by itself.
  EXPECT_EQ(opened(), std::vector<std::string>{"ORVStep.openPage essai g page 1 direction 0"});
  struct Row {
    std::string step;
    bool consultedFree, lockedFree, consultedSave, lockedSave;
  };
  // Expected values for free mode, then for save mode. Only d differs: its flag is true, yet in
  // free mode it reads as not consulted and stays open. The flag of g was not in the record above;
  // its own opening set it.
  const std::vector<Row> rows = {
      {"a", true, true, true, true},      // consulted, not to be read again
      {"b", true, false, true, false},    // may be read again
      {"c", false, false, false, false},  // not consulted
      {"d", false, false, true, true},    // scored: the profile's record counts, not the flag
      {"e", true, true, true, true},      // scored but automatic: the flag counts
      {"f", false, false, false, false}, {"g", true, true, true, true},  // opened by itself
  };
  // Free mode, then save mode with a profile whose record lists d.
  for (bool save : {false, true}) {
    ORVWay::isScoreSave() = save;
    ORVWay::actualUser() = Value(platform::makeRecord(
        {{"info", Value(platform::makeRecord({{"name", "Ana"}}))},
         {"essai",
          Value(platform::makeRecord({{"steps", Value(platform::makeRecord({{"d", true}}))}}))}}));
    // Recomputes marks, locks and the next automatic step from the mode and user just set, with no
    // change of scene, so both modes can be checked on the same list.
    way()->applyListAfterLoad();
    for (const Row& r : rows) {
      EXPECT_EQ(consulted(r.step), save ? r.consultedSave : r.consultedFree) << r.step << save;
      EXPECT_EQ(locked(r.step), save ? r.lockedSave : r.lockedFree) << r.step << save;
    }
    // The other automatic step is the next to open by itself.
    EXPECT_EQ(way()->lineToOpen.object(), lineOf("f").object()) << save;
  }
  ORVWay::isScoreSave() = false;
  core().openScene("way", "right");
  // Waits for the page opening, since the circuit screen is just a passage here: f opens from it
  // at once. The mark was set again by the earlier call to `opened()`.
  ASSERT_TRUE(runUntil([&] { return pageOpened(); }));
  EXPECT_EQ(opened(), std::vector<std::string>{"ORVStep.openPage essai f page 1 direction 0"});
  // The colours: the second for a step not consulted, the first once consulted.
  const auto tint = [&](const std::string& step) {
    return kaLIpe::displayOf(orv::screen::part(formOf(step), {"_Back"}))->colorTransform();
  };
  EXPECT_EQ(tint("a").color(), 0xC9BFAEu);
  // The key stays in the record with the value false, which must count as not consulted: the value
  // decides, not the presence of the key.
  ORVCore::dataConsultation().get("essai").set("a", Value(false));
  way()->applyListAfterLoad();
  EXPECT_EQ(tint("a").color(), 0x1F3A5Fu);
  // A cut line has no tap.
  tap(lineOf("h"));
  EXPECT_TRUE(opened().empty());
}

// A step's colour as the way description gives it, more digits than a colour has
// included: the line takes the low 24 bits of the number it reads as, and its title stays
// readable on that colour.
TEST_F(WayScreenTest, StepColoursAreReadWithinTheirRange) {
  startQuiet();
  struct Case {
    const char* color;
    std::uint32_t tint, title;
  };
  // In the third case twelve hex digits are read as one number, whose low 24 bits are the last six
  // digits, E3DBCD. The titles show the other rule: dark 1F3A5F on the two light lines, white on
  // the two dark ones. The "#" may be absent.
  const std::vector<Case> cases = {
      {"#C9BFAE", 0xC9BFAE, 0x1F3A5F},
      {"#1F3A5F", 0x1F3A5F, 0xFFFFFF},
      {"EB6A08E3DBCD", 0xE3DBCD, 0x1F3A5F},
      // 2^96 as the nearest number: its low bits are 0.
      {"FFFFFFFFFFFFFFFFFFFFFFFF", 0x000000, 0xFFFFFF},
  };
  std::vector<std::string> steps;
  // One colour is given per step, so it is used although none of these steps has been consulted.
  // Numbers run from 1 to match the order of the cases.
  for (std::size_t i = 0; i < cases.size(); ++i)
    steps.push_back("id=\"c" + std::to_string(i) + "\" numero=\"" + std::to_string(i + 1) +
                    "\" mode=\"display\" title=\"C\" color=\"" + cases[i].color + "\"");
  applyCircuit(craftedCircuit("couleurs", steps));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string step = "c" + std::to_string(i);
    EXPECT_EQ(
        kaLIpe::displayOf(orv::screen::part(formOf(step), {"_Back"}))->colorTransform().color(),
        cases[i].tint)
        << cases[i].color;
    auto* title = orv::screen::field(orv::screen::part(formOf(step), {"_Title"}));
    ASSERT_TRUE(title);
    // A title without a colour would count as 0, which no case expects, so a missing colour fails
    // the test as well.
    EXPECT_EQ(title->box().getTextFormat()->color.value_or(0), cases[i].title) << cases[i].color;
  }
}

TEST_F(WayScreenTest, StepsNotNumberedOneToNAreListedInTheOrderOfTheirNumbers) {
  startQuiet();
  // Empties the traces gathered during the start, so the message looked for below comes from
  // applying this circuit. The numbers 7, 1 and 3 must give y, z, x.
  traces();
  applyCircuit(craftedCircuit("trous", {"id=\"x\" numero=\"7\" mode=\"display\" title=\"X\"",
                                        "id=\"y\" numero=\"1\" mode=\"display\" title=\"Y\"",
                                        "id=\"z\" numero=\"3\" mode=\"display\" title=\"Z\""}));
  EXPECT_EQ(ids(), (std::vector<std::string>{"y", "z", "x"}));
  const auto lines = traces();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ORVWay.applyList: the steps are not numbered 1 to 3; they are listed in the "
                      "order of their numbers"),
            lines.end());
}

TEST_F(WayScreenTest, ADamagedCircuitSaysSoAndIsDownloadedAgain) {
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  // Cuts the description short in storage after the download, so home still lists the circuit as
  // present and the damage is met when its line is tapped.
  rt().get<platform::FileStorage>().write("ways/remparts/build/way.xml", "<way><step id=");
  traces();
  const std::string damaged =
      "Circuit endommagé | Le circuit « Les remparts » est endommagé sur l'appareil. Le "
      "télécharger à nouveau ?";
  // Cancelled first: it stays as it is, listed; asked again at the next tap.
  for (const char* choice : {"1", "0"}) {
    // Both rounds must meet the same state: input free again, still on home, and neither a current
    // circuit nor a half-read description kept. If something were kept after the "1", the second
    // tap might not ask again.
    tap(line("remparts"));
    guide().run(6);
    EXPECT_FALSE(core().isLocked()) << choice;
    EXPECT_EQ(core().actualSceneName(), "home") << choice;
    EXPECT_EQ(alertText(), damaged) << choice;
    EXPECT_TRUE(way()->actualWay.isNothing()) << choice;
    EXPECT_TRUE(ORVCore::dataWays()->at("remparts").isNothing()) << choice;
    ASSERT_TRUE(answer(choice)) << choice;
  }
  // Its package downloaded again: the circuit opens.
  ASSERT_TRUE(runUntil([&] {
    // Both conditions are needed: the circuit has left the list of downloads, and the stored
    // description equals the packaged one again, which shows that the cut file was replaced.
    return !home()->listDataDownloaded->contains("remparts") &&
           storageRead("ways/remparts/build/way.xml") == packagedWay("ways/remparts_fr.zip");
  }));
  EXPECT_TRUE(readMember(home()->listWayById->at("remparts"), "isLoad").toBool());
  openCircuit("remparts");
  EXPECT_EQ(ids().size(), 5u);
}

}  // namespace

namespace {

// The contest circuit of the board, downloaded and opened in free mode.
class ContestCircuitTest : public WayScreenTest {
 protected:
  // Ends with the mode question still on screen, so a test has to answer it before anything else:
  // "0" takes the contest, "1" free mode. A fatal failure here keeps the test body from running.
  void SetUp() override {
    startQuiet();
    ASSERT_TRUE(download("vieilleville"));
    tap(line("vieilleville"));
    ASSERT_TRUE(
        runUntil([&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }));
    ASSERT_EQ(alertText(), "Mode de jeu | Jouer en mode concours ou en mode libre ?");
  }
  // Play records are kept in the profile under the circuit's id. Without the argument the profile
  // has no record at all, which stands for someone who has not played this circuit yet.
  static Value profile(const Value& record = Value()) {
    auto p = platform::makeRecord(
        {{"id", "ana"}, {"info", Value(platform::makeRecord({{"name", "Ana"}}))}});
    if (!record.isNothing()) p->put("vieilleville", record);
    return Value(p);
  }
  // Score and time start at values other than 0 so that a reset can be told from a record left
  // alone. The date is left out unless given.
  static Value record(double plays, const Value& date = Value()) {
    auto r = platform::makeRecord({{"score", 4},
                                   {"numberPlay", plays},
                                   {"timeGlobal", 30},
                                   {"steps", Value(platform::makeRecord())}});
    if (!date.isNothing()) r->put("date", date);
    return Value(r);
  }
  // The configuration's date, less some days.
  static double daysBefore(double days) {
    // Counts from the configured date, not the device's clock, because some cases depend on the
    // weekday. The value may be a Date object or a plain number; both are in milliseconds, with
    // 86400000 to a day.
    const Value date = readMember(readMember(ORVCore::dataDefault(), "values"), "date");
    const double now =
        date.ptr<platform::Date>() ? date.ptr<platform::Date>()->time() : date.toNumber();
    return now - days * 86400000;
  }
};

}  // namespace

TEST_F(ContestCircuitTest, TheFirstOpeningAsksForTheModeAndStoresIt) {
  EXPECT_TRUE(ORVWay::actualUser().isNothing())
      << "nobody is logged in while the question is asked";
  forgetOpenings();
  ASSERT_TRUE(answer("0"));
  EXPECT_TRUE(ORVWay::isScoreSave());
  EXPECT_EQ(stored("isScoreSave"), Value(true));
  EXPECT_FALSE(way()->isScoreSaveNew);
  EXPECT_TRUE(readMember(ORVCore::windowLogProfil(), "isOpen").toBool())
      << "the first choice of the contest opens the profile window";
  EXPECT_TRUE(ORVWay::actualUser().isNothing()) << "save mode needs a profile";
  core().openWindow(ORVCore::windowLogProfil(), false);
  guide().run(12);
  // Free mode taken on the step screen slides back to the circuit.
  way()->openStep(lineOf("s1"));
  ASSERT_TRUE(
      runUntil([&] { return core().actualSceneName() == "step" && !core().openingUnderWay; }));
  // Called while the step screen is shown, without the header's confirmation: the choice is stored
  // at once, and the scene change that follows is what the wait below checks.
  way()->applyScoreSave(false);
  EXPECT_EQ(stored("isScoreSave"), Value(false));
  ASSERT_TRUE(
      runUntil([&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }));
  // Free mode plays under an anonymous record.
  EXPECT_TRUE(ORVWay::actualUser().isObject());
  EXPECT_TRUE(readMember(ORVWay::actualUser(), "info").isNothing());
}

TEST_F(ContestCircuitTest, ACircuitWithoutContestSettlesFreeModeWithoutAsking) {
  ASSERT_TRUE(answer("1"));
  EXPECT_FALSE(ORVWay::isScoreSave());
  EXPECT_EQ(stored("isScoreSave"), Value(false));
  // A fresh start that opens a circuit without contest first.
  restartKeepingStorage();
  // Removed between the restart and the new start, so the guide comes up with its other storage
  // intact but no mode chosen yet.
  rt().get<platform::KeyValueStore>().remove("isScoreSave");
  startHome();
  ASSERT_TRUE(closePage());
  ASSERT_TRUE(download("remparts"));
  // Counted after the download, so that alerts from the start or the download do not enter the
  // comparison.
  const auto before = alertsShown();
  openCircuit("remparts");
  EXPECT_EQ(alertsShown(), before);
  EXPECT_EQ(stored("isScoreSave"), Value(false));
}

TEST_F(ContestCircuitTest, AScoredStepOpensOnlyWithinTheProfilesPlays) {
  ASSERT_TRUE(answer("1"));
  ASSERT_EQ(orv::screen::attribute(readMember(lineOf("s3"), "data"), "score"), "1");
  struct Case {
    const char* name;
    bool save;
    Value user;
    bool scoreEnd;
    bool opens;
    std::string alert;  // when it does not open
    double playsAfter;  // of the record, when there is one
  };
  // The limit is 3 plays. With 2 played the step opens; with 3 it opens only if the plays are
  // given back, which takes the record's date and a contest that has not ended. Eight days are
  // enough, three are enough because the weekly point falls between, and one is not. A
  // `playsAfter` of -1 means there is no record to check.
  const std::vector<Case> cases = {
      {"free mode", false, Value(), false, true, "", -1},
      {"no profile", true, Value(), false, false,
       "Concours | Choisissez un profil pour enregistrer votre score.", -1},
      {"no record yet", true, profile(), false, true, "", -1},
      {"plays left", true, profile(record(2)), false, true, "", 2},
      {"no play left", true, profile(record(3)), false, false,
       "Concours | Vous avez joué vos 3 parties : revenez dans quelques jours pour rejouer.", 3},
      {"given back after the days", true, profile(record(3, Value(daysBefore(8)))), false, true, "",
       0},
      {"never given back before the contest's end", true, profile(record(3, Value(daysBefore(8)))),
       true, false,
       "Concours | Vous avez joué vos 3 parties : revenez dans quelques jours pour rejouer.", 3},
      // Three days back is a Monday before 9: the weekly give-back point lies between.
      {"given back at the weekly point", true, profile(record(3, Value(daysBefore(3)))), false,
       true, "", 0},
      {"no weekly point between", true, profile(record(3, Value(daysBefore(1)))), false, false,
       "Concours | Vous avez joué vos 3 parties : revenez dans quelques jours pour rejouer.", 3},
  };
  for (const Case& c : cases) {
    ORVWay::isScoreSave() = c.save;
    ORVWay::isScoreEnd() = c.scoreEnd;
    ORVWay::actualUser() = c.user;
    way()->applyListAfterLoad();
    forgetOpenings();
    const auto before = alertsShown();
    // Asks for the opening directly, so the outcome shows the play-count gate itself and not the
    // handling of taps on a line.
    way()->openStep(lineOf("s3"));
    EXPECT_EQ(!opened().empty(), c.opens) << c.name;
    EXPECT_EQ(alertsShown() - before, c.opens ? 0u : 1u) << c.name;
    if (!c.opens) {
      EXPECT_EQ(alertText(), c.alert) << c.name;
      // The refusal must be closed here, or it would still be on screen when the next case starts.
      ASSERT_TRUE(answer("0")) << c.name;
    }
    // The guide changes the record in place, so the user kept in the case shows the new counts.
    const Value r = readMember(c.user, "vieilleville");
    if (c.playsAfter >= 0) {
      // The quiz page shown counts its play.
      EXPECT_EQ(readMember(r, "numberPlay").toNumber(), c.playsAfter + (c.opens ? 1 : 0)) << c.name;
      if (c.playsAfter == 0) {
        EXPECT_EQ(readMember(r, "score").toNumber(), 0) << c.name;
        EXPECT_TRUE(readMember(r, "date").isNothing()) << c.name;
        EXPECT_EQ(readMember(r, "timeGlobal").toNumber(), 30) << c.name << ": time stays";
      }
      EXPECT_EQ(readMember(readMember(r, "steps"), "s3").toBool(), c.opens) << c.name;
    }
    // The configured text keeps its placeholder.
    EXPECT_NE(kaLIpe::textOf(readMember(ORVCore::textByLanguage(), "scoreSaveTime")).find("*x*"),
              std::string::npos);
    if (c.opens) {
      ASSERT_TRUE(runUntil([&] {
        return core().actualSceneName() == "step" && !core().openingUnderWay;
      })) << c.name;
      core().openScene("way", "right");
      ASSERT_TRUE(runUntil([&] {
        return core().actualSceneName() == "way" && !core().openingUnderWay;
      })) << c.name;
    }
  }
}

TEST_F(ContestCircuitTest, ANewResetTokenGivesEveryProfileAFreshRecordOnce) {
  ASSERT_TRUE(answer("1"));
  // The storage key is the circuit's id followed directly by its token: "vieilleville" and "s1".
  EXPECT_EQ(stored("vieillevilles1"), Value(true)) << "the token of the first opening";
  auto profiles = [&] {
    return Value(platform::makeRecord(
        {{"ana", profile(record(2))}, {"gone", Value(platform::makeRecord())}}));
  };
  // The token is looked at when the circuit screen opens, so the way there leads through home. No
  // line is tapped: the current circuit stays the same and keeps the token written to it below.
  const auto reopen = [&] {
    core().openScene("home", "right");
    ASSERT_TRUE(
        runUntil([&] { return core().actualSceneName() == "home" && !core().openingUnderWay; }));
    core().openScene("way");
    ASSERT_TRUE(
        runUntil([&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }));
  };
  // Put in place after the first opening has stored s1, so the 2 plays would be lost if the same
  // token were applied again.
  ORVCore::listUserScore() = profiles();
  reopen();
  EXPECT_EQ(readMember(readMember(readMember(ORVCore::listUserScore(), "ana"), "vieilleville"),
                       "numberPlay")
                .toNumber(),
            2)
      << "the same token never resets again";
  writeMember(way()->actualWay, "scoreRefresh", Value("s2"));
  reopen();
  const Value fresh = readMember(readMember(ORVCore::listUserScore(), "ana"), "vieilleville");
  EXPECT_EQ(readMember(fresh, "numberPlay").toNumber(), 0);
  EXPECT_EQ(readMember(fresh, "score").toNumber(), 0);
  EXPECT_EQ(readMember(fresh, "timeGlobal").toNumber(), 0);
  EXPECT_TRUE(kaLIpe::keysOf(readMember(fresh, "steps")).empty());
  EXPECT_TRUE(kaLIpe::keysOf(readMember(ORVCore::listUserScore(), "gone")).empty())
      << "a removed profile stays empty";
  EXPECT_EQ(stored("vieillevilles2"), Value(true));
}

TEST_F(ContestCircuitTest, TheHeadersModeButtonsSwitchAfterAConfirmation) {
  ASSERT_TRUE(answer("1"));
  guide().run(12);
  const Value mode = orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Game", "_Mode"});
  const Value save = orv::clipValueAt(mode, {"_ButtonSave"});
  const Value free = orv::clipValueAt(mode, {"_ButtonFree"});
  EXPECT_TRUE(orv::screen::isShown(orv::clipValueAt(free, {"_Select"})));
  struct Step {
    Value button;
    std::string alert;
    std::string answer;
    bool saveAfter;
  };
  // The order matters, as each switch starts from the mode the one before left: free kept after a
  // refusal, then contest, then free again. In these confirmations "1" refuses and "0" accepts,
  // whichever mode is offered.
  const std::vector<Step> steps = {
      {save, "Mode concours | Jouer en comptant vos points pour un profil ?", "1", false},
      {save, "Mode concours | Jouer en comptant vos points pour un profil ?", "0", true},
      {free, "Mode libre | Jouer sans compter vos points ?", "0", false},
  };
  for (const Step& s : steps) {
    forgetOpenings();
    tap(s.button);
    EXPECT_EQ(alertText(), s.alert);
    ASSERT_TRUE(answer(s.answer));
    EXPECT_EQ(ORVWay::isScoreSave(), s.saveAfter) << s.alert << " " << s.answer;
    EXPECT_EQ(stored("isScoreSave"), Value(s.saveAfter));
    EXPECT_TRUE(orv::screen::isShown(orv::clipValueAt(s.saveAfter ? save : free, {"_Select"})));
    EXPECT_EQ(readMember(ORVCore::windowLogProfil(), "isOpen").toBool(),
              s.saveAfter && s.answer == "0")
        << "save mode taken opens the profile window";
    // Closed after each switch; left open by the accepted contest, the window would make the check
    // fail for the return to free mode.
    core().openWindow(ORVCore::windowLogProfil(), false);
    guide().run(12);
  }
}
