// The legacy layer's older copy of the toolkit: where its operations answer differently from
// the toolkit's (each case runs on both), its launch elements, its error blocks and traces,
// its XML objects, and which operations it offers.
#include <algorithm>
#include <map>

#include "ToolkitTest.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "platform/display/MovieClip.h"
#include "platform/value/Date.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// One call by name on the layer and on the toolkit, with the answer of each.
struct DifferenceCase {
  const char* op;
  Args args;
  // Expected answer of the layer, in the text form that describe gives; a string therefore carries
  // its quotes.
  std::string layer;
  std::string toolkit;
};

// Pairs the older layer with the toolkit object that owns it. Tests send an operation to the first
// through old and to the second through call, and read the lines either one wrote through traces,
// which also empties them.
class ObsoleteCopyTest : public ToolkitTest {
 protected:
  // The base fixture is constructed before this member, so misc already exists when its layer is
  // taken.
  ObsoleteCopyTest() : layer(misc->Obsolete) {}

  Value old(std::string_view name, const Args& args = {}) { return layer->callMethod(name, args); }

  // The older copy reports under the class name "WorldTools" but gives its own name as the origin,
  // so both are filled in here and a test supplies only the operation and its lines.
  std::vector<std::string> oldBlock(const std::string& op, const std::vector<std::string>& lines) {
    return errorBlock("WorldTools", op, lines, "MiscTools_Obsolete");
  }

  std::shared_ptr<kaLIpe::MiscTools_Obsolete> layer;
};

