/*
 * Pins down the two ways that values travel through JSON. The stored form, toStored and
 * fromStored, keeps apart kinds that JSON has no notation for by wrapping them in objects tagged
 * "$t", and it reports what it had to give up. The plain form, parse and stringify, gives tags no
 * meaning and loses such differences. Most checks compare shape(), a text picture of a value with
 * its kinds, because lists and records that are read back are new objects and would not be
 * strictly equal.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/xml/XmlParser.h"
#include "support/ValueShape.h"

using namespace platform;
using testing_support::shape;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct StoredCase {
  const char* name;
  Value value;
  const char* stored;  // the exact stored text
};

}  // namespace

TEST(JsonStored, EveryKindReadsBackAsTheSameKind) {
  auto holes = makeList({1, Value(), makeList({nullptr, "x"}), makeRecord()});
  // The list has items 0 to 3, so putting item 6 stretches it to seven. The holes are stored with
  // the same tag as undefined, which keeps "end" at its place.
  holes->put(6, "end");  // items 4 and 5 are holes
  // Keys that begin with "$" gain one more "$" in the stored text, so a user's key "$t" becomes
  // "$$t" and cannot be taken for a tag. The number 9007199254740993 is 2^53 + 1, which a double
  // cannot hold; it is already 9007199254740992 before it is written.
  const std::vector<StoredCase> cases = {
      {"record keyed like a list", makeRecord({{"1", "b"}, {"0", "a"}}), R"({"1":"b","0":"a"})"},
      {"text zero and number zero", makeList({"0", 0}), R"(["0",0])"},
      {"not a number", kNaN, R"({"$t":"NaN"})"},
      {"infinities", makeList({kInf, -kInf}), R"([{"$t":"Infinity"},{"$t":"-Infinity"}])"},
      {"negative zero", -0.0, "-0.0"},
      {"fractions and exponents", makeList({0.1, 1e21, 1e-7, -2.5, 9007199254740993.0}),
       "[0.1,1e+21,1e-7,-2.5,9007199254740992]"},
      {"undefined and null", makeRecord({{"u", Value()}, {"n", nullptr}}),
       R"({"u":{"$t":"u"},"n":null})"},
      {"nested lists with holes", holes,
       R"([1,{"$t":"u"},[null,"x"],{},{"$t":"u"},{"$t":"u"},"end"])"},
      {"keys that look like tags", makeRecord({{"$t", "NaN"}, {"$", 1}, {"$$x", true}}),
       R"({"$$t":"NaN","$$":1,"$$$x":true})"},
      {"empty values", makeList({"", makeList(), makeRecord(), false}), R"(["",[],{},false])"},
      {"texts with escapes", Value("a\"b\\c\n\t\x01 é€😀"), "\"a\\\"b\\\\c\\n\\t\\u0001 é€😀\""},
      {"undefined alone", Value(), R"({"$t":"u"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json::Written w = Json::toStored(c.value);
    EXPECT_TRUE(w.complete());
    EXPECT_EQ(w.text, c.stored);
    const Json::Parsed back = Json::fromStored(w.text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(shape(back.value), shape(c.value));
  }
}

TEST(JsonStored, ReadsAreFreshCopies) {
  auto inner = makeList({1});
  auto r = makeRecord({{"l", inner}});
  const std::string text = Json::toStored(r).text;
  Value a = Json::fromStored(text).value, b = Json::fromStored(text).value;
  // Two readings of one text share nothing: adding to the list inside a leaves the one inside b
  // with its single item.
  EXPECT_FALSE(strictEquals(a, b));
  Value extra(2);
  a.ptr<Record>()->map().find("l")->ptr<List>()->items().push_back(extra);
  EXPECT_EQ(shape(b), "{l=[n:1]}");
}

TEST(JsonStored, UnstorableValuesAreWrittenAsNullAndReported) {
  auto fn = Function::make0([] {});
  auto r = makeRecord({{"f", fn}, {"l", makeList({1, fn})}, {"ok", "yes"}});
  // The record now contains itself. The writer has to notice that it is already inside this value,
  // or it would never finish.
  r->put("self", r);
  const Json::Written w = Json::toStored(r);
  EXPECT_EQ(w.text, R"({"f":null,"l":[1,null],"ok":"yes","self":null})");
  // Writing goes on past an unstorable part, and each problem names its place by a path such as
  // l[1], the second item of the list under "l".
  EXPECT_EQ(w.problems, (std::vector<std::string>{
                            "Function is not storable at f; written as null",
                            "Function is not storable at l[1]; written as null",
                            "a reference back to an enclosing value at self; written as null"}));
  r->erase("self");  // break the cycle
}

TEST(JsonStored, XmlValuesAreStoredAsTheirText) {
  auto doc = XmlParser::parse(R"(<a id="7"><b>leaf text</b><c><d/></c></a>)");
  ASSERT_TRUE(doc.ok());
  auto r = makeRecord({{"attr", doc.root->attribute("id")},
                       {"leaf", doc.root->children()[0]},
                       {"tree", doc.root->children()[1]}});
  const Json::Written w = Json::toStored(r);
  EXPECT_TRUE(w.complete());
  EXPECT_EQ(shape(Json::fromStored(w.text).value),
            "{attr=t:'7',leaf=t:'leaf text',tree=t:'<c>\n  <d/>\n</c>'}");
}

TEST(JsonStored, StoredTextIsWhatTextsAndKeysReadBackAs) {
  // Bytes that are not valid UTF-8 become the replacement character U+FFFD. The overlong pair C0
  // AF gives two and the encoded surrogate ED A0 80 gives three, while the cut sequence C3 gives
  // one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain \x01 \"é\" \xF0\x9F\x98\x80", "plain \x01 \"é\" \xF0\x9F\x98\x80"},
      {"lone \xFF", "lone \xEF\xBF\xBD"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [text, stored] : cases) {
    EXPECT_EQ(Json::storedText(text), stored) << text;
    // The same text serves as key and as value, because a caller has to look up a repaired key
    // under the name that storedText() predicts.
    const Json::Parsed back =
        Json::fromStored(Json::toStored(makeRecord({{text, Value(text)}})).text);
    ASSERT_TRUE(back.ok()) << text;
    EXPECT_EQ(back.value.get(stored).toText(), stored) << text;
  }
}

TEST(JsonStored, MalformedStoredTextIsAnError) {
  // Syntax errors and well-formed JSON with a wrong tag both end as an error with an undefined
  // value. In the last case the brackets are never closed either, but the depth limit is met first
  // and is what gets reported.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"a":)",
       "parse error at line 1, column 6: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {R"({"$t":"Date"})", R"(malformed value: an unknown tag "Date")"},
      {R"({"$t":"u","x":1})", "malformed value: a tag object with other keys"},
      {R"({"$t":3})", "malformed value: a tag that is not a text"},
      {"",
       "parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {std::string(Json::kMaxDepth + 1, '['), "malformed value: nesting deeper than 512"},
  };
  for (const auto& [text, error] : cases) {
    // Cut to 20 characters, as the nesting case would otherwise fill the output with brackets.
    SCOPED_TRACE(text.substr(0, 20));
    const Json::Parsed p = Json::fromStored(text);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.error, error);
    EXPECT_TRUE(p.value.isUndefined());
  }
}

// Where the reading stopped lies inside the text, also when the text ends too soon.
TEST(JsonStored, CutTextReportsAPlaceInsideIt) {
  // The offset counts the characters read and stops at the text's length. For the five characters
  // of {"a": it is 5, although the message speaks of column 6. In "[1, x]" the x is the fifth
  // character, so the offset is 5 there too.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"", 0}, {"[1,", 3}, {R"({"a":)", 5}, {R"("abc)", 4}, {"[1, x]", 5},
  };
  for (const auto& [text, offset] : cases) {
    SCOPED_TRACE(text);
    const Json::Parsed p = Json::fromStored(text);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.offset, offset);
  }
}

TEST(JsonPlain, ParsesObjectsAsRecordsAndArraysAsLists) {
  const Json::Parsed p =
      Json::parse(R"( {"z": 1, "a": [true, null, "x", 2.5e3, -0], "0": {"$t": "u"}, "z": 3} )");
  ASSERT_TRUE(p.ok()) << p.error;
  // A repeated key keeps its first place and takes the last value; tags mean nothing here.
  EXPECT_EQ(shape(p.value), "{z=n:3,a=[true,null,t:'x',n:2500,n:0],0={$t=t:'u'}}");
  EXPECT_TRUE(p.value.isRecord());
  EXPECT_TRUE(p.value.get("a").isList());
}

TEST(JsonPlain, MalformedTextReportsWhereItStopped) {
  const Json::Parsed p = Json::parse("[1, tru]");
  EXPECT_FALSE(p.ok());
  EXPECT_EQ(p.error,
            "parse error at line 1, column 8: syntax error while parsing value - invalid literal; "
            "last read: '1, tru]'");
  // The reader fails on the closing bracket, where it expected the "e" of "true"; that is the
  // eighth character.
  EXPECT_EQ(p.offset, 8u);
  EXPECT_FALSE(Json::parse("{} x").ok());
  EXPECT_FALSE(Json::parse("{'a': 1}").ok());
}

TEST(JsonPlain, StringifyFollowsTheLanguagesWriter) {
  auto fn = Function::make0([] {});
  // Undefined and functions vanish from a record but become null in a list, where dropping them
  // would shift the later items. NaN and the infinities turn into null, negative zero loses its
  // sign, and a "$t" key is written as it is.
  const std::vector<std::pair<Value, std::string>> cases = {
      {kNaN, "null"},
      {makeList({kInf, -kInf, -0.0, 1e21, 1e-7, 0.1, 100}), "[null,null,0,1e+21,1e-7,0.1,100]"},
      {makeRecord({{"u", Value()}, {"f", fn}, {"n", nullptr}, {"t", "a\"b"}}),
       R"({"n":null,"t":"a\"b"})"},
      {makeList({Value(), fn, "x"}), R"([null,null,"x"])"},
      {makeRecord({{"$t", makeRecord({{"0", "zero"}})}}), R"({"$t":{"0":"zero"}})"},
      {Value(std::string("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\""},
      {true, "true"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Json::stringify(value), text);
}
