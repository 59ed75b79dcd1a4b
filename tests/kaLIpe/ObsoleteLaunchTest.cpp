// The legacy layer's former launching, countdowns, repetitions, conversions and geometry,
// each beside the toolkit operation that replaces it.
#include <cmath>
#include <functional>

#include "ObsoleteTest.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/ClassRegistry.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

// Adds one helper to the shared fixture: it makes a request, then lists the frames on which the
// recorded function runs, so that a former operation and its replacement compare as two plain
// lists of numbers.
class ObsoleteLaunchTest : public ObsoleteTest {
 protected:
  // The frame events (from 1) at which `start` has the recorded function `name` run.
  std::vector<int> runsOf(const std::string& name, const std::function<void()>& start,
                          int frames = 25) {
    // The request comes before the frames are stepped, so frame 1 is the first frame event after
    // it.
    start();
    return framesOf(name, frames);
  }
};

TEST_F(ObsoleteLaunchTest, CountdownsLaunchOnTheFrameAfterTheirCount) {
  const Value f = log.fn("f");
  // Former and replacement have their own arguments because the count does not sit at the same
  // place in every row.
  struct Case {
    Args formerArgs;
    std::vector<int> former;
    Args replacementArgs;
    std::vector<int> replacement;
  };
  // A count of n launches on frame n + 1: 0 gives 1 and 5 gives 6. Without a count the launch
  // falls on frame 2, as a count of 1 would.
  const std::vector<Case> cases = {
      {{f}, {2}, {f}, {2}},
      {{f, 0}, {1}, {f, 0}, {1}},
      {{f, 5}, {6}, {f, 5}, {6}},
      {{f, 5, "ContreMenu"}, {6}, {f, 5, "ContreMenu"}, {6}},
      // The count comes second; the frames argument of the replacement is its count.
      {{f, Value(), 3}, {4}, {f, 3}, {4}},
      // A count below 0 launches at the first frame event, in both.
      {{f, -3}, {1}, {f, -3}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(Value(makeList(c.formerArgs))));
    // The default window of 25 frames reaches well past the latest expected launch, frame 6, so a
    // countdown that repeated itself soon after would add a second number and fail.
    EXPECT_EQ(runsOf("f", [&] { old("Rebours", c.formerArgs); }), c.former);
    EXPECT_EQ(runsOf("f", [&] { call("CountdownLaunch", c.replacementArgs); }), c.replacement);
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteLaunchTest, StackedCountdownsRestartLengthenOrDrop) {
  // Both expected lists are for one stack name. g stays empty in these rows: the second request
  // acts on the countdown already stacked, and its own function is dropped.
  struct Case {
    const char* stack;
    int secondAfter;  // frame events between the two requests
    std::vector<int> f, g;
  };
  // f is asked for 10 frames; g under the same stack a few frames later.
  const std::vector<Case> cases = {
      {"ContreA", 5, {16}, {}},
      {"AdditionA", 5, {21}, {}},
      {"A", 5, {11}, {}},
  };
  // Traced with 10 frames and a second request after 5: "Contre" starts the count again, so f runs
  // at 5 + 10 + 1 = 16; "Addition" adds the new count, so f runs at 10 + 10 + 1 = 21; the bare
  // name ignores the second request and f runs at 11.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stack);
    log.take();
    old("Rebours", {log.fn("f"), 10, c.stack});
    std::vector<int> f, g;
    for (int frame = 1; frame <= 30; ++frame) {
      // Asking just before step 6 means that exactly five frame events have passed since the first
      // request.
      if (frame == c.secondAfter + 1) old("Rebours", {log.fn("g"), 10, c.stack});
      // The counts are read after the second request and before the step, so a launch is credited
      // to the frame event that made it.
      const std::size_t fb = log.count("f"), gb = log.count("g");
      loop().stepFrame();
      if (log.count("f") > fb) f.push_back(frame);
      if (log.count("g") > gb) g.push_back(frame);
    }
    EXPECT_EQ(f, c.f);
    EXPECT_EQ(g, c.g);
  }
}

