// The demo board served by the board server: every address it names is where it is served
// (the server's own, whatever port it took); its configuration holds every text in both
// languages and way entries whose package links, pictures and pages resolve on the server;
// the map page answers the map query and knows the places of the circuits' steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "DemoBoard.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/net/BoardFixture.h"
#include "platform/xml/XmlParser.h"
#include "platform/zip/ZipArchive.h"

using namespace demo_test;
using platform::XmlNode;

namespace {

// Stands for the server's address in the built files; the server puts its own address there when
// it serves them.
const std::string kMark = "{board}";
// The spaces are part of it, so a comma inside a title does not split the title.
const std::string kSeparator = " , ";

// Cuts a field holding one value per language: "fr , uk" gives "fr" and "uk". Text without a
// separator, even empty text, gives one part, so the result is never empty.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (auto at = text.find(kSeparator); at != std::string::npos;
       at = text.find(kSeparator, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + kSeparator.size();
  }
  out.push_back(text.substr(start));
  return out;
}

// Drops the marker and what follows it: "photo.png -afterLoad" cut at " -afterLoad" gives
// "photo.png". Without the marker the text comes back whole.
std::string cut(std::string text, const std::string& marker) {
  const auto at = text.find(marker);
  return at == std::string::npos ? text : text.substr(0, at);
}

// Starts each test with the built board copied into the server's folder and the served
// configuration parsed. The helpers then check addresses against the running server, whose port
// can differ from run to run, and compare what it sends with the built files.
class DemoBoardServedTest : public testing_support::BoardTest {
 protected:
  DemoBoardServedTest() {
    // Copied before the first fetch, since the configuration comes from this folder. Inside the
    // class boardDir() is the fixture's folder, which hides the function of demo_test; boardDir_()
    // reaches the built board.
    std::filesystem::copy(boardDir_(), boardDir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto served = fetch(url("/?xml=config"));
    // EXPECT and not ASSERT, because a constructor cannot return early through gtest's fatal
    // checks. The tests that use config directly therefore check it first.
    EXPECT_TRUE(served.ok) << served.error.message;
    auto parsed = platform::XmlParser::parse(served.reply.body);
    EXPECT_TRUE(parsed.ok()) << parsed.error.describe();
    config = parsed.root;
  }
  static std::filesystem::path boardDir_() { return demo_test::boardDir(); }

  // An address of the configuration: on the test's server.
  std::string onServer(const std::string& address) {
    // rfind from position 0 looks at the very start alone. The slash closes the port number: with
    // the server on port 4321, an address on port 43210 does not pass.
    EXPECT_EQ(address.rfind(server().address() + "/", 0), 0u) << address;
    return address;
  }
  // A built file's text as the server serves it.
  std::string withAddress(std::string text) {
    // The search goes on from the place just replaced, which ends because the server's address
    // does not contain the mark.
    for (auto at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at))
      text.replace(at, kMark.size(), server().address());
    return text;
  }
  // A served package, opened from a file of its own.
  std::unique_ptr<platform::ZipArchive> served(const std::string& address) {
    const auto got = fetch(address);
    EXPECT_TRUE(got.ok) << address << ": " << got.error.message;
    // The counter gives each archive a new file, so a package fetched later does not overwrite one
    // that is still open.
    const auto file = dir() / ("served" + std::to_string(++packagesServed_) + ".zip");
    writeFile(file, got.reply.body);
    std::string error;
    auto zip = platform::ZipArchive::open(file, &error);
    EXPECT_TRUE(zip) << address << ": " << error;
    return zip;
  }
  static std::string text(platform::ZipArchive& zip, const platform::ZipEntry& entry) {
    auto bytes = zip.bytes(entry);
    // An entry that cannot be read gives an empty string, the same as an empty entry.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  void expectServed(const std::string& address, bool picture = false) {
    const auto got = fetch(onServer(address));
    // Leaves this helper alone: the calling test goes on to its next address, so one run can
    // report several missing ones.
    ASSERT_TRUE(got.ok) << address << ": " << got.error.message;
    if (!picture) return;
    std::string error;
    // A reply is not enough for a picture: an error page sent in its place would not decode.
    EXPECT_TRUE(platform::PictureCodec::decode(got.reply.body, error)) << address << ": " << error;
  }
  // Finds the first entry of that name. A missing one is recorded as a failure and gives null, for
  // which attribute() answers an empty string.
  XmlNode::Ptr entry(const std::string& name) {
    for (const auto& e : config->elementChildren())
      if (e->name() == name) return e;
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }

  // Null when the configuration could not be parsed.
  XmlNode::Ptr config;

 private:
  int packagesServed_ = 0;
};

}  // namespace

