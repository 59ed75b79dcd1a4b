// The legacy layer's former event registry and named timers: entries recorded on their
// targets (or in the layer's store), removal one by one, per target, over a tree and for
// the whole layer, pausing, and the timers' link test, each beside the current registry.
#include <algorithm>

#include "ObsoleteTest.h"
#include "kaLIpe/Global/Values.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

// Reads back what the former registry writes on a target, so that tests can compare the record
// with what is really heard when frames run.
class ObsoleteEventTest : public ObsoleteTest {
 protected:
  // The recorded entries of a target, each in the describe() form with the holder left out.
  std::vector<std::string> recorded(const Value& target) {
    std::vector<std::string> out;
    for (const Value& e : kaLIpe::itemsOf(readRecorded(target))) {
      // A recorded entry is a list in the order kind, holder, function name, paused flag. It is
      // read without a check, so every recorded entry has to be a list of at least four.
      const auto* item = e.ptr<platform::List>();
      out.push_back(describe(item->at(0)) + " " + describe(item->at(2)) + " " +
                    describe(item->at(3)));
    }
    return out;
  }
  static Value readRecorded(const Value& target) {
    return kaLIpe::readMember(target, "EvenementsImplantes");
  }
};

// One entry is followed through both registries on the same clip, to show that refreshing one
// leaves the registrations of the other working.
TEST_F(ObsoleteEventTest, AnEntryListensOnItsTargetAndIsRecordedThere) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"step", log.fn("step")}});
  // The entry is kept in a variable because the call rewrites its first element, and the test
  // reads it afterwards.
  auto entry = makeList({"EF", holder, "step"});
  old("AddEvents", {clip, entry});
  // The alias is replaced in the caller's entry; the entry is recorded with false.
  EXPECT_EQ(describe(entry->at(0)), "\"ENTER_FRAME\"");
  EXPECT_EQ(recorded(clip), (std::vector<std::string>{"\"ENTER_FRAME\" \"step\" false"}));
  // The frames are numbered from 1 again at each call, which is why the later calls for one frame
  // also expect 1.
  EXPECT_EQ(framesOf("step", 2), (std::vector<int>{1, 2}));

  // The current registry keeps its own registrations under EventsObject; each refresh
  // removes only those of its registry.
  old("AddEvents2", {clip, log.fn("current"), "EF", "Current"});
  EXPECT_EQ(recorded(clip).size(), 1u);
  EXPECT_TRUE(clip->get("EventsObject").isObject());
  old("RefreshAllEvents");
  EXPECT_TRUE(framesOf("step", 1).empty());
  EXPECT_EQ(framesOf("current", 1), (std::vector<int>{1}));
  old("RefreshAllEvents2");
  EXPECT_TRUE(framesOf("current", 1).empty());
  EXPECT_TRUE(recorded(clip).empty());
  EXPECT_TRUE(traces().empty());
}

// Records and listeners are counted apart: the same entry added twice makes two records but is
// heard once a frame, and one removal must clear both records.
TEST_F(ObsoleteEventTest, TwiceRegisteredIsRemovedByOneRemoval) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"step", log.fn("step")}});
  for (int i = 0; i < 2; ++i) old("AddEvents", {clip, makeList({"ENTER_FRAME", holder, "step"})});
  EXPECT_EQ(recorded(clip).size(), 2u);
  EXPECT_EQ(framesOf("step", 1), (std::vector<int>{1})) << "one listener";
  // The removal uses another word for the same kind, so it matches only if both words are turned
  // into ENTER_FRAME before comparing.
  old("RemoveEvents", {clip, makeList({"En Boucle", holder, "step"})});
  EXPECT_TRUE(recorded(clip).empty());
  EXPECT_TRUE(framesOf("step", 1).empty());
  // Both records of the layer went too: a refresh has nothing left to remove.
  const double removals = uses("RemoveEvents");
  // A refresh works through RemoveEvents, so an unchanged count of its uses shows that the layer's
  // own list was empty too, not just the one on the clip.
  old("RefreshAllEvents");
  EXPECT_EQ(uses("RemoveEvents"), removals);
  EXPECT_TRUE(traces().empty());
}

