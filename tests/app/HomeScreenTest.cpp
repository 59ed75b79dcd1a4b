// The home screen on the demo board, driven as a user would: the list of circuits in the
// current language, the first start's advert and automatic downloads, downloads with their
// progress, updates of changed circuits, deletion, and the board's faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "support/HomeSession.h"

using kaLIpe::readMember;
using kaLIpe::textOf;
using orv::ORVCore;
using platform::Value;

namespace {

class HomeScreenTest : public app_test::HomeSession {
 protected:
  // Home started, the advert closed, the first start's offer declined.
  void startQuiet(int width = 375, int height = 667, const std::string& language = "fr") {
    startHome(width, height, language);
    ASSERT_TRUE(closePage());
    ASSERT_TRUE(answer("1"));
  }
  // A later start: the advert closed (the offer came at the first start).
  void startAgain() {
    startHome();
    ASSERT_TRUE(closePage());
  }
  double y(const Value& clip) { return kaLIpe::displayOf(clip)->y(); }
  double width(const Value& clip) { return kaLIpe::displayOf(clip)->width(); }
  std::vector<std::string> downloaded() {
    std::vector<std::string> ids;
    for (const Value& id : kaLIpe::itemsOf(ORVCore::listWayDownloaded())) ids.push_back(textOf(id));
    return ids;
  }
  std::vector<std::string> storedDownloaded() {
    std::vector<std::string> ids;
    for (const Value& id : kaLIpe::itemsOf(stored("listWayDownloaded"))) ids.push_back(textOf(id));
    return ids;
  }
  bool deleteButtonShown(const std::string& id) {
    const auto* d = kaLIpe::displayOf(partOf(id, "_ButtonDelete"));
    return d && d->visible();
  }
};

TEST_F(HomeScreenTest, TheListOffersTheCircuitsOfTheLanguage) {
  struct Case {
    const char* language;
    std::vector<std::string> scroll, statics;
    std::string download;
  };
  const std::vector<Case> cases = {
      {"fr",
       {"remparts", "vieilleville"},
       {"rives"},
       "Télécharger | Télécharger le circuit « Les remparts » (571\u00a0Ko) ?"},
      // The river walk is offered in French only: it gets no line, but is known.
      {"uk",
       {"remparts", "vieilleville"},
       {},
       "Download | Download the tour “The ramparts” (571\u00a0KB)?"},
  };
  for (const Case& c : cases) {
    restartWithBoard();
    startQuiet(375, 667, c.language);
    auto screen = home();
    EXPECT_EQ(screen->listWayById->keys(),
              (std::vector<std::string>{"remparts", "vieilleville", "rives"}))
        << c.language;
    ASSERT_EQ(screen->listListScroll.size(), c.scroll.size()) << c.language;
    double pitch = 0;
    for (std::size_t i = 0; i < c.scroll.size(); ++i) {
      EXPECT_EQ(screen->listListScroll[i].object(), line(c.scroll[i]).object()) << c.language;
      EXPECT_EQ(mark(c.scroll[i]), "download") << c.language;
      if (i == 1) pitch = y(line(c.scroll[1])) - y(line(c.scroll[0]));
    }
    // Lines follow each other by the picture band: 100 x 1.1, scaled 2.
    EXPECT_NEAR(pitch, 220, 1e-6) << c.language;
    ASSERT_EQ(screen->listListStatic.size(), c.statics.size()) << c.language;
    for (const std::string& id : c.statics) {
      // Numero 1 sits just above the footer: one line height (56 x 2) under the holder.
      EXPECT_NEAR(y(line(id)), -112, 1e-6);
      EXPECT_EQ(kaLIpe::displayOf(line(id))->x(), 100);
      EXPECT_EQ(mark(id), "download");
    }
    EXPECT_EQ(line("rives").isNothing(), c.statics.empty()) << c.language;
    // The scroll extent: the scroll lines, and the static lines they must clear.
    EXPECT_NEAR(readMember(readMember(readMember(screen->listScroll, "scroll"), "param"), "height")
                    .toNumber(),
                2 * 220 + 112 * static_cast<double>(c.statics.size()), 1e-6)
        << c.language;
    // A line's download is asked in the language, the package's size in its unit.
    tap(line("remparts"));
    EXPECT_EQ(alertText(), c.download);
    ASSERT_TRUE(answer("1"));
  }
}

TEST_F(HomeScreenTest, AFirstStartShowsTheAdvertThenOffersTheAutomaticDownloads) {
  server().setFault("/ways/remparts_fr.zip", {.paceMs = 20});
  networkWaitMs = 2;
  startHome();
  auto view = views().shown();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->loads().front(), url("/advert/index.html?lang=fr"));
  EXPECT_TRUE(stored("isFirstOpen").isUndefined());
  ASSERT_TRUE(closePage());
  EXPECT_EQ(alertText(), "Bienvenue | Télécharger maintenant les circuits conseillés ?");
  EXPECT_EQ(stored("isFirstOpen"), Value(false));
  ASSERT_TRUE(guide().alerts().press("0"));
  guide().run(1);
  // Only the circuit marked for automatic download is asked for.
  EXPECT_EQ(mark("remparts"), "wait");
  EXPECT_EQ(mark("vieilleville"), "download");
  ASSERT_TRUE(runUntil([&] { return mark("remparts") == "hidden"; }, 100000));
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"remparts"});
  EXPECT_TRUE(storageHas("ways/remparts/build/way.xml"));
  EXPECT_FALSE(storageHas("ways/remparts/zipFile.zip"));
  EXPECT_FALSE(storageHas("ways/.remparts.incoming"));
  EXPECT_TRUE(kaLIpe::keysOf(readMember(stored("dataConsultation"), "remparts")).empty());

  // The next start shows the advert again, but offers nothing.
  restartKeepingStorage();
  startHome();
  const auto before = alertsShown();
  ASSERT_TRUE(closePage());
  EXPECT_EQ(alertsShown(), before);
  EXPECT_EQ(mark("remparts"), "hidden");
}

