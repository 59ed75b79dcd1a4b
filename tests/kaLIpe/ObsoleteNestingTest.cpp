// The legacy layer's former walks over loops of links and records and over deep trees:
// each ends, with the uses it counts, and no depth runs out of call stack.
#include "ObsoleteTest.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/ClassRegistry.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

// Deeper than any call stack would take for a walk by recursion. Destruction takes a
// tree less deep: each removal tells every ancestor.
constexpr int kDepth = 6000;
constexpr int kDestroyedDepth = 2500;

class ObsoleteNestingTest : public ObsoleteTest {
 protected:
  ~ObsoleteNestingTest() override {
    // Links cut one by one from the top, so that no chain is freed by a deep cascade.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
      if ((*it)->parent()) (*it)->parent()->removeChild(it->get());
    for (const auto& r : records_) r->map().clear();
  }
  // A chain of clips off the stage, each inside the one before; the top is answered.
  std::shared_ptr<MovieClip> deepChain(int depth = kDepth) {
    auto bottom = std::make_shared<MovieClip>();
    bottom->setName("bottom");
    chain_.push_back(bottom);
    for (int i = 1; i < depth; ++i) {
      auto up = std::make_shared<MovieClip>();
      up->setName("level" + std::to_string(i));
      up->addChild(chain_.back());
      chain_.push_back(up);
    }
    return chain_.back();
  }
  // A chain of records, each the field `next` of the one before.
  std::shared_ptr<platform::Record> deepRecords() {
    records_.push_back(makeRecord({{"n", 0}}));
    for (int i = 1; i < kDepth; ++i)
      records_.push_back(makeRecord({{"next", Value(records_.back())}}));
    return records_.back();
  }
  std::vector<std::shared_ptr<MovieClip>> chain_;
  std::vector<std::shared_ptr<platform::Record>> records_;
};

TEST_F(ObsoleteNestingTest, AnnihilationEndsOnLoopsOfLinksAndDeepTrees) {
  auto a = shownClip("a"), b = shownClip("b");
  a->set("LinkIn", Value(b));
  b->set("LinkIn", Value(makeRecord({{"back", Value(a)}})));
  old("Annihilation", {a});
  EXPECT_FALSE(a->parent());
  EXPECT_FALSE(b->parent());
  EXPECT_EQ(uses("Annihilation"), 3) << "a, b, and a again, passed over";

  // An element whose leaving function destroys it again.
  auto self = shownClip("self");
  self->set(
      "FonctionDisparition",
      Value(makeRecord({{"Fonction", "Annihilation"}, {"Cible", layer}, {"Argument", self}})));
  old("Annihilation", {self});
  EXPECT_FALSE(self->parent());

  const double before = uses("Annihilation");
  auto top = deepChain(kDestroyedDepth);
  old("Annihilation", {top, Value(), false});
  EXPECT_EQ(uses("Annihilation"), before + kDestroyedDepth);
  for (const auto& c : chain_) EXPECT_FALSE(c->parent()) << c->name();
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteNestingTest, RecursiveRemovalEndsOnLoopsAndDepth) {
  auto clip = shownClip("clip");
  auto first = makeRecord(), second = makeRecord();
  clip->set("rec", Value(first));
  first->put("next", Value(second));
  first->put("clip", Value(clip));
  second->put("back", Value(first));
  auto holder = makeRecord({{"step", log.fn("step")}});
  auto carried = std::make_shared<MovieClip>();
  second->put("carried", Value(carried));
  old("AddEvents", {carried, makeList({"EF", holder, "step"})});
  // clip, first, second, first again (counts only), carried, clip again (counts only).
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {clip, 100, true, true, "loop"})),
            "[true, 7, 100]");
  EXPECT_EQ(uses("AbsolutRemoveAllEvents"), 6);
  EXPECT_TRUE(framesOf("step", 1).empty());

  // A child that points back up to its root through a field.
  auto child = shownClip("child", clip);
  child->set("Root", Value(clip));
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {clip, 100, false, true, "up"})),
            "[true, 3, 100]");

  const Value records(deepRecords());
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {records, 10000000, true, true, "deep"})),
            "[true, " + std::to_string(kDepth + 1) + ", 10000000]");
  auto top = deepChain();
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {top, 10000000, true, true, "tree"})),
            "[true, " + std::to_string(kDepth + 1) + ", 10000000]");
  // Past the cap every further call only counts.
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {top, 50, true, true, "capped"})),
            "[false, 51, 50]");
  first->map().clear();
  second->map().clear();
  child->set("Root", Value());
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteNestingTest, TreeWalksEndOnDeepTrees) {
  auto top = deepChain();
  old("AbsolutStop", {top});
  EXPECT_FALSE(chain_.front()->isPlaying());
  old("AbsolutGift", {top, "mark", 3});
  EXPECT_EQ(chain_.front()->get("mark").toNumber(), 3);
  EXPECT_EQ(old("FindChild", {top, "bottom"}).object(), chain_.front().get());
  chain_.front()->set("m", log.fn("m"));
  old("AbsolutLaunch", {chain_[1], "m"});
  EXPECT_EQ(log.count("m"), 1u);
  old("AbsolutPauseEvents", {top});
  EXPECT_EQ(uses("PauseEvents"), kDepth);
  call("TotalLaunch", {chain_[1], makeRecord({{"Fonction", "m"}})});
  EXPECT_EQ(log.count("m"), 2u);
  traces();
}

TEST_F(ObsoleteNestingTest, LoopsOfRecordsAndListsEnd) {
  // A record holding itself: walked once.
  auto looped = makeRecord({{"a", 1}});
  looped->put("self", Value(looped));
  std::vector<std::string> calls;
  old("TreatmentObject", {looped, argumentRecorder(calls)});
  EXPECT_EQ(calls, (std::vector<std::string>{"true {Valeur: 1, Nom: \"a\"} "}));

  // Parents that point at each other.
  auto x = makeRecord({{"name", "x"}}), y = makeRecord({{"name", "y"}});
  x->put("parent", Value(y));
  y->put("parent", Value(x));
  EXPECT_EQ(describe(old("Element2Array", {x})), "[\"y\", \"x\"]");

  // Merging a record that holds itself into one that holds itself.
  auto into = makeRecord({{"k", 1}});
  into->put("self", Value(into));
  auto from = makeRecord({{"k", 2}});
  from->put("self", Value(from));
  old("TakeAllPerfect", {into, from});
  EXPECT_EQ(into->at("k").toNumber(), 2);

  // Children lists that hold themselves, and an entry that holds itself.
  rt().classes().add("test.Node", &platform::Record::staticClassInfo(),
                     [](const platform::Args&) { return makeRecord(); });
  auto members = makeList({});
  members->push(Value(makeList({"n", misc->StringToClass("test.Node"), Value(), Value(members)})));
  EXPECT_EQ(describe(old("Array2Object", {members})), "{n: {}}");
  auto entry = makeList({"EF", makeRecord(), "none"});
  entry->push(Value(entry));
  old("RemoveEvents", {shownClip("c"), entry, false});

  // A path of any length is followed in a loop, each step counted.
  auto ring = makeRecord();
  ring->put("a", Value(ring));
  std::string path = "a";
  for (int i = 1; i < kDepth; ++i) path += ".a";
  EXPECT_EQ(old("WayObject", {ring, path}).object(), ring.get());
  EXPECT_EQ(uses("WayObject"), kDepth);
  for (const auto& r : {looped, x, y, into, from, ring}) r->map().clear();
  members->clear();
  entry->clear();
  traces();
}

}  // namespace