TEST_F(ObsoleteLaunchTest, RepetitionsRunOnTheNextFrames) {
  const Value f = log.fn("f");
  // Six frames are watched for three repetitions, which also shows that the function stops after
  // the third.
  EXPECT_EQ(runsOf(
                "f",
                [&] {
                  old("Instant", {f, 3});
                },
                6),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(runsOf(
                "f",
                [&] {
                  call("InstantLaunch", {f, 3});
                },
                6),
            (std::vector<int>{1, 2, 3}));
  // Fewer than one frame runs nothing and leaves no step behind.
  for (const Value& count : {Value(0), Value(-2), Value(0.5)})
    EXPECT_TRUE(runsOf(
                    "f",
                    [&] {
                      old("Instant", {f, count});
                    },
                    3)
                    .empty());
  // The registry of steps is empty both after the finished run of three and after the counts below
  // one, which must not register anything that stays.
  EXPECT_TRUE(kaLIpe::itemsOf(layer->TransitionInstant->get("EvenementsImplantes")).empty());
  // Several lists of countdowns: the members that are no record, or lack a key, are reported.
  old("MultiRebours",
      {makeList({7, makeRecord({{"Fonction", f}}), makeRecord({{"Fonction", f}, {"Frames", 0}})})});
  // The last member is the valid one and its count of 0 launches f on the first frame event; the
  // two faulty members before it do not stop the walk.
  EXPECT_EQ(framesOf("f", 2), (std::vector<int>{1}));
  // The message numbers members from 1, so the 7 at index 0 is reported as n°1.
  auto expected =
      errorBlock("WorldTools", "MultiRebours",
                 {"L'élément n°1 de l'Ensemble  doit être de type Object."}, "MiscTools_Obsolete");
  const auto missing = errorBlock("WorldTools", "MultiRebours",
                                  {"La clé «Frames» n'a pas été trouvé sur l'objet Ensemble."},
                                  "MiscTools_Obsolete");
  // The two blocks are joined in list order because the traces come back as one flat list, so
  // their order is checked too.
  expected.insert(expected.end(), missing.begin(), missing.end());
  EXPECT_EQ(traces(), expected);
}

TEST_F(ObsoleteLaunchTest, LaunchesWithALeadingTrueAndOverTrees) {
  const Value f = log.fn("f");
  // The former launch puts true before the caller's arguments, while the replacement passes "e"
  // alone. Both write to the same log, former first.
  old("FullLaunch", {makeList({f}), "e"});
  call("Launch", {makeList({f}), "e"});
  EXPECT_EQ(log.take(), (std::vector<std::string>{"f(true, \"e\")", "f(\"e\")"}));

  // Lists of functions take the targets and arguments at their places.
  old("MultiLaunch", {makeRecord({{"Fonction", makeList({f, log.fn("g")})},
                                  {"Cible", makeList({Value(), Value()})},
                                  {"Argument", makeList({1, 2})}}),
                      "x"});
  // The argument found at the function's own place comes first, then the ones shared by the whole
  // call: f gets 1 and "x", g gets 2 and "x".
  EXPECT_EQ(log.take(), (std::vector<std::string>{"f(1, \"x\")", "g(2, \"x\")"}));
  // Without the lists: the element itself is launched, then the failure traced.
  old("MultiLaunch", {makeRecord({{"Fonction", makeList({f})}, {"Argument", makeList({1})}})});
  // Without a list of targets f is not run, even though its function and argument lists are there.
  EXPECT_TRUE(log.take().empty());
  auto lines = traces();
  ASSERT_FALSE(lines.empty());
  // The closing block takes five lines. The comparison starts from the end because the attempt to
  // launch the element itself leaves traces ahead of it.
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - 5, lines.end()),
      oldBlock("MultiLaunch", {"Impossible de lancer la ou les méthodes de l'objet transmit."}));

  // A method over a tree: a clip without it is reported and the walk goes on.
  auto top = shownClip("top");
  auto child = shownClip("child", top);
  auto deeper = shownClip("deeper", child);
  // The middle clip gets no "m", so reaching "deeper" proves that the walk passes through a clip
  // that cannot answer.
  top->set("m", log.fn("top"));
  deeper->set("m", log.fn("deeper"));
  old("AbsolutLaunch", {top, "m", 7});
  EXPECT_EQ(log.take(), (std::vector<std::string>{"top(7)", "deeper(7)"}));
  lines = traces();
  // Five lines make one block, for the middle clip alone. The size is asserted first because the
  // next check indexes into the list, and that block names Launch rather than the walk that called
  // it.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction Launch() de WorldTools");
  // The replacement keeps its traces silent.
  call("TotalLaunch", {top, makeRecord({{"Fonction", "m"}, {"Argument", 8}})});
  EXPECT_EQ(log.take(), (std::vector<std::string>{"top(8)", "deeper(8)"}));
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteLaunchTest, ConversionsBesideTheirReplacements) {
  // The factory keeps its first argument under "made", so the described result shows what a
  // conversion handed to the class. With no argument the record stays empty.
  rt().classes().add("test.Holder", &platform::Record::staticClassInfo(), [](const Args& a) {
    auto r = makeRecord();
    if (!a.empty()) r->put("made", a[0]);
    return r;
  });
  const Value holder = misc->StringToClass("test.Holder");
  // An entry holds a name, a class, an argument and a list of children. "two" has an undefined
  // argument, which is not passed on: its result has no "made", just the child "in". "bad" names
  // its class by text and yields no field. A fresh list is built per call, so one side cannot
  // alter the other's input.
  auto classes = [&] {
    return makeList({Value(makeList({"one", holder, "x"})),
                     Value(makeList({"two", holder, Value(),
                                     Value(makeList({Value(makeList({"in", holder, 2}))}))})),
                     Value(makeList({"bad", "test.Holder"}))});
  };
  // Ranks count from 1. The members with ranks 1 and 2 come first, then the one with 0 and the
  // plain 5, both treated as unranked and left in the record's order.
  auto ranked = [] {
    return makeRecord({{"x", makeRecord({{"Numero", 2}})},
                       {"y", makeRecord({{"Numero", 0}})},
                       {"w", 5},
                       {"z", makeRecord({{"Numero", 1}})}});
  };
  auto path = [] { return makeRecord({{"a", makeRecord({{"b", 3}})}}); };
  // A row gives the former name, arguments and answer, then the same for the replacement. Letters
  // count as digits from a = 1 in base 26, so 28 = 1 * 26 + 2 gives "ab". The hexadecimal rows
  // drop the fraction of 15.7, clamp -1 to 0 and refuse a lower-case "a". Some answers differ on
  // purpose: GetToObject turns "1" into a number and a missing value into the text "undefined".
  checkReplacements({
      {"ChainString", {28}, "\"ab\"", "NumberToLetter", {28}, "\"ab\""},
      {"ChainString", {"ab"}, "28", "NumberToLetter", {"ab"}, "28"},
      {"ChainString", {-3}, "\"NEG_c\"", "NumberToLetter", {-3}, "\"NEG_c\""},
      {"ChainString", {0}, "\"_ZERO_\"", "NumberToLetter", {0}, "\"_ZERO_\""},
      {"ObjectGet",
       {"a=1&b"},
       "{a: \"1\", b: undefined}",
       "GetToObject",
       {"a=1&b"},
       "{a: 1, b: \"undefined\"}"},
      {"GetObject", {makeRecord()}, "\"\"", "ObjectToGet", {makeRecord()}, "\"\""},
      {"String2Name",
       {"a-b c"},
       "\"a_MOINS_b_ESPACE_c\"",
       "StringToName",
       {"a-b c"},
       "\"a__MOINS__b__SPACE__c\""},
      {"Name2String",
       {"a_MOINS_b_ESPACE_c"},
       "\"a-b c\"",
       "NameToString",
       {"a_MOINS_b_ESPACE_c"},
       "\"a_MOINS_b_ESPACE_c\""},
      {"String2Special",
       {"é&"},
       "\"&eacute;&amp;\"",
       "StringToSpecial",
       {"é&"},
       "\"&eacute;&amp;\""},
      {"Number2Hexa", {15.7}, "\"F\"", "NumberToHexa", {15.7}, "\"F\""},
      {"Number2Hexa", {-1}, "\"0\"", "NumberToHexa", {-1}, "\"0\""},
      {"Hexa2Number", {"a"}, "-1", "HexaToNumber", {"a"}, "-1"},
      {"Object2Array",
       {ranked()},
       "[{Numero: 1}, {Numero: 2}, {Numero: 0}, 5]",
       "ObjectToArray",
       {ranked()},
       "[{Numero: 1}, {Numero: 2}, {Numero: 0}, 5]"},
      {"Array2Object",
       {classes()},
       "{one: {made: \"x\"}, two: {in: {made: 2}}}",
       "ArrayToObject",
       {classes()},
       "{one: {made: \"x\"}, two: {in: {made: 2}}}"},
      {"GetChemin", {path(), "a.b"}, "3", "StringToKey", {"a.b", path()}, "3"},
      {"FullStringOrNumber",
       {makeRecord({{"a", "1"}, {"b", ""}, {"c", "x"}})},
       "{a: 1, b: 0, c: \"x\"}",
       "StringOrNumber",
       {makeRecord({{"a", "1"}, {"b", ""}, {"c", "x"}})},
       "{a: 1, b: 0, c: \"x\"}"},
      {"ClasseIs",
       {"test.Holder"},
       "[class Holder]",
       "StringToClass",
       {"test.Holder"},
       "[class Holder]"},
  });
  // Only the replacement refuses a class given as a text.
  EXPECT_EQ(traces(), errorBlock("WorldToools", "ArrayToObject",
                                 {"L'indicateur du type doit être une classe et non un string."}));
  // Object2Array looks each value up with String2Element, which follows Array2Element.
  EXPECT_EQ(uses("String2Element"), 4);
  // Four is one lookup for each member of ranked(), the plain 5 included.
  EXPECT_EQ(uses("Array2Element"), 4);
  // FullStringOrNumber has no row: it is not counted.
  EXPECT_FALSE(misc->ObsoletesFunctions->contains("FullStringOrNumber"));

  // Failures are traced through TraceErreur, which counts a TraceEnsemble per block.
  const double blocks = uses("TraceEnsemble");
  struct Failure {
    const char* op;
    Args args;
    std::string answer;
    std::vector<std::string> lines;
  };
  // The answer to a failure depends on the operation: undefined, an empty text or null. Infinity
  // is refused like a record although it is a number. The last two rows separate a lookup that
  // starts on null from one that loses its way below "a".
  const std::vector<Failure> failures = {
      {"ChainString",
       {makeRecord()},
       "undefined",
       {"Le premier argument doit être un nombre entier ou une chaine de caractere."}},
      {"ChainString",
       {INFINITY},
       "undefined",
       {"Le premier argument doit être un nombre entier ou une chaine de caractere."}},
      {"GetChemin",
       {path(), "a.c"},
       "\"\"",
       {"Le chemin d'accés : \"a,c\" est introuvable sur [object Object]"}},
      {"ClasseIs", {"x.Nothing"}, "null", {"La classe x.Nothing n'existe pas."}},
      {"Array2Element",
       {makeList({"a", "b"}), Value::null()},
       "undefined",
       {"L'élément a.b n'existe pas.",
        "Le pointeur s'est stoppé à a sur la racine initiale null."}},
      {"Array2Element",
       {makeList({"a", "z"}), path()},
       "undefined",
       {"L'élément a.z n'existe pas.",
        "La Racine n'a pas été trouvée, elle est null ou indéfinie."}},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(describe(old(c.op, c.args)), c.answer);
    EXPECT_EQ(traces(), oldBlock(c.op, c.lines));
  }
  // The count is compared with the one taken before the loop, since earlier operations may have
  // counted too; the six failures add six.
  EXPECT_EQ(uses("TraceEnsemble"), blocks + static_cast<double>(failures.size()));
  // With false as third argument the same failed path answers undefined instead of an empty text
  // and leaves no trace.
  EXPECT_TRUE(old("GetChemin", {path(), "a.c", false}).isUndefined());
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteLaunchTest, ElementPathsAndData) {
  auto a = shownClip("a");
  auto b = shownClip("b", a);
  auto c = shownClip("c", b);
  c->setX(3);
  // Paths start below the root and include a clip given as the starting point, hence "b.c" for c
  // seen from b.
  checkReplacements({
      {"Element2Array",
       {c},
       "[\"a\", \"b\", \"c\"]",
       "ElementToArray",
       {c},
       "[\"a\", \"b\", \"c\"]"},
      {"Element2String", {c, b}, "\"b.c\"", "ElementToString", {c, b}, "\"b.c\""},
      {"String2Element",
       {"a/b/c", root, "/"},
       "[object MovieClip]",
       "StringToElement",
       {"a/b/c", root, "/"},
       "[object MovieClip]"},
      // Without a root the former lookup starts on nothing; the replacement on its root link.
      {"String2Element",
       {"a", Value(), false},
       "undefined",
       "StringToElement",
       {"a", Value(), false},
       "[object MovieClip]"},
  });
  // The names given to DataElement are the caller's list, which gains "Class" and "Nom".
  auto names = makeList({"x"});
  EXPECT_EQ(old("DataElement", {c, names}).toText(), "x=3&Class=MovieClip&Nom=c");
  // The former operation writes into the list it is given, so a caller who reuses that list passes
  // the two added names again.
  EXPECT_EQ(describe(Value(names)), "[\"x\", \"Class\", \"Nom\"]");
  EXPECT_EQ(call("ElementToData", {c, makeList({"x"})}).toText(), "x=3&Class=MovieClip&Nom=c");
  old("DataElement", {c});
  EXPECT_EQ(uses("RealScale"), 2) << "width and height measured unrotated";
  EXPECT_EQ(uses("Element2Array"), 2);
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteLaunchTest, GeometryBesideTheReplacements) {
  auto at = [](double x, double y, double rotation = 0, double width = 0) {
    return makeRecord({{"x", x}, {"y", y}, {"rotation", rotation}, {"width", width}});
  };
  const double d = M_PI / 180;
  // The compared values go through different arithmetic, so they are rounded to three decimals
  // before an exact comparison.
  auto rounded = [](const Value& v) { return std::round(v.toNumber() * 1000) / 1000; };
  // The direction comes second and one degree is added.
  const Value moved = at(0, 0);
  // Direction 90 becomes 91 degrees, so a distance of 10 moves the record to about x = -0.175 and
  // y = 9.998.
  old("GoDirection", {moved, 90, 10});
  EXPECT_NEAR(moved.get("x").toNumber(), 10 * std::cos(91 * d), 1e-9);
  EXPECT_NEAR(moved.get("y").toNumber(), 10 * std::sin(91 * d), 1e-9);
  const Value current = at(0, 0);
  // Here the distance comes before the direction and no degree is added, so y reaches 10.
  call("SetDirectionTo", {current, 10, 90});
  EXPECT_NEAR(current.get("y").toNumber(), 10, 1e-9);

  const Value pushed = at(10, 0);
  old("Repulse", {pushed, at(0, 0)});
  // The direction from the other point is 0, plus the extra degree, over a default distance of 50:
  // about x = 59.992 and y = 0.873.
  EXPECT_NEAR(pushed.get("x").toNumber(), 10 + 50 * std::cos(d), 1e-9);
  EXPECT_NEAR(pushed.get("y").toNumber(), 50 * std::sin(d), 1e-9);

  const Value still = at(0, 0);
  // The former answers one coordinate, chosen by its first argument; the replacement answers both
  // in a record. Both include the extra degree here, giving about 9.998 for x.
  EXPECT_EQ(rounded(old("GoAngle", {"x", still, 0, 10})), rounded(Value(10 * std::cos(d))));
  EXPECT_EQ(describe(call("GetDirectionTo", {still, 10, 0})),
            describe(Value(makeRecord({{"x", 10 * std::cos(d)}, {"y", 10 * std::sin(d)}}))));
  EXPECT_TRUE(std::isnan(old("GoAngle", {"z", still}).toNumber()));
  EXPECT_EQ(traces(), oldBlock("GoAngle", {"La fonction ne peut recevoir comme premier argument "
                                           "que \"x\" ou \"y\""}));
  // The coordinates were computed for "still" without moving it.
  EXPECT_EQ(describe(still), describe(Value(at(0, 0))));

  struct Check {
    const char* kind;
    bool answer;
  };
  // The elements are 10 wide and 15 apart, so they do not overlap: "Double" fails, and "Avant"
  // holds because the first lies before the second. An unknown kind answers false.
  for (const auto& c :
       {Check{"Double", false}, Check{"Avant", true}, Check{"Apres", false}, Check{"Other", false}})
    EXPECT_EQ(old("Exceed", {at(0, 0, 0, 10), at(15, 0, 0, 10), "x", c.kind}).toBool(), c.answer)
        << c.kind;
  // At 8 apart the widths of 10 overlap, and the axis and kind are left to their defaults.
  EXPECT_TRUE(old("Exceed", {at(0, 0, 0, 10), at(8, 0, 0, 10)}).toBool());

  // The first target lies at about 5.7 degrees, close to the rotation of 0. The second lies at
  // about -178.3, which is 6.7 degrees from 175 across the half turn, so a plain subtraction would
  // wrongly miss it. The third is 90 degrees off. RegardTo adds its third argument: 90 + 5 = 95.
  checkReplacements({
      {"InDirection",
       {at(0, 0, 0), at(10, 1)},
       "true",
       "IsInDirection",
       {at(0, 0, 0), at(10, 1)},
       "true"},
      {"InDirection",
       {at(0, 0, 175), at(-10, -0.3)},
       "true",
       "IsInDirection",
       {at(0, 0, 175), at(-10, -0.3)},
       "true"},
      {"InDirection",
       {at(0, 0, 0), at(0, 10)},
       "false",
       "IsInDirection",
       {at(0, 0, 0), at(0, 10)},
       "false"},
      {"RegardTo", {at(0, 0), at(0, 10), 5}, "95", "GetAngle", {at(0, 0), at(0, 10), 5}, "95"},
      {"GimmeDistance", {at(0, 0), at(3, 4)}, "5", "GetDistance", {at(0, 0), at(3, 4)}, "5"},
  });
  // Three InDirection rows, one Repulse and the direct RegardTo row make five.
  EXPECT_EQ(uses("RegardTo"), 5) << "Repulse and each InDirection look with RegardTo";
  EXPECT_EQ(uses("NearEgal"), 3);
  // One use is the direct call at the start; the other two come from former operations that move
  // through it.
  EXPECT_EQ(uses("GoDirection"), 3);
}

}  // namespace