TEST_F(HomeScreenTest, WithoutAnAdvertOrOfflineNoOfferIsMade) {
  struct Case {
    const char* name;
    bool online;
    bool advert;
  };
  for (const Case& c : std::vector<Case>{{"offline", false, true}, {"no advert", true, false}}) {
    restartWithBoard();
    if (!c.advert)
      editConfig([](std::string& config) {
        const auto at = config.find("advert=\"");
        config.replace(at, config.find('"', at + 8) - at + 1, "advert=\"\"");
      });
    rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
    start(375, 667, c.online);
    ASSERT_TRUE(runUntilStarted()) << c.name;
    EXPECT_FALSE(views().shown()) << c.name;
    EXPECT_EQ(alertsShown(), 0u) << c.name;
    EXPECT_TRUE(stored("isFirstOpen").isUndefined()) << c.name;
  }
}

TEST_F(HomeScreenTest, ADownloadIsConfirmedShowsItsProgressAndLands) {
  // Half the package comes, the rest once the bar has shown it.
  server().setFault("/ways/vieilleville_fr.zip", {.hold = true});
  networkWaitMs = 2;
  startQuiet();
  tap(line("vieilleville"));
  EXPECT_EQ(alertText(),
            "Télécharger | Télécharger le circuit « La vieille ville » (721\u00a0Ko) ?");
  EXPECT_EQ(mark("vieilleville"), "wait");
  EXPECT_EQ(textOf(readMember(home()->listWayById->at("vieilleville"), "prevState")), "download");
  ASSERT_TRUE(answer("0"));
  EXPECT_TRUE(home()->listDataDownloaded->contains("vieilleville"));
  // The bar grows with the download and the extraction, and goes once the circuit is in.
  const Value bar = partOf("vieilleville", "_BackLoad");
  const double full = width(partOf("vieilleville", "_Back"));
  double last = 0;
  bool grew = true;
  bool between = false;
  std::string figure;
  ASSERT_TRUE(runUntil(
      [&] {
        const double now = width(bar);
        grew = grew && (now >= last || now == 0);
        between = between || (now > 0 && now < full);
        // The waiting mark carries the figure of the bar.
        if (between && figure.empty() && mark("vieilleville") == "wait") {
          auto* text = dynamic_cast<platform::TextField*>(
              orv::clipAt(partOf("vieilleville", "_PictoLoad"), {"_Progress", "_Text"}));
          figure = text && text->parent()->visible() ? text->text() : "(none)";
          EXPECT_EQ(figure, platform::numberToText(std::round(100 * now / full)) + "%");
        }
        if (between) server().release("/ways/vieilleville_fr.zip");
        last = now;
        return !home()->listDataDownloaded->contains("vieilleville");
      },
      100000));
  EXPECT_TRUE(grew);
  EXPECT_TRUE(between) << "the progress was shown";
  EXPECT_FALSE(figure.empty());
  EXPECT_EQ(width(bar), 0);
  EXPECT_EQ(mark("vieilleville"), "hidden");
  EXPECT_EQ(frame(partOf("vieilleville", "_Back")), "on");
  EXPECT_EQ(frame(partOf("vieilleville", "_Visual")), "on");
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"vieilleville"});
  EXPECT_TRUE(readMember(stored("dataDefault"), "way2").isObject());
  EXPECT_FALSE(readMember(readMember(stored("dataDefault"), "way2"), "obsolete").toBool());
  EXPECT_TRUE(storageHas("ways/vieilleville/build/way.xml"));
  EXPECT_FALSE(storageHas("ways/.vieilleville.incoming"));
}

}  // namespace

