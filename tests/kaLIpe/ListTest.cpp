// The type test and the list helpers, called by their alias fields.
#include "ToolkitTest.h"

#include <set>

#include "platform/display/MovieClip.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Date.h"
#include "platform/value/Function.h"
#include "platform/xml/XmlParser.h"

using namespace kaLIpe_test;
using platform::List;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

class ListTest : public ToolkitTest {
 protected:
  // Gives the answer of a call as a list. The tests check the pointer before using it, since an
  // answer may be of another type.
  std::shared_ptr<List> list(const Value& v) { return v.as<List>(); }
};

TEST_F(ListTest, TypeTest) {
  auto clip = std::make_shared<platform::MovieClip>();
  auto cls = std::make_shared<platform::ClassObject>("display.MovieClip", nullptr, nullptr);
  // A real list is "Array" even when it is empty or starts with null. A record is taken for an
  // array by its member "0", provided that the member is not null; otherwise it is an "Object".
  // Clips and toolkit objects answer the name of their class.
  struct Case {
    const char* name;
    Value value;
    std::string kind;
  } cases[] = {
      {"number", 3, "\"Number\""},
      {"not-a-number", Value(std::nan("")), "\"Number\""},
      {"text", "a", "\"String\""},
      {"XML element", Value(platform::XmlParser::parse("<a>t</a>").root), "\"String\""},
      {"boolean", false, "\"Boolean\""},
      {"function", Value(platform::Function::make0([] {})), "\"Function\""},
      {"date", Value(std::make_shared<platform::Date>(0)), "\"Date\""},
      {"class", Value(cls), "\"Class\""},
      {"list", Value(makeList({1})), "\"Array\""},
      {"empty list", Value(makeList({})), "\"Array\""},
      {"list starting with null", Value(makeList({Value::null(), 1})), "\"Array\""},
      {"record with a member 0", Value(makeRecord({{"0", "a"}})), "\"Array\""},
      {"record with a member 0 at null", Value(makeRecord({{"0", Value::null()}})), "\"Object\""},
      {"empty record", Value(makeRecord({})), "\"Object\""},
      {"timeline clip", Value(clip), "\"MovieClip\""},
      {"toolkit object", Value(misc), "\"MiscTools\""},
      {"null", Value::null(), "null"},
      {"undefined", Value(), "null"},
  };
  // describe() puts quotes around texts, so null without quotes in the table stands for the null
  // value and not for a text.
  for (const auto& c : cases) EXPECT_EQ(describe(call("typeOf", {c.value})), c.kind) << c.name;

  // With a second argument typeOf turns into a test and answers true or false. A list of kinds
  // matches when one of them fits, a single text when it is the kind itself.
  const Value kinds(makeList({"String", "Array"}));
  EXPECT_TRUE(call("typeOf", {"a", kinds}).toBool());
  EXPECT_TRUE(call("typeOf", {Value(makeList({})), kinds}).toBool());
  EXPECT_FALSE(call("typeOf", {Value(makeRecord({})), kinds}).toBool());
  EXPECT_TRUE(call("typeOf", {Value(makeRecord({})), "Object"}).toBool());
  // The test goes by the exact answer: a clip is "MovieClip" and therefore not an "Object".
  EXPECT_FALSE(call("typeOf", {Value(clip), "Object"}).toBool());
  // An absent value answers null even with a test.
  EXPECT_TRUE(call("typeOf", {Value::null(), "String"}).isNull());
}

