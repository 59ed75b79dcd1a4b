#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppBoardTest.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/value/Date.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"

using orv::Constants;
using orv::ORVCore;
using platform::Value;

namespace {

// A circuit of a configuration document; pictures are board paths ("" for none).
struct WayDoc {
  WayDoc(std::string id, std::string image = "", std::string date = "10", std::string picto = "",
         std::string extra = "")
      : id(std::move(id)),
        image(std::move(image)),
        date(std::move(date)),
        picto(std::move(picto)),
        extra(std::move(extra)) {}
  std::string id;
  std::string image;
  std::string date;
  std::string picto;  // deferred
  std::string extra;  // more attributes, written as they are
};

// The configuration shipped with the application.
const char* const kShipped =
    "<DEFAULT><values date=\"1000\" versionUpload=\"\" homeBannerPhone=\"ORV/data/bitmap/b.png\"/>"
    "<valuesFR url=\"http://shipped\"/><textFR title=\"Guide\" errorConnection=\"Oups , Pas de "
    "connexion , Ok\"/><lan language=\"fr\" numero=\"1\" title=\"Français\"/>"
    "<way id=\"w1\" title=\"Vieille ville\" date=\"5\"/></DEFAULT>";

class DefaultConfigTest : public app_test::AppBoardTest {
 protected:
  DefaultConfigTest() {
    setUpServices();
    writeFile(boardDir() / "pics" / "w1.jpg", "picture w1");
    writeFile(boardDir() / "pics" / "w2.jpg", "picture w2");
    writeFile(boardDir() / "pics" / "fr.png", "flag fr");
    writeFile(boardDir() / "pics" / "uk.png", "flag uk");
    writeFile(boardDir() / "pics" / "p1.png", "picto p1");
    writeFile(boardDir() / "pics" / "p2.png", "picto p2");
  }

  void setUpServices() {
    Constants::WEB() = kaLIpe::WebLink::create();
    Constants::MISC() = kaLIpe::MiscTools::create();
    ORVCore::Paper() = kaLIpe::PaperTools::create();
    rt().add<platform::NativeAlert>(alerts);
    rt().add<platform::ConnectivityMonitor>(
        std::make_shared<platform::HeadlessConnectivityMonitor>(true));
    orv::Tools::create(orv::ORVRoot::traceRoot());
    orv::ORVBridge::defaultPathList()->put("server", url("/config.php?xml=config"));
    // As the start reads it.
    const Value ways = Constants::WEB()->GetShareVar("listWayDownloaded");
    if (ways.isObject()) ORVCore::listWayDownloaded() = ways;
  }
  // The program stops and starts again on the same folders.
  void restartProgram() {
    restart();
    alerts = std::make_shared<platform::HeadlessNativeAlert>();
    setUpServices();
  }

  std::string picture(const std::string& path) const { return path.empty() ? "" : url("/" + path); }
  // The board's configuration: global values, values and texts per language, languages
  // and circuits.
  std::string xml(const std::vector<WayDoc>& ways, const std::vector<std::string>& languages,
                  const std::string& date) const {
    std::string s = "<DEFAULT><values date=\"" + date + "\" colorMapPath=\"#AA0000\"/>";
    for (const std::string& lan : languages) {
      std::string upper = lan;
      for (char& c : upper) c = static_cast<char>(std::toupper(c));
      s += "<values" + upper + " url=\"http://" + lan + "\" scoreURL=\"intern\"/>";
      s += "<text" + upper + " title=\"Guide " + lan + "\" errorConnection=\"Oups , " + lan +
           " , Ok\" count=\"12\"/>";
    }
    int numero = 0;
    for (const std::string& lan : languages)
      s += "<lan language=\"" + lan + "\" numero=\"" + std::to_string(++numero) + "\" image=\"" +
           picture("pics/" + lan + ".png") + "\"/>";
    for (const WayDoc& w : ways) {
      s += "<way id=\"" + w.id + "\" title=\"T" + w.id + " , U" + w.id + "\" date=\"" + w.date +
           "\"";
      if (!w.image.empty()) s += " image=\"" + picture(w.image) + "\"";
      if (!w.picto.empty()) s += " picto=\"" + picture(w.picto) + " -afterLoad\"";
      s += " " + w.extra + "/>";
    }
    return s + "</DEFAULT>";
  }
  void serve(const std::vector<WayDoc>& ways,
             const std::vector<std::string>& languages = {"fr", "uk"},
             const std::string& date = "2000") {
    writeFile(boardDir() / "config.xml", xml(ways, languages, date));
  }