namespace {

// A circuit downloaded by the previous run whose configuration entry changed since: its
// line is out of date.
class HomeUpdateTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    startQuiet();
    ASSERT_TRUE(download("remparts"));
    oldWay = storageRead("ways/remparts/build/way.xml");
    ASSERT_NE(oldWay.find("La porte des Tanneurs"), std::string::npos);
    restartKeepingStorage();
    setWayAttribute("remparts", "date", "1767916800000");
    repackage("ways/remparts_fr.zip", [](std::string& way) {
      const auto at = way.find("La porte des Tanneurs");
      way.replace(at, 21, "La nouvelle porte");
    });
  }
  std::string oldWay;
};

}  // namespace

TEST_F(HomeScreenTest, ADeclinedOrOfflineDownloadPutsTheMarkBack) {
  struct Case {
    const char* name;
    std::string answer;
    bool online;
    std::string alert;  // shown after the answer, or ""
  };
  const std::vector<Case> cases = {
      {"declined", "1", true, ""},
      {"offline", "0", false,
       "Pas de connexion | Le téléchargement demande une connexion à Internet."},
  };
  startQuiet();
  for (const Case& c : cases) {
    guide().connectivity().setAvailable(c.online);
    guide().run(2);
    tap(partOf("vieilleville", "_PictoLoad"));
    EXPECT_EQ(mark("vieilleville"), "wait") << c.name;
    const auto before = alertsShown();
    ASSERT_TRUE(answer(c.answer)) << c.name;
    EXPECT_EQ(mark("vieilleville"), "download") << c.name;
    EXPECT_EQ(alertsShown() - before, c.alert.empty() ? 0u : 1u) << c.name;
    if (!c.alert.empty()) {
      EXPECT_EQ(alertText(), c.alert) << c.name;
    }
    EXPECT_FALSE(home()->listDataDownloaded->contains("vieilleville")) << c.name;
    EXPECT_TRUE(downloaded().empty()) << c.name;
  }
}

TEST_F(HomeScreenTest, WhileAPackageDownloadsTheOthersWaitOrAsk) {
  // The old town's package stays on its way until released.
  server().setFault("/ways/vieilleville_fr.zip", {.hold = true});
  networkWaitMs = 2;
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  tap(partOf("vieilleville", "_PictoLoad"));
  ASSERT_TRUE(answer("0"));
  ASSERT_EQ(orv::Tools::fileQueueNumber(), 1);
  // The line being downloaded only says so.
  tap(line("vieilleville"));
  EXPECT_EQ(alertText(), "Patience | Ce circuit est déjà en cours de téléchargement.");
  ASSERT_TRUE(answer("0"));
  // A downloaded circuit asks first; its first button opens it.
  tap(line("remparts"));
  EXPECT_EQ(
      alertText(),
      "Téléchargement en cours | Un circuit est en cours de téléchargement. Ouvrir quand même "
      "celui-ci ?");
  EXPECT_EQ(core().actualSceneName(), "home");
  ASSERT_TRUE(answer("0"));
  EXPECT_TRUE(runUntil([&] { return core().actualSceneName() != "home"; }, 100000));
  EXPECT_TRUE(home()->listDataDownloaded->contains("vieilleville"));
  server().release("/ways/vieilleville_fr.zip");
  EXPECT_TRUE(
      runUntil([&] { return !home()->listDataDownloaded->contains("vieilleville"); }, 100000));
}

TEST_F(HomeUpdateTest, TheInstalledCircuitStaysUntilItsNewPackageIsIn) {
  server().setFault("/ways/remparts_fr.zip", {.paceMs = 20});
  networkWaitMs = 2;
  startAgain();
  EXPECT_EQ(mark("remparts"), "obsolete");
  // The circuit opens as it is before the update (its description is then held).
  tap(line("remparts"));
  // Its automatic step opens by itself once the circuit is shown.
  ASSERT_TRUE(runUntil(
      [&] { return core().actualSceneName() == "step" && !core().openingUnderWay; }, 100000));
  EXPECT_TRUE(ORVCore::dataWays()->at("remparts").isObject());
  core().openScene("home", "right");
  ASSERT_TRUE(
      runUntil([&] { return core().actualSceneName() == "home" && home()->isActive; }, 100000));
  guide().run(12);

  tap(partOf("remparts", "_PictoLoad"));
  EXPECT_EQ(alertText(), "Télécharger | Télécharger le circuit « Les remparts » (571\u00a0Ko) ?");
  ASSERT_TRUE(guide().alerts().press("0"));
  guide().run(1);
  // While the new package arrives, the installed circuit is whole and still listed.
  bool keptWhole = true;
  ASSERT_TRUE(runUntil(
      [&] {
        if (home()->listDataDownloaded->contains("remparts"))
          keptWhole = keptWhole && storageRead("ways/remparts/build/way.xml") == oldWay &&
                      storedDownloaded() == std::vector<std::string>{"remparts"};
        return !home()->listDataDownloaded->contains("remparts");
      },
      100000));
  EXPECT_TRUE(keptWhole);
  EXPECT_NE(storageRead("ways/remparts/build/way.xml").find("La nouvelle porte"),
            std::string::npos);
  EXPECT_FALSE(storageHas("ways/.remparts.incoming"));
  EXPECT_EQ(mark("remparts"), "hidden");
  EXPECT_FALSE(readMember(readMember(stored("dataDefault"), "way1"), "obsolete").toBool());
  EXPECT_TRUE(kaLIpe::keysOf(readMember(stored("dataConsultation"), "remparts")).empty());
  // The old description is gone: the circuit opens on its new one.
  tap(line("remparts"));
  ASSERT_TRUE(runUntil([&] { return core().actualSceneName() != "home"; }, 100000));
  EXPECT_EQ(orv::screen::attribute(readMember(way()->listStep.front(), "data"), "title"),
            "La nouvelle porte");
}