TEST_F(ListTest, CapsulesAndMembership) {
  auto l = makeList({"a"});
  // A list comes back as the same object and is not wrapped again; other values, null included,
  // become a list of one member.
  EXPECT_EQ(call("capsuleArray", {Value(l)}).object(), l.get());
  EXPECT_EQ(describe(call("capsuleArray", {"a"})), "[\"a\"]");
  EXPECT_EQ(describe(call("capsuleArray", {Value::null()})), "[null]");

  // Comparison is strict here: the text "1" is found beside the number 1, but not in a list that
  // holds the number alone. pushUnicite answers whether it added the item, so 2 is appended and
  // the second "1" is refused.
  auto items = makeList({1, "1"});
  EXPECT_TRUE(call("indexOf", {Value(items), "1"}).toBool());
  EXPECT_FALSE(call("indexOf", {Value(makeList({1})), "1"}).toBool());
  EXPECT_TRUE(call("pushUnicite", {Value(items), 2}).toBool());
  EXPECT_FALSE(call("pushUnicite", {Value(items), "1"}).toBool());
  EXPECT_EQ(describe(Value(items)), "[1, \"1\", 2]");
  EXPECT_EQ(describe(call("uniciteArray", {Value(makeList({"a", "b", "a", 1, "1", 1}))})),
            "[\"a\", \"b\", 1, \"1\"]");
  EXPECT_EQ(describe(call("getLastOf", {Value(makeList({1, 2}))})), "2");
  EXPECT_TRUE(call("getLastOf", {Value(makeList({}))}).isUndefined());
}

TEST_F(ListTest, InPlaceChanges) {
  // Unlike the membership helpers, the removal compares loosely: for 0 it also takes out the empty
  // text and "0", and leaves [1]. The list is changed in place and returned.
  auto loose = makeList({0, "", "0", 1});
  EXPECT_EQ(call("deleteFromArray", {Value(loose), 0}).object(), loose.get());
  EXPECT_EQ(describe(Value(loose)), "[1]");
  auto holes = makeList({1, Value::null(), 2, Value()});
  // Called without a value, the removal takes out both null and undefined members.
  call("deleteFromArray", {Value(holes)});
  EXPECT_EQ(describe(Value(holes)), "[1, 2]");

  auto first = makeList({1});
  EXPECT_EQ(call("fusionArray", {Value(first), Value(makeList({2, 3}))}).object(), first.get());
  EXPECT_EQ(describe(Value(first)), "[1, 2, 3]");

  // The item goes in before the given index: 1 puts "x" between "a" and "b". With three members,
  // -3 and 0 both put it at the front, and 10, which lies beyond the end, appends it.
  struct Case {
    int index;
    std::string expected;
  } cases[] = {{1, "[\"a\", \"x\", \"b\", \"c\"]"},
               {-3, "[\"x\", \"a\", \"b\", \"c\"]"},
               {0, "[\"x\", \"a\", \"b\", \"c\"]"},
               {10, "[\"a\", \"b\", \"c\", \"x\"]"}};
  for (const auto& c : cases) {
    auto given = makeList({"a", "b", "c"});
    EXPECT_EQ(describe(call("pushAt", {Value(given), c.index, "x"})), c.expected) << c.index;
    EXPECT_EQ(given->size(), 3u);
  }
  auto given = makeList({"a", "b"});
  // The fourth argument makes the change reach the given list too. The answer is another list
  // object even then, so later changes to one do not show in the other.
  auto answer = call("pushAt", {Value(given), 1, "x", true});
  EXPECT_EQ(describe(Value(given)), "[\"a\", \"x\", \"b\"]");
  EXPECT_NE(answer.object(), given.get());
}

