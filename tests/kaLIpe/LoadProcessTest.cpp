// Progress groups: weighted entries counted once per frame, completion callbacks, the lock,
// load controls and their updaters.
#include <functional>
#include <string>
#include <vector>

#include "ToolkitTest.h"
#include "kaLIpe/Media/LoadProcess.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::LoadProcess;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

class LoadProcessTest : public ToolkitTest {
 protected:
  LoadProcessTest() : load(LoadProcess::create()) {}

  // A function that writes its name and first argument to the log.
  Value logger(const std::string& name) {
    // The function writes to the fixture's log through a bare pointer, so it may run only while
    // the test object exists.
    return Value(platform::Function::make([this, name](const Args& a) {
      log.push_back(a.empty() ? name : name + " " + a[0].toText());
      return Value();
    }));
  }
  // Reads the percentage stored for the group. It is brought up to date when a frame is counted,
  // so a test has to step a frame before reading it.
  double groupLoad(const std::string& group) {
    return load->Loads->at(group).get("Load").toNumber();
  }
  // A record with a "Load" member, the member an entry reads by default. The test may keep it and
  // change the number later, since entries read it anew at every count.
  static Value target(const Value& v) { return Value(makeRecord({{"Load", v}})); }

  std::shared_ptr<LoadProcess> load;
  std::vector<std::string> log;
};

TEST_F(LoadProcessTest, GroupsWeighTheirEntries) {
  auto half = target(50), full = target(100);
  load->NewLoadGroup("g", Value(makeRecord({{"FonctionLoad", logger("load")}})));
  // The last two numbers are the value that means complete and the weight. The group stands at (50
  // * 100 + 100 * 300) / 400 = 87.5. Had the empty group been counted, the overall load would be
  // 43.75.
  load->NewLoad("g", "a", half, "Load", 100, 100);
  load->NewLoad("g", "b", full, "Load", 100, 300);
  // A group made without options and given no entry is not counted.
  load->NewLoadGroup("bare");
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(groupLoad("g"), 87.5);
  EXPECT_DOUBLE_EQ(load->Load, 87.5);
  EXPECT_DOUBLE_EQ(groupLoad("bare"), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"load 87.5"}));
  // A second group counts in the overall mean.
  load->NewLoad("h", "c", target(10), "Load", 40);
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(groupLoad("h"), 25);
  EXPECT_DOUBLE_EQ(load->Load, (87.5 + 25) / 2);
}

TEST_F(LoadProcessTest, EntrySharesByTypeAndState) {
  auto sealed = std::make_shared<SealedRoot>();
  // A pair of bounds measures the way between them: (45 - 20) / (70 - 20) gives 50 percent.
  // Quantities are held between 0 and 100, while a "state" entry is either 0 or 100. The last case
  // expects undefined as its state, so a failed read must not pass for a value that equals it.
  struct Case {
    const char* name;
    Value target, value, state, type;
    double percent;
  } cases[] = {
      {"quantity", target(50), "Load", 100, "quantity", 50},
      {"pair of bounds", target(45), "Load", Value(makeList({20, 70})), "quantity", 50},
      {"over the state", target(150), "Load", 100, "quantity", 100},
      {"below zero", target(-5), "Load", 100, "quantity", 0},
      {"another member", Value(makeRecord({{"bytes", 30}})), "bytes", 60, "quantity", 50},
      {"missing member", target(50), "absent", 100, "quantity", 0},
      {"member that cannot be read", Value(sealed), "Load", 100, "quantity", 0},
      {"state reached", target("ready"), "Load", "ready", "state", 100},
      {"state not reached", target("wait"), "Load", "ready", "state", 0},
      {"state that cannot be read", Value(sealed), "Load", Value(), "state", 0},
  };
  for (const auto& c : cases) {
    // Every case has its own group, named after it, so that the group's percentage is that of the
    // single entry.
    load->NewLoad(c.name, "entry", c.target, c.value, c.state, 100, c.type);
    loop().stepFrame();
    EXPECT_DOUBLE_EQ(groupLoad(c.name), c.percent) << c.name;
  }
}

TEST_F(LoadProcessTest, ACompleteGroupRunsItsCallbacksOnceAndLocks) {
  auto a = target(0), b = target(100);
  load->NewLoadGroup("g", Value(makeRecord({{"FonctionEnd", logger("end")}})));
  // Options may stand in the place of the value name; the member, the complete value and the
  // weight then take their defaults.
  load->NewLoad("g", "a", a, Value(makeRecord({{"FonctionFin", logger("fin a")}})));
  load->NewLoad("g", "b", b, "Load", 100, 100, "quantity",
                Value(makeRecord({{"FonctionFin", logger("fin b")}})));
  loop().stepFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(load->Load, 50);
  // Changes the record that the entry already holds, so the next count finds it complete without a
  // new NewLoad.
  a.set("Load", 100);
  loop().stepFrame();
  // The group's own callback comes first, then those of the entries in the order they were added.
  // "b" was complete a frame earlier, but its callback waited for the whole group.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "fin a", "fin b"}));
  EXPECT_DOUBLE_EQ(load->Load, 100);
  EXPECT_TRUE(load->Loads->at("g").get("Parametres").get("Lock").toBool());
  EXPECT_TRUE(load->Loads->at("g").get("Entries").ptr<platform::Record>()->map().empty());
  // Locked: not counted again; with no group counted the overall load is 100 and the loop
  // stops.
  log.clear();
  // The 0 is a marker. The first frame overwrites it with 100, so the loop was still running; the
  // second frame leaves it alone, so the loop has stopped.
  load->Load = 0;
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(load->Load, 100);
  load->Load = 0;
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(load->Load, 0) << "the loop has stopped";
  EXPECT_TRUE(log.empty());
  // A new entry unlocks the group and starts the loop again.
  load->NewLoad("g", "c", target(25));
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(load->Load, 25);
}

