// The contest in the real guide on the demo board: profiles created through the form (bad
// input refused), chosen, deleted; a contest quiz played to its score window, its score
// uploaded to the board with its check key, or queued offline.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/crypto/Md5.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/net/UrlCodec.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "platform/value/Json.h"
#include "support/StepSession.h"

using orv::ORVCore;
using orv::ORVStep;
using orv::ORVWay;
using platform::Value;

namespace {

class StepContestTest : public app_test::StepSession {
 protected:
  // The old town's first opening: the contest chosen, then Ana's profile made and logged in.
  void contestAsAna() {
    startGuide();
    installCircuit("vieilleville");
    openCircuit("vieilleville");
    ASSERT_EQ(answerAlerts().size(), 1u) << "the contest chosen";
    core().openWindow(ORVCore::windowLogProfil(), false);
    guide().run(15);
    createProfile("Ana", "ana@test.fr");
  }
  // The scored quiz s3 tapped, its start accepted (`asked` runs while it is asked), and
  // back on the circuit screen.
  void playS3AndComeBack(const std::function<void()>& asked = {}) {
    tapStep("s3");
    ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
    if (asked) asked();
    guide().alerts().press("0");
    guide().run(5);
    core().openScene("way", "right");
    ASSERT_TRUE(guide().runUntil(
        [&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }, 300));
    guide().run(5);
  }
  std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (const Value& id : kaLIpe::itemsOf(ORVCore::listUserScoreByName()))
      ids.push_back(kaLIpe::textOf(id));
    return ids;
  }
};

TEST_F(StepContestTest, TheFormRefusesBadInputGatheringItsErrorsInOneAlert) {
  struct Case {
    const char* name;
    std::string who, mail, confirm;
    bool accept;
    std::string message;
    std::vector<const char*> wrong;
  };
  const std::vector<Case> cases = {
      {"nothing filled",
       "",
       "",
       "",
       false,
       "Vérifiez : Aucun nom n'a été saisi, Aucun e-mail n'a été saisi, Vous devez accepter le "
       "règlement du jeu",
       {"_Name", "_Mail"}},
      {"confirmation differs by case",
       "Ana",
       "ana@test.fr",
       "Ana@test.fr",
       true,
       "Vérifiez : L'e-mail et sa confirmation ne correspondent pas",
       {"_Mail", "_MailConfirm"}},
      {"no point",
       "Ana",
       "ana@testfr",
       "ana@testfr",
       true,
       "Vérifiez : L'e-mail saisi n'est pas valide",
       {"_Mail"}},
      {"blanks only for a name",
       "   ",
       "ana@test.fr",
       "ana@test.fr",
       true,
       "Vérifiez : Aucun nom n'a été saisi",
       {"_Name"}},
      {"a mail already used",
       "Bob",
       "bob@test.fr",
       "bob@test.fr",
       true,
       "Vérifiez : L'e-mail existe déjà",
       {"_Mail"}},
  };
  startGuide();
  createProfile("Bob", "bob@test.fr");
  for (const Case& c : cases) {
    openForm();
    fillForm(c.who, c.mail, c.confirm, c.accept);
    ASSERT_EQ(guide().alerts().openCount(), 1u) << c.name;
    EXPECT_EQ(guide().alerts().shown().back().title, "Inscription") << c.name;
    EXPECT_EQ(guide().alerts().shown().back().message, c.message) << c.name;
    for (const char* field : {"_Name", "_Mail", "_MailConfirm"}) {
      const bool wrong = std::count(c.wrong.begin(), c.wrong.end(), std::string(field)) > 0;
      EXPECT_EQ(backOf(field), wrong ? "wrong" : "normal") << c.name << " " << field;
    }
    guide().alerts().press("0");
    guide().run(2);
    EXPECT_TRUE(ORVCore::windowLogSub().get("isOpen").toBool()) << c.name << ": the form stays";
    EXPECT_EQ(listed().size(), 1u) << c.name;
    core().openWindow(ORVCore::windowLogSub(), false);
    guide().run(15);
  }
}