  // One start: the shipped copy, then the fetch and the merge or the fallback, run until
  // its callback; answers "merged" or "fallback".
  std::string start() {
    std::string err;
    ORVCore::dataDefault() = ORVCore::Paper()->XMLSmooth(
        ORVCore::Paper()->XMLToObject(Value(std::string(kShipped)), "", &err));
    std::vector<std::string> outcome;
    auto note = [&](const char* word) {
      return Value(platform::Function::make0([&outcome, word] { outcome.push_back(word); }));
    };
    ORVCore::getDefaultValuesAndDefine(note("merged"), note("fallback"));
    EXPECT_TRUE(pump([&] { return !outcome.empty(); }));
    for (int i = 0; i < 3; ++i) loop().stepFrame();
    EXPECT_EQ(outcome.size(), 1u);
    return outcome.empty() ? "" : outcome.front();
  }

  Value storedConfig() { return Constants::WEB()->GetShareVar("dataDefault"); }
  std::string storedJson() { return platform::Json::stringify(storedConfig()); }
  // The circuit's entry in a configuration: "key image picto obsolete date title".
  static std::string way(const Value& config, const std::string& id) {
    for (const std::string& key : kaLIpe::keysOf(config)) {
      const Value entry = config.get(key);
      if (key.find("way") == std::string::npos || kaLIpe::textOf(entry.get("id")) != id) continue;
      std::string line = key;
      for (const char* field : {"image", "picto", "obsolete", "date"})
        line += " " + (entry.get(field).isNothing() ? "-" : entry.get(field).toText());
      return line + " " + platform::Json::stringify(entry.get("title"));
    }
    return "absent";
  }
  std::vector<std::string> languages() {
    std::vector<std::string> out;
    for (const Value& l : kaLIpe::itemsOf(ORVCore::listLanguage()))
      out.push_back(l.get("language").toText() + ":" + l.get("image").toText());
    return out;
  }
  void setDownloaded(std::vector<Value> ids) {
    ORVCore::listWayDownloaded() = Value(platform::makeList(std::move(ids)));
    Constants::WEB()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
  }
  // The downloaded circuits, stored and in use.
  std::string downloaded() {
    const std::string stored =
        platform::Json::stringify(Constants::WEB()->GetShareVar("listWayDownloaded"));
    EXPECT_EQ(platform::Json::stringify(ORVCore::listWayDownloaded()), stored);
    return stored;
  }