// The paused flag in the record and the real listening are checked together through each pause and
// resume, for all entries, for one entry and for a tree.
TEST_F(ObsoleteEventTest, PausedEntriesListenFromTheFirstResume) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"step", log.fn("step")}});
  old("AddEvents", {clip, makeList({"EnterFrame", holder, "step", true})});
  EXPECT_EQ(recorded(clip), (std::vector<std::string>{"\"ENTER_FRAME\" \"step\" true"}));
  EXPECT_TRUE(framesOf("step", 1).empty());
  // With false in place of an entry, the call resumes what the clip has recorded; with an entry,
  // as below, it pauses that one.
  old("PauseEvents", {clip, false});
  EXPECT_EQ(framesOf("step", 1), (std::vector<int>{1}));
  old("PauseEvents", {clip, makeList({"EF", holder, "step"})});
  EXPECT_TRUE(framesOf("step", 1).empty());
  EXPECT_EQ(recorded(clip), (std::vector<std::string>{"\"ENTER_FRAME\" \"step\" true"}));
  // A tree is paused and resumed from its top down.
  auto inner = shownClip("b", clip);
  // The inner entry starts active while the outer one is already paused, so the tree pause meets
  // both states and the resume must bring back both.
  old("AddEvents", {inner, makeList({"EF", holder, "step"})});
  old("AbsolutPauseEvents", {clip});
  log.take();
  loop().stepFrame();
  EXPECT_TRUE(log.take().empty());
  old("AbsolutPauseEvents", {clip, false});
  loop().stepFrame();
  EXPECT_EQ(log.take().size(), 2u) << "resumed on both";
  // The current registry's pause switches its own registrations only.
  old("AddEvents2", {clip, log.fn("current"), "EF", "Current"});
  old("PauseAllEvents2", {clip});
  EXPECT_EQ(recorded(clip), (std::vector<std::string>{"\"ENTER_FRAME\" \"step\" false"}));
  loop().stepFrame();
  EXPECT_EQ(log.count("current"), 0u);
  // The two calls come from the clip and its child, whose former entries keep running while the
  // current registration is silent.
  EXPECT_EQ(log.count("step"), 2u);
  old("RemoveAllEvents", {clip});
  old("RemoveAllEvents", {inner});
  old("RefreshAllEvents2");
  EXPECT_TRUE(traces().empty());
}

// Each bad registration must give its exact report and leave nothing behind. A last part checks
// that the current registry accepts a word the former one refuses.
TEST_F(ObsoleteEventTest, RegistrationErrors) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"step", log.fn("step")}});
  // The carriage return stays inside one trace line, so the whole text is a single element of the
  // expected block.
  auto kindLine = [](const std::string& word) {
    return "L'événement de type «" + word +
           "» n'a pas été trouvé dans le tableau des événements. Vérifiez l'orthographe de ce "
           "terme.\rSi aucune erreur d'écriture n'a été faites, vous pouvez rentrer dans le "
           "script de WorlsTools pour rajouter cet événements dans le tableau «Evenements».";
  };
  const std::string kind = kindLine("NOPE");
  struct Case {
    Value target;
    Value events;
    std::vector<std::string> block;
  };
  const std::vector<Case> cases = {
      {Value(clip),
       Value(makeList({"EF", holder, "missing"})),
       {"La fonction «missing» n'existe pas sur [object Object]."}},
      {Value(clip), Value(makeList({"NOPE", holder, "step"})), {"Pour la fonction « step »", kind}},
      // The former frame words end with "En Boucle", where the current ones have "Boucle".
      {Value(clip),
       Value(makeList({"Boucle", holder, "step"})),
       {"Pour la fonction « step »", kindLine("Boucle")}},
      {Value(),
       Value(makeList({"EF", holder, "step"})),
       {"Pour la fonction « step »", "La Cible devant recevoir l'événement n'existe pas",
        "Vérifiez votre premier argument pour vous assurer qu'il existe correctement."}},
      // A record cannot listen: the call stops at that entry.
      {Value(makeRecord()),
       Value(makeList({makeList({"EF", holder, "step"}), makeList({"EF", holder, "step"})})),
       {"Pour la fonction « step »",
        "Impossible de donner l'événement à la cible + «[object Object]».",
        "Vérifiez votre premier argument pour vous assurer qu'il existe correctement.", "",
        "Si vous utilisez cet AddEvents dans une class, il se peut que ce bug soit dûe",
        "à la fonction de l'événement placé en private au lieu de public."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block.front());
    old("AddEvents", {c.target, c.events});
    EXPECT_EQ(traces(), oldBlock("AddEvents", c.block));
  }
  // After all the refused calls on this clip there must be neither a record nor a listener,
  // whichever check refused them.
  EXPECT_TRUE(recorded(clip).empty());
  EXPECT_TRUE(framesOf("step", 1).empty());
  EXPECT_TRUE(old("AddEvents2", {clip, log.fn("current"), "Boucle", "Current"}).toBool());
  EXPECT_EQ(framesOf("current", 1), (std::vector<int>{1}));
  old("RefreshAllEvents2");
  // Removal reports an unknown kind only while errors are asked for.
  old("RemoveEvents", {clip, makeList({"NOPE", holder, "step"})});
  EXPECT_EQ(traces(), oldBlock("RemoveEvents", {kind}));
  old("RemoveEvents", {clip, makeList({"NOPE", holder, "step"}), false});
  EXPECT_TRUE(traces().empty());
}