TEST_F(StepContestTest, ProfilesAreCreatedChosenAndDeleted) {
  startGuide();
  createProfile("Ana", "ana@test.fr");
  createProfile("Bob", "bob@test.fr");
  createProfile("Cy", "cy@test.fr");
  ASSERT_EQ(listed().size(), 3u);
  const std::string ana = listed()[0], bob = listed()[1], cy = listed()[2];
  EXPECT_EQ(ana.substr(ana.size() - 1), "0");
  EXPECT_EQ(bob.substr(bob.size() - 1), "1");
  EXPECT_EQ(cy.substr(cy.size() - 1), "2");
  // The last one created is logged in, its name in the header, stored.
  EXPECT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("id")), cy);
  EXPECT_EQ(ORVWay::actualScoreProfil(), cy);
  EXPECT_EQ(ORVCore::Web()->GetShareVar("actualScoreProfil").toText(), cy);
  EXPECT_EQ(
      kaLIpe::textOf(ORVCore::Web()->GetShareVar("listUserScore").get(bob).get("info").get("name")),
      "Bob");

  // The window logs out and lists them, A and B in turns.
  ORVWay::openLog();
  guide().run(15);
  EXPECT_TRUE(ORVWay::actualUser().isNothing());
  auto lines = [&] {
    return kaLIpe::childrenOf(orv::clipValueAt(ORVStep::logProfil(), {"_ListProfil"}));
  };
  auto backs = [&] {
    std::vector<std::string> out;
    for (const Value& line : lines())
      out.push_back(
          dynamic_cast<platform::MovieClip*>(orv::clipAt(line, {"_Back"}))->currentLabel());
    return out;
  };
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(backs(), (std::vector<std::string>{"A", "B", "A"}));
  // Deleting the second, confirmed: two lines, at 0 and 1, A and B.
  tapClip(orv::clipValueAt(lines()[1], {"_ButtonDelete"}));
  ASSERT_EQ(guide().alerts().openCount(), 1u);
  EXPECT_EQ(guide().alerts().shown().back().message, "Supprimer ce profil ?");
  guide().alerts().press("0");
  guide().run(2);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(backs(), (std::vector<std::string>{"A", "B"}));
  EXPECT_DOUBLE_EQ(display(lines()[0])->y(), 0);
  EXPECT_GT(display(lines()[1])->y(), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{ana, cy}));
  const Value stored = ORVCore::Web()->GetShareVar("listUserScore");
  EXPECT_TRUE(stored.has(bob)) << "the key stays";
  EXPECT_FALSE(stored.get(bob).has("info"));
  // Choosing a line logs its profile in and closes the window.
  tapClip(orv::clipValueAt(lines()[0], {"_Back"}));
  guide().run(15);
  EXPECT_FALSE(ORVCore::windowLogProfil().get("isOpen").toBool());
  EXPECT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("id")), ana);

  // Bob's mail is free again; its profile is made anew, not the emptied entry.
  createProfile("Bob", "bob@test.fr");
  const std::string again = listed().back();
  EXPECT_EQ(again.substr(again.size() - 1), "2") << "two listed before it";
  EXPECT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("info").get("name")), "Bob");
}