// Checks the texts from two sides: each key listed here must be in both languages, and both must
// have exactly the same keys. A key outside the list is accepted as long as both languages have
// it.
TEST_F(DemoBoardServedTest, EveryTextIsThereInBothLanguages) {
  ASSERT_TRUE(config);
  EXPECT_EQ(config->name(), "DEFAULT");
  const std::set<std::string> read = {"alertDownload",
                                      "alertUpload",
                                      "applicationName",
                                      "bookmarkLine",
                                      "buttonFacebookUnlog",
                                      "buttonMail",
                                      "buttonReset",
                                      "changeLanguage",
                                      "choiceScoreMode",
                                      "choiceScoreModeFree",
                                      "choiceScoreModeSave",
                                      "copyright",
                                      "credits",
                                      "creditsInformation",
                                      "deleteWay",
                                      "deleteWayFailed",
                                      "downloadWay",
                                      "downloadWayError",
                                      "downloadWayFailed",
                                      "downloadWayWait",
                                      "errorConnection",
                                      "errorFacebook",
                                      "errorWayDamaged",
                                      "errorWayNotLoad",
                                      "facebookDeconnection",
                                      "facebookDescription",
                                      "facebookError",
                                      "footerSearchByCode",
                                      "footerSearchByTerm",
                                      "footerSearchTitle",
                                      "footerShareTitle",
                                      "footerShareWithFacebook",
                                      "footerShareWithMail",
                                      "gamePlayAll",
                                      "gamePlayNumber",
                                      "gamePreparation",
                                      "gameReturn",
                                      "headerScoreButtonFree",
                                      "headerScoreButtonSave",
                                      "headerScorePoints",
                                      "headerScoreTime",
                                      "headerScoreUserAnonyme",
                                      "homeAuto",
                                      "logChoiceChoose",
                                      "logChoiceNew",
                                      "logChoiceSubmit",
                                      "mailObject",
                                      "markPage",
                                      "openURL",
                                      "openURLDefault",
                                      "rateBox",
                                      "removeUser",
                                      "resetCookies",
                                      "resetCookiesConfirm",
                                      "scoreSaveNoUser",
                                      "scoreSaveTime",
                                      "scoreShowBack",
                                      "scoreShowFacebook",
                                      "scoreShowHighScore",
                                      "scoreStepEnd",
                                      "searchInput",
                                      "searchCodeInput",
                                      "searchWait",
                                      "searchCodeWait",
                                      "searchNothing",
                                      "searchCodeNothing",
                                      "settings",
                                      "settingsLanguage",
                                      "settingsReset",
                                      "submit",
                                      "submitCountry",
                                      "submitError",
                                      "submitErrorAccept",
                                      "submitErrorMail",
                                      "submitErrorMailConfirm",
                                      "submitErrorMailExist",
                                      "submitErrorMailValid",
                                      "submitErrorName",
                                      "submitInputMandatory",
                                      "submitMail",
                                      "submitMailConfirm",
                                      "submitName",
                                      "submitNewsletter",
                                      "submitRules",
                                      "submitRulesAccept",
                                      "submitTown",
                                      "submitValid",
                                      "title"};
  std::map<std::string, std::set<std::string>> keys;
  for (const char* lang : {"textFR", "textUK"}) {
    for (const auto& [k, v] : entry(lang)->attributes()) {
      keys[lang].insert(std::string(k));
      // A key that is there with no text would satisfy the comparisons of names below, so
      // emptiness is checked apart.
      EXPECT_FALSE(v.empty()) << lang << " " << k;
    }
    for (const auto& k : read) EXPECT_TRUE(keys[lang].count(k)) << lang << " lacks " << k;
  }
  // Catches a key added to one language and forgotten in the other, even one outside the list
  // above.
  EXPECT_EQ(keys["textFR"], keys["textUK"]);
  // The page button shows "page X of X": two capital X.
  const std::string mark = attribute(entry("textUK"), "markPage");
  EXPECT_EQ(std::count(mark.begin(), mark.end(), 'X'), 2);
  for (const char* lang : {"valuesFR", "valuesUK"})
    for (const char* page : {"advert", "url", "scoreURL"})
      expectServed(attribute(entry(lang), page));
  // The value is an address followed by an option; the option is cut off before the fetch, as it
  // is no part of the address.
  expectServed(cut(attribute(entry("values"), "facebookImage"), " -distant"), true);
}

