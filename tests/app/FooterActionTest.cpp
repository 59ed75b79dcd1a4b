/*
 * Runs the footer's actions through ORVInterfaces and checks what they ask of the screens, menus,
 * mail, browser, alerts and map page. The fixture fills a small configuration and makes circuit w1
 * the current one; a test then sets the scene, runs an action and reads the recorders. Reading
 * least() or traces() empties them, so tests read them once to drop earlier entries before the
 * action that counts. The table tests use one running app for all their rows, so state changed by
 * one row has to be put back before the next. Slides, menus and waiting callbacks need frames,
 * which settle() or the loop calls provide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreHostFixture.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/storage/FileStorage.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"

using app_test::CoreHostTest;
using orv::ORVCore;
using orv::ORVInterfaces;
using platform::Value;

namespace {

Value list(std::initializer_list<Value> items) {
  return Value(platform::makeList(items));
}
Value record(std::initializer_list<std::pair<std::string_view, Value>> fields) {
  return Value(platform::makeRecord(fields));
}
// An XML-object entry: its attributes under Parametres.
Value element(std::initializer_list<std::pair<std::string_view, Value>> attributes,
              std::initializer_list<std::pair<std::string_view, Value>> children = {}) {
  // Attributes and children end up side by side in one record: element({{"id", "s1"}}, {{"page1",
  // p}}) gives page1 and Parametres at the same level, with id inside Parametres.
  auto r = platform::makeRecord(children);
  r->put("Parametres", record(attributes));
  return Value(r);
}

// Keeps the configuration, the circuit w1 and the helpers for the step page, the choice list and
// the button parts that the tests below share.
class FooterActionTest : public CoreHostTest {
 protected:
  FooterActionTest() {
    // The lists in way1 follow the order of its language entry: fr is second, so the texts
    // expected later are the second ones, such as "Vieille ville". The title of way2 is a plain
    // string without such a choice. Lists under textFR hold a title, a message and then the button
    // labels.
    ORVCore::dataDefault() = record({
        {"values", record({{"facebookImage", "http://board.example/share.jpg -distant"},
                           {"imageServer", "https://img.example/"},
                           {"hasSearchByCode", 1}})},
        {"valuesFR", record({{"url", "https://board.example/"}, {"mail", "office@board.example"}})},
        {"textFR", record({
                       {"footerShareTitle", "Partager"},
                       {"footerShareWithMail", "Par e-mail"},
                       {"footerSearchTitle", "Chercher"},
                       {"footerSearchByCode", "Par code"},
                       {"facebookDescription", list({"Le guide", "La ville à pied"})},
                       {"openURL", list({"Quitter", "Ouvrir le site ?", "Oui", "Non"})},
                       {"errorConnection", list({"Oops", "Pas de connexion", "Ok"})},
                       {"errorWayNotLoad", list({"Oops", "*name* n'est pas là", "Ok"})},
                       {"facebookError", "Échec du partage"},
                   })},
        {"way1",
         record({{"id", "w1"},
                 {"language", list({"uk", "fr"})},
                 {"title", list({"Old town", "Vieille ville"})},
                 {"facebookDescription", list({"The tour,A walk", "Le circuit,Une balade"})},
                 {"facebookImage", "http://board.example/w1.jpg -distant"}})},
        {"way2", record({{"id", "w2"}, {"title", "Le port"}})},
    });
    // Only w1 counts as downloaded here, though way2 is configured as well. Tests that need w2 add
    // it themselves.
    ORVCore::listWayDownloaded() = list({"w1"});
    way->actualWay = ORVCore::dataDefault().get("way1");
    // A position is latitude, a dash, then longitude, and either part may carry its own minus
    // sign: "48.852--2.352" means 48.852 and -2.352, and "-48.5-2.5" means -48.5 and 2.5. The
    // second step is called s2 in the map entry but has the id _s2, so looking up a step must
    // accept both forms.
    way->dataWay = record({
        {"data", element({{"id", "data"}})},
        {"localisation",
         element(
             {{"type", "map"}, {"initial", "48.85-2.35"}, {"zoom", "14"}, {"user", "me.png"}},
             {{"step1",
               element({{"position", "48.851-2.351"}, {"image", "m1.png"}, {"step", "s1"}})},
              {"step2",
               element({{"position", "48.852--2.352"}, {"image", "m2.png"}, {"step", "s2"}})},
              {"personnalPosition", element({{"position", "-48.5-2.5"}, {"image", "p.png"}})}})},
        {"stepA", element({{"id", "s1"}, {"numeroDisplay", "1"}, {"image", "s1.jpg"}},
                          {{"page1", element({{"title", "L'église"}})}})},
        {"stepB", element({{"id", "_s2"}, {"numeroDisplay", "2"}},
                          {{"page1", element({{"title", "Le pont"}})}})},
    });
    // Reading the traces here throws away the lines written during set-up, so a test that expects
    // none starts from an empty list.
    traces();
  }

  // Puts the app into the state of an open step page without opening the screen. The step comes
  // from way->dataWay, so that must still hold w1's data when this is called.
  void onStepPage(const Value& page) {
    core->actualSceneName() = "step";
    step->actualWay = way->actualWay;
    step->actualStep = way->dataWay.get("stepA");
    step->actualStepData = way->dataWay.get("stepA").get("Parametres");
    step->actualStepPage = page;
    step->actualNumero = 1;
  }
  // Runs the line `index` of the choice list the last action opened.
  void choose(std::size_t index) {
    const Value call = menuCall(index);
    // An ASSERT in a helper leaves just the helper. The calling test goes on, so its own checks
    // have to catch a choice that was not run.
    ASSERT_TRUE(call.isFunction()) << "line " << index;
    call.call();
  }
  void settle() {
    // Twelve frames let the slides and menu closings started by an action finish, so they do not
    // run into the next check.
    for (int i = 0; i < 12; ++i) loop().stepFrame();
  }
  double alpha(const char* button, const char* part) {
    // The alpha of a button's part shows its state: the tests read 1 as shown and 0 as hidden for
    // parts such as _Up, _Down, _Active and _Select.
    return kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at(button).get(part))->alpha();
  }
};

TEST_F(FooterActionTest, EveryActionDoesItsPart) {
  // Stands in for an open map: a web view with an address and the googleMap mark. It captures this
  // although it uses static members, and rows can pass it on directly as their preparation.
  auto mapShown = [this] {
    ORVCore::openWebview("https://maps.example/map.html");
    ORVCore::webview().googleMap = true;
  };
  // One row is one action started from a known state. The function before changes only what
  // differs from the defaults set in the loop, and asked lists screen calls first and then the
  // menu shown.
  struct Case {
    const char* name;
    std::string action;
    std::function<void()> before;
    std::vector<std::string> asked;  // of the screens, in order
    std::string scene;               // current afterwards
    bool searchSelected = false;     // the search screen refreshed: its footer button selected
  };
  const std::vector<Case> cases = {
      {"share",
       "share",
       [] {},
       {"ORVFooter.openCombo share Partager [Par e-mail|mail, Facebook|facebook]"},
       "home"},
      {"search: the choice",
       "openSearch",
       [] {},
       {"ORVFooter.openCombo share Chercher [Search by term|default, Par code|default]"},
       "home"},
      {"search by words at once",
       "openSearch",
       [] { ORVCore::dataDefault().get("values").set("hasSearchByCode", 0); },
       {},
       "search"},
      {"search: nothing downloaded",
       "openSearch",
       [] { ORVCore::listWayDownloaded() = list({}); },
       {},
       "home"},
      {"search: over a quiz page",
       "openSearch",
       [this] {
         // A quiz page blocks the search: no choice opens and the scene stays on the step.
         onStepPage(element({{"module", "quiz"}}));
       },
       {},
       "step"},
      {"search again from the search screen",
       "openSearch",
       [this] {
         // Without search by code there is nothing to choose, so the action goes straight to the
         // search screen. As that screen is already current it is refreshed, which is seen by its
         // footer button being selected.
         ORVCore::dataDefault().get("values").set("hasSearchByCode", 0);
         core->actualSceneName() = "search";
       },
       {},
       "search",
       true},
      {"settings", "openSetting", [] {}, {}, "setting"},
      {"credits", "openCredits", [] {}, {}, "credits"},
      {"map: the world map",
       "openMap",
       [this] { core->actualSceneName() = "way"; },
       {"ORVWay.openWorldMap"},
       "way"},
      {"map: already shown",
       "openMap",
       [this, mapShown] {
         // The scene is set to way because from home the same action does nothing, as a later row
         // shows. With the map already open, a second request must not ask for it again.
         core->actualSceneName() = "way";
         mapShown();
       },
       {},
       "way"},
      {"map: not from home", "openMap", [] {}, {}, "home"},
      {"map: a plan",
       "openMap",
       [this] {
         // With the type plan the action opens the plan, from home too, unlike the world map. This
         // changes the shared record in place, so the loop has to set the type back.
         way->dataWay.get("localisation").get("Parametres").set("type", "plan");
         way->dataWay.get("localisation").set("image1", element({{"path", "image/plan.png"}}));
       },
       {"ORVWay.openPlan"},
       "home"},
      {"map: no plan record", "openMap", [this] { way->dataWay = record({}); }, {}, "home"},
      {"centre the map", "centerMap", mapShown, {"ORVWay.centerWorldMap"}, "home"},
      {"centre without a map", "centerMap", [] {}, {}, "home"},
      {"next page",
       "nextPage",
       [this] {
         onStepPage(element({}));
         // The step gets two pages and the shown one is number 1, so there is a next page to go
         // to. Page 2 is then asked with direction 1.
         step->actualStep = element({{"id", "s1"}}, {{"page1", element({{"title", "L'église"}})},
                                                     {"page2", element({{"title", "Le parvis"}})}});
         step->numberNumero = 2;
         step->isActive = true;
       },
       {"ORVStep.openPage w1 s1 page 2 direction 1"},
       "step"},
      {"target",
       "openTarget",
       [this] {
         onStepPage(element({}));
         // The target is written as circuit, comma, step. The blanks around the comma are dropped,
         // and s2 is found under its id _s2.
         step->actualStepData = record({{"target", "w1 , s2"}});
       },
       {"ORVStep.openPage w1 _s2 page 1 direction 1"},
       "step"},
      {"log lines only", "test", [] {}, {}, "home"},
      {"log lines only", "openConfiguration", [] {}, {}, "home"},
      {"log lines only", "openInformation", [] {}, {}, "home"},
      {"log lines only", "openList", [] {}, {}, "home"},
      {"log lines only", "showMeOnMap", [] {}, {}, "home"},
  };
  // Keeps hold of the circuit's data, since one row replaces it with an empty record and the
  // following rows need it again.
  const Value dataWay = way->dataWay;
  for (const Case& c : cases) {
    core->actualSceneName() = "home";
    ORVCore::openWebview("");
    orv::ORVFooter::openCombo();  // a list left open closes
    ORVCore::dataDefault().get("values").set("hasSearchByCode", 1);
    ORVCore::listWayDownloaded() = list({"w1"});
    way->dataWay = dataWay;
    // Putting dataWay back does not undo a change made inside it, because this handle and the
    // circuit's data are the same record. The type is therefore reset on its own.
    way->dataWay.get("localisation").get("Parametres").set("type", "map");
    step->actualStepPage = Value();
    // The selection is hidden first, so finding it at 1 afterwards proves that this row's action
    // refreshed the search screen.
    kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at("_search").get("_Select"))
        ->setAlpha(0);
    step->isActive = false;
    c.before();
    // Drops the calls made while the row was being prepared, leaving those of the action alone.
    least();
    // Known actions return true even where they do nothing in the current state. The return value
    // tells whether the name is known, not whether something opened.
    EXPECT_TRUE(ORVInterfaces::callAction(c.action, Value())) << c.name;
    auto asked = least();
    for (const std::string& menu : menuShown()) asked.push_back(menu);
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(core->actualSceneName(), c.scene) << c.name;
    EXPECT_EQ(alpha("_search", "_Select"), c.searchSelected ? 1 : 0) << c.name;
    const auto lines = traces();
    // The trace lines are joined into one text so that a failing row prints what was written.
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_TRUE(lines.empty()) << c.name << ": " << all;
    settle();  // a scene's slide and the menu's end
    traces();  // what the opened screen did (the search screen reads the circuits it lacks)
  }
  // The lines of the search choice.
  core->actualSceneName() = "home";
  // The call without arguments closes a list that may still be open. Otherwise openSearch might
  // not show a fresh choice for choose to pick from.
  orv::ORVFooter::openCombo();
  ORVInterfaces::openSearch();
  choose(1);
  EXPECT_TRUE(orv::ORVSearch::isCode());
  EXPECT_EQ(core->actualSceneName(), "search");
  settle();
  orv::ORVFooter::openCombo();
  ORVInterfaces::openSearch();
  least();
  // The search screen is already current here, so choosing the other line must refresh it in
  // place. Clearing the selection first makes that refresh visible.
  kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at("_search").get("_Select"))->setAlpha(0);
  choose(0);
  EXPECT_FALSE(orv::ORVSearch::isCode());
  EXPECT_EQ(alpha("_search", "_Select"), 1) << "the search screen refreshed in its new mode";
  traces();

  // An unknown name returns false and leaves one trace line, in contrast to the known actions that
  // return true without any effect.
  EXPECT_FALSE(ORVInterfaces::callAction("eraseEverything"));
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "ORVCore.ORVInterfaces: no footer action \"eraseEverything\""});
}

TEST_F(FooterActionTest, SharingTakesItsTextsFromTheScene) {
  struct Case {
    const char* name;
    std::function<void()> scene;
    std::string title, caption, picture;
  };
  // The texts come from a different place in each scene: the general texts at home, the circuit's
  // entry in the way scene, the page's own attributes in the step scene. In the bookmarks there is
  // no source, so empty texts are sent and sharing still goes through.
  const std::vector<Case> cases = {
      {"home", [] {}, "Le guide", "La ville à pied", "http://board.example/share.jpg"},
      {"circuit, in the entry's language", [this] { core->actualSceneName() = "way"; },
       "Le circuit", "Une balade", "http://board.example/w1.jpg"},
      {"step page",
       [this] {
         // The text is split at the comma and the blanks around it are dropped, giving "L'église"
         // as title and "Du XIIe" as caption. The picture's address loses its ending " -distant".
         onStepPage(element({{"facebookDescription", "L'église , Du XIIe"},
                             {"facebookImage", "http://board.example/e.jpg -distant"}}));
       },
       "L'église", "Du XIIe", "http://board.example/e.jpg"},
      {"bookmarks: nothing", [this] { core->actualSceneName() = "bookmark"; }, "", "", ""},
  };
  // The connection is made once, ahead of the rows, and given frames to finish. The second menu
  // line can then post to the feed in every row.
  orv::Tools::facebookConnect();
  settle();
  for (const Case& c : cases) {
    core->actualSceneName() = "home";
    c.scene();
    ORVInterfaces::share();
    choose(0);
    ASSERT_FALSE(mail->mails().empty()) << c.name;
    EXPECT_EQ(mail->mails().back().to, "office@board.example") << c.name;
    EXPECT_EQ(mail->mails().back().subject, c.title) << c.name;
    EXPECT_EQ(mail->mails().back().body, c.caption) << c.name;
    ORVInterfaces::share();  // closes the list
    ORVInterfaces::share();
    choose(1);
    settle();
    ASSERT_FALSE(social->feeds().empty()) << c.name;
    EXPECT_EQ(social->feeds().back().title, c.title) << c.name;
    EXPECT_EQ(social->feeds().back().caption, c.caption) << c.name;
    EXPECT_EQ(social->feeds().back().picture, c.picture) << c.name;
    // The action share opens the list when it is closed and closes it when it is open. This fourth
    // call of the row leaves it closed, so the next row's first call opens it again.
    ORVInterfaces::share();
  }
  // Without the language's address, the product's contact address.
  ORVCore::dataDefault().get("valuesFR").set("mail", "");
  core->actualSceneName() = "home";
  ORVInterfaces::share();
  choose(0);
  EXPECT_EQ(mail->mails().back().to, "contact@orvalis.example");
  // A failed log-in: the alert.
  ORVInterfaces::share_fail();
  ASSERT_FALSE(alerts->shown().empty());
  EXPECT_EQ(alerts->shown().back().message, "Échec du partage");
  // The text facebookError is a plain string and not a list with a title, so it fills the message
  // and the title is the built-in "Error".
  EXPECT_EQ(alerts->shown().back().title, "Error");
}

TEST_F(FooterActionTest, LinksOutAskFirst) {
  struct Case {
    const char* name;
    std::function<void()> action;
    std::string title, message;
    std::vector<std::string> buttons;
    std::string press;
    std::vector<std::string> opened;
  };
  // The site's question takes its title, message and buttons from the openURL list of the
  // language. The call with an address of its own uses the built-in texts instead. Button "0"
  // confirms and "1" declines.
  const std::vector<Case> cases = {
      {"the site, confirmed",
       [] { ORVInterfaces::openURL(); },
       "Quitter",
       "Ouvrir le site ?",
       {"Oui", "Non"},
       "0",
       {"https://board.example/"}},
      {"the site, declined",
       [] { ORVInterfaces::openURL(); },
       "Quitter",
       "Ouvrir le site ?",
       {"Oui", "Non"},
       "1",
       {}},
      {"an address, the built-in texts",
       [] { ORVInterfaces::openUrlAt("https://maker.example/"); },
       "Do Something",
       "...",
       {"Ok", "Cancel"},
       "0",
       {"https://maker.example/"}},
  };
  for (const Case& c : cases) {
    // The browser's list grows over the rows. Its length before the action marks where this row's
    // part starts, so the declined row can be checked for opening nothing.
    const auto before = browser->opened().size();
    c.action();
    ASSERT_FALSE(alerts->shown().empty()) << c.name;
    EXPECT_EQ(alerts->shown().back().title, c.title) << c.name;
    EXPECT_EQ(alerts->shown().back().message, c.message) << c.name;
    EXPECT_EQ(alerts->shown().back().buttons, c.buttons) << c.name;
    ASSERT_TRUE(alerts->press(c.press)) << c.name;
    // The answer to the alert takes effect in a later turn of the loop, so a frame is needed
    // before looking at the browser.
    loop().stepFrame();
    EXPECT_EQ(std::vector<std::string>(browser->opened().begin() + before, browser->opened().end()),
              c.opened)
        << c.name;
  }
  // The last address asked for stays readable after it has been opened.
  EXPECT_EQ(ORVInterfaces::actualUrl(), "https://maker.example/");
}

TEST_F(FooterActionTest, MapActionsSendTheirCallsToTheMapPage) {
  core->actualSceneName() = "way";
  // Offline: the connection alert instead of the map.
  monitor->setAvailable(false);
  // The app learns of the lost connection while the loop runs, so openMap may be called only after
  // hasInternet() has changed.
  loop().pumpUntil([] { return !orv::Tools::hasInternet(); }, 2000);
  ORVInterfaces::openMap();
  ASSERT_FALSE(alerts->shown().empty());
  EXPECT_EQ(alerts->shown().back().message, "Pas de connexion");
  EXPECT_TRUE(least().empty());

  ORVCore::openWebview("https://maps.example/map.html");
  auto view = views->shown();
  // The user's mark is built from the map entry: the imageServer address in front of me.png, and
  // the zoom 14 passed as text.
  ORVInterfaces::mapUser();
  // The first call switches the positions on and the second one off again. The footer button
  // follows: _Select and _Up swap their alpha, so one of the two is seen at a time.
  ORVInterfaces::mapPositionsAll();
  EXPECT_TRUE(ORVInterfaces::isMapPositionShow());
  EXPECT_TRUE(
      kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at("_map_positions").get("_Select"))
          ->visible());
  EXPECT_EQ(alpha("_map_positions", "_Select"), 1);
  EXPECT_EQ(alpha("_map_positions", "_Up"), 0);
  ORVInterfaces::mapPositionsAll();
  EXPECT_FALSE(ORVInterfaces::isMapPositionShow());
  EXPECT_EQ(alpha("_map_positions", "_Select"), 0);
  EXPECT_EQ(alpha("_map_positions", "_Up"), 1);
  // The scripts must reach the page in this order. The strings show the positions taken apart:
  // "-48.5-2.5" becomes -48.5 and 2.5, and "48.852--2.352" becomes 48.852 and -2.352. Image names
  // get the image server's address in front.
  EXPECT_EQ(
      view->scripts(),
      (std::vector<std::string>{
          "showUser( \"https://img.example/me.png\" , \"14\" );",
          // Positions shown: the personal one added, the step marks removed.
          "addMark( \"-48.5\" , \"2.5\" , \"\" , \"https://img.example/p.png\" , \"true\" );",
          "removeMark( \"48.851\" , \"2.351\" , \"s1\" );",
          "removeMark( \"48.852\" , \"-2.352\" , \"s2\" );",
          // And back: the marks come again with their downMark calls.
          "removeMark( \"-48.5\" , \"2.5\" );",
          "addMark( \"48.851\" , \"2.351\" , \"\" , \"https://img.example/m1.png\" , \"1\" , "
          "\"s1\" , \"downMark,w1-s1\" , \"1\" );",
          "addMark( \"48.852\" , \"-2.352\" , \"\" , \"https://img.example/m2.png\" , \"1\" , "
          "\"s2\" , \"downMark,w1-s2\" , \"\" );",
      }));
  // Opening the map again starts with the step marks.
  ORVInterfaces::mapPositionsAll();
  // The positions have just been switched on again. Closing the web view and going back online
  // lets openMap open the map anew instead of stopping at a map already shown or at the connection
  // alert, and that must switch them off.
  ORVCore::openWebview("");
  monitor->setAvailable(true);
  loop().pumpUntil([] { return orv::Tools::hasInternet(); }, 2000);
  ORVInterfaces::openMap();
  EXPECT_FALSE(ORVInterfaces::isMapPositionShow());
  EXPECT_TRUE(traces().empty());
}

TEST_F(FooterActionTest, BookmarkTogglesThePageShown) {
  onStepPage(way->dataWay.get("stepA").get("page1"));
  ORVInterfaces::bookmark();
  // The stored entry is built from the page shown: the ids of circuit and step, the page number,
  // the step's image as a path in the circuit's folder, and the titles in the circuit's language.
  // Comparing the JSON text also fixes the order of the fields.
  EXPECT_EQ(platform::Json::stringify(orv::Constants::WEB()->GetShareVar("listBookmark")),
            "[{\"way\":\"w1\",\"step\":\"s1\",\"page\":1,\"image\":\"ways/w1/image/s1.jpg\","
            "\"param\":{\"way\":\"Vieille ville\",\"title\":\"L'église\"}}]");
  EXPECT_EQ(alpha("_bookmark", "_Up"), 1);
  EXPECT_EQ(alpha("_bookmark", "_Down"), 0);
  EXPECT_EQ(alpha("_bookmark", "_Active"), 1);
  // A second call for the same page removes the entry, and the button parts go back to their first
  // state.
  ORVInterfaces::bookmark();
  EXPECT_EQ(platform::Json::stringify(orv::Constants::WEB()->GetShareVar("listBookmark")), "[]");
  EXPECT_EQ(alpha("_bookmark", "_Down"), 1);
  EXPECT_EQ(alpha("_bookmark", "_Active"), 0);
  // Not over a quiz page.
  onStepPage(element({{"module", "quiz"}}));
  // The list is empty before this call, so an entry made for the quiz page would show at once.
  ORVInterfaces::bookmark();
  EXPECT_EQ(platform::Json::stringify(orv::Constants::WEB()->GetShareVar("listBookmark")), "[]");
}

TEST_F(FooterActionTest, APageOpensFromAnywhere) {
  // w2 is downloaded too; its way description is in storage.
  ORVCore::listWayDownloaded() = list({"w1", "w2"});
  auto& files = rt().get<platform::FileStorage>();
  // Circuit w2 is not the one in memory, so opening one of its pages has to read this file first.
  // It holds the single step p1 that the row asks for.
  ASSERT_TRUE(files.write("ways/w2/build/way.xml",
                          "<way><step id=\"p1\"><page1 title=\"Le quai\"/></step></way>"));
  struct Case {
    const char* name;
    std::string scene, way, step;
    double page;
    bool transition;
    std::vector<std::string> asked;
    std::string sceneAfter;
    std::string alert;  // message of the alert, "" for none
  };
  // The rows go from the circuit already in memory, over one that must be read from its file, to
  // two that cannot open. Without a transition the direction is 0, otherwise 1.
  const std::vector<Case> cases = {
      {"the circuit shown, no file read",
       "way",
       "w1",
       "s1",
       2,
       true,
       {"ORVStep.openPage w1 s1 page 2 direction 1"},
       "step",
       ""},
      {"a step id written with _",
       "search",
       "w1",
       "s2",
       1,
       true,
       {"ORVStep.openPage w1 _s2 page 1 direction 1"},
       "step",
       ""},
      {"from the bookmarks, without transition",
       "step",
       "w1",
       "s1",
       1,
       false,
       {"ORVStep.openPage w1 s1 page 1 direction 0"},
       "step",
       ""},
      {"another circuit: its file",
       "home",
       "w2",
       "p1",
       1,
       true,
       {"ORVStep.openPage w2 p1 page 1 direction 1"},
       "step",
       ""},
      {"not downloaded", "home", "w3", "s1", 1, true, {}, "home", "w3 n'est pas là"},
      {"downloaded but not configured", "home", "w9", "s1", 1, true, {}, "home", "w9 n'est pas là"},
  };
  // Two ways to fail are set up: w3 is configured but not in the downloaded list, while w9 is in
  // the list without a configuration. Both get the same alert, where *name* becomes the title of
  // w3 and, as w9 has none, its id.
  ORVCore::dataDefault().set("way3", record({{"id", "w3"}, {"title", "w3"}}));
  ORVCore::listWayDownloaded() = list({"w1", "w2", "w9"});
  for (const Case& c : cases) {
    core->actualSceneName() = c.scene;
    // Alerts pile up over the rows, so the count before the call tells whether this row added
    // exactly one or none.
    const auto alertsBefore = alerts->shown().size();
    least();
    ORVInterfaces::openPageByTarget(c.way, c.step, c.page, c.transition);
    // A call asked may come from a file read on a worker; none asked: a short look.
    loop().pumpUntil([&] { return !orv::LeastCalls::current().calls.empty(); },
                     c.asked.empty() ? 300 : 10000);
    EXPECT_EQ(least(), c.asked) << c.name;
    // The scene and the alert are read after the frames of a possible slide, when a change of
    // scene is complete.
    settle();
    EXPECT_EQ(core->actualSceneName(), c.sceneAfter) << c.name;
    if (c.alert.empty()) {
      EXPECT_EQ(alerts->shown().size(), alertsBefore) << c.name;
    } else {
      ASSERT_EQ(alerts->shown().size(), alertsBefore + 1) << c.name;
      EXPECT_EQ(alerts->shown().back().message, c.alert) << c.name;
    }
  }
  EXPECT_EQ(orv::ORVWay::actualScrollPosition(), 0);
  traces();
  // A step the circuit does not hold: traced, nothing opens.
  core->actualSceneName() = "way";
  // The circuit is downloaded and in memory, so here the step is what is missing. That gives a
  // trace line and no screen call.
  ORVInterfaces::openPageByTarget("w1", "s7");
  EXPECT_TRUE(least().empty());
  EXPECT_EQ(traces(),
            std::vector<std::string>{"ORVCore.openPageByTarget: the circuit has no step \"s7\""});
}

TEST_F(FooterActionTest, BarMetricsAndSetUp) {
  // Home: the home face; the inner face by what it shows (scale 2).
  auto intern = orv::ORVHeader::intern();
  auto* game = kaLIpe::displayOf(Value(inner).get("_Game"));
  auto* row = kaLIpe::displayOf(Value(inner).get("_Game").get("_Info"));
  // At home the height is that of the home face. Once the inner face is marked open, headerHeight
  // gives the same value as headerRealHeight, as the next two checks show.
  EXPECT_EQ(ORVInterfaces::headerHeight(), 80);
  intern.set("isOpen", true);
  game->setVisible(false);
  // The real height depends on two clips: 90 with _Game hidden, 60 with _Game shown but its _Info
  // row hidden, and 94 with both shown. The lite height below stays 90 even while the real one is
  // 94.
  EXPECT_EQ(ORVInterfaces::headerRealHeight(), 90);
  EXPECT_EQ(ORVInterfaces::headerHeight(), 90);
  game->setVisible(true);
  row->setVisible(false);
  EXPECT_EQ(ORVInterfaces::headerRealHeight(), 60);
  row->setVisible(true);
  EXPECT_EQ(ORVInterfaces::headerRealHeight(), 94);
  EXPECT_EQ(ORVInterfaces::headerLiteHeight(), 90);
  // The footer: 50 scaled 1.5, nothing while closed.
  EXPECT_EQ(ORVInterfaces::footerHeight(), 75);
  orv::ORVFooter::open(false);
  // The height in use drops to 0 when the footer is closed, while the real height stays 50 times
  // 1.5, that is 75. Code that needs the bar's size whatever its state has to ask for the real
  // one.
  EXPECT_EQ(ORVInterfaces::footerHeight(), 0);
  EXPECT_EQ(ORVInterfaces::footerRealHeight(), 75);

  // Set-up: the numbered selector goes to the header bar.
  const auto numero = inner->getChildByName("_Numero");
  ORVInterfaces::defineGlobal();
  EXPECT_FALSE(numero->parent());
  // The header must hold the very same clip and not another one of the same name, so the objects
  // themselves are compared.
  EXPECT_EQ(orv::ORVHeader::numero().object(), numero.get());
  // The wiring handed the bars their clips.
  EXPECT_EQ(kaLIpe::displayOf(orv::ORVHeader::home())->name(), "_Home");
  EXPECT_EQ(kaLIpe::displayOf(orv::ORVHeader::webview())->name(), "_Webview");
  EXPECT_EQ(kaLIpe::displayOf(orv::ORVFooter::parent())->name(), "_Footer");
  EXPECT_EQ(kaLIpe::displayOf(orv::ORVFooter::footer())->parent(),
            kaLIpe::displayOf(orv::ORVFooter::parent()));
}

TEST_F(FooterActionTest, TheScoreActionOpensTheHighScorePageOnline) {
  struct Case {
    const char* name;
    bool online;
    const char* scoreURL;
    std::string shown;  // the web view's address, "" for none
    const char* alert;
  };
  // The address gets the parameters id and way added, with id empty here and way set to the
  // current circuit w1. The word intern is no address to open, so it gives neither a web view nor
  // an alert. Offline, the connection alert appears with its title "Oops".
  const std::vector<Case> cases = {
      {"online", true, "https://scores.example/top.html",
       "https://scores.example/top.html?id=&way=w1", ""},
      {"intern", true, "intern", "", ""},
      {"offline", false, "https://scores.example/top.html", "", "Oops"},
  };
  for (const Case& c : cases) {
    // A web view left open by the previous row would be mistaken for this row's result, so it is
    // closed first.
    ORVCore::openWebview("");
    ORVCore::dataDefault().get("valuesFR").set("scoreURL", c.scoreURL);
    monitor->setAvailable(c.online);
    // Waits until the app has noticed the monitor's new state, since openScore decides by it
    // whether to open the page or show the alert.
    loop().pumpUntil([&] { return orv::Tools::hasInternet() == c.online; }, 2000);
    const std::size_t alertsBefore = alerts->shown().size();
    EXPECT_TRUE(ORVInterfaces::callAction("openScore")) << c.name;
    const auto& view = ORVCore::webview().target;
    // No web view at all is read as the empty address, which is what the rows without a page
    // expect.
    EXPECT_EQ(view ? view->location() : "", c.shown) << c.name;
    EXPECT_EQ(alerts->shown().size() > alertsBefore ? alerts->shown().back().title : "", c.alert)
        << c.name;
  }
}

}  // namespace