TEST_F(ObsoleteCopyTest, ValueOperationsThatDifferFromTheToolkit) {
  const Value records =
      makeList({makeRecord({{"v", 1}, {"id", "a"}}), makeRecord({{"v", 3}, {"id", "b"}}),
                makeRecord({{"v", 3}, {"id", "c"}})});
  // Some rows expect the same answer twice and mark where the two still agree. NumberGoTo shows
  // the border: a tenth of the way from 0 to 50 is 5 on both, but from 0 to 5 it is only 0.5,
  // where the layer stays at 0 and the toolkit jumps to 5. CharacterLoop with 3 cuts after four
  // characters first on the layer, after three on the toolkit.
  const std::vector<DifferenceCase> cases = {
      {"TrimSpace", {"  a b  "}, "\"_a_b_\"", "\"a_b\""},
      {"CharacterConversion", {"abc", makeList({"a", "b"}), "x"}, "\"xxc\"", "\"xxc\""},
      {"CharacterConversion",
       {"abc", makeList({"a", "b"}), makeList({"", "x"})},
       "\"xc\"",
       "\"xxc\""},
      {"CharacterLoop", {"abcdefg", 3, "."}, "\"abcd.efg\"", "\"abc.def.g\""},
      {"CharacterLoop", {"abcdefg", 3, ".", "Fin"}, "\"a.bcd.efg\"", "\"a.bcd.efg\""},
      {"NumberGoTo", {0, 5}, "0", "5"},
      {"NumberGoTo", {0, 50}, "5", "5"},
      {"OrderArray", {makeList({"ab", "abcd", "c", 3})}, "[\"abcd\", \"ab\", \"c\"]", "[3]"},
      {"OrderArray", {makeList({"ab", "abcd"}), "Alphabet"}, "[]", "[\"ab\", \"abcd\"]"},
      {"GetToObject", {"a=1&b=x"}, "{a: \"1\", b: \"x\"}", "{a: 1, b: \"x\"}"},
      {"StringToName", {"a.b$"}, "\"a__POINT__b$\"", "\"a__POINT__b__DOLAR__\""},
      {"TypeOf", {Value(std::make_shared<platform::Date>(0))}, "null", "\"Date\""},
      {"PushAt", {makeList({1, 2}), 1, 9}, "[1, 9, 2]", "[1, 9, 2]"},
      {"RandomArray", {makeList({})}, "null", "undefined"},
      {"MorphNumber", {0, 100, 4, "Natural"}, "[0, 25, 50, 75, 100]", "[0, 50, 100, 100]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    // The layer runs first and both calls receive the same lists, not copies. An operation that
    // changes its list on the layer therefore changes what the toolkit is given next, and swapping
    // these two lines could change the answers.
    EXPECT_EQ(describe(old(c.op, c.args)), c.layer);
    EXPECT_EQ(describe(call(c.op, c.args)), c.toolkit);
  }
  // Empties the lines written by the calls above, which this test does not examine.
  traces();
}

TEST_F(ObsoleteCopyTest, MorphNumberFollowsTheOlderCurves) {
  struct Case {
    // A word, a list of numbers or a plain number; the layer accepts each of these as a curve.
    Value curve;
    int steps;
    // Holds steps + 1 values, since the start is listed as well as the value after each step.
    std::vector<double> expected;
  };
  // For "Acceleration" in 4 steps the moves weigh 0, 1, 2 and 3 out of 6, so 100 is split into 0,
  // 16.67, 33.33 and 50 and the running sums are 0, 0, 16.67, 50, 100. "Deceleration" uses the
  // same weights backwards. One step gives just the two ends.
  const std::vector<Case> cases = {
      {"Acceleration", 4, {0, 0, 16.67, 50, 100}},
      {"Deceleration", 4, {0, 50, 83.33, 100, 100}},
      {makeList({100, -100}), 10, {0, 20, 30, 30, 33.33, 40, 50, 63.33, 80, 100, 100}},
      {0, 1, {0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.curve));
    const Value got = old("MorphNumber", {0, 100, c.steps, c.curve});
    const auto* list = got.ptr<platform::List>();
    // The pointer is null when the answer is not a list, so the test must stop here before reading
    // it.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), c.expected.size());
    // Expected values are written with two decimals, and 0.005 covers that rounding: 16.6667
    // against 16.67 differs by about 0.0033.
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(list->at(i).toNumber(), c.expected[i], 0.005) << i;
  }
  // No curve table is looked up and nothing is traced for an unknown word.
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteCopyTest, ObjectOrderArrayTakesTheLastOfEqualValuesFirstAndEmptiesTheList) {
  auto list =
      makeList({makeRecord({{"v", 1}, {"id", "a"}}), makeRecord({{"v", 3}, {"id", "b"}}),
                makeRecord({{"v", "x"}, {"id", "n"}}), makeRecord({{"v", 3}, {"id", "c"}})});
  // The highest v comes first. Both b and c hold 3, and c, the later one, is taken before b, then
  // a with 1.
  const Value sorted = old("ObjectOrderArray", {list, "v"});
  std::string ids;
  for (const Value& r : sorted.ptr<platform::List>()->items()) ids += r.get("id").toText();
  EXPECT_EQ(ids.substr(0, 3), "cba");
  // Four letters mean that the record whose v is text is kept, and after the "cba" above it can
  // only be the last.
  EXPECT_EQ(ids.size(), 4u);
  // The records are moved out of the caller's list, so a caller that still needs it must pass a
  // copy.
  EXPECT_EQ(list->size(), 0u);
  ids.clear();
  // A new list is needed because the first call left the old one empty.
  list = makeList({makeRecord({{"v", 1}, {"id", "a"}}), makeRecord({{"v", 3}, {"id", "b"}})});
  // With this word the order is turned round, so v = 1 comes before v = 3 and the ids read "ab".
  const Value reversed = old("ObjectOrderArray", {list, "v", "Décroissant"});
  for (const Value& r : reversed.ptr<platform::List>()->items()) ids += r.get("id").toText();
  EXPECT_EQ(ids, "ab");
}

TEST_F(ObsoleteCopyTest, RandomDrawsGiveEveryEntryTheSameChance) {
  std::map<std::string, int> seen;
  const Value list = makeList({"a", "b", "c"});
  // With three entries and 3000 draws each is expected 1000 times. The spread of such a count is
  // about 26, so the tolerance of 120 leaves room for more than four times that.
  for (int i = 0; i < 3000; ++i) ++seen[old("RandomArray", {list}).toText()];
  for (const char* k : {"a", "b", "c"}) EXPECT_NEAR(seen[k], 1000, 120) << k;
  // RandomKey answers a value, never a key, among the set members not ignored.
  const Value record = makeRecord({{"x", 1}, {"y", Value::null()}, {"z", 3}});
  // x is ignored by name and y is null, which leaves only z. Twenty repeats give a wrong choice
  // the chance to show itself.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(old("RandomKey", {record, "x"}).toNumber(), 3);
}

TEST_F(ObsoleteCopyTest, ErrorBlocksNameTheOlderClassAndTheLayer) {
  // An unknown kind is answered with an empty text, which describe shows as two quotes.
  EXPECT_EQ(describe(old("GetKeys", {makeRecord({{"a", 1}}), "Liste"})), "\"\"");
  const auto lines = traces();
  // Guards the two indexed reads that follow.
  ASSERT_GE(lines.size(), 3u);
  // The block names GetClees although GetKeys was called, so a search for the operation's own name
  // in the traces would not find it.
  EXPECT_EQ(lines[1], "Erreur dans la fonction GetClees() de WorldTools");
  EXPECT_EQ(lines[2], "Erreur provoquée par MiscTools_Obsolete");

  // Always framed, answers nothing, silent while the layer is silenced.
  misc->TraceExplain = false;
  // TraceExplain is switched off on the toolkit only, and the layer's block keeps its full frame
  // all the same.
  EXPECT_TRUE(old("TraceError", {"C", "F", "ligne"}).isNothing());
  EXPECT_EQ(traces(), errorBlock("C", "F", {"ligne"}, "MiscTools_Obsolete"));
  layer->Silence = true;
  old("TraceError", {"C", "F", "ligne"});
  // Silence also has to stop the blocks that operations raise themselves, not just a direct
  // TraceError.
  old("GetKeys", {makeRecord(), "Liste"});
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteCopyTest, TracesGoNowhereForAListDestination) {
  std::vector<std::string> got;
  // The recorder sits inside a list here. The line reaches neither it nor the usual trace output.
  layer->TraceEffect = makeList({argumentRecorder(got)});
  old("Trace", {"x"});
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(traces().empty());
  layer->TraceEffect = argumentRecorder(got);
  old("Trace", {"x"});
  // The recorder writes one text per call, with a space after each argument, hence the trailing
  // space.
  EXPECT_EQ(got, std::vector<std::string>{"\"x\" "});
}

TEST_F(ObsoleteCopyTest, LaunchElements) {
  std::vector<std::string> calls;
  const Value recorder = argumentRecorder(calls);

  // Countdown is not read: the call runs at once.
  EXPECT_TRUE(old("Launch", {makeRecord({{"Fonction", recorder}, {"Countdown", 5}})}).toBool());
  // No frame has been stepped, so a call that waited for its countdown could not have been counted
  // yet.
  EXPECT_EQ(calls.size(), 1u);

  // The element's own arguments stay as they were.
  calls.clear();
  const Value element = makeRecord({{"Fonction", recorder}, {"Arguments", makeList({2, 3})}});
  old("Launch", {element, 1});
  // The same element is launched twice on purpose. If the extra 1 were inserted into its stored
  // list, this second call would record "1 1 2 3 ".
  old("Launch", {element, 1});
  EXPECT_EQ(calls, (std::vector<std::string>{"1 2 3 ", "1 2 3 "}));
  EXPECT_EQ(describe(element.get("Arguments")), "[2, 3]");

  // The shortcut "Calcul" takes its record as its only argument.
  auto holder = std::make_shared<platform::MovieClip>();
  holder->setX(4);
  old("Launch",
      {makeRecord(
          {{"Fonction", "Calcul"},
           {"Argument",
            makeRecord({{"Cible", holder}, {"Nom", "x"}, {"Valeur", 2}, {"Operateur", "*"}})}})});
  // The record asks for x of its target to be combined with 2 by "*", and 4 * 2 = 8.
  EXPECT_EQ(holder->x(), 8);
  old("Launch",
      {makeRecord({{"Fonction", "Modification"},
                   {"Argument", makeRecord({{"Cible", holder}, {"Nom", "m"}, {"Valeur", "v"}})}})});
  // This shortcut stores the value under a member the clip did not have before.
  EXPECT_EQ(holder->get("m").toText(), "v");
  // Clears earlier lines, because the next comparison is for the whole trace output.
  traces();

  // The toolkit's word "Trace" is not a shortcut here.
  EXPECT_FALSE(old("Launch", {makeRecord({{"Fonction", "Trace"}})}).toBool());
  EXPECT_EQ(traces(),
            oldBlock("Launch",
                     {"Vous avez indiqué une fonction en String sans donner de cible.",
                      "Cette fonction est : «Trace»",
                      "Soit c'est un oublie, soit vous avez tenté de faire appel à une fonction",
                      "ShortLaunch. Le cas échéant, vérifiez son orthographe pour vous assurez "
                      "qu'elle",
                      "a été indiqué correctement."}));

  // More than 12 arguments: the block, false, no call.
  calls.clear();
  // Thirteen is the smallest count above the limit of 12. They travel as one list, and the count
  // named in the block shows that its entries are counted, not the list itself.
  Args thirteen(13);
  for (int i = 0; i < 13; ++i) thirteen[i] = Value(i);
  EXPECT_FALSE(
      old("Launch", {makeRecord({{"Fonction", recorder}}), Value(makeList(thirteen))}).toBool());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(
      traces(),
      oldBlock("Launch", {"Vous avez demandé trop d'arguments pour la méthodes.", "À savoir : 13",
                          "Launch ne peut lancer de méthodes allant au-delà de 12 arguments.",
                          "Souvenez-vous que ces arguments comprennent ceux intégrées à "
                          "l'objet",
                          "Launch ainsi que les arguments supplantés et additifs."}));

  // An error of the called function reaches the caller.
  const Value failing =
      platform::Function::make0([]() -> Value { throw platform::ScriptError("boom"); });
  EXPECT_THROW(old("Launch", {failing}), platform::ScriptError);
  // The total form lets the exception through as well, so callers of either must be ready for it.
  EXPECT_THROW(old("TotalLaunch", {failing}), platform::ScriptError);
}

TEST_F(ObsoleteCopyTest, XmlObjectsKeepTheLastOfRepeatedKeys) {
  // Two items share the name "a" and differ in v, so the value read back tells which of them was
  // kept.
  const std::string xml =
      "<r><item name=\"a\"><v>1</v></item><item name=\"a\"><v>2</v></item><leaf>t</leaf></r>";
  const Value object = old("XMLToObject", {xml});
  const Value a = object.get("a");
  // The nested reads below make sense only on a record, so the test stops here otherwise.
  ASSERT_TRUE(a.isObject());
  // The element's name attribute becomes the key and its text sits under "Contenu". The second
  // item replaced the first, which leaves 2.
  EXPECT_EQ(a.get("v").get("Contenu").toText(), "2");
  EXPECT_FALSE(object.has("a1"));
  // An element without a name attribute is stored under its tag.
  EXPECT_TRUE(object.has("leaf"));
  // The toolkit keeps the repeated item under a numbered key, a1, where the layer overwrites.
  EXPECT_TRUE(call("XMLToObject", {xml}).has("a1"));
}

TEST_F(ObsoleteCopyTest, OffersTheToolkitNamesItKeepsWithoutAliases) {
  for (const char* name : {"TrimSpace", "GetIn", "Launch", "AddEvents2", "RemoveEvents2",
                           "RefreshAllEvents2", "TotalRefreshAllEvents2", "PauseAllEvents2", "Next",
                           "ShortLaunch_Alerte", "ShortLaunch_Modification", "XMLToObject"})
    EXPECT_TRUE(layer->has(name)) << name;
  // Lookup is case-sensitive: "TrimSpace" is found on the layer but "trimSpace" is not. Code
  // written with the lower-case names cannot be pointed at the layer unchanged.
  for (const char* name :
       {"trimSpace", "launch", "ForEachObject", "ChaosArray", "OrderAlphabet", "WaitLaunch",
        "ShortLaunch_Trace", "Eval", "TraceObsolete", "SwitchValue", "randomInt"})
    EXPECT_FALSE(layer->has(name)) << name;
}

TEST_F(ObsoleteCopyTest, LayerTablesDifferWhereTheOlderOnesDid) {
  // The same key answers differently on the two objects, so the layer reads a colour table of its
  // own.
  EXPECT_EQ(layer->ColorList->at("orange").toText(), "FF660");
  EXPECT_EQ(misc->ColorList->at("orange").toText(), "FF6600");
  // Fixed sizes make an entry added to or lost from a table show up here; a deliberate change to a
  // table needs its number changed too.
  EXPECT_EQ(layer->kaLIpeScriptList->size(), 34u);
  EXPECT_EQ(layer->kaLIpeModuleList->size(), 9u);
  EXPECT_EQ(layer->ConversionNameList->at("Back").ptr<platform::List>()->size(), 22u);
  EXPECT_EQ(layer->ObjectConversionOn->size(), 32u);
  EXPECT_EQ(layer->ObjectConversionUltimeOn->size(), 127u);
  EXPECT_FALSE(layer->Evenements->contains("CHANGE"));
  EXPECT_EQ(layer->Evenements->size(), 18u);
  // The layer's state is that of its operations: a colour name set on the layer is used.
  layer->ColorList->put("pale", "ABCDEF");
  // Written through the field and read back by name, so both ways lead to one table.
  EXPECT_EQ(layer->get("ColorList").get("pale").toText(), "ABCDEF");
}

}  // namespace