// Follows each way entry from its fields to the files behind them: one package per language, equal
// to the built one but for the server's address, and the pictures of the entries that scroll. The
// sets gathered on the way are compared at the end.
TEST_F(DemoBoardServedTest, WayEntriesLinkToPackagesAndPicturesOnTheServer) {
  ASSERT_TRUE(config);
  std::set<std::string> ids, withContest, oneLanguage, staticLines;
  for (const auto& e : config->elementChildren()) {
    // The ways are found by a name containing "way"; the texts and values beside them are passed
    // over.
    if (std::string(e->name()).find("way") == std::string::npos) continue;
    const std::string id = attribute(e, "id");
    // Puts the circuit's id into the message of a failure anywhere in this pass, helpers included.
    SCOPED_TRACE(id);
    ids.insert(id);
    EXPECT_EQ(id.find('-'), std::string::npos);
    const auto languages = split(attribute(e, "language"));
    const auto paths = split(attribute(e, "path"));
    // Fatal, because the loop below uses one index for both: "fr , uk" with a single path would
    // leave a language unchecked. The titles and descriptions are just counted, so a mismatch
    // there can let the test go on.
    ASSERT_EQ(paths.size(), languages.size());
    EXPECT_EQ(split(attribute(e, "title")).size(), languages.size());
    EXPECT_EQ(split(attribute(e, "facebookDescription")).size(), languages.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // The built package, with the server's address in its way description.
      auto zip = served(onServer(paths[i]));
      std::string error;
      // The package's language comes from the same position as its path, so paths listed in the
      // wrong order show up as differing contents.
      auto built = platform::ZipArchive::open(
          boardDir() / "ways" / (id + "_" + languages[i] + ".zip"), &error);
      ASSERT_TRUE(zip && built) << paths[i] << ": " << error;
      // Equal counts are needed before the entries are compared by index.
      ASSERT_EQ(zip->entries().size(), built->entries().size()) << paths[i];
      for (std::size_t n = 0; n < zip->entries().size(); ++n) {
        EXPECT_EQ(zip->entries()[n].name, built->entries()[n].name);
        // Contents are compared rather than whole archives, since putting in the address changes
        // lengths and packed bytes. An entry without the mark, such as a picture, must be the same
        // byte for byte.
        EXPECT_EQ(text(*zip, zip->entries()[n]), withAddress(text(*built, built->entries()[n])))
            << zip->entries()[n].name;
      }
    }
    if (attribute(e, "mode") == "scroll") {
      for (const char* field : {"image", "picto"}) {
        const std::string value = attribute(e, field);
        // The option must be there, and it is then cut off so that the bare address can be fetched
        // and decoded.
        EXPECT_NE(value.find(" -afterLoad"), std::string::npos) << field;
        expectServed(cut(value, " -afterLoad"), true);
      }
    } else {
      // Entries in another mode are noted without a check of their pictures.
      staticLines.insert(id);
    }
    if (attribute(e, "score") == "1") withContest.insert(id);
    if (languages.size() == 1) oneLanguage.insert(id);
    EXPECT_FALSE(attribute(e, "date").empty());
  }
  // The exact sets also keep the test from passing on nothing: with no way entry found, the loop
  // would check nothing and ids would be empty.
  EXPECT_EQ(ids, (std::set<std::string>{"remparts", "vieilleville", "rives"}));
  EXPECT_EQ(withContest, std::set<std::string>{"vieilleville"});
  EXPECT_EQ(oneLanguage, std::set<std::string>{"rives"});
  EXPECT_EQ(staticLines, std::set<std::string>{"rives"});
}