TEST_F(ListTest, RandomPicks) {
  auto ab = makeList({"a", "b"});
  // A list as second argument names the items to leave out. When that excludes every item the
  // answer is null, whereas an empty list to pick from gives undefined.
  EXPECT_TRUE(call("randomArray", {Value(ab), Value(makeList({"a", "b"}))}).isNull());
  EXPECT_TRUE(call("randomArray", {Value(makeList({}))}).isUndefined());
  EXPECT_EQ(call("randomArray", {Value(ab), "a"}).toText(), "b");

  auto five = makeList({1, 2, 3, 4, 5});
  for (int i = 0; i < 20; ++i) {
    // A number as second argument asks for that many picks. They come from different positions:
    // the set would shrink below three if one came twice. The picks are random, so twenty rounds
    // are run, and the source has to keep its five items.
    auto picks = list(call("randomArray", {Value(five), 3}));
    ASSERT_TRUE(picks);
    ASSERT_EQ(picks->size(), 3u);
    std::set<double> seen;
    for (const Value& v : picks->items()) seen.insert(v.toNumber());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(five->size(), 5u);
  }
  // More than there are: the list runs out.
  EXPECT_EQ(list(call("randomArray", {Value(ab), 5}))->size(), 2u);
  // With removal the given list loses the picked item.
  auto taken = makeList({"x", "y"});
  const Value pick = call("randomArray", {Value(taken), true});
  EXPECT_EQ(taken->size(), 1u);
  EXPECT_NE(taken->at(0).toText(), pick.toText());

  // The first and last items come half as often as each of the others.
  rt().random().seed(11);
  auto three = makeList({"f", "m", "l"});
  std::map<std::string, int> counts;
  for (int i = 0; i < 8000; ++i) counts[call("randomArray", {Value(three)}).toText()]++;
  EXPECT_NEAR(counts["m"] / 8000.0, 0.5, 0.03);
  EXPECT_NEAR(counts["f"] / 8000.0, 0.25, 0.03);

  for (const char* op : {"chaosArray", "chaosArrayByInt"}) {
    auto src = makeList({1, 2, 3, 4});
    auto mixed = list(call(op, {Value(src)}));
    ASSERT_TRUE(mixed) << op;
    EXPECT_EQ(src->size(), 4u);
    // Multisets compare the contents without the order. A shuffle may by chance give back the
    // order it was given, so the order itself is not tested.
    std::multiset<double> a, b;
    for (const Value& v : mixed->items()) a.insert(v.toNumber());
    for (const Value& v : src->items()) b.insert(v.toNumber());
    EXPECT_EQ(a, b) << op;
  }
}

TEST_F(ListTest, CountsAndPatterns) {
  // Items are grouped by their text form: 1, "1" and 1 make three against two of "a". The answer
  // is the first item of the group in its own type, the number 1. In a tie, as in the next line,
  // the group that appears first wins.
  EXPECT_EQ(describe(call("mostArray", {Value(makeList({1, "a", "1", "a", 1}))})), "1");
  EXPECT_EQ(describe(call("mostArray", {Value(makeList({"b", "a"}))})), "\"b\"");
  auto r1 = makeRecord({});
  auto r2 = makeRecord({});
  // Two records have the same text form: one group, answered by its first item.
  EXPECT_EQ(call("mostArray", {Value(makeList({Value(r1), "x", Value(r2)}))}).object(), r1.get());
  EXPECT_TRUE(call("mostArray", {Value(makeList({}))}).isNull());

  // The texts are read as numbers, true counts as 1, and the empty text, null and "x" add nothing
  // but still count in the divisor: (2 + 0 + 1 + 0 + 0) / 5 = 0.6. An empty list divides 0 by 0.
  EXPECT_EQ(describe(call("averageArray", {Value(makeList({"2", "", true, Value::null(), "x"}))})),
            "0.6");
  EXPECT_EQ(describe(call("averageArray", {Value(makeList({}))})), "NaN");

  // Every distinct item gets a number in order of first appearance, so the second "x" repeats the
  // 1. Here 1 and "1" are distinct, unlike in mostArray.
  EXPECT_EQ(describe(call("rythmArray", {Value(makeList({"x", "y", "x"}))})), "\"1-2-1\"");
  EXPECT_EQ(describe(call("rythmArray", {Value(makeList({"a", "b", "a", "c"})), "List"})),
            "[\"1\", \"2\", \"1\", \"3\"]");
  EXPECT_EQ(describe(call("rythmArray", {Value(makeList({1, "1"}))})), "\"1-2\"");
}