TEST_F(StepContestTest, AContestQuizEndsOnTheScoreWindowAndItsScoreReachesTheBoard) {
  startGuide();
  installCircuit("vieilleville");
  createProfile("Ana", "ana@test.fr");
  const std::string id = kaLIpe::textOf(ORVWay::actualUser().get("id"));
  server().clearRequests();
  playQuiz();
  // The window: its title, the circuit's text with the points, its three buttons.
  const Value panel = ORVStep::score();
  EXPECT_EQ(fieldText(orv::clipValueAt(panel, {"_Texts", "_Header", "_Text"})), "Bravo !");
  const Value record = ORVWay::actualUser().get("vieilleville");
  const double points = record.get("score").toNumber();
  EXPECT_EQ(points, 3);
  EXPECT_EQ(fieldText(orv::clipValueAt(panel, {"_Texts", "_Text"})),
            "Vous avez 3 points sur le circuit de la vieille ville.");
  EXPECT_EQ(fieldText(orv::clipValueAt(panel, {"_ButtonScore", "_Up", "_Text"})),
            "Voir le Classement");
  EXPECT_GT(record.get("timeGlobal").toNumber(), 0);
  // The upload, its check key computed as the board computes it.
  ASSERT_TRUE(guide().runUntil([&] { return !server().requests("score").empty(); }, 100));
  const auto upload = server().requests("score").back();
  const std::string chrono = upload.param("chrono");
  EXPECT_EQ(upload.param("parcours_id"), "vieilleville");
  EXPECT_EQ(upload.param("user_id"), id);
  EXPECT_EQ(upload.param("name"), "Ana");
  EXPECT_EQ(upload.param("email"), "ana@test.fr");
  EXPECT_EQ(upload.param("score"), "3");
  EXPECT_EQ(upload.param("step"), "s3");
  EXPECT_EQ(upload.param("nb_step"), "1");
  EXPECT_EQ(upload.param("city"), "...");
  EXPECT_EQ(chrono.substr(0, 6), "00:00:");
  EXPECT_EQ(upload.param("secure_key"),
            platform::md5Hex(id + "vieilleville" + "Ana" + "ana@test.fr" + "..." + "..." + "3" +
                             chrono + "s3" + "1" + orv::ServiceSettings::current().UPLOAD_SALT));
  // The high scores: the board's page with the profile's values and the circuit's id added
  // to the language's address, which the page turns into the circuit's title.
  tapClip(orv::clipValueAt(panel, {"_ButtonScore"}));
  guide().run(2);
  auto* view =
      dynamic_cast<platform::HeadlessWebViewHost&>(platform::WebViewHost::current()).shown().get();
  ASSERT_TRUE(view);
  const std::string address = view->loads().back();
  const std::string page = server().url("/scores/index.html?lang=fr&");
  ASSERT_EQ(address.rfind(page, 0), 0u) << address;
  std::vector<std::pair<std::string, std::string>> values;
  for (const std::string& pair : kaLIpe::utf8::split(address.substr(page.size()), "&")) {
    const auto at = pair.find('=');
    values.emplace_back(pair.substr(0, at), platform::percentDecode(pair.substr(at + 1)));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"id", id},
      {"name", "Ana"},
      {"location", ORVWay::actualUser().get("info").get("location").toText()},
      {"mail", "ana@test.fr"},
      {"score", "3"},
      {"time", platform::numberToText(record.get("timeGlobal").toNumber())},
      {"way", "vieilleville"}};
  EXPECT_EQ(values, expected);
}

TEST_F(StepContestTest, TheModeButtonsAndTheFormSpeakTheLanguageChosenAfterLoading) {
  // The first start: English chosen once the guide has loaded.
  rt().get<platform::KeyValueStore>().write("isFirstOpen", Value(false));
  start();
  ASSERT_TRUE(runUntilStarted());
  ASSERT_EQ(core().actualSceneName(), "setting");
  auto setting = std::dynamic_pointer_cast<orv::ORVSetting>(ORVCore::sceneSetting());
  tapClip(orv::clipValueAt(setting->languages, {"_List", "lineuk"}));
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "home" && !core().openingUnderWay; }, 300));
  guide().run(20);
  if (ORVCore::webview().target) ORVCore::callWebview_close(Value());
  guide().run(20);
  ASSERT_EQ(ORVCore::actualLanguage(), "uk");
  installCircuit("vieilleville");
  openCircuit("vieilleville");
  answerAlerts();
  const Value mode = orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Game", "_Mode"});
  for (const char* face : {"_Up", "_Select"}) {
    EXPECT_EQ(fieldText(orv::clipValueAt(mode, {"_ButtonSave", face})), "Contest mode");
    EXPECT_EQ(fieldText(orv::clipValueAt(mode, {"_ButtonFree", face})), "Free mode");
  }
  core().openWindow(ORVCore::windowLogProfil(), false);
  guide().run(15);
  openForm();
  const std::pair<const char*, const char*> placeholders[] = {
      {"_Name", "Your first name*"},
      {"_Mail", "Your e-mail*"},
      {"_MailConfirm", "Enter your e-mail again*"},
      {"_Town", "Town"},
      {"_Country", "Country"}};
  for (const auto& [name, text] : placeholders)
    EXPECT_EQ(fieldText(orv::clipValueAt(input(name), {"_Input"})), text) << name;
}