// Entries without a function name carry a record to launch instead. Two are added in one call to
// show that neither takes the place of the other.
TEST_F(ObsoleteEventTest, LaunchElementEntriesEachRunTheirOwnElement) {
  auto clip = shownClip("a");
  old("AddEvents",
      {clip, makeList({makeList({"EF", makeRecord({{"Fonction", log.fn("one", 0, 0)}})}),
                       makeList({"EF", makeRecord({{"Fonction", log.fn("two", 0, 0)}})})})});
  loop().stepFrame();
  auto calls = log.take();
  // Sorting leaves the order of the two launches out of the comparison.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"one()", "two()"})) << "launched without the event";
  // Each element is a record on the target under the kind and a random word.
  int holders = 0;
  // Searching backwards from position 0 can match only at the start of the key. The prefix is the
  // kind as the caller wrote it, not the ENTER_FRAME it becomes in the entry.
  for (const std::string& key : clip->memberKeys())
    if (key.rfind("EF", 0) == 0 && clip->get(key).get("Evenements").isObject()) ++holders;
  EXPECT_EQ(holders, 2);
  EXPECT_EQ(recorded(clip).size(), 2u);
  old("RemoveAllEvents", {clip});
  loop().stepFrame();
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(traces().empty());
}

// Both entries are given in one call. The refresh does take their listeners away but cannot clear
// what it keeps about them, so it goes on until its limit and reports that.
TEST_F(ObsoleteEventTest, RefreshGivesUpOnRecordsOfSeveralEntries) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"one", log.fn("one")}, {"two", log.fn("two")}});
  old("AddEvents",
      {clip, makeList({makeList({"EF", holder, "one"}), makeList({"EF", holder, "two"})})});
  EXPECT_EQ(log.count("one"), 0u);
  old("RefreshAllEvents");
  loop().stepFrame();
  EXPECT_TRUE(log.take().empty()) << "the listeners went in the first pass";
  EXPECT_EQ(traces(),
            oldBlock("RefreshAllEvents",
                     {"La boucle n'a put supprimer tous les events",
                      "Il se peut qu'il y ait un events introuvable dans le tableau StockEvents",
                      "Ou bien le nombre de vos events outrepasse 9000."}));
  // Each pass found both records still there.
  EXPECT_EQ(uses("RemoveEvents"), 9001);
}

// The stage gets no field of its own from the registry, so its entry has to be found again in the
// layer's store when it is removed.
TEST_F(ObsoleteEventTest, TheStoreHoldsEntriesOfTargetsWithoutFields) {
  auto holder = makeRecord({{"step", log.fn("step")}});
  old("AddEvents", {Value(stage.shared_from_this()), makeList({"EF", holder, "step"})});
  EXPECT_EQ(framesOf("step", 1), (std::vector<int>{1}));
  EXPECT_FALSE(stage.has("EvenementsImplantes"));
  old("RemoveAllEvents", {Value(stage.shared_from_this())});
  EXPECT_TRUE(framesOf("step", 1).empty());
  EXPECT_TRUE(traces().empty());
}

// The walk answers with a list: whether it stayed within its limit, the count it reached, and the
// limit. The count starts at 1 and each call adds one.
TEST_F(ObsoleteEventTest, RecursiveRemovalCountsEveryCallOfItsRun) {
  auto top = shownClip("top");
  auto holder = makeRecord({{"step", log.fn("step")}});
  // These clips are built by hand so that they are display children only. As fields of the parent
  // as well, they would be walked twice and change the count.
  auto child = std::make_shared<MovieClip>(), unnamed = std::make_shared<MovieClip>();
  child->setName("child");
  unnamed->setName("instance7");
  top->addChild(child);
  top->addChild(unnamed);
  auto field = std::make_shared<MovieClip>();
  // This clip is a field but not a child, and the record below is a field with no events. Both are
  // entered by the walk and counted, so the fields give two calls.
  top->set("Carried", Value(field));
  top->set("Note", Value(makeRecord({{"n", 1}})));
  for (const auto& c : {top, child, unnamed, field})
    old("AddEvents", {Value(c), makeList({"EF", holder, "step"})});

  // top, its two fields and one child: four calls after the first count of 1.
  EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", {top, 100, true, true, "run"})),
            "[true, 5, 100]");
  EXPECT_EQ(uses("AbsolutRemoveAllEvents"), 4);
  // The counter is kept under the name of the run, so each named case below takes a fresh name to
  // start from 1 again.
  EXPECT_EQ(describe(layer->ConteneurSpecial->at("run")), "5");
  EXPECT_TRUE(recorded(top).empty());
  EXPECT_TRUE(recorded(child).empty());
  EXPECT_TRUE(recorded(field).empty());
  EXPECT_EQ(recorded(unnamed).size(), 1u) << "a child named instance… is not walked";

  struct Case {
    platform::Args args;
    std::string answer;
  };
  auto bare = std::make_shared<MovieClip>();
  auto stopped = shownClip("stopped");
  stopped->addChild(std::make_shared<MovieClip>());
  stopped->set("EventFreshStop", true);
  const std::vector<Case> cases = {
      {{bare, 1}, "[false, 2, 1]"},
      {{bare}, "[true, 2, 10000000]"},
      {{stopped}, "[true, 2, 10000000]"},
      {{top, 3, true, true, "capped"}, "[false, 5, 3]"},
      {{top, 100, false, true, "fieldless"}, "[true, 3, 100]"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(old("AbsolutRemoveAllEvents", c.args)), c.answer);
  // The walks passed this clip over, so its entry is removed by hand.
  old("RemoveAllEvents", {unnamed});
  EXPECT_TRUE(traces().empty());
}