TEST_F(ListTest, Orderings) {
  // Items of the wrong type drop out: texts when ordering by value, the number 4 when ordering by
  // length. "éé" counts as two characters and ties with "ab", so the given order stands; counted
  // in bytes it would come before "abc". "été" follows "etre" because accents are not folded:
  // "ete" would come first. An unknown choice gives an empty list.
  struct Case {
    Value list;
    Value choice;
    std::string expected;
  } cases[] = {
      {Value(makeList({3, -1, "x", 5, -7, 3})), "Valeur", "[5, 3, 3, -1, -7]"},
      {Value(makeList({3, 1})), "value", "[3, 1]"},
      {Value(makeList({"ab", "abc", "b", 4})), "Taille", "[\"abc\", \"ab\", \"b\"]"},
      {Value(makeList({"éé", "abc", "ab"})), "length", "[\"abc\", \"éé\", \"ab\"]"},
      {Value(makeList({"b", "A", "a"})), "alphabet", "[\"A\", \"a\", \"b\"]"},
      {Value(makeList({"abc", "ab", "été", "etre"})), "Alphabet",
       "[\"ab\", \"abc\", \"etre\", \"été\"]"},
      {Value(makeList({"x", "y"})), "Valeur", "[]"},
      {Value(makeList({1, 2})), "autre", "[]"},
  };
  for (const auto& c : cases) {
    const std::string before = describe(c.list);
    EXPECT_EQ(describe(call("orderArray", {c.list, c.choice})), c.expected) << before;
    EXPECT_EQ(describe(c.list), before);
  }
}

TEST_F(ListTest, RecordOrderings) {
  auto a = makeRecord({{"n", 2}});
  auto b = makeRecord({{"n", 5}, {"id", "b"}});
  auto c = makeRecord({{"n", 5}, {"id", "c"}});
  auto given = makeList({Value(a), Value(b), Value(c)});
  // The given list is emptied by the ordering. The highest number comes first, and of two records
  // with the same number the later one, so "c" stands before "b".
  auto ordered = list(call("objectOrderArray", {Value(given), "n"}));
  EXPECT_TRUE(given->empty());
  EXPECT_EQ(describe(Value(ordered)), "[{n: 5, id: \"c\"}, {n: 5, id: \"b\"}, {n: 2}]");
  // The answer holds copies.
  EXPECT_NE(ordered->at(0).object(), c.get());

  // A new list is needed because the first call emptied the other one. With this third argument
  // the answer runs from 2 up to 5, and equal records keep their given order.
  auto again = makeList({Value(a), Value(b), Value(c)});
  EXPECT_EQ(describe(call("objectOrderArray", {Value(again), "n", "Décroissant"})),
            "[{n: 2}, {n: 5, id: \"b\"}, {n: 5, id: \"c\"}]");

  // Records without a number are placed at random points, and the ordering always ends.
  for (int i = 0; i < 20; ++i) {
    auto mixed = makeList({Value(makeRecord({{"n", "x"}})), Value(makeRecord({})), Value(a)});
    EXPECT_EQ(list(call("objectOrderArray", {Value(mixed), "n"}))->size(), 3u);
  }
}

TEST_F(ListTest, ForEachObjectCollectsTheMemberOfEachRecordAndLaunchesWithIt) {
  std::vector<std::string> calls;
  const Value note = argumentRecorder(calls);
  auto clip = std::make_shared<platform::MovieClip>();
  clip->set("n", "clip");
  // Four of the six items are plain records. The text and the clip are passed over, although the
  // clip does have a member "n".
  const Value items(makeList(
      {Value(makeRecord({{"n", "a"}})), "text", Value(clip), Value(makeRecord({{"m", 1}})),
       Value(makeRecord({{"n", Value(makeList({1, 2}))}})), Value(makeRecord({{"n", 0}}))}));
  // Only plain records count; a missing member is collected as absent.
  EXPECT_EQ(describe(call("forEachObject", {items, "n", note})), "[\"a\", undefined, [1, 2], 0]");
  // Each member is the one leading argument, a list or an empty value included.
  EXPECT_EQ(calls, (std::vector<std::string>{"\"a\" ", "undefined ", "[1, 2] ", "0 "}));

  calls.clear();
  // Without a function the members are collected just the same and nothing is launched; a text in
  // place of the list gives an empty answer.
  EXPECT_EQ(describe(call("forEachObject", {items, "n"})), "[\"a\", undefined, [1, 2], 0]");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(describe(call("forEachObject", {"abc", "n", note})), "[]");
  EXPECT_TRUE(traces().empty());
}