namespace {

TEST_F(ObsoleteCopyTest, FormerNamesRunTheirOperationAndCountWithTheOwner) {
  // Each former name must still answer by itself. "clip9" becomes "clip10" because the trailing
  // digits are raised as a number, "abc" becomes three spaces, and GetClees answers the number of
  // keys when no kind is given.
  const std::vector<CallCase> cases = {
      {"PoppingEspace", {"  a b  "}, "\"_a_b_\""},
      {"BoucleCaractère", {"abcdefg", 3, "."}, "\"abcd.efg\""},
      {"Extract", {"a,b,c", ",", 2}, "\"b\""},
      {"HighLowCase", {"bONJOUR"}, "\"Bonjour\""},
      {"Gommage", {"abc"}, "\"   \""},
      {"CopieString", {"clip9"}, "\"clip10\""},
      {"EstPair", {4}, "true"},
      {"NearEgal", {3, 4}, "true"},
      {"GetClees", {makeRecord({{"a", 1}, {"b", 2}})}, "2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(layer->callMethod(c.op, c.args)), c.expected) << c.op;
  // Called repeatedly so that the count can be told apart from a mere mark that the name was used.
  for (int i = 0; i < 3; ++i) layer->callMethod("CleeCryptee", {2});
  // The calls went to the layer, but the counts are kept on the toolkit object that owns it.
  EXPECT_EQ(misc->ObsoletesFunctions->at("CleeCryptee").toNumber(), 3);
  EXPECT_EQ(misc->ObsoletesFunctions->at("Extract").toNumber(), 1);
  // The current operations of the copy count nothing, and counts stay with their owner.
  layer->callMethod("GetIn", {"a,b", ",", 1});
  EXPECT_FALSE(misc->ObsoletesFunctions->contains("GetIn"));
  auto other = kaLIpe::MiscTools::create();
  // A second toolkit starts with no counts, so the table is not shared between instances.
  EXPECT_EQ(other->ObsoletesFunctions->size(), 0u);
  traces();
  misc->TraceObsolete();
  const auto lines = traces();
  // Looks for one line among all, because the report also lists the other former names used above.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "CleeCryptee() a été utilisée 3 fois : Il vaut mieux utiliser "
                      "GetEncryption()"),
            lines.end());
}

}  // namespace

