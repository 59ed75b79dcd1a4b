// The loading chain on the virtual clock: the shares and their order, the splash's
// progress display, the thresholds run once, and the failure paths that still end on a
// usable first scene (the server's configuration unreachable) or, for a required update,
// on the update alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/MovieClip.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "support/GuideTest.h"

using orv::ORVCore;
using platform::Value;

namespace {

// Starts the whole guide on the virtual clock and judges the start from what it leaves behind:
// loadHistory, which holds a key and the running total for each step, the scene reached and the
// alerts shown. Each test that starts the guide first puts its stored language, board files or
// server faults in place, because start() sets off the loading that reads them. It then runs up to
// a given progress or for a fixed number of frames. keys() and countOf() reduce the history to its
// step names, so that order and repeats can be checked apart from the values.
class LoadingChainTest : public app_test::GuideTest {
 protected:
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& [key, progress] : orv::ORVCore::instance()->loadHistory) out.push_back(key);
    return out;
  }
  // The cast turns the signed result of std::count into the unsigned type that literals such as
  // 14u are compared with.
  static std::size_t countOf(const std::vector<std::string>& list, const std::string& key) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), key));
  }
};

TEST_F(LoadingChainTest, SharesAddUpToOneHundredWithFortyBeforeTheDesigns) {
  const auto& shares = ORVCore::listLoad();
  double total = 0, first = 0;
  // The first eight entries are the steps before the designs, the same eight that fill history[0]
  // to history[7] in a real start. Both sums are compared exactly, so a new weight has to keep 40
  // and 100 without a rounding remainder.
  for (std::size_t i = 0; i < shares.size(); ++i) {
    total += shares[i].weight;
    if (i < 8) first += shares[i].weight;
  }
  EXPECT_EQ(total, 100);
  EXPECT_EQ(first, 40);
}

TEST_F(LoadingChainTest, StepsCountInTheirOrderAndTheSplashShowsEachValue) {
  rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
  start(768, 1024);
  // Stops while the splash is still up, because its clips are looked up next and the rest of the
  // start runs only afterwards.
  ASSERT_TRUE(runUntilProgress(40));
  const Value contain = kaLIpe::readMember(ORVCore::splash(), "contain");
  // A missing clip gives a null pointer, and the cast of null is null again, so the assertion
  // below fails instead of the test crashing.
  auto* loader = dynamic_cast<platform::MovieClip*>(orv::clipAt(contain, {"_Loader"}));
  auto* figure = dynamic_cast<platform::TextField*>(orv::clipAt(contain, {"_Loader", "_Text"}));
  ASSERT_TRUE(loader && figure);
  EXPECT_EQ(core().actualLoad, 40);
  EXPECT_EQ(loader->currentFrame(), 40);
  EXPECT_EQ(figure->text(), "40%");
  ASSERT_TRUE(runUntilStarted());

  const auto& history = core().loadHistory;
  const std::vector<std::string> order = keys();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "graphics");
  EXPECT_EQ(order[1], "data");
  // The first two steps reach 20 and the eighth entry stands at 40, so the six files between them
  // bring 20 together.
  EXPECT_EQ(history[1].second, 20);
  // The sound archive and the five builder files in any order, ending the first stage.
  std::vector<std::string> files(order.begin() + 2, order.begin() + 8);
  // Sorting removes the order of arrival from the comparison. The expected list therefore has to
  // stay in alphabetical order when a file is added.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"audio", "default_data", "designValue_data",
                                             "footer_data", "images_data", "texts_data"}));
  EXPECT_EQ(history[7].second, 40);
  EXPECT_EQ(countOf(order, "design_data"), 14u);
  EXPECT_EQ(countOf(order, "design"), 7u);
  for (const char* once : {"getDefault", "design_total", "background", "bitmap_first_scene"})
    EXPECT_EQ(countOf(order, once), 1u) << once;
  // design_total right after the seventh marking; the first scene last.
  const auto lastDesign = std::find(order.rbegin(), order.rend(), "design");
  // A reverse iterator's base() points one element further on. With "design" found last at index
  // i, base() gives index i + 1, which has to be "design_total".
  EXPECT_EQ(*(lastDesign.base()), "design_total");
  EXPECT_EQ(order.back(), "bitmap_first_scene");
  for (std::size_t i = 1; i < history.size(); ++i)
    EXPECT_GT(history[i].second, history[i - 1].second);
  const double beforeFirstScene = history[history.size() - 2].second;
  // Fractional shares may add up to a hair above 90, never below: a total just under 90 would miss
  // the threshold there. The upper bound leaves room for rounding only.
  EXPECT_GE(beforeFirstScene, 90);
  EXPECT_LT(beforeFirstScene, 90 + 1e-9);
  EXPECT_GE(history.back().second, 100);
  EXPECT_TRUE(core().listLoadFunction.empty()) << "each threshold ran once";
}

TEST_F(LoadingChainTest, ANearlyWholeValueBecomesWholeAndRunsItsThreshold) {
  auto core = ORVCore::create();
  // With no thresholds left, reaching 40 calls nothing on this bare core, and only the sum is
  // tested.
  core->listLoadFunction.clear();
  // The share of images_data is 2, so the plain sum would be one double step below 40. The exact
  // comparison passes only if addLoad takes such a value to the whole number.
  core->actualLoad = 40 - 2 - 7e-15;
  core->addLoad("images_data");
  EXPECT_EQ(core->actualLoad, 40);
  // The share of designValue_data is 1: 39.9 + 1 stays 40.9, because 0.1 from 41 is far more than
  // a rounding error.
  core->actualLoad = 39.9;
  core->addLoad("designValue_data");
  EXPECT_DOUBLE_EQ(core->actualLoad, 40.9) << "a value 0.1 short is no whole number";
}