namespace {

// The river walk downloaded, then offered in a new version (its description changed by
// `change`, its other files renamed or dropped by `entry`) whose package is held on its way
// until the test lets it land; the circuit opened from home meanwhile, as it is.
class RiverUpdateTest : public HomeScreenTest {
 protected:
  static constexpr const char* kPackage = "/ways/rives_fr.zip";
  void openWhileItsUpdateArrives(const std::function<void(std::string&)>& change,
                                 const std::function<void(std::string&)>& entry = {}) {
    startQuiet();
    ASSERT_TRUE(download("rives"));
    restartKeepingStorage();
    setWayAttribute("rives", "date", "1767916800000");
    repackage("ways/rives_fr.zip", change, entry);
    server().setFault(kPackage, {.hold = true});
    networkWaitMs = 2;
    startAgain();
    ASSERT_EQ(mark("rives"), "obsolete");
    tap(partOf("rives", "_PictoLoad"));
    ASSERT_TRUE(answer("0"));
    tap(line("rives"));
    ASSERT_TRUE(answer("0")) << "a download is under way: the circuit opens on confirmation";
    ASSERT_TRUE(wayShown());
    ASSERT_TRUE(home()->listDataDownloaded->contains("rives"));
  }
  // The package lets go, and the frames until it is installed.
  void land() {
    server().release(kPackage);
    ASSERT_TRUE(runUntil([&] { return !home()->listDataDownloaded->contains("rives"); }, 100000));
    ASSERT_EQ(mark("rives"), "hidden");
  }
  bool wayShown() {
    return runUntil(
        [&] {
          return core().actualSceneName() == "way" && way()->isActive && !core().isLocked() &&
                 !core().openingUnderWay;
        },
        100000);
  }
  // The step shown, its page built and input free.
  std::shared_ptr<orv::ORVStep> stepShown(const std::string& id) {
    auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
    const bool shown = runUntil(
        [&] {
          return core().actualSceneName() == "step" && step->isActive && !core().isLocked() &&
                 !core().openingUnderWay && step->numberLoad == 0 &&
                 textOf(step->actualStepData.get("id")) == id;
        },
        100000);
    return shown ? step : nullptr;
  }
  std::vector<std::string> stepIds() {
    std::vector<std::string> ids;
    for (const Value& l : way()->listStep)
      ids.push_back(orv::screen::attribute(readMember(l, "data"), "id"));
    return ids;
  }
  Value stepLine(const std::string& id) {
    for (const Value& l : way()->listStep)
      if (orv::screen::attribute(readMember(l, "data"), "id") == id) return l;
    return Value();
  }
  void tapReturn() {
    ASSERT_TRUE(runUntil([] { return orv::ORVHeader::isButtonEnabled(); }, 100));
    tap(orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"}));
  }
};

}  // namespace

// The update of a circuit lands while its list is on screen: the list becomes the new
// version's in place, its pictures in and fitted, and its steps open from the new files.
TEST_F(RiverUpdateTest, AnUpdateThatLandsWhileItsCircuitIsShownReloadsItInPlace) {
  openWhileItsUpdateArrives([](std::string& way) {
    const auto at = way.find("Le pont des Lavandières");
    way.replace(at, std::string("Le pont des Lavandières").size(), "Le nouveau pont");
  });
  const auto alerts = alertsShown();
  land();
  ASSERT_TRUE(runUntil(
      [&] {
        return orv::screen::attribute(readMember(stepLine("s1"), "data"), "title") ==
               "Le nouveau pont";
      },
      100));
  EXPECT_EQ(core().actualSceneName(), "way");
  const Value form = readMember(stepLine("s1"), "line");
  const auto* title = orv::screen::field(orv::screen::part(form, {"_Title"}));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Le nouveau pont");
  EXPECT_EQ(stepIds(), (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}));
  const auto* picture = kaLIpe::displayOf(orv::screen::part(form, {"_Image"}));
  ASSERT_TRUE(runUntil([&] { return picture && picture->width() > 0; }, 100));
  EXPECT_NEAR(picture->width(), readMember(form, "widthIntern").toNumber(), 1e-6);
  tap(stepLine("s2"));
  auto step = stepShown("s2");
  ASSERT_TRUE(step);
  EXPECT_EQ(textOf(step->actualWay.get("id")), "rives");
  EXPECT_EQ(alertsShown(), alerts) << alertText();
  // Home, and the circuit again: its new version.
  core().openScene("home", "right");
  ASSERT_TRUE(
      runUntil([&] { return core().actualSceneName() == "home" && home()->isActive; }, 100000));
  guide().run(12);
  tap(line("rives"));
  ASSERT_TRUE(wayShown());
  EXPECT_EQ(orv::screen::attribute(readMember(way()->listStep.front(), "data"), "title"),
            "Le nouveau pont");
}

