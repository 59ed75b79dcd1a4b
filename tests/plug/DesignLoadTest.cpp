// Design files read from the package, through the XML loader given to the engine or its own.
#include <filesystem>
#include <fstream>

#include "EngineTest.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace plug_test {
namespace {

using platform::Value;

// Each test runs twice: with true the engine is given a PaperTools service to load XML, with false
// it uses its own loader. Both must behave alike.
class DesignLoadTest : public EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  DesignLoadTest() {
    if (GetParam()) engine->PaperTools = Value(kaLIpe::PaperTools::create(Value(scene)));
    write("design/home.xml", R"(<scene><title size="50"><stateopen width="1"/></title></scene>)");
    write(
        "design/home_add.xml",
        R"(<scene><title visible="0"><stateopen height="2"/></title><extra visible="1"/></scene>)");
    // The title element is never closed, so the file can be read but not parsed.
    write("design/broken.xml", "<scene><title></scene>");
    // Reading the traces also empties them, so whatever the setup wrote does not count in the
    // tests.
    traces();
  }
  void write(const std::string& file, const std::string& text) {
    const auto path = rt().settings().packageDir / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The callback keeps a reference to the counter, so the counter must outlive every load that may
  // still call it.
  Value count(int& n) {
    return Value(platform::Function::make0([&n] { ++n; }));
  }
  void wait(const int& n, int target) {
    loop().pumpUntil([&] { return n >= target; }, 5000);
  }
  // Lets every load under way end.
  void drain() {
    // Counts turns of the loop instead of events, which suits a load that has no callback to wait
    // for. It stops at the 21st check or after 2000 ms.
    int ticks = 0;
    loop().pumpUntil([&] { return ++ticks > 20; }, 2000);
  }
};

TEST_P(DesignLoadTest, DesignFilesLoadAndMerge) {
  int loaded = 0;
  // The link carries no extension; the loader adds ".xml" to it.
  engine->setDesign("design/home", count(loaded), Value::null(), "home");
  EXPECT_EQ(loaded, 0) << "the load ends later";
  wait(loaded, 1);
  ASSERT_EQ(loaded, 1);
  EXPECT_TRUE(engine->design == engine->allDesigns->at("home"));
  engine->addDesign("design/home_add", count(loaded), Value::null(), "home");
  wait(loaded, 2);
  ASSERT_EQ(loaded, 2);
  auto& title = attributes("title");
  // Merging keeps what only the first file has (size 50) and takes over the attribute the second
  // adds to a known element (visible 0). An element found only in the second file, "extra", is not
  // added.
  EXPECT_EQ(title.at("size").toText(), "50");
  EXPECT_EQ(title.at("visible").toText(), "0");
  EXPECT_TRUE(kaLIpe::readMember(engine->design, "extra").isUndefined());
  EXPECT_TRUE(traces().empty());
}

TEST_P(DesignLoadTest, AFileThatCannotBeReadStoresNothing) {
  int loaded = 0, failed = 0;
  engine->setDesign("design/missing", count(loaded), count(failed), "missing");
  wait(failed, 1);
  EXPECT_EQ(failed, 1);
  engine->setDesign("design/broken", count(loaded), count(failed), "broken");
  wait(failed, 2);
  EXPECT_EQ(failed, 2);
  // Both failures have been counted by now; this gives a wrong success callback the time to arrive
  // before the counter is checked.
  drain();
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(engine->allDesigns->size() == 0);
  EXPECT_TRUE(engine->design.isNothing());
  const std::string loader = GetParam() ? "PaperTools" : "ResponsiveTools";
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction XMLLoad() de " + loader);
  EXPECT_EQ(lines[3], "Le fichier XML du lien design/broken.xml a été chargé correctement");

  // Without an error callback a missing file is only traced.
  engine->setDesign("design/missing", count(loaded), Value::null(), "missing");
  // No callback will tell that this load has ended, so the loop is run for a while instead.
  drain();
  const auto missing = traces();
  ASSERT_EQ(missing.size(), 6u);
  EXPECT_EQ(missing[3], "Impossible de charger le fichier XML au lien : ");
  EXPECT_EQ(missing[4], "design/missing.xml");
  EXPECT_EQ(loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, DesignLoadTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Service" : "OwnLoader"; });

TEST_F(EngineTest, TheOwnLoaderAddsXmlEvenAfterAQuery) {
  int loaded = 0;
  const auto path = rt().settings().packageDir / "design" / "q.xml";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "<scene><a visible='1'/></scene>";
  // ".xml" is appended unless the link holds ".xml", ".php" or ".txt".
  engine->XMLLoad(
      Value("design/q"),
      Value(platform::makeRecord({{"fonction", platform::Function::make([&](const auto& a) {
                                     // The comparison adds 1 only when the parsed tree really
                                     // holds an object for "a", so a call with an empty result
                                     // leaves the counter at 0. The second argument is "q", the
                                     // last part of the link without its folder.
                                     loaded += kaLIpe::readMember(a[0], "a").isObject();
                                     EXPECT_EQ(a[1].toText(), "q");
                                     return Value();
                                   })},
                                  {"named", true}})));
  loop().pumpUntil([&] { return loaded == 1; }, 5000);
  EXPECT_EQ(loaded, 1);
}

}  // namespace
}  // namespace plug_test