TEST_F(StepContestTest, FreeModeChosenOverAnAutomaticStepPlacesItsPageUnderTheHeader) {
  startGuide();
  installCircuit("vieilleville");
  // The old town's first step made automatic: it opens with the circuit, under the choice of
  // the mode that the circuit's first opening asks for.
  const std::string file = orv::Tools::pathFromStorage("ways/vieilleville/build/way.xml");
  std::stringstream read;
  read << std::ifstream(file, std::ios::binary).rdbuf();
  std::string text = read.str();
  const auto at = text.find("id=\"s1\"");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "auto=\"1\" ");
  writeFile(file, text);
  auto home = std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
  std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay())
      ->applyWay(home->listWayById->at("vieilleville"));
  ASSERT_TRUE(guide().runUntil(
      [&] {
        return core().actualSceneName() == "step" && !core().openingUnderWay &&
               guide().alerts().openCount() == 1;
      },
      300));
  const double before = orv::ORVInterfaces::headerRealHeight();
  guide().alerts().press("1");
  guide().run(15);
  ASSERT_FALSE(ORVWay::isScoreSave());
  ASSERT_EQ(core().actualSceneName(), "step");
  const double top = orv::ORVInterfaces::headerRealHeight();
  ASSERT_NE(top, before) << "the header lost its user line";
  EXPECT_DOUBLE_EQ(display(step().pageImage)->y(), top);
}

TEST_F(StepContestTest, ASecondQuizCountsItsTimeFromItsOwnClock) {
  startGuide();
  installCircuit("vieilleville");
  createProfile("Ana", "ana@test.fr");
  auto time = [] { return ORVWay::actualUser().get("vieilleville").get("timeGlobal").toNumber(); };
  // Two of the three answers of the old town's first quiz, each a second or more after the
  // last.
  openStep("vieilleville", "s3", 1);
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  for (int i = 0; i < 2; ++i) {
    guide().run(40);
    answerQuestion(true);
  }
  const double first = time();
  ASSERT_GE(first, 2);
  // Ready for the third question: yes; then the user goes elsewhere.
  answerAlerts();
  // The grand quiz (the second page of s6) opened straight from there: its clock starts again
  // from 0, and its first answer adds the time since that start, not a time taken off the
  // first quiz's.
  openStep("vieilleville", "s6", 2);
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  guide().run(40);
  answerQuestion(true);
  // Read after a second or more of the new clock, below the first quiz's last reading.
  const double added = time() - first;
  EXPECT_GE(added, 1);
  EXPECT_LT(added, first);
}

TEST_F(StepContestTest, ThePlaysRunOutAndComeBackOnceTheirDaysHavePassed) {
  startGuide();
  installCircuit("vieilleville");
  openCircuit("vieilleville");
  // The first opening asks for the mode: the contest, then a profile.
  ASSERT_EQ(answerAlerts().size(), 1u);
  ASSERT_TRUE(ORVWay::isScoreSave());
  core().openWindow(ORVCore::windowLogProfil(), false);
  guide().run(15);
  createProfile("Ana", "ana@test.fr");
  // Before the contest's end date the play counts are not told.
  EXPECT_TRUE(answerAlerts().empty());
  const std::string id = kaLIpe::textOf(ORVWay::actualUser().get("id"));
  auto plays = [] { return ORVWay::actualUser().get("vieilleville").get("numberPlay").toNumber(); };
  // Three plays of the scored quiz, each back to the circuit.
  for (int play = 1; play <= 3; ++play) {
    playS3AndComeBack([&] {
      EXPECT_EQ(core().actualSceneName(), "step") << play;
      EXPECT_EQ(plays(), play);
    });
    EXPECT_TRUE(answerAlerts().empty()) << play;
  }
  const double dated = ORVWay::actualUser().get("vieilleville").get("date").toNumber();
  EXPECT_DOUBLE_EQ(dated, 1767830400000.0) << "the configuration's date";
  // None left: the step does not open.
  tapStep("s3");
  EXPECT_EQ(answerAlerts(),
            std::vector<std::string>{"Vous avez joué vos 3 parties : revenez dans quelques jours "
                                     "pour rejouer."});
  EXPECT_EQ(core().actualSceneName(), "way");
  EXPECT_EQ(plays(), 3);

  // The board's next configuration is dated after the contest's end and a week after the
  // last play: at the next start, the plays come back when the step is tapped.
  const auto config = boardDir() / "config.xml";
  std::stringstream read;
  read << std::ifstream(config, std::ios::binary).rdbuf();
  std::string text = read.str();
  const std::string date = "date=\"1767830400000\"/>";
  ASSERT_NE(text.find(date), std::string::npos);
  text.replace(text.find(date), date.size(), "date=\"1798934400000\"/>");
  writeFile(config, text);
  restartKeepingStorage();
  startGuide();
  openCircuit("vieilleville");
  answerAlerts();
  ASSERT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("id")), id) << "logged in again";
  tapStep("s3");
  ASSERT_TRUE(guide().runUntil([&] { return core().actualSceneName() == "step"; }, 300));
  EXPECT_EQ(plays(), 1) << "given back, then this play counted";
  EXPECT_TRUE(ORVWay::actualUser().get("vieilleville").get("date").isNothing());
}