// The map page answers the map query; it holds the place and the number of every step that
// a circuit marks on the map, and the server has every mark picture that the circuits name.
TEST_F(DemoBoardServedTest, TheMapPageKnowsThePlacesOfTheCircuitsSteps) {
  const auto page = fetch(url("/?googlemap=1&setMap=47.2|0.41|16|roadmap|1&ID=remparts"));
  ASSERT_TRUE(page.ok) << page.error.message;
  // The whole page is compared, so the query's values must not change what the server sends.
  EXPECT_EQ(page.reply.body, withAddress(readFile(boardDir() / "map.html")));
  const std::string open = "<script id=\"town\" type=\"application/json\">";
  const auto from = page.reply.body.find(open);
  // Fatal, as the cutting below counts from this position.
  ASSERT_NE(from, std::string::npos);
  const auto to = page.reply.body.find("</script>", from);
  // Takes what lies between the two tags. The opening tag has 42 characters, so with from at 100
  // and to at 500 the text starts at 142 and is 358 long.
  const auto town =
      nlohmann::json::parse(page.reply.body.substr(from + open.size(), to - from - open.size()));

  // The packages name their pictures without a server, so this prefix is put before each of them;
  // expectServed then checks that the whole address is on this server.
  const std::string imageServer = attribute(entry("values"), "imageServer");
  int marks = 0;
  for (const auto& p : packages()) {
    // Each mark carries the number its step shows in the circuit's list.
    std::map<std::string, std::string> numbers;
    // Collected before the marks are read, since a mark names its step by id and its number is
    // looked up here.
    for (const auto& step : children(p.way(), "step"))
      numbers[attribute(step, "id")] = attribute(step, "numeroDisplay");
    for (const auto& loc : children(p.way(), "localisation")) {
      // These carry no places on the town map, so the page is not asked about them.
      if (attribute(loc, "type") == "plan") continue;
      // Checked before the lookups below, which need the circuit to be there.
      ASSERT_TRUE(town["circuits"].contains(p.id)) << p.id;
      expectServed(imageServer + attribute(loc, "user"), true);
      for (const auto& container : children(loc, "step"))
        for (const auto& mark : container->elementChildren()) {
          // Two numbers joined by a hyphen: "47.2-0.41" gives 47.2 and 0.41. The split is at the
          // first hyphen, so the first number cannot be negative.
          const std::string position = attribute(mark, "position");
          const auto& at = town["circuits"][p.id]["steps"][attribute(mark, "step")];
          ASSERT_TRUE(at.is_array()) << p.id << " " << attribute(mark, "step");
          // The two sides are read from separate texts, so they are compared within a small
          // tolerance and not for equality.
          EXPECT_NEAR(at[0].get<double>(), std::stod(position.substr(0, position.find('-'))), 1e-6);
          EXPECT_NEAR(at[1].get<double>(), std::stod(position.substr(position.find('-') + 1)),
                      1e-6);
          const auto& number = town["circuits"][p.id]["numbers"][attribute(mark, "step")];
          // The number is kept as text in the page and in the circuit; a JSON number would fail
          // here, before get would throw.
          ASSERT_TRUE(number.is_string()) << p.id << " " << attribute(mark, "step");
          EXPECT_EQ(number.get<std::string>(), numbers[attribute(mark, "step")]);
          // A mark has three pictures, one for each of its looks, and each must be served and
          // decode.
          for (const char* picture : {"image", "imageSeen", "imageActive"})
            expectServed(imageServer + attribute(mark, picture), true);
          ++marks;
        }
    }
  }
  // Guards against an empty pass: if the packages or their marks were not found, the loops above
  // would check nothing and succeed.
  EXPECT_GE(marks, 10);
}

// Whatever port the server took, no file it serves names the board elsewhere: the board's
// mark is gone from the configuration, the pages and the packages' text files, and the
// addresses they hold that name a loopback server name this one.
TEST_F(DemoBoardServedTest, EveryFileNamesTheBoardWhereItIsServed) {
  // Ends before the port, so addresses on other ports are found as well and then compared with the
  // server's own.
  const std::string loopback = "http://127.0.0.1:";
  auto check = [&](const std::string& where, const std::string& body) {
    EXPECT_EQ(body.find(kMark), std::string::npos) << where;
    // Compares the text at each find with the server's address: on port 4321, an address with port
    // 8080 fails. The message shows 40 characters from there, enough to recognise it.
    for (auto at = body.find(loopback); at != std::string::npos; at = body.find(loopback, at + 1))
      EXPECT_EQ(body.compare(at, server().address().size(), server().address()), 0)
          << where << ": " << body.substr(at, 40);
  };
  int texts = 0, named = 0;
  // The folder on disk gives just the list of names; the contents checked come from the server, as
  // that is where the mark is replaced.
  for (const auto& e : std::filesystem::recursive_directory_iterator(boardDir())) {
    if (!e.is_regular_file()) continue;
    // The path below the folder is also the path on the server, so a file in ways becomes "/ways/"
    // and its name.
    const std::string path = "/" + std::filesystem::relative(e.path(), boardDir()).string();
    const std::string ext = e.path().extension().string();
    if (ext == ".zip") {
      auto zip = served(url(path));
      ASSERT_TRUE(zip) << path;
      for (const auto& entry : zip->entries()) {
        // The length is tested first: for a name under four characters the unsigned subtraction
        // would wrap round and substr would throw.
        if (entry.name.size() < 4 || entry.name.substr(entry.name.size() - 4) != ".xml") continue;
        const std::string body = text(*zip, entry);
        check(path + ":" + entry.name, body);
        // Adds one for a text that names the server, however many times it does so.
        named += body.find(server().address()) != std::string::npos;
        ++texts;
      }
    } else if (ext == ".xml" || ext == ".html" || ext == ".js" || ext == ".css") {
      // Text files outside the packages are checked as served; other kinds, such as pictures, are
      // passed over.
      const auto got = fetch(url(path));
      ASSERT_TRUE(got.ok) << path << ": " << got.error.message;
      check(path, got.reply.body);
      named += got.reply.body.find(server().address()) != std::string::npos;
      ++texts;
    }
  }
  // The two minimums show that the walk really met texts, and that addresses were put in. Without
  // them a missing folder content or a board with no addresses would pass.
  EXPECT_GE(texts, 20);
  // The configuration and the packages with share texts or links name the server.
  EXPECT_GE(named, 4);
}
