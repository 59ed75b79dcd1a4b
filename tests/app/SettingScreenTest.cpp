// The settings screen on the real guide and the demo board: the language chosen at the
// first start, the language changed later (confirmed; the circuits and bookmarks go, home
// comes back), a change that cannot remove a circuit, the stored traces erased, the social
// network's log-out, and a board offering one language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileStorage.h"
#include "platform/value/Json.h"
#include "support/ScreensTest.h"

namespace {

namespace fs = std::filesystem;
using orv::ORVBookmark;
using orv::ORVCore;
using platform::Value;

// Fixture for the settings screen. Its helpers look the scene and its clips up again at each call,
// and read the stored lists and the disk rather than copies, so a test can call them before and
// after a change and compare the results.
class SettingScreenTest : public app_test::ScreensTest {
 protected:
  // The cast gives null if the setting scene is of another type, and the callers use the result at
  // once, so start the guide before calling this.
  std::shared_ptr<orv::ORVSetting> setting() {
    return std::dynamic_pointer_cast<orv::ORVSetting>(ORVCore::sceneSetting());
  }
  // A code such as "uk" leads to the child "lineuk" of "_List". The joined string is a temporary
  // that lives until the end of the full expression, so its c_str() stays valid while clipAt runs.
  platform::DisplayObject* line(const std::string& code) {
    return clipAt(setting()->languages, {"_List", ("line" + code).c_str()});
  }
  // Goes down one child name at a time from the object held in the value. A missing child, or a
  // parent that is no container, turns the pointer to null, and the remaining names then leave it
  // null. The pointer returned owns nothing: it is good only while the display tree keeps the
  // clip.
  static platform::DisplayObject* clipAt(const Value& from,
                                         std::initializer_list<const char*> names) {
    platform::DisplayObject* at = kaLIpe::displayOf(from);
    for (const char* name : names) {
      auto* container = at ? at->asContainer() : nullptr;
      auto next = container ? container->getChildByName(name) : nullptr;
      at = next.get();
    }
    return at;
  }
  // The label of the line's "_Back" clip tells whether the language is marked: "on" or "off".
  // Without such a clip the answer is "", which matches neither, so the expectation fails with a
  // readable value. The line itself must exist.
  std::string frameOf(const std::string& code) {
    auto* back = dynamic_cast<platform::MovieClip*>(
        clipAt(Value(line(code)->shared_from_this()), {"_Back"}));
    return back ? back->currentLabel() : "";
  }
  // Reads the stored list, not the one ORVCore holds in memory, and keeps its order, which the
  // comparisons rely on.
  std::vector<std::string> downloaded() {
    std::vector<std::string> ids;
    for (const Value& id : kaLIpe::itemsOf(ORVCore::Web()->GetShareVar("listWayDownloaded")))
      ids.push_back(kaLIpe::textOf(id));
    return ids;
  }
  // Looks for the extracted way.xml on disk, so a circuit that is merely listed does not count as
  // present.
  bool folder(const std::string& id) {
    return fs::exists(rt().settings().storageDir / "files" / "ways" / id / "build" / "way.xml");
  }
  // The 1 is part of what identifies the bookmark here: isBookmarked is later asked with the same
  // way, step and 1.
  static void bookmark(const std::string& way, const std::string& step) {
    ORVBookmark::addBookmark(way, step, 1, "ways/" + way + "/image/x.jpg",
                             Value(platform::makeRecord({{"way", way}, {"title", step}})));
  }
  // The stored list as JSON text, so that an empty list compares as "[]" while a list that was
  // never stored would not pass for one.
  std::string storedBookmarks() {
    return platform::Json::stringify(ORVCore::Web()->GetShareVar("listBookmark"));
  }
  // Takes the user's way in, as opposed to the screen that shows by itself at the first start.
  // settle() must run before the scene is checked. A failed ASSERT here leaves this helper only;
  // the test that called it goes on.
  void openSettingsAsTheUser() {
    orv::ORVInterfaces::openSetting();
    settle();
    ASSERT_EQ(currentScene(), "setting");
  }
};

class SettingPictures : public SettingScreenTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

// Both forms are compared in one run: the first start shows the initial form, and choosing a
// language leads home, from where the screen opens in its user form.
TEST_P(SettingPictures, FirstStartAndUserForms) {
  const auto [width, height] = GetParam();
  startGuide("", {}, width, height);
  ASSERT_EQ(currentScene(), "setting");
  matchesPicture("setting_first");
  tap(line("fr"));
  ASSERT_EQ(currentScene(), "home");
  openSettingsAsTheUser();
  matchesPicture("setting_user");
}

// Two runs, at 375 x 667 and at 768 x 1024; each pair is read as width, then height.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SettingPictures,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

TEST_F(SettingScreenTest, TheFirstChoiceAppliesAtOnceAndKeepsTheCircuits) {
  startGuide("", {"remparts"});
  ASSERT_EQ(currentScene(), "setting");
  EXPECT_FALSE(orv::ORVFooter::isOpen()) << "no footer before a language is chosen";
  EXPECT_EQ(ORVCore::actualLanguage(), "fr") << "the first listed language, not stored yet";
  // The language in force is "fr" while nothing is stored. Checking both keeps a default from
  // being taken for a choice the user made.
  EXPECT_TRUE(ORVCore::Web()->GetShareVar("actualLanguage").isNothing());
  EXPECT_EQ(frameOf("fr"), "on") << "the device's language is marked";
  EXPECT_EQ(frameOf("uk"), "off");
  // Added before the choice, so that the "[]" expected below shows a removal and not a list that
  // was empty all along.
  bookmark("remparts", "s1");

  tap(line("uk"));
  EXPECT_EQ(guide().alerts().shown().size(), 0u) << "no confirmation at the first start";
  EXPECT_EQ(currentScene(), "home");
  EXPECT_TRUE(orv::ORVFooter::isOpen());
  EXPECT_EQ(ORVCore::actualLanguage(), "uk");
  EXPECT_EQ(ORVCore::Web()->GetShareVar("actualLanguage"), Value("uk"));
  EXPECT_EQ(frameOf("uk"), "on");
  EXPECT_EQ(frameOf("fr"), "off");
  EXPECT_EQ(downloaded(), std::vector<std::string>{"remparts"}) << "nothing removed";
  EXPECT_TRUE(folder("remparts"));
  EXPECT_EQ(storedBookmarks(), "[]") << "the bookmarks go in both forms";

  openSettingsAsTheUser();
  EXPECT_TRUE(orv::ORVSetting::isUserOpen()) << "the user's form from now on";
}

// Goes through two refusals before the agreement, to show that a refusal leaves the state whole
// and that the later agreement acts on the last language tapped.
TEST_F(SettingScreenTest, AChangeAskedByTheUserIsConfirmedThenEmptiesTheGuide) {
  startGuide("fr", {"remparts", "vieilleville"});
  bookmark("remparts", "s1");
  bookmark("vieilleville", "s2");
  auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
  // Set by hand, as if a circuit had been opened, so that the empty record expected at the end
  // proves that the language change reset it.
  way->actualWay = Value(platform::makeRecord({{"id", "remparts"}}));
  openSettingsAsTheUser();
  EXPECT_EQ(frameOf("fr"), "on");

  // A tap that is declined changes nothing; the next confirmation names the new tap.
  tap(line("uk"));
  // lastAlert() joins the title, the message and the buttons with " | ". The answers below are
  // button positions in that order: "0" is Oui and "1" is Non.
  EXPECT_EQ(
      lastAlert(),
      "Changer de langue | Passer Orvalis en English ? Les circuits téléchargés et les favoris "
      "seront effacés. | Oui | Non");
  ASSERT_TRUE(answer("1"));
  EXPECT_EQ(ORVCore::actualLanguage(), "fr");
  EXPECT_EQ(downloaded(), (std::vector<std::string>{"remparts", "vieilleville"}));
  // Tapping the language already in force asks for confirmation as well, with its own name in the
  // question.
  tap(line("fr"));
  EXPECT_EQ(lastAlert(),
            "Changer de langue | Passer Orvalis en Français ? Les circuits téléchargés et les "
            "favoris seront effacés. | Oui | Non");
  ASSERT_TRUE(answer("1"));
  tap(line("uk"));
  ASSERT_TRUE(answer("0"));

  EXPECT_EQ(currentScene(), "home");
  EXPECT_EQ(ORVCore::actualLanguage(), "uk");
  EXPECT_EQ(ORVCore::Web()->GetShareVar("actualLanguage"), Value("uk"));
  // The removal is checked in four places: the stored list, the folders on disk, the bookmarks and
  // the circuit data held in memory.
  EXPECT_TRUE(downloaded().empty());
  EXPECT_FALSE(folder("remparts"));
  EXPECT_FALSE(folder("vieilleville"));
  EXPECT_EQ(storedBookmarks(), "[]");
  EXPECT_TRUE(ORVCore::dataWays()->at("remparts").isNothing());
  EXPECT_TRUE(kaLIpe::keysOf(way->actualWay).empty()) << "the next circuit is read afresh";
  EXPECT_EQ(frameOf("uk"), "on");
}

TEST_F(SettingScreenTest, AChangeThatCannotRemoveACircuitKeepsTheLanguageAndWhatIsLeft) {
  startGuide("fr", {"vieilleville"});
  // Listed first, but never extracted: nothing to remove there.
  auto list = ORVCore::listWayDownloaded().as<platform::List>();
  // At the front, so the list becomes rives, vieilleville: the first removal succeeds before the
  // second one fails, which gives a change stopped halfway. The list is then stored so that memory
  // and storage agree.
  list->items().insert(list->items().begin(), Value("rives"));
  ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
  bookmark("rives", "s1");
  bookmark("vieilleville", "s2");
  // The trash cannot take the circuit's folder.
  const fs::path trash = rt().settings().storageDir / "trash";
  // The folder has to go first, since a file cannot be opened for writing under the name of a
  // directory. The temporary stream closes at the end of its statement, leaving a plain file where
  // a folder is needed.
  fs::remove_all(trash);
  std::ofstream(trash) << "not a folder";
  openSettingsAsTheUser();
  tap(line("uk"));
  ASSERT_TRUE(answer("0"));

  EXPECT_EQ(lastAlert(),
            "Langue | La langue n'a pas pu être changée : un circuit n'a pas pu être supprimé. "
            "Réessayez plus tard. | Ok");
  EXPECT_EQ(currentScene(), "setting");
  EXPECT_EQ(ORVCore::actualLanguage(), "fr");
  EXPECT_EQ(ORVCore::Web()->GetShareVar("actualLanguage"), Value("fr"));
  // What was done before the failure is not undone: of rives, vieilleville only the second is
  // left, and the language stays "fr" both in memory and in storage.
  EXPECT_EQ(downloaded(), std::vector<std::string>{"vieilleville"});
  EXPECT_TRUE(folder("vieilleville"));
  // isBookmarked answers -1 when there is no such bookmark, so the 0 expected on the next line
  // means found and must not be read as false.
  EXPECT_EQ(ORVBookmark::isBookmarked("rives", "s1", 1), -1) << "its circuit went";
  EXPECT_EQ(ORVBookmark::isBookmarked("vieilleville", "s2", 1), 0) << "its circuit stays";
  EXPECT_EQ(frameOf("fr"), "on") << "the lines show the language in force";
  EXPECT_EQ(frameOf("uk"), "off");
}

TEST_F(SettingScreenTest, EraseTheStoredTraces) {
  startGuide("fr", {"remparts"});
  auto* web = ORVCore::Web().get();
  // Six keys get a plain marker value. The seventh checked at the end, dataConsultation, is filled
  // apart because it also has a copy in memory that must be emptied.
  for (const char* key : {"listUserScore", "lastUserScore", "listUserScoreByName",
                          "actualScoreProfil", "listUserScoreSave", "listUserMailNewsletter"})
    web->SetShareVar(key, Value("kept"));
  ORVCore::dataConsultation() =
      Value(platform::makeRecord({{"remparts", Value(platform::makeRecord({{"s1", true}}))}}));
  web->SetShareVar("dataConsultation", ORVCore::dataConsultation());
  ORVCore::listUserScore() = Value(platform::makeRecord({{"u1", Value(platform::makeRecord())}}));
  // A profile logged in, with its record of a circuit.
  orv::ORVWay::actualUser() = ORVCore::listUserScore().get("u1");
  orv::ORVWay::actualUserWay() = Value(platform::makeRecord({{"score", 3}}));
  orv::ORVWay::actualScoreProfil() = "u1";
  bookmark("remparts", "s1");
  openSettingsAsTheUser();

  // Declined: nothing goes.
  tap(clipAt(setting()->buttonReset, {"_Up"}));
  EXPECT_EQ(lastAlert(),
            "Effacer | Effacer vos parties, profils et étapes consultées ? | Oui | Non");
  ASSERT_TRUE(answer("1"));
  // One marker stands for the others here: if the refusal had erased anything, this value would be
  // expected to be gone.
  EXPECT_EQ(web->GetShareVar("lastUserScore"), Value("kept"));

  tap(clipAt(setting()->buttonReset, {"_Up"}));
  ASSERT_TRUE(answer("0"));
  for (const char* key :
       {"listUserScore", "lastUserScore", "listUserScoreByName", "actualScoreProfil",
        "dataConsultation", "listUserScoreSave", "listUserMailNewsletter"})
    EXPECT_TRUE(web->GetShareVar(key).isNothing()) << key;
  // In memory the records are emptied, so they are tested by their lack of keys, whereas the
  // stored variables above must hold nothing at all.
  EXPECT_TRUE(kaLIpe::keysOf(ORVCore::dataConsultation()).empty()) << "the marks in memory too";
  EXPECT_TRUE(kaLIpe::keysOf(ORVCore::listUserScore()).empty());
  EXPECT_TRUE(orv::ORVWay::actualUser().isNothing()) << "logged out";
  EXPECT_TRUE(orv::ORVWay::actualUserWay().isNothing());
  EXPECT_EQ(orv::ORVWay::actualScoreProfil(), "");
  EXPECT_EQ(storedBookmarks(), "[]");
  EXPECT_EQ(lastAlert(), "Effacer | Vos traces sont effacées. | Ok");
  EXPECT_EQ(downloaded(), std::vector<std::string>{"remparts"}) << "the circuits stay";
}

// The log-out button gives the same message whether or not somebody was logged in, so the user
// gets an answer in both cases.
TEST_F(SettingScreenTest, TheSocialLogOutAlwaysSaysSo) {
  startGuide("fr");
  openSettingsAsTheUser();
  bool in = false;
  // The callback writes to a local by reference, and its answer comes while the guide runs.
  // Waiting for it here makes sure the log-in is over before the button is tapped.
  orv::Tools::facebookAuthenticate([&in] { in = true; });
  ASSERT_TRUE(guide().runUntil([&] { return in; }, 100));
  ASSERT_TRUE(social->isLoggedIn());
  for (int i = 0; i < 2; ++i) {  // logged in, then nobody
    tap(clipAt(setting()->buttonFacebookUnlog, {"_Up"}));
    EXPECT_FALSE(social->isLoggedIn());
    EXPECT_EQ(lastAlert(), "Facebook | Vous êtes déconnecté de Facebook. | Ok");
    ASSERT_TRUE(answer("0"));
  }
  // One alert for each of the two passes. Answered alerts still count, since shown() keeps them.
  EXPECT_EQ(guide().alerts().shown().size(), 2u);
}

// A press that starts outside a button and is released on it must not count as a tap.
TEST_F(SettingScreenTest, ADragEndingOnAButtonDoesNothing) {
  startGuide("fr");
  openSettingsAsTheUser();
  // Bounds in stage coordinates, as the drag needs. For a button at y 400 and 40 high, the drag
  // would go from y 320 to y 420, the button's centre.
  const platform::Rect r =
      clipAt(setting()->buttonReset, {"_Up"})->getBounds(&platform::Stage::current());
  guide().host().drag(guide().host().frame() + 1, {r.x + r.width / 2, r.y - 80},
                      {r.x + r.width / 2, r.y + r.height / 2});
  settle();
  EXPECT_EQ(guide().alerts().shown().size(), 0u);
}

TEST_F(SettingScreenTest, OneLanguageOffered) {
  // The board withdraws its second language.
  std::ifstream in(boardDir() / "config.xml");
  // The board's configuration is changed before startGuide, so the guide starts with it.
  std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = config.find("<lan2");
  // This must stop the test: with npos as its position, replace would throw.
  ASSERT_NE(at, std::string::npos);
  // Replaces the five characters of "<lan2" by the same text plus an attribute, so the rest of the
  // tag stays as it was.
  config.replace(at, 5, "<lan2 isDeleted=\"1\"");
  writeFile(boardDir() / "config.xml", config);
  startGuide("");
  EXPECT_EQ(currentScene(), "home") << "nothing to choose";
  EXPECT_EQ(ORVCore::actualLanguage(), "fr");
  openSettingsAsTheUser();
  // With one language the list is hidden and the reset title moves up to the header's lower edge,
  // so no gap is left where the list was.
  EXPECT_FALSE(kaLIpe::displayOf(setting()->languages)->visible());
  EXPECT_DOUBLE_EQ(kaLIpe::displayOf(setting()->buttonResetTitle)->y(),
                   orv::ORVInterfaces::headerLiteHeight());
}

}  // namespace