TEST_F(StepContestTest, LoggingInOrOutShowsTheProfilesOwnMarksAndLocks) {
  contestAsAna();
  const std::string ana = kaLIpe::textOf(ORVWay::actualUser().get("id"));
  // Ana plays s3 and comes back: s3 is hers, consulted and locked.
  playS3AndComeBack();
  answerAlerts();
  auto& way = *std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  auto state = [&](const std::string& id) {
    for (const Value& line : way.listStep)
      if (orv::screen::attribute(line.get("data"), "id") == id)
        return std::string(line.get("data").get("isConsult").toBool() ? "consulted" : "new") +
               (line.get("line").get("lock").toBool() ? " locked" : " open");
    return std::string("none");
  };
  ASSERT_EQ(state("s3"), "consulted locked");
  // Logged out by the header's button: nobody has read s3.
  tapClip(orv::clipValueAt(orv::ORVHeader::innerHeader(),
                           {"_Game", "_Info", "_Profil", "_ButtonUnlog"}));
  guide().run(5);
  ASSERT_TRUE(ORVWay::actualUser().isNothing());
  EXPECT_EQ(state("s3"), "new open") << "logged out";
  // Bob, new: his own marks; Ana chosen again in the profile window: hers.
  if (ORVCore::windowLogProfil().get("isOpen").toBool()) {
    core().openWindow(ORVCore::windowLogProfil(), false);
    guide().run(15);
  }
  createProfile("Bob", "bob@test.fr");
  EXPECT_EQ(state("s3"), "new open") << "Bob";
  answerAlerts();
  ORVWay::openLog();
  guide().run(15);
  for (const Value& line :
       kaLIpe::childrenOf(orv::clipValueAt(ORVStep::logProfil(), {"_ListProfil"})))
    if (fieldText(orv::clipValueAt(line, {"_Text"})) == "Ana")
      tapClip(orv::clipValueAt(line, {"_Back"}));
  guide().run(15);
  answerAlerts();
  ASSERT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("id")), ana);
  EXPECT_EQ(state("s3"), "consulted locked") << "Ana again";
}