// A timer may be tied to a field of a record and stop once that field is gone. Times are in step
// with the interval of 10, so 25 gives launches at 10 and 20.
TEST_F(ObsoleteEventTest, NamedTimersStopOnTheirLinkAfterOneMoreLaunch) {
  auto watched = makeRecord({{"on", true}});
  const Value link = makeRecord({{"Cible", watched}, {"Nom", "on"}});
  old("AddIntervale", {"t", log.fn("tick"), 10, link});
  loop().advanceTime(25);
  EXPECT_EQ(log.count("tick"), 2u);
  watched->put("on", Value());
  // The clock goes from 25 to 55, past three due times. Only the launch at 30 happens, since the
  // link is looked up once per launch and the timer is removed there.
  loop().advanceTime(30);
  EXPECT_EQ(log.count("tick"), 3u) << "one launch after the field went, then the timer stops";
  EXPECT_EQ(uses("Search"), 3);
  EXPECT_EQ(uses("RemoveIntervale"), 1);
  log.take();

  // A link with a target and no name keeps the former timer going; the current one stops.
  const Value unnamed = makeRecord({{"Cible", watched}});
  old("AddIntervale", {"u", log.fn("former"), 10, unnamed});
  call("AddInterval", {"u", log.fn("current"), 10, unnamed});
  loop().advanceTime(35);
  // In 35 the former timer launches at 10, 20 and 30; the current one launches once and then ends.
  EXPECT_EQ(log.count("former"), 3u);
  EXPECT_EQ(log.count("current"), 1u);

  // The same name replaces the timer; an unknown name does nothing.
  old("AddIntervale", {"u", log.fn("second"), 10});
  old("RemoveIntervale", {"never"});
  log.take();
  loop().advanceTime(20);
  EXPECT_EQ(log.count("former"), 0u);
  EXPECT_EQ(log.count("second"), 2u);
  old("RemoveIntervale", {"u"});
  EXPECT_TRUE(traces().empty());
}

// A function that fails must not stop the other listeners of the same frame, nor end its timer.
TEST_F(ObsoleteEventTest, FailuresInsideFormerListenersAndTimersAreTracedAndTheRestRuns) {
  auto clip = shownClip("a");
  auto holder = makeRecord({{"bad", log.failing("bad")}, {"good", log.fn("good")}});
  old("AddEvents",
      {clip, makeList({makeList({"EF", holder, "bad"}), makeList({"EF", holder, "good"})})});
  old("AddEvents", {clip, makeList({"EF", makeRecord({{"Fonction", log.failing("element")}})})});
  // Reading the traces empties them, so each call counts only the failures since the one before: 2
  // after the frame, then 4 for the timers.
  auto uncaught = [this] {
    int n = 0;
    for (const auto& line : traces())
      if (line.rfind("Uncaught", 0) == 0) ++n;
    return n;
  };
  // Anything traced while registering is thrown away, so that the first count covers the frame
  // alone.
  traces();
  loop().stepFrame();
  EXPECT_EQ(log.count("bad"), 1u);
  EXPECT_EQ(log.count("good"), 1u);
  EXPECT_EQ(log.count("element"), 1u);
  EXPECT_EQ(uncaught(), 2);
  old("RemoveAllEvents", {clip});

  // The older copy's timers likewise.
  old("AddIntervale", {"t", log.failing("timer"), 10});
  // This is the legacy layer's own AddInterval, beside AddIntervale. Each timer fails at 10 and at
  // 20, which makes the 4 failures, and each is removed by its own function.
  old("AddInterval", {"c", log.failing("copy"), 10});
  loop().advanceTime(25);
  EXPECT_EQ(log.count("timer"), 2u) << "the timer goes on";
  EXPECT_EQ(log.count("copy"), 2u);
  EXPECT_EQ(uncaught(), 4);
  old("RemoveIntervale", {"t"});
  old("RemoveInterval", {"c"});
}

}  // namespace