// The new version drops the wash-house (its step, its marker and its pictures) and renames
// the mill's page picture; it lands while the user reads the bridge. Back on the circuit
// screen without passing home, the circuit is its new version: its steps, none consulted,
// and the mill opens whole from the new files.
TEST_F(RiverUpdateTest, BackFromAStepAfterAnUpdateTheCircuitIsItsNewVersion) {
  openWhileItsUpdateArrives(
      [](std::string& way) {
        const auto from = way.find("  <step id=\"s2\"");
        const auto to = way.find("</step>", from) + std::string("</step>\n").size();
        way.erase(from, to - from);
        const auto marker = way.find("<marker step=\"s2\"");
        way.erase(marker, way.find('\n', marker) + 1 - marker);
        for (int n = 3; n <= 5; ++n) {
          const std::string old = " numero=\"" + std::to_string(n) + "\"";
          way.replace(way.find(old), old.size(), " numero=\"" + std::to_string(n - 1) + "\"");
        }
        const std::string picture = "small=\"moulin_small.jpg\"";
        way.replace(way.find(picture), picture.size(), "small=\"moulin_neuf_small.jpg\"");
      },
      [](std::string& name) {
        if (name.rfind("image/lavoir", 0) == 0) name.clear();
        if (name == "image/moulin_small.jpg") name = "image/moulin_neuf_small.jpg";
      });
  tap(stepLine("s1"));
  ASSERT_TRUE(stepShown("s1"));
  land();
  const auto alerts = alertsShown();
  traces();
  tapReturn();
  ASSERT_TRUE(wayShown());
  EXPECT_EQ(stepIds(), (std::vector<std::string>{"s1", "s3", "s4", "s5"}));
  for (const Value& l : way()->listStep)
    EXPECT_FALSE(readMember(readMember(l, "data"), "isConsult").toBool());
  tap(stepLine("s3"));
  auto step = stepShown("s3");
  ASSERT_TRUE(step);
  EXPECT_EQ(step->actualPathLocal, "ways/rives/");
  ASSERT_FALSE(step->listVignette.empty());
  EXPECT_EQ(textOf(readMember(readMember(step->listVignette.front(), "data"), "small")),
            "moulin_neuf_small.jpg");
  EXPECT_EQ(alertsShown(), alerts) << alertText();
  for (const std::string& line : traces()) {
    EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    EXPECT_EQ(line.find("ways//"), std::string::npos) << line;
  }
}

// A new package whose description cannot be read lands while its circuit is shown: no step
// of the old list opens over the new files; the user is told and offered the download again.
TEST_F(RiverUpdateTest, AnUpdateWhoseDescriptionCannotBeReadIsOfferedAgain) {
  openWhileItsUpdateArrives([](std::string& way) { way = "<way><step id=\"s1\""; });
  const auto alerts = alertsShown();
  land();
  ASSERT_TRUE(runUntil([&] { return alertsShown() > alerts; }, 100));
  EXPECT_EQ(alertText(),
            "Circuit endommagé | Le circuit « Au fil de la Vaudrelle » est endommagé sur "
            "l'appareil. Le télécharger à nouveau ?");
  EXPECT_TRUE(way()->listStep.empty());
  EXPECT_EQ(core().actualSceneName(), "way");
  ASSERT_TRUE(answer("1"));
}

namespace {

struct FaultCase {
  const char* name;
  board::Fault fault;
  bool notZip = false;
};
const std::vector<FaultCase> kFaults = {
    {"not found", {.status = 404}}, {"dropped", {.drop = true}}, {"cut body", {.truncate = true}},
    {"stalled", {.stall = true}},   {"not a ZIP", {}, true},
};
const char* kFailed =
    "Téléchargement interrompu | Le circuit « *name* » n'a pas pu être téléchargé entièrement ; "
    "rien n'a changé sur l'appareil. Réessayez plus tard.";
std::string failedAlert(const std::string& name) {
  std::string text = kFailed;
  text.replace(text.find("*name*"), 6, name);
  return text;
}

}  // namespace