TEST_F(LoadingChainTest, AnUnreachableServerStartsFromTheShippedConfiguration) {
  board::Fault fault;
  fault.status = 500;
  // Set before start(), so the request for the configuration already meets the error. The step
  // "getDefault" must still count once, and the default data must still have its values.
  server().setFault("/", fault);
  start();
  ASSERT_TRUE(runUntilStarted());
  EXPECT_EQ(countOf(keys(), "getDefault"), 1u);
  EXPECT_FALSE(kaLIpe::readMember(ORVCore::dataDefault(), "values").isNothing());
}

TEST_F(LoadingChainTest, ARequiredNewerVersionStopsAtNinetyBehindTheUpdateAlert) {
  std::ifstream in(boardDir() / "config.xml");
  std::string config((std::istreambuf_iterator<char>(in)), {});
  const std::string empty = "versionUpload=\"\"";
  // Without this stop, replace() would throw on a position of npos if the board's file no longer
  // held the empty attribute.
  ASSERT_NE(config.find(empty), std::string::npos);
  config.replace(config.find(empty), empty.size(), "versionUpload=\"2.0\"");
  writeFile(boardDir() / "config.xml", config);
  start();
  // A fixed run, since this start never reaches the opened state that runUntilStarted() waits for.
  guide().run(120);
  // The first scene's share is held back. The range of one leaves room for the rounding of the
  // fractional shares.
  EXPECT_GE(core().actualLoad, 90);
  EXPECT_LT(core().actualLoad, 91);
  EXPECT_FALSE(ORVCore::isOpenAndActivated());
  ASSERT_EQ(guide().alerts().shown().size(), 1u);
  EXPECT_EQ(guide().alerts().shown()[0].buttons, std::vector<std::string>{"Mettre à jour"});
  ASSERT_TRUE(guide().alerts().press("0"));
  guide().run(2);
  EXPECT_EQ(guide().alerts().shown().size(), 2u) << "the alert comes back after every press";
  EXPECT_FALSE(ORVCore::isOpenAndActivated());
}

}  // namespace

namespace {

// Read in binary so that line ends stay as they are, which the search for "<values" and its line
// end relies on. A file that cannot be opened gives an empty text.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// An application at 1.9.0 against the version the board requires, as the board wrote it
// ("1.10" is past "1.9", not the number 1.1), at a start that fetches the configuration and
// at one that falls back on the stored copy.
TEST_F(LoadingChainTest, OnlyAnOlderApplicationIsAskedToUpdate) {
  struct Case {
    const char* name;
    std::string values;  // the board's `values` element after the change
    bool update;
  };
  // The parts count as numbers, from left to right. Against 1.9.0, 1.10 is newer because 10 > 9,
  // 1.8.12 is older because 8 < 9, and 1.9 equals 1.9.0. An empty attribute asks for nothing,
  // while a missing attribute or element asks for the update.
  const std::vector<Case> cases = {
      {"1.10 required", "versionUpload=\"1.10\"", true},
      {"1.11 required", "versionUpload=\"1.11\"", true},
      {"1.9 required", "versionUpload=\"1.9\"", false},
      {"1.9.0 required", "versionUpload=\"1.9.0\"", false},
      {"1.8.12 required", "versionUpload=\"1.8.12\"", false},
      {"nothing required", "versionUpload=\"\"", false},
      {"no versionUpload", "", true},
      {"no values at all", "", true},
  };
  const std::string shippedData =
      readText(std::filesystem::path(GUIDE_SOURCE_DIR) / "data/ORV/data/build/data.xml");
  // Read once before the loop, so that each case changes a fresh copy and not the file left by the
  // case before.
  const std::string board = readText(boardDir() / "config.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWithBoard();
    std::string data = shippedData;
    // 15 is the length of the replaced text, version="1.0.0" with its quotes. A longer or shorter
    // version in the shipped file needs another count.
    data.replace(data.find("version=\"1.0.0\""), 15, "version=\"1.9.0\"");
    writePackageFile("ORV/data/build/data.xml", data);
    std::string config = board;
    const auto empty = config.find("versionUpload=\"\"");
    ASSERT_NE(empty, std::string::npos);
    // 16 is the length of versionUpload="". An empty replacement takes the attribute out
    // altogether.
    config.replace(empty, 16, c.values);
    if (std::string(c.name) == "no values at all") {
      const auto at = config.find("<values\n");
      // Erases from "<values" through the closing "/>": with the element at 100 and "/>" at 180,
      // 180 + 2 - 100 = 82 characters go.
      config.erase(at, config.find("/>", at) + 2 - at);
    }
    writeFile(boardDir() / "config.xml", config);
    rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
    // The online start has to come first, since it stores the configuration that the offline start
    // falls back on.
    for (const bool offline : {false, true}) {
      if (offline) {
        restartKeepingStorage();
        board::Fault fault;
        fault.status = 500;
        server().setFault("/", fault);
      }
      start();
      // A fixed run again, long enough for both outcomes, because the cases with an update do not
      // open.
      guide().run(150);
      EXPECT_EQ(ORVCore::isOpenAndActivated(), !c.update) << offline;
      EXPECT_EQ(guide().alerts().shown().size(), c.update ? 1u : 0u) << offline;
    }
    // The next case begins online and would otherwise still meet the error of this one.
    server().clearFaults();
  }
}