TEST_F(StepContestTest, AProfileChosenInTheListHasItsMarksAndTheListUnderItsBar) {
  contestAsAna();
  playS3AndComeBack();
  answerAlerts();
  auto& way = *std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  auto lineOf = [&](const std::string& id) {
    for (const Value& line : way.listStep)
      if (orv::screen::attribute(line.get("data"), "id") == id) return line;
    return Value();
  };
  auto state = [&](const std::string& id) {
    const Value line = lineOf(id);
    return std::string(line.get("data").get("isConsult").toBool() ? "consulted" : "new") +
           (line.get("line").get("lock").toBool() ? " locked" : " open");
  };
  // The first line's top on the stage, and the bottom of the header with its profile bar.
  auto listTop = [&] { return display(lineOf("s1"))->getBounds(nullptr).y; };
  auto headerBottom = [] {
    const Value back = orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Game", "_Info", "_Back"});
    const platform::Rect r = display(back)->getBounds(nullptr);
    return r.y + r.height;
  };
  ASSERT_EQ(state("s3"), "consulted locked");
  const double top = listTop();
  EXPECT_GE(top + 0.5, headerBottom()) << "Ana's list under her bar";
  // The bar's X: nobody logged in, nobody has read s3.
  tapClip(orv::clipValueAt(orv::ORVHeader::innerHeader(),
                           {"_Game", "_Info", "_Profil", "_ButtonUnlog"}));
  guide().run(15);
  ASSERT_TRUE(ORVWay::actualUser().isNothing());
  EXPECT_EQ(state("s3"), "new open") << "logged out";
  // Step 1 read, and back: the profile list opens by itself over the circuit.
  tapClip(lineOf("s1").get("line"));
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "step" && !core().openingUnderWay; }, 300));
  guide().run(5);
  tapClip(orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"}));
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }, 300));
  guide().run(15);
  ASSERT_TRUE(ORVCore::windowLogProfil().get("isOpen").toBool());
  const auto lines = kaLIpe::childrenOf(orv::clipValueAt(ORVStep::logProfil(), {"_ListProfil"}));
  ASSERT_EQ(lines.size(), 1u);
  tapClip(orv::clipValueAt(lines[0], {"_Back"}));
  guide().run(15);
  answerAlerts();
  ASSERT_EQ(kaLIpe::textOf(ORVWay::actualUser().get("info").get("name")), "Ana");
  EXPECT_EQ(state("s3"), "consulted locked") << "Ana's marks again";
  EXPECT_DOUBLE_EQ(listTop(), top) << "the list where it was";
  EXPECT_GE(listTop() + 0.5, headerBottom()) << "step 1 under the profile bar";
}

TEST_F(StepContestTest, AContestWithoutAPlayCountShowsNoCountOfNothing) {
  // The board's contest circuit gives no number of plays.
  const auto config = boardDir() / "config.xml";
  std::stringstream read;
  read << std::ifstream(config, std::ios::binary).rdbuf();
  std::string text = read.str();
  const std::string count = "\n\t\tscoreNumber=\"3\"";
  ASSERT_NE(text.find(count), std::string::npos);
  text.erase(text.find(count), count.size());
  writeFile(config, text);
  contestAsAna();
  // A first play makes Ana's record; back on the circuit, then s3 tapped again.
  playS3AndComeBack();
  std::vector<std::string> told = answerAlerts();
  tapStep("s3");
  guide().run(5);
  for (const std::string& message : answerAlerts()) told.push_back(message);
  for (const std::string& message : told)
    EXPECT_EQ(message.find("NaN"), std::string::npos) << message;
  EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(StepContestTest, OfflineTheScoreIsQueuedUntilTheCircuitScreenOpensOnline) {
  startGuide();
  installCircuit("vieilleville");
  createProfile("Ana", "ana@test.fr");
  guide().connectivity().setAvailable(false);
  guide().run(5);
  server().clearRequests();
  playQuiz();
  const std::string queued =
      platform::Json::stringify(ORVCore::Web()->GetShareVar("listUserScoreSave"));
  EXPECT_NE(queued.find("\"parcours_id\":\"vieilleville\""), std::string::npos) << queued;
  EXPECT_TRUE(server().requests("score").empty());
  // The score window closed, back home; online again.
  core().openWindow(ORVCore::windowScore(), false);
  guide().run(30);
  core().openScene("home", "right");
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "home" && !core().openingUnderWay; }, 300));
  guide().connectivity().setAvailable(true);
  guide().run(5);
  EXPECT_TRUE(server().requests("score").empty()) << "nothing sent before the circuit screen";
  openCircuit("vieilleville");
  ASSERT_TRUE(guide().runUntil(
      [&] {
        return platform::Json::stringify(ORVCore::Web()->GetShareVar("listUserScoreSave")) == "[]";
      },
      100));
  EXPECT_EQ(server().requests("score").size(), 1u);
}

}  // namespace