TEST_F(HomeScreenTest, AFailedDownloadLeavesTheCircuitAsItWasAndSaysSo) {
  for (const FaultCase& c : kFaults) {
    restartWithBoard();
    if (c.notZip)
      writeFile(boardDir() / "ways/vieilleville_fr.zip", std::string(4000, 'x'));
    else
      server().setFault("/ways/vieilleville_fr.zip", c.fault);
    stallsOnTestClock();
    startQuiet();
    // A stalled reply is not waited for: its silence passes on the test's clock.
    if (c.fault.stall) guide().setNetworkWaitMs(0);
    tap(partOf("vieilleville", "_PictoLoad"));
    ASSERT_TRUE(answer("0")) << c.name;
    auto ended = [&] { return !home()->listDataDownloaded->contains("vieilleville"); };
    ASSERT_TRUE(c.fault.stall ? runWhileSilent(ended) : runUntil(ended)) << c.name;
    EXPECT_EQ(alertText(), failedAlert("La vieille ville")) << c.name;
    EXPECT_EQ(mark("vieilleville"), "error") << c.name;
    EXPECT_FALSE(readMember(home()->listWayById->at("vieilleville"), "isLoad").toBool()) << c.name;
    EXPECT_TRUE(downloaded().empty()) << c.name;
    EXPECT_FALSE(storageHas("ways/vieilleville")) << c.name;
    EXPECT_FALSE(storageHas("ways/.vieilleville.incoming")) << c.name;
    // The queue waits for the next confirmed download, which may succeed.
    server().clearFaults();
    writeFile(boardDir() / "ways/vieilleville_fr.zip", builtBoardFile("ways/vieilleville_fr.zip"));
    ASSERT_TRUE(answer("0")) << c.name;
    EXPECT_TRUE(download("vieilleville")) << c.name;
  }
}

// Frames run on while the package trickles in, as on a loaded machine: silence is counted
// on the test's clock, which does not move, so the slow reply is no stall.
TEST_F(HomeScreenTest, ASlowPackageIsNoStall) {
  server().setFault("/ways/vieilleville_fr.zip", {.paceMs = 60});
  networkWaitMs = 5;
  stallsOnTestClock();
  startQuiet();
  EXPECT_TRUE(download("vieilleville"));
  EXPECT_EQ(mark("vieilleville"), "hidden");
}

TEST_F(HomeUpdateTest, AFailedUpdateKeepsTheInstalledCircuit) {
  const std::string fresh = packagedWay("ways/remparts_fr.zip");
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    if (c.notZip)
      writeFile(boardDir() / "ways/remparts_fr.zip", std::string(4000, 'x'));
    else
      server().setFault("/ways/remparts_fr.zip", c.fault);
    stallsOnTestClock();
    startAgain();
    ASSERT_EQ(mark("remparts"), "obsolete");
    if (c.fault.stall) guide().setNetworkWaitMs(0);
    tap(partOf("remparts", "_PictoLoad"));
    ASSERT_TRUE(answer("0"));
    auto ended = [&] { return !home()->listDataDownloaded->contains("remparts"); };
    ASSERT_TRUE(c.fault.stall ? runWhileSilent(ended) : runUntil(ended));
    EXPECT_EQ(alertText(), failedAlert("Les remparts"));
    EXPECT_EQ(mark("remparts"), "obsolete");
    EXPECT_TRUE(readMember(home()->listWayById->at("remparts"), "isLoad").toBool());
    EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"remparts"});
    EXPECT_EQ(storageRead("ways/remparts/build/way.xml"), oldWay);
    EXPECT_FALSE(storageHas("ways/.remparts.incoming"));
    EXPECT_FALSE(storageHas("ways/remparts/zipFile.zip")) << "what the failure left goes";
    EXPECT_TRUE(readMember(readMember(stored("dataDefault"), "way1"), "obsolete").toBool());
    server().clearFaults();
    restartKeepingStorage();
  }
}

TEST_F(HomeScreenTest, ALongPressTurnsDeleteModeOnAndADeletionRemovesTheCircuit) {
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  ASSERT_TRUE(download("rives"));
  orv::ORVBookmark::addBookmark("remparts", "s1", 1);
  orv::ORVBookmark::addBookmark("rives", "s2", 1);
  orv::ORVCore::dataConsultation().set("remparts", Value(platform::makeRecord({{"s1", true}})));
  // A finger held still for 30 frames.
  const auto* d = kaLIpe::displayOf(line("vieilleville"));
  const auto r = d->getRect(&platform::Stage::current());
  const platform::Point at{r.x + r.width / 2, r.y + r.height / 2};
  const int from = guide().host().frame() + 1;
  guide().host().pointer(from, at, true);
  guide().host().pointer(from + 40, at, false);
  guide().run(25);
  EXPECT_FALSE(home()->isDeleteMode);
  guide().run(10);
  EXPECT_TRUE(home()->isDeleteMode);
  guide().run(8);
  EXPECT_TRUE(home()->isDeleteMode) << "the release of the long press keeps it";
  EXPECT_TRUE(deleteButtonShown("remparts"));
  EXPECT_TRUE(deleteButtonShown("rives"));
  EXPECT_FALSE(deleteButtonShown("vieilleville")) << "not downloaded";
  // Its release opened nothing and asked nothing.
  EXPECT_EQ(core().actualSceneName(), "home");
  const auto before = alertsShown();
  EXPECT_EQ(alertsShown(), before);

  tap(partOf("remparts", "_ButtonDelete"));
  EXPECT_EQ(alertText(), "Supprimer | Supprimer le circuit « Les remparts » de l'appareil ?");
  EXPECT_FALSE(home()->isDeleteMode) << "the tap that asked also left delete mode";
  ASSERT_TRUE(answer("0"));
  EXPECT_EQ(mark("remparts"), "download");
  EXPECT_EQ(frame(partOf("remparts", "_Back")), "off");
  EXPECT_FALSE(deleteButtonShown("remparts"));
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"rives"});
  EXPECT_FALSE(storageHas("ways/remparts"));
  EXPECT_TRUE(storageHas("ways/rives/build/way.xml"));
  EXPECT_EQ(orv::ORVBookmark::isBookmarked("remparts", "s1", 1), -1);
  EXPECT_EQ(orv::ORVBookmark::isBookmarked("rives", "s2", 1), 0);
  // The consultation record stays until the circuit's next download empties it.
  EXPECT_TRUE(readMember(readMember(ORVCore::dataConsultation(), "remparts"), "s1").toBool());
  EXPECT_TRUE(home()->currentTargetDelete.isNothing());
}