  std::shared_ptr<platform::HeadlessNativeAlert> alerts =
      std::make_shared<platform::HeadlessNativeAlert>();
};

TEST_F(DefaultConfigTest, FirstStartDownloadsPicturesFlagsDatesAndStoresTheMerge) {
  serve({{"w1", "pics/w1.jpg", "10", "pics/p1.png"}, {"w2", "pics/w2.jpg", "20"}});
  EXPECT_EQ(start(), "merged");
  EXPECT_EQ(storedFiles(), (std::vector<std::string>{"default/fr.png", "default/uk.png",
                                                     "default/w1.jpg", "default/w2.jpg"}));
  EXPECT_EQ(storedText("default/w1.jpg"), "picture w1");
  const Value config = storedConfig();
  // The shipped copy is not the base: the server's document is merged into nothing.
  EXPECT_EQ(way(config, "w1"), "way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(way(config, "w2"), "way2 default/w2.jpg - 1 20 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(config.get("values").get("date").toNumber(), 2000);
  EXPECT_EQ(config.get("values").get("obsolete").toNumber(), 1);
  EXPECT_EQ(config.get("textUK").get("count").toNumber(), 12);
  EXPECT_EQ(platform::Json::stringify(config.get("textFR").get("errorConnection")),
            "[\"Oups\",\"fr\",\"Ok\"]");
  // In use: the same, its date read as a moment.
  const Value inUse = ORVCore::dataDefault();
  const auto* date = inUse.get("values").get("date").ptr<platform::Date>();
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->time(), 2000);
  EXPECT_EQ(languages(), (std::vector<std::string>{"fr:default/fr.png", "uk:default/uk.png"}));
  ASSERT_EQ(ORVCore::listImagesToLoad().size(), 1u);
  EXPECT_EQ(ORVCore::listImagesToLoad()[0].path, url("/pics/p1.png"));
  EXPECT_EQ(ORVCore::listImagesToLoad()[0].key, "way1");
  EXPECT_TRUE(traces().empty());

  // The next start without the server reads the stored copy as it is.
  const std::string json = storedJson();
  restartProgram();
  server().setFault("/config.php", {.status = 500});
  EXPECT_EQ(start(), "fallback");
  EXPECT_EQ(storedJson(), json);
  EXPECT_EQ(way(ORVCore::dataDefault(), "w2"), "way2 default/w2.jpg - 1 20 [\"Tw2\",\"Uw2\"]");
  EXPECT_NE(ORVCore::dataDefault().get("values").get("date").ptr<platform::Date>(), nullptr);
  EXPECT_EQ(languages(), (std::vector<std::string>{"fr:default/fr.png", "uk:default/uk.png"}));
}

TEST_F(DefaultConfigTest, LaterStartsMergeWhatChanged) {
  serve({{"w1", "pics/w1.jpg"}, {"w2", "pics/w2.jpg"}});
  ASSERT_EQ(start(), "merged");
  writeFile(boardDir() / "v2" / "w1.jpg", "w1 moved");
  writeFile(boardDir() / "pics" / "w2b.jpg", "w2 new");
  // w1: same file name in a new folder, same date; w2: a new picture and a new date; w2 is
  // then absent from a later document; a third language comes.
  serve({{"w1", "v2/w1.jpg"}, {"w2", "pics/w2b.jpg", "21"}}, {"fr", "uk", "de"});
  writeFile(boardDir() / "pics" / "de.png", "flag de");
  restartProgram();
  ASSERT_EQ(start(), "merged");
  Value config = storedConfig();
  EXPECT_EQ(way(config, "w1"), "way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(storedText("default/w1.jpg"), "picture w1");
  EXPECT_EQ(way(config, "w2"), "way2 default/w2b.jpg - 1 21 [\"Tw2\",\"Uw2\"]");
  EXPECT_FALSE(stored("default/w2.jpg"));
  EXPECT_EQ(languages(), (std::vector<std::string>{"fr:default/fr.png", "uk:default/uk.png",
                                                   "de:default/de.png"}));
  ASSERT_TRUE(config.get("textDE").isObject());

  // The home screen clears the flag once a circuit is downloaded again; the stored copy
  // keeps what the next merge does not change.
  config.get("way1").set("obsolete", 0);
  Constants::WEB()->SetShareVar("dataDefault", config);
  serve({{"w1", "v2/w1.jpg"}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  config = storedConfig();
  EXPECT_EQ(way(config, "w1"), "way1 default/w1.jpg - 0 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(way(config, "w2"), "way2 default/w2b.jpg - 1 21 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, ReorderedWayEntriesMergeIntoTheirOwnCircuit) {
  serve({{"w1", "pics/w1.jpg"}, {"w2", "pics/w2.jpg"}});
  ASSERT_EQ(start(), "merged");
  writeFile(boardDir() / "pics" / "w3.jpg", "picture w3");
  // The server lists w2 first, drops w1 and adds w3 in third place: the keys way1, way2,
  // way3 now name other circuits.
  serve({{"w2", "pics/w2.jpg", "22"}, {"w3", "pics/w3.jpg", "30"}, {"w1", "pics/w1.jpg"}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  const Value config = storedConfig();
  EXPECT_EQ(way(config, "w1"), "way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(way(config, "w2"), "way2 default/w2.jpg - 1 22 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(way(config, "w3"), "way2-w3 default/w3.jpg - 1 30 [\"Tw3\",\"Uw3\"]");
  EXPECT_EQ(storedText("default/w1.jpg"), "picture w1");
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, WithdrawnCircuitLeavesTheConfigurationAndStorage) {
  serve({{"w1", "pics/w1.jpg"}, {"w2", "pics/w2.jpg"}});
  ASSERT_EQ(start(), "merged");
  ASSERT_TRUE(storage().write("ways/w1/build/way.xml", "<way/>"));
  ASSERT_TRUE(storage().write("ways/w2/build/way.xml", "<way/>"));
  setDownloaded({"w1", "w2"});
  // w1 withdrawn under another key; w2 stays, downloaded.
  serve({{"w2", "pics/w2.jpg"}, {"w1", "", "10", "", "isDeleted=\"\""}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  // Its key goes with it: no entry is left holding nothing.
  const Value config = storedConfig();
  EXPECT_TRUE(config.get("way1").isUndefined());
  EXPECT_EQ(way(config, "w2"), "way2 default/w2.jpg - 1 10 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(downloaded(), "[\"w2\"]");
  EXPECT_FALSE(stored("ways/w1"));
  EXPECT_FALSE(stored("default/w1.jpg"));
  EXPECT_TRUE(stored("ways/w2/build/way.xml"));
  // Withdrawn again, over a copy that an earlier version stored with the key holding
  // nothing: nothing left to remove, and the key goes.
  config.set("way1", Value::null());
  Constants::WEB()->SetShareVar("dataDefault", config);
  restartProgram();
  ASSERT_EQ(start(), "merged");
  EXPECT_TRUE(storedConfig().get("way1").isUndefined());
  EXPECT_EQ(downloaded(), "[\"w2\"]");
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, AFailedFetchLeavesTheStoredCopyAsItIs) {
  serve({{"w1", "pics/w1.jpg"}});
  ASSERT_EQ(start(), "merged");
  const std::string json = storedJson();
  const auto files = storedFiles();
  struct Case {
    const char* name;
    board::Fault fault;
    std::string body;  // served instead of the document when not empty
  };
  const std::vector<Case> cases = {
      {"500", {.status = 500}, ""},
      {"cut body", {.truncate = true}, ""},
      {"no answer", {.drop = true}, ""},
      {"malformed", {}, "<DEFAULT><values date=\"3000\"><way id=\"w9\"/></DEFAULT>"},
  };
  for (const Case& c : cases) {
    serve({{"w1", "pics/w2.jpg", "99"}}, {"fr", "uk"}, "3000");
    if (!c.body.empty()) writeFile(boardDir() / "config.xml", c.body);
    restartProgram();
    server().clearFaults();
    if (c.fault.status || c.fault.truncate || c.fault.drop)
      server().setFault("/config.php", c.fault);
    EXPECT_EQ(start(), "fallback") << c.name;
    EXPECT_EQ(storedJson(), json) << c.name;
    EXPECT_EQ(storedFiles(), files) << c.name;
    EXPECT_EQ(way(ORVCore::dataDefault(), "w1"), "way default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]")
        << c.name;
    EXPECT_EQ(languages().size(), 2u) << c.name;
    EXPECT_FALSE(traces().empty()) << c.name;
  }
}

TEST_F(DefaultConfigTest, WithoutServerOrStoredCopyTheShippedOneIsMergedAndStored) {
  server().setFault("/config.php", {.status = 500});
  EXPECT_EQ(start(), "fallback");
  Value config = storedConfig();
  EXPECT_EQ(way(config, "w1"), "way - - 1 5 \"Vieille ville\"");
  EXPECT_EQ(config.get("valuesFR").get("url").toText(), "http://shipped");
  EXPECT_EQ(languages(), std::vector<std::string>{"fr:undefined"});
  traces();
  // The next start, still without the server, reads it; an empty stored record counts as none.
  restartProgram();
  server().setFault("/config.php", {.status = 500});
  EXPECT_EQ(start(), "fallback");
  EXPECT_EQ(way(ORVCore::dataDefault(), "w1"), "way - - 1 5 \"Vieille ville\"");
  Constants::WEB()->SetShareVar("dataDefault", Value(platform::makeRecord()));
  restartProgram();
  server().setFault("/config.php", {.status = 500});
  EXPECT_EQ(start(), "fallback");
  EXPECT_EQ(way(storedConfig(), "w1"), "way - - 1 5 \"Vieille ville\"");
}

TEST_F(DefaultConfigTest, APictureThatFailsCountsAsDoneAndKeepsTheOldOne) {
  serve({{"w1", "pics/w1.jpg"}, {"w2", "pics/gone.jpg"}});
  ASSERT_EQ(start(), "merged");
  Value config = storedConfig();
  // Never a path to a file that is not there.
  EXPECT_EQ(way(config, "w2"), "way2 - - 1 10 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(way(config, "w1"), "way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]");
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("transfer failed (status 404)"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1],
            "ORVCore.defineDefaultValues: \"default/gone.jpg\" not downloaded: its fields keep "
            "their pictures");

  // w1 moves to a picture that fails: the old one stays, named and on disk; the next start
  // gets the new one once the server has it.
  serve({{"w1", "pics/w1b.jpg"}, {"w2", "pics/gone.jpg"}});
  for (const char* fault : {"500", "cut body"}) {
    restartProgram();
    server().clearFaults();
    server().setFault("/pics/w1b.jpg", std::string(fault) == "500"
                                           ? board::Fault{.status = 500}
                                           : board::Fault{.truncate = true});
    writeFile(boardDir() / "pics" / "w1b.jpg", std::string(2000, 'b'));
    ASSERT_EQ(start(), "merged") << fault;
    EXPECT_EQ(way(storedConfig(), "w1"), "way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]") << fault;
    EXPECT_EQ(storedText("default/w1.jpg"), "picture w1") << fault;
    EXPECT_FALSE(stored("default/w1b.jpg")) << fault;
    traces();
  }
  restartProgram();
  server().clearFaults();
  writeFile(boardDir() / "pics" / "gone.jpg", "back again");
  ASSERT_EQ(start(), "merged");
  config = storedConfig();
  EXPECT_EQ(way(config, "w1"), "way1 default/w1b.jpg - 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(way(config, "w2"), "way2 default/gone.jpg - 1 10 [\"Tw2\",\"Uw2\"]");
  EXPECT_FALSE(stored("default/w1.jpg"));
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, APictureFileSharedByTwoEntriesStaysWhileOneNamesIt) {
  writeFile(boardDir() / "other" / "w1.jpg", "same name, other folder");
  serve({{"w1", "pics/w1.jpg"}, {"w2", "other/w1.jpg"}});
  ASSERT_EQ(start(), "merged");
  EXPECT_EQ(way(storedConfig(), "w2"), "way2 default/w1.jpg - 1 10 [\"Tw2\",\"Uw2\"]");
  // w1 moves on: w2 still names the file.
  serve({{"w1", "pics/w2.jpg"}, {"w2", "other/w1.jpg"}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  EXPECT_TRUE(stored("default/w1.jpg"));
  // w2 moves on too: nobody names it now.
  writeFile(boardDir() / "pics" / "w3.jpg", "picture w3");
  serve({{"w1", "pics/w2.jpg"}, {"w2", "pics/w3.jpg"}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  EXPECT_FALSE(stored("default/w1.jpg"));
  EXPECT_EQ(storedFiles(), (std::vector<std::string>{"default/fr.png", "default/uk.png",
                                                     "default/w2.jpg", "default/w3.jpg"}));
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, TheSameDocumentGivesTheSameStoredCopyAtEveryStart) {
  // w1 is listed twice, each time with its own picture: the later entry wins, also over the
  // earlier one's download that lands after it. w3's picture name holds the list
  // separator: it is refused, and not turned into a list at the next start.
  serve({{"w1", "pics/w1.jpg"}, {"w1", "pics/w2.jpg"}, {"w3", "pics/w1.jpg , x"}});
  const std::vector<std::string> refused = {
      "ORVCore.defineDefaultValues: picture of \"image\" not downloaded: \"w1.jpg , x\" cannot "
      "name a file"};
  std::string first;
  for (int run = 1; run <= 2; ++run) {
    if (run == 2) restartProgram();
    ASSERT_EQ(start(), "merged") << run;
    const Value config = storedConfig();
    EXPECT_EQ(way(config, "w1"), "way1 default/w2.jpg - 1 10 [\"Tw1\",\"Uw1\"]") << run;
    EXPECT_EQ(way(config, "w3"), "way3 - - 1 10 [\"Tw3\",\"Uw3\"]") << run;
    EXPECT_EQ(storedFiles(),
              (std::vector<std::string>{"default/fr.png", "default/uk.png", "default/w2.jpg"}))
        << run;
    EXPECT_EQ(traces(), refused) << run;
    if (run == 1) first = storedJson();
  }
  EXPECT_EQ(storedJson(), first);
}

// A board that does not change: the second start stores what the first stored, and no
// entry of the stored copy is left holding nothing.
struct UnchangedBoard {
  const char* name;
  std::vector<WayDoc> before;     // the board's document at an earlier start (none: no such start)
  std::vector<Value> downloaded;  // the circuits downloaded since
  std::vector<WayDoc> board;      // the document of both starts
  std::vector<std::string> ways;  // way(ids[i]) after each of them
  std::vector<std::string> ids;
  std::string downloadedAfter;
  std::vector<std::string> files;
};

void PrintTo(const UnchangedBoard& c, std::ostream* out) {
  *out << c.name;
}

class UnchangedBoardTest : public DefaultConfigTest,
                           public testing::WithParamInterface<UnchangedBoard> {};

TEST_P(UnchangedBoardTest, StoresTheSameCopyAtEveryStart) {
  const UnchangedBoard& c = GetParam();
  if (!c.before.empty()) {
    serve(c.before);
    ASSERT_EQ(start(), "merged");
    for (const Value& id : c.downloaded)
      ASSERT_TRUE(storage().write("ways/" + id.toText() + "/build/way.xml", "<way/>"));
  }
  setDownloaded(c.downloaded);
  restartProgram();
  serve(c.board);
  std::string first;
  for (int run = 1; run <= 2; ++run) {
    if (run == 2) restartProgram();
    ASSERT_EQ(start(), "merged") << run;
    const Value config = storedConfig();
    ASSERT_EQ(c.ids.size(), c.ways.size());
    for (std::size_t i = 0; i < c.ids.size(); ++i)
      EXPECT_EQ(way(config, c.ids[i]), c.ways[i]) << run << " " << c.ids[i];
    for (const std::string& key : kaLIpe::keysOf(config))
      EXPECT_TRUE(config.get(key).isObject()) << run << " " << key;
    EXPECT_EQ(downloaded(), c.downloadedAfter) << run;
    EXPECT_EQ(storedFiles(), c.files) << run;
    traces();
    if (run == 1) first = storedJson();
  }
  EXPECT_EQ(storedJson(), first);
}

const std::vector<std::string> kFlags = {"default/fr.png", "default/uk.png"};
std::vector<std::string> withFlags(std::vector<std::string> files) {
  files.insert(files.end(), kFlags.begin(), kFlags.end());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    DefaultConfig, UnchangedBoardTest,
    testing::Values(
        // w2 is offered with a new picture, then withdrawn; at the next start its key
        // holds another circuit.
        UnchangedBoard{"OfferedThenWithdrawn",
                       {{"w1", "pics/w1.jpg"}, {"w2", "pics/w2.jpg"}},
                       {"w2"},
                       {{"w2", "pics/p2.png"}, {"w2", "", "10", "", "isDeleted=\"1\""}, {"w3"}},
                       {"way1 default/w1.jpg - 1 10 [\"Tw1\",\"Uw1\"]", "absent",
                        "way3 - - 1 10 [\"Tw3\",\"Uw3\"]"},
                       {"w1", "w2", "w3"},
                       "[]",
                       withFlags({"default/w1.jpg"})},
        // The withdrawal of a circuit stored under another key, then of one not stored.
        UnchangedBoard{"WithdrawnUnderAnotherKey",
                       {{"w9"}, {"w2", "pics/w2.jpg"}},
                       {},
                       {{"w2", "", "10", "", "isDeleted=\"1\""}},
                       {"way1 - - 1 10 [\"Tw9\",\"Uw9\"]", "absent"},
                       {"w9", "w2"},
                       "[]",
                       kFlags},
        UnchangedBoard{"WithdrawnNeverStored",
                       {},
                       {},
                       {{"w1"}, {"w2", "", "10", "", "isDeleted=\"1\""}},
                       {"way1 - - 1 10 [\"Tw1\",\"Uw1\"]", "absent"},
                       {"w1", "w2"},
                       "[]",
                       kFlags},
        // Bytes that are not UTF-8 are stored as U+FFFD: the circuit is known by that id.
        UnchangedBoard{"IdNotUtf8",
                       {},
                       {},
                       {{"w1"}, {"w\xFF"}},
                       {"way1 - - 1 10 [\"Tw1\",\"Uw1\"]",
                        "way2 - - 1 10 [\"Tw\xEF\xBF\xBD\",\"Uw\xEF\xBF\xBD\"]"},
                       {"w1", "w\xEF\xBF\xBD"},
                       "[]",
                       kFlags}),
    [](const testing::TestParamInfo<UnchangedBoard>& info) { return info.param.name; });

TEST_F(DefaultConfigTest, HostileIdsAreRefusedAndTheRestMerges) {
  ASSERT_TRUE(storage().write("default/keep.png", "configuration picture"));
  ASSERT_TRUE(storage().write("ways/w1/build/way.xml", "<way/>"));
  setDownloaded({"w1", "..", "../default"});
  struct Case {
    const char* name;
    std::string id;
    std::string shown;  // as the trace prints it
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"dot", ".", "."},
      {"dot dot", "..", ".."},
      {"climbing", "../default", "../default"},
      {"slash", "w1/build", "w1/build"},
      {"backslash", "w1\\x", "w1\\x"},
      {"markup", "w&lt;b&gt;", "w<b>"},
      {"quote", "w&quot;", "w\""},
      {"control", "w&#x1;", "w\\x01"},
  };
  for (const Case& c : cases) {
    for (const char* withdrawn : {"", "isDeleted=\"1\""}) {
      serve({{"ok"}, {c.id, "pics/w2.jpg", "10", "", withdrawn}});
      restartProgram();
      ASSERT_EQ(start(), "merged") << c.name;
      const Value config = storedConfig();
      EXPECT_EQ(way(config, "ok"), "way1 - - 1 10 [\"Tok\",\"Uok\"]") << c.name;
      EXPECT_TRUE(config.get("way2").isNothing()) << c.name;
      EXPECT_EQ(traces(),
                std::vector<std::string>{
                    "ORVCore.defineDefaultValues: way entry \"way2\" refused: its id \"" + c.shown +
                    "\" cannot name a circuit's folder"})
          << c.name;
    }
  }
  EXPECT_EQ(storedText("default/keep.png"), "configuration picture");
  EXPECT_TRUE(stored("ways/w1/build/way.xml"));
  EXPECT_EQ(downloaded(), "[\"w1\",\"..\",\"../default\"]");
  EXPECT_FALSE(stored("default/w2.jpg"));
}

TEST_F(DefaultConfigTest, AMissingConfiguredPictureIsFetchedAgainWithoutFlaggingCircuits) {
  serve({{"w1", "pics/w1.jpg"}});
  ASSERT_EQ(start(), "merged");
  Value config = storedConfig();
  config.get("way").set("obsolete", 0);
  Constants::WEB()->SetShareVar("dataDefault", config);
  const std::string json = storedJson();
  // A picture fails to load: the alert, and the stored copy stays.
  ORVCore::errorBitmapLoad();
  ASSERT_EQ(alerts->shown().size(), 1u);
  EXPECT_EQ(alerts->shown()[0].title, "Oops");
  EXPECT_EQ(alerts->shown()[0].message,
            "Une erreur a eu lieu pendant le chargement, essayez de redémarrer l'application");
  EXPECT_EQ(alerts->shown()[0].buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(storedJson(), json);
  // Its file had gone: the next start downloads it again, no circuit flagged.
  ASSERT_TRUE(storage().remove("default/w1.jpg"));
  restartProgram();
  ASSERT_EQ(start(), "merged");
  EXPECT_EQ(storedText("default/w1.jpg"), "picture w1");
  EXPECT_EQ(way(storedConfig(), "w1"), "way default/w1.jpg - 0 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(server().requests("file").size(), 4u);
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(DefaultConfigTest, DeferredPicturesComeOneAtATimeAfterLoading) {
  serve({{"w1", "", "10", "pics/p1.png"}, {"w2", "", "10", "pics/p2.png"}});
  ASSERT_EQ(start(), "merged");
  ASSERT_EQ(ORVCore::listImagesToLoad().size(), 2u);
  EXPECT_EQ(way(storedConfig(), "w1"), "way1 - - 1 10 [\"Tw1\",\"Uw1\"]");
  ORVCore::loadImageFromList();
  ASSERT_TRUE(pump([] { return ORVCore::listImagesToLoad().empty(); }));
  EXPECT_EQ(way(storedConfig(), "w1"), "way1 - default/p1.png 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_EQ(way(storedConfig(), "w2"), "way2 - default/p2.png 1 10 [\"Tw2\",\"Uw2\"]");
  EXPECT_EQ(platform::Json::stringify(Value(ORVCore::listImagesIsLoad())),
            "{\"w1\":{\"picto\":\"default/p1.png\"},\"w2\":{\"picto\":\"default/p2.png\"}}");
  const auto order = server().requests("file");
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 2].path, "/pics/p1.png");
  EXPECT_EQ(order.back().path, "/pics/p2.png");

  // Present at the next start: indexed, not queued. A new picto for w1 that fails stops
  // the queue; the old picture stays named and on disk.
  serve({{"w1", "", "10", "pics/p3.png"},
         {"w2", "", "10", "pics/p2.png"},
         {"w3", "", "10", "pics/p1.png"}});
  restartProgram();
  ASSERT_EQ(start(), "merged");
  EXPECT_EQ(platform::Json::stringify(Value(ORVCore::listImagesIsLoad())),
            "{\"w2\":{\"picto\":\"default/p2.png\"}}");
  ASSERT_EQ(ORVCore::listImagesToLoad().size(), 2u);
  ORVCore::loadImageFromList();
  ASSERT_TRUE(pump([&] { return !traces().empty(); }));
  EXPECT_EQ(ORVCore::listImagesToLoad().size(), 2u);
  EXPECT_EQ(way(storedConfig(), "w1"), "way1 - default/p1.png 1 10 [\"Tw1\",\"Uw1\"]");
  EXPECT_TRUE(stored("default/p1.png"));
}

TEST_F(DefaultConfigTest, WayDescriptionsOfDownloadedCircuits) {
  ASSERT_TRUE(storage().write("ways/w1/build/way.xml", "<way><data title=\"One\"/></way>"));
  ASSERT_TRUE(storage().write("ways/w2/build/way.xml", "<way><data title=\"Two\"/></way>"));
  ASSERT_TRUE(storage().write("ways/w3/build/way.xml", "<way><data title=\"Three\"/></way>"));
  setDownloaded({"w1", "w2", "w3"});
  std::vector<std::string> calls;
  auto note = [&](std::string word) {
    return Value(platform::Function::make0([&calls, word] { calls.push_back(word); }));
  };
  ORVCore::loadWay("w1", note("w1"));
  ASSERT_TRUE(pump([&] { return !calls.empty(); }));
  EXPECT_EQ(
      kaLIpe::textOf(ORVCore::dataWays()->at("w1").get("data").get("Parametres").get("title")),
      "One");
  // Present: at once; not downloaded or unsafe: nothing runs.
  ORVCore::loadWay("w1", note("again"));
  ORVCore::loadWay("w9", note("w9"));
  ORVCore::loadWay("..", note(".."));
  EXPECT_EQ(calls, (std::vector<std::string>{"w1", "again"}));
  EXPECT_EQ(traces(),
            (std::vector<std::string>{"ORVCore.loadWay: \"w9\" is not a downloaded circuit",
                                      "ORVCore.loadWay: \"..\" is not a downloaded circuit"}));
  // All of them, one of which cannot be read: the call still runs, once.
  ASSERT_TRUE(storage().remove("ways/w3/build/way.xml"));
  calls.clear();
  ORVCore::loadAllWay(note("all"));
  ASSERT_TRUE(pump([&] { return !calls.empty(); }));
  for (int i = 0; i < 3; ++i) loop().stepFrame();
  EXPECT_EQ(calls, std::vector<std::string>{"all"});
  EXPECT_FALSE(ORVCore::dataWays()->at("w2").isNothing());
  EXPECT_TRUE(ORVCore::dataWays()->at("w3").isNothing());
  bool unreadable = false;
  for (const auto& line : traces())
    if (line == "ORVCore.loadWay: the way description ways/w3/build/way.xml cannot be read")
      unreadable = true;
  EXPECT_TRUE(unreadable);
  // None downloaded: the call runs at once, so that the screen waiting for it is not locked.
  setDownloaded({});
  calls.clear();
  ORVCore::loadAllWay(note("none"));
  EXPECT_EQ(calls, std::vector<std::string>{"none"});
}

TEST_F(DefaultConfigTest, LanguageEntriesFallBackToFrench) {
  ORVCore::dataDefault() = Value(
      platform::makeRecord({{"textFR", Value(platform::makeRecord({{"title", "fr"}}))},
                            {"textUK", Value(platform::makeRecord({{"title", "uk"}}))},
                            {"valuesFR", Value(platform::makeRecord({{"url", "http://fr"}}))}}));
  struct Case {
    std::string language, text, url;
  };
  for (const Case& c : std::vector<Case>{{"uk", "uk", "http://fr"},
                                         {"", "fr", "http://fr"},
                                         {"de", "fr", "http://fr"},
                                         {"fr", "fr", "http://fr"}}) {
    ORVCore::actualLanguage() = c.language;
    EXPECT_EQ(ORVCore::textByLanguage().get("title").toText(), c.text) << c.language;
    EXPECT_EQ(ORVCore::valuesByLanguage().get("url").toText(), c.url) << c.language;
  }
}

}  // namespace