TEST_F(LoadProcessTest, AConstantGroupStaysOpen) {
  load->NewLoadGroup("g", Value(makeRecord({{"constant", true}, {"FonctionEnd", logger("end")}})));
  load->NewLoad("g", "a", target(100));
  // The first frame finds the entry complete and clears it. The two later frames count an empty
  // group as complete, which runs the end callback again.
  for (int i = 0; i < 3; ++i) loop().stepFrame();
  // Complete at the first frame, then empty: 100 and its end at every frame.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "end", "end"}));
  EXPECT_FALSE(load->Loads->at("g").get("Parametres").get("Lock").toBool());
  // A group made again keeps its first options.
  load->NewLoadGroup("g", Value(makeRecord({})));
  EXPECT_TRUE(load->Loads->at("g").get("Parametres").get("constant").toBool());
}

TEST_F(LoadProcessTest, EntriesWhoseElementIsGoneAreDropped) {
  auto& stage = platform::Stage::current();
  auto root = std::make_shared<platform::MovieClip>();
  root->setIsRoot(true);
  stage.addChild(root);
  auto bar = std::make_shared<platform::MovieClip>();
  root->addChild(bar);
  root->set("bar", Value(bar));
  // The root clip has to be on the stage and given to the process, because the "Link" path of an
  // entry is looked up from there.
  auto linked = LoadProcess::create(Value(root));
  linked->NewLoad("g", "a", target(40), Value(makeRecord({{"Link", "bar"}})));
  linked->NewLoad("g", "b", target(0));
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(linked->Loads->at("g").get("Load").toNumber(), 20);
  // Clearing the member on the root is enough for the link to find nothing, even though the clip
  // is still a child of the root. The group goes from (40 + 0) / 2 = 20 to 0 once "b" is alone.
  root->set("bar", Value::null());
  // Counted once more, then dropped.
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(linked->Loads->at("g").get("Load").toNumber(), 20);
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(linked->Loads->at("g").get("Load").toNumber(), 0);
  // The stage is the shared current one, so the clip has to be taken off for the tests that
  // follow.
  stage.removeChild(root);
}

TEST_F(LoadProcessTest, LoadControlsAreFedByTheirUpdaters) {
  // The answer is the updater, a function that feeds the control. The percentage passed to it
  // reaches the group at the next counted frame.
  Value constant = load->callMethod("addLoadControl", {"g", "Page"});
  ASSERT_TRUE(constant.isFunction());
  const auto names = load->LoadControls->keys();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("Page", 0), 0u);
  EXPECT_GT(names[0].size(), 4u) << "a random word follows the name";
  constant.call({Value(makeRecord({{"Pourcentage", 40}}))});
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(groupLoad("g"), 40);

  // Options in the type's place; "specific" keeps the name as given.
  Value instant = load->callMethod("addLoadControl", {"h", "Xml", "instant"});
  Value specific =
      load->callMethod("addLoadControl", {"k", "Mine", Value(makeRecord({{"specific", true}}))});
  EXPECT_TRUE(load->LoadControls->has("Mine"));
  // An unknown type is refused before anything is made: there is no updater, and no group "m" is
  // left behind.
  EXPECT_TRUE(load->callMethod("addLoadControl", {"m", "Other", "other"}).isUndefined());
  EXPECT_TRUE(load->Loads->at("m").isUndefined());
  // An instant control needs no percentage: one call without arguments completes it.
  instant.call();
  specific.call({Value(makeRecord({{"Pourcentage", 100}}))});
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(groupLoad("h"), 100);
  EXPECT_DOUBLE_EQ(groupLoad("k"), 100);
}

TEST_F(LoadProcessTest, RemovingFromAMissingGroupIsReported) {
  load->NewLoad("g", "a", target(0));
  load->NewLoad("g", "b", target(100));
  // With "a" gone the group holds "b" alone and stands at 100; with both it would be 50.
  load->callMethod("removeLoad", {"g", "a"});
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(groupLoad("g"), 100);
  // Drops the traces made so far, so that the comparison below sees just the report on the missing
  // group.
  traces();
  load->callMethod("removeLoad", {"none", "a"});
  EXPECT_EQ(traces(), errorBlock("LoadProcess", "RemoveLoad", {"le groupe «none» n'existe pas."},
                                 "LoadProcess"));
}