TEST_F(HomeScreenTest, ACircuitWhoseFolderIsGoneCountsAsNotDownloaded) {
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  ASSERT_TRUE(download("rives"));
  restartKeepingStorage();
  // As after an extraction cut short whose folder was discarded at the next start: the
  // whole folder, or only its description.
  std::filesystem::remove_all(rt().settings().storageDir / "files/ways/rives");
  std::filesystem::remove(rt().settings().storageDir / "files/ways/remparts/build/way.xml");
  traces();
  startAgain();
  EXPECT_EQ(mark("remparts"), "download");
  EXPECT_EQ(mark("rives"), "download");
  EXPECT_EQ(frame(partOf("rives", "_Back")), "off");
  EXPECT_TRUE(downloaded().empty());
  EXPECT_TRUE(storedDownloaded().empty());
  const auto lines = traces();
  for (const char* id : {"remparts", "rives"}) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string("ORVHome.applyList: the circuit \"") + id +
                             "\" has no folder or description: counted as not downloaded"),
              1)
        << id;
  }
  // It can be downloaded again.
  ASSERT_TRUE(download("rives"));
  EXPECT_TRUE(storageHas("ways/rives/build/way.xml"));
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"rives"});
}

TEST_F(HomeScreenTest, ADeletionWhoseFolderStaysKeepsTheCircuitAndSaysSo) {
  startQuiet();
  ASSERT_TRUE(download("remparts"));
  orv::ORVBookmark::addBookmark("remparts", "s1", 1);
  // The trash cannot be made: the folder cannot leave.
  const auto trash = rt().settings().storageDir / "trash";
  std::filesystem::remove_all(trash);
  { std::ofstream(trash) << "in the way"; }
  home()->currentTargetDelete = line("remparts");
  home()->removeWay(Value(platform::makeRecord({{"index", "0"}})));
  guide().run(2);
  EXPECT_EQ(alertText(),
            "Supprimer | Le circuit « Les remparts » n'a pas pu être supprimé de l'appareil ; il "
            "reste tel quel.");
  EXPECT_TRUE(storageHas("ways/remparts/build/way.xml"));
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"remparts"});
  EXPECT_EQ(frame(partOf("remparts", "_Back")), "on");
  EXPECT_EQ(orv::ORVBookmark::isBookmarked("remparts", "s1", 1), 0);
  std::filesystem::remove(trash);
}

// The board withdraws a downloaded circuit whose folder cannot leave: the circuit stays
// whole, listed and shown, and goes at a later start that can remove its folder.
TEST_F(HomeScreenTest, AWithdrawnCircuitWhoseFolderStaysIsKept) {
  startQuiet();
  ASSERT_TRUE(download("rives"));
  restartKeepingStorage();
  setWayAttribute("rives", "isDeleted", "1");
  // The start's own tidying is done; then the trash cannot be made.
  rt().get<platform::FileStorage>();
  const auto trash = rt().settings().storageDir / "trash";
  std::filesystem::remove_all(trash);
  { std::ofstream(trash) << "in the way"; }
  traces();
  startAgain();
  EXPECT_TRUE(storageHas("ways/rives/build/way.xml"));
  EXPECT_EQ(storedDownloaded(), std::vector<std::string>{"rives"});
  EXPECT_EQ(mark("rives"), "hidden");
  const auto lines = traces();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "ORVCore.defineDefaultValues: the folder of the withdrawn circuit \"rives\" "
                       "cannot be removed; the circuit stays"),
            1);
  // A later start can remove it: the circuit goes.
  std::filesystem::remove(trash);
  restartKeepingStorage();
  startAgain();
  EXPECT_FALSE(storageHas("ways/rives"));
  EXPECT_TRUE(storedDownloaded().empty());
  EXPECT_TRUE(line("rives").isNothing());
}