namespace {

TEST_F(ObsoleteCopyTest, FormerValueOperationsOfTheirOwn) {
  auto holder = makeRecord({{"k", "v"}});
  // BumpNum takes a value, a lower bound and an upper bound, and either may be left out: 5 is
  // raised to 7, 9 is lowered to 7, and 5 alone stays. ValeurBetween takes a percentage first, so
  // 10 between 0 and 25 is 2.5. Search reads the named member of its target, and hands its
  // argument back when no name is given.
  const std::vector<CallCase> cases = {
      {"ConversionCaractère", {"a-b-c", "-", "+"}, "\"a+b+c\""},
      {"ConversionCaractère", {"abc", "", "."}, "\"a.b.c\""},
      {"Fluidite", {0, 50}, "5"},
      {"Fluidite", {0, 5}, "0"},
      {"BumpNum", {5, 7}, "7"},
      {"BumpNum", {9, Value(), 7}, "7"},
      {"BumpNum", {5}, "5"},
      {"ValeurBetween", {10, 0, 25}, "2.5"},
      {"IsInArray", {makeList({1, "a"}), "a"}, "true"},
      {"NoDouble", {makeList({1, 2, 1, 3, 2})}, "[1, 2, 3]"},
      {"Search", {makeRecord({{"Cible", holder}, {"Nom", "k"}})}, "\"v\""},
      {"Search", {makeRecord({{"Cible", holder}})}, "{Cible: {k: \"v\"}}"},
      {"Search", {7}, "7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(layer->callMethod(c.op, c.args)), c.expected) << c.op;
  // NoDouble counts one IsInArray per item.
  EXPECT_EQ(misc->ObsoletesFunctions->at("IsInArray").toNumber(), 6);
  EXPECT_EQ(misc->ObsoletesFunctions->at("NoDouble").toNumber(), 1);

  // TreatmentObject launches with a leading true and {Valeur, Nom}.
  std::vector<std::string> calls;
  // A member that is itself a record is entered instead of launched: b causes no call of its own,
  // only its member c does.
  layer->callMethod("TreatmentObject", {makeRecord({{"a", 1}, {"b", makeRecord({{"c", 2}})}}),
                                        argumentRecorder(calls)});
  EXPECT_EQ(calls, (std::vector<std::string>{"true {Valeur: 1, Nom: \"a\"} ",
                                             "true {Valeur: 2, Nom: \"c\"} "}));
  // RandomMot counts one EstPair per letter drawn, redrawn ones included.
  const std::string word = layer->callMethod("RandomMot", {6}).toText();
  // For a requested length of 6 the word may be three letters shorter or longer.
  EXPECT_GE(word.size(), 3u);
  EXPECT_LE(word.size(), 9u);
  for (std::size_t i = 0; i < word.size(); ++i)
    EXPECT_EQ(std::string("aeiouy").find(word[i]) != std::string::npos, i % 2 == 1) << word;
  // Only a lower bound can be given, since the number of redrawn letters varies.
  EXPECT_GE(misc->ObsoletesFunctions->at("EstPair").toNumber(), static_cast<double>(word.size()));
  // Near answers the reference when close enough; its word tests count as uses of Near.
  EXPECT_EQ(layer->callMethod("Near", {"le chta", "le chat"}).toText(), "le chat");
  EXPECT_GT(misc->ObsoletesFunctions->at("Near").toNumber(), 1);

  std::vector<std::string> traced;
  layer->TraceEffect = argumentRecorder(traced);
  layer->callMethod("TraceEnsemble", {makeList({"x", "y"})});
  // Each entry of the list is sent as a trace of its own, so two entries make two calls.
  EXPECT_EQ(traced, (std::vector<std::string>{"\"x\" ", "\"y\" "}));
}

}  // namespace

namespace {

// A former operation on the layer and its replacement on the toolkit, each with its answer.
struct ReplacementCase {
  const char* former;
  Args formerArgs;
  // Described answer of the former operation; it may differ from the one below, and the pair
  // records that difference.
  std::string formerAnswer;
  const char* replacement;
  Args replacementArgs;
  std::string replacementAnswer;
};

TEST_F(ObsoleteCopyTest, FormerRecordOperationsDifferFromTheirReplacements) {
  // These are functions because the operations write into their arguments. Each call builds new
  // records, so the former operation cannot leave a key behind for its replacement to find.
  auto nested = [] { return makeRecord({{"a", makeRecord({{"b", 0}, {"c", 2}})}}); };
  auto entries = [] { return makeRecord({{"a", makeRecord()}, {"b", 5}}); };
  auto twoRecords = [] { return makeList({makeRecord(), makeRecord()}); };
  auto target = [] { return makeRecord({{"x", 2}, {"s", makeRecord({{"n", 1}})}}); };
  // The change "x" acts on the member of that name: 2 + 3 = 5. The change "y" carries its own path
  // and name, so it writes 7 to n inside s and no member y appears.
  auto changes = [] {
    return makeRecord(
        {{"x", makeRecord({{"Modification", "+"}, {"Valeur", 3}})},
         {"y", makeRecord({{"Nom", "n"}, {"Chemin", "s"}, {"Modification", "="}, {"Valeur", 7}})}});
  };
  auto bar = std::make_shared<platform::MovieClip>();
  bar->graphics().beginFill(0);
  bar->graphics().drawRect(0, 0, 10, 4);
  // Turned by 90 degrees, the 10 by 4 rectangle takes up 4 by 10, so the apparent size and the
  // size RealScale must answer are different.
  bar->setRotation(90);
  // A path that ends on 0 is undefined for WayObject, just as if it did not exist, while
  // StringToKey answers the 0. MassiveKey uses the key as given where MultiPushObject appends a
  // number, and both pass over the entry 5, which is no record.
  const std::vector<ReplacementCase> cases = {
      {"WayObject", {nested(), "a.c"}, "2", "StringToKey", {"a.c", nested()}, "2"},
      {"WayObject", {nested(), "a.b"}, "undefined", "StringToKey", {"a.b", nested()}, "0"},
      {"WayObject", {nested(), "x.y"}, "undefined", "StringToKey", {"x.y", nested()}, "\"\""},
      {"WayObject",
       {nested()},
       "{a: {b: 0, c: 2}}",
       "StringToKey",
       {Value(), nested()},
       "{a: {b: 0, c: 2}}"},
      {"MassiveKey",
       {entries(), "k", 1},
       "{a: {k: 1}, b: 5}",
       "MultiPushObject",
       {entries(), "k", 1},
       "{a: {k1: 1}, b: 5}"},
      {"MassiveKey",
       {twoRecords(), "k", "v"},
       "[{k: \"v\"}, {k: \"v\"}]",
       "MultiPushObject",
       {twoRecords(), "k", "v"},
       "[{k1: \"v\"}, {k1: \"v\"}]"},
      {"FullModificationObject",
       {target(), changes()},
       "{x: 5, s: {n: 7}}",
       "TotalChangeObject",
       {target(), changes()},
       "{x: 5, s: {n: 7}}"},
      {"RealScale", {bar}, "10", "GetRealScale", {bar}, "{width: 10, height: 4}"},
      {"RealScale", {bar, "height"}, "4", "GetRealScale", {bar}, "{width: 10, height: 4}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.former);
    EXPECT_EQ(describe(old(c.former, c.formerArgs)), c.formerAnswer);
    EXPECT_EQ(describe(call(c.replacement, c.replacementArgs)), c.replacementAnswer);
  }
  // Measuring must leave the clip as it was: still turned, and with its apparent width still 4.
  EXPECT_EQ(bar->rotation(), 90);
  EXPECT_NEAR(bar->get("width").toNumber(), 4, 1e-9);
  traces();
}

TEST_F(ObsoleteCopyTest, FormerPathsTraceTheirOwnMessageAndCountEachStep) {
  const Value object = makeRecord({{"a", makeRecord({{"b", 0}})}});
  EXPECT_TRUE(old("WayObject", {object, "a.b"}).isNothing());
  EXPECT_EQ(traces(), oldBlock("WayObject", {"La clée a.b est introuvable sur l'objet."}));
  // A reference to the live table, so the later reads see the counts grow without fetching it
  // again.
  const auto& counts = *misc->ObsoletesFunctions;
  // One call with the path "a.b" counts twice, because each step down the path counts as a use.
  EXPECT_EQ(counts.at("WayObject").toNumber(), 2);
  EXPECT_EQ(counts.at("TraceEnsemble").toNumber(), 1);
  EXPECT_FALSE(counts.contains("TraceErreur"));

  // A change whose path is missing is passed over after that message; one without
  // Modification after the key block naming the older class.
  const Value target = makeRecord({{"x", 1}, {"s", 0}});
  const Value changes = makeRecord({{"x", makeRecord({{"Modification", "*"}, {"Valeur", 4}})},
                                    {"n", makeRecord({{"Chemin", "s"}, {"Modification", "="}})},
                                    {"bad", makeRecord({{"Valeur", 1}})}});
  // x becomes 1 * 4 = 4. The path "s" ends on 0 and is taken as not found, so that change writes
  // nothing.
  EXPECT_EQ(describe(old("FullModificationObject", {target, changes})), "{x: 4, s: 0}");
  const std::string missing = "La clé «Modification» n'a pas été trouvé sur l'objet Modifications.";
  auto expected = oldBlock("WayObject", {"La clée s est introuvable sur l'objet."});
  const auto keyBlock = oldBlock("FullModificationObject", {missing});
  // The blocks are joined in the order of the changes, n before bad, because the trace is compared
  // line by line.
  expected.insert(expected.end(), keyBlock.begin(), keyBlock.end());
  EXPECT_EQ(traces(), expected);
  EXPECT_EQ(counts.at("FullModificationObject").toNumber(), 1);
  // Only the change of x reached the calculation; the other two stopped before it.
  EXPECT_EQ(counts.at("CalculOperateur").toNumber(), 1);
  // The one-step path "s" adds a single use to the two counted earlier.
  EXPECT_EQ(counts.at("WayObject").toNumber(), 3);
  // The toolkit's form names its own class.
  call("TotalChangeObject", {makeRecord(), makeRecord({{"bad", makeRecord()}})});
  // The class named differs, but the toolkit's block still carries the former operation's name.
  EXPECT_EQ(traces(), errorBlock("MiscTools", "FullModificationObject", {missing}));
}

TEST_F(ObsoleteCopyTest, FormerErrorTraceWritesThroughTraceEnsemble) {
  const auto& counts = *misc->ObsoletesFunctions;
  misc->TraceExplain = false;
  EXPECT_TRUE(old("TraceErreur", {"C", "F", "ligne"}).isNothing());
  EXPECT_EQ(traces(), errorBlock("C", "F", {"ligne"}, "MiscTools_Obsolete"));
  old("TraceErreur", {"C", "F", makeList({"un", "deux"})});
  // A list gives one line per entry inside a single block, not a block for each entry.
  EXPECT_EQ(traces(), errorBlock("C", "F", {"un", "deux"}, "MiscTools_Obsolete"));
  // Two blocks were written, so the count follows the blocks and not the number of lines in them.
  EXPECT_EQ(counts.at("TraceEnsemble").toNumber(), 2);
  // Not shown, or silenced: nothing written, nothing more counted.
  old("TraceErreur", {"C", "F", "ligne", false});
  layer->Silence = true;
  old("TraceErreur", {"C", "F", "ligne"});
  EXPECT_TRUE(traces().empty());
  EXPECT_EQ(counts.at("TraceEnsemble").toNumber(), 2);
  EXPECT_FALSE(counts.contains("TraceErreur"));

  // GetClees reports an unknown kind through it; the copy's GetKeys through TraceError.
  layer->Silence = false;
  EXPECT_EQ(describe(old("GetClees", {makeRecord({{"a", 1}}), "Liste"})), "\"\"");
  EXPECT_EQ(traces(),
            oldBlock("GetClees", {"\"Liste\" a été mis comme second argument, à savoir le type de "
                                  "valeur renvoyée.",
                                  "Ce type de renvoie n'éxiste pas, seules sont pris en compte : "
                                  "\"Nombre\" et \"Tableau\"."}));
  // The report of GetClees adds one use, which shows that it took the former route.
  EXPECT_EQ(counts.at("TraceEnsemble").toNumber(), 3);
  old("GetKeys", {makeRecord(), "Liste"});
  EXPECT_EQ(traces().size(), 6u);
  // The block from GetKeys was written, yet this count stands still, since TraceError does not
  // pass through TraceEnsemble.
  EXPECT_EQ(counts.at("TraceEnsemble").toNumber(), 3);
  // With the last argument false the unknown kind is not reported, and the answer is nothing
  // instead of an empty text.
  EXPECT_TRUE(old("GetClees", {makeRecord(), "Liste", Value(), false}).isNothing());
  // "Tableau" asks for the keys themselves, and the third argument names a key to leave out, so
  // only b remains.
  EXPECT_EQ(describe(old("GetClees", {makeRecord({{"a", 1}, {"b", 2}}), "Tableau", "a"})),
            "[\"b\"]");
  EXPECT_TRUE(traces().empty());
}

}  // namespace