namespace {

// A board offering eight scroll circuits (copies of the ramparts), the last with a long
// title: more lines than a phone shows at once.
class HomeLongListTest : public HomeScreenTest {
 protected:
  static constexpr int kWays = 8;
  void SetUp() override {
    editConfig([](std::string& config) {
      const auto first = config.find("\t<way1");
      const std::string entry = config.substr(first, config.find("/>", first) + 2 - first);
      std::string ways;
      for (int n = 1; n <= kWays; ++n) {
        std::string copy = entry;
        auto set = [&](const std::string& name, const std::string& value) {
          const auto at = copy.find("\t" + name + "=\"");
          const auto open = copy.find('"', at) + 1;
          copy.replace(open, copy.find('"', open) - open, value);
        };
        set("name", "way" + std::to_string(n));
        set("id", "w" + std::to_string(n));
        set("numero", std::to_string(n));
        set("title", n == kWays ? "Le très long tour des portes, des tours et des bastions de "
                                  "la ville close de Vaudrac"
                                : "Circuit " + std::to_string(n));
        copy.replace(2, 4, "way" + std::to_string(n));
        ways += copy + "\n";
      }
      config.replace(first, config.find("</DEFAULT>") - first, ways);
    });
    startQuiet();
    ASSERT_TRUE(runUntil([&] {
      for (int n = 1; n <= kWays; ++n)
        if (readMember(ORVCore::listImagesIsLoad()->at("w" + std::to_string(n)), "image")
                .isNothing())
          return false;
      return true;
    }));
    guide().run(2);
  }
  static std::string id(int n) { return "w" + std::to_string(n); }
  bool inView(int n) {
    const auto* list = kaLIpe::displayOf(home()->listScroll);
    const auto* mask = kaLIpe::displayOf(home()->maskScroll);
    const double top = y(line(id(n))) + list->y();
    return top < mask->y() + mask->height() && top + 220 > mask->y();
  }
  bool pictured(int n) { return kaLIpe::childCount(partOf(id(n), "_Image")) > 0; }
  bool attached(int n) { return !home()->listWayScrollNotLoad->contains(id(n)); }
};

}  // namespace

TEST_F(HomeLongListTest, OnlyTheLinesInViewShowTheirPictures) {
  int shown = 0;
  for (int n = 1; n <= kWays; ++n) {
    EXPECT_EQ(attached(n), inView(n)) << n;
    EXPECT_EQ(pictured(n), inView(n)) << n;
    shown += inView(n);
  }
  ASSERT_GT(shown, 1);
  ASSERT_LT(shown, kWays);
  // The list dragged up to its end: the lines that came into view get their pictures,
  // those that left it leave the display and keep them loaded.
  const auto* mask = kaLIpe::displayOf(home()->maskScroll);
  const auto r = mask->getRect(&platform::Stage::current());
  const double ratio = ORVCore::screen()->at("ratio").toNumber();
  const double travel = std::min(kWays * 220 - mask->height(), mask->height() - 40);
  guide().host().drag(guide().host().frame() + 1, {r.x + 40, r.y + r.height - 20},
                      {r.x + 40, r.y + r.height - 20 - travel * ratio}, 6);
  guide().run(12);
  for (int n = 1; n <= kWays; ++n) {
    EXPECT_EQ(pictured(n), inView(n)) << n;
    if (!inView(n) && attached(n)) {
      EXPECT_FALSE(kaLIpe::itemsOf(readMember(partOf(id(n), "_Image"), "detached")).empty()) << n;
    }
  }
  EXPECT_TRUE(pictured(kWays));
  EXPECT_FALSE(pictured(1));
  // The long title lost characters three at a time until it fit.
  auto* title = orv::screen::field(partOf(id(kWays), "_Text"));
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->text().ends_with("...")) << title->text();
  EXPECT_LE(title->box().textWidth(), title->width() - 10);
  EXPECT_EQ(orv::screen::field(partOf(id(1), "_Text"))->text(), "Circuit 1");
}

TEST_F(HomeScreenTest, AListPictureThatCannotBeReadIsTracedWithoutTheLoadingAlert) {
  startQuiet();
  ASSERT_TRUE(runUntil([&] {
    return !readMember(ORVCore::listImagesIsLoad()->at("remparts"), "image").isNothing();
  }));
  guide().run(2);
  traces();
  // Its stored file is gone.
  home()->defineUnloadFirst();
  ORVCore::listImagesIsLoad()->at("remparts").set("image", Value("default/gone.jpg"));
  const auto before = alertsShown();
  home()->loopScrollWay(true);
  guide().run(6);
  EXPECT_EQ(alertsShown(), before);
  const auto lines = traces();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "ORVHome: the picture remparts_image cannot be shown"),
      lines.end());
  EXPECT_EQ(kaLIpe::childCount(partOf("remparts", "_Image")), 0);
}
