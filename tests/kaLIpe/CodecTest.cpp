// Codecs: the name and symbol codecs over every character of their tables, query texts,
// number codecs, numbers in texts, ordering records into lists, display paths, descriptors,
// links and classes by name.
#include <cmath>

#include "LinkedToolkitTest.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/Timeline.h"
#include "platform/value/ClassRegistry.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Value;
namespace utf8 = kaLIpe::utf8;

namespace {

// Takes the entries of the table's "Back" list in their own order. An entry is a whole character
// that may span several UTF-8 bytes, hence strings and not single chars.
std::vector<std::string> charactersOf(const Value& table) {
  std::vector<std::string> out;
  for (const Value& c : kaLIpe::itemsOf(table.get("Back"))) out.push_back(c.toText());
  return out;
}

}  // namespace

class CodecTest : public LinkedToolkitTest {};

TEST_F(CodecTest, NameCodecExamples) {
  // Each row holds a method, its arguments and the described result, where texts keep their
  // quotes. The flag true also codes accents: ù becomes __u3__, while without it ù passes through
  // unchanged and __e1__ is not decoded. Neighbouring codes share no underscores, so \r\n gives
  // __RETCR____RETCN__ with four in the middle.
  check({
      {"stringToName",
       {"Où est-il ?", true},
       "\"O__u3____SPACE__est__MOINS__il__SPACE____INTER__\""},
      {"stringToName", {"Où est-il ?"}, "\"Où__SPACE__est__MOINS__il__SPACE____INTER__\""},
      {"nameToString",
       {"O__u3____SPACE__est__MOINS__il__SPACE____INTER__", true},
       "\"Où est-il ?\""},
      {"nameToString", {"a__ET__b"}, "\"a&b\""},
      {"nameToString", {"__e1__"}, "\"__e1__\""},
      {"nameToString", {"__e1__", true}, "\"é\""},
      {"stringToName", {"l’été\r\n", true}, "\"l__GUILLa____e1__t__e1____RETCR____RETCN__\""},
  });
}

TEST_F(CodecTest, NameCodecRoundTripsOverEveryCharacter) {
  const auto names = charactersOf(Value(misc->ConversionNameList));
  const auto accents = charactersOf(Value(misc->ConversionNameAccentList));
  // The sizes are asserted first because a short or empty table would make the loops below pass
  // while testing little or nothing.
  ASSERT_EQ(names.size(), 28u);
  ASSERT_EQ(accents.size(), 27u);
  std::string all;
  for (const auto& c : names) all += c;
  for (const auto& c : accents) all += c;
  // These texts try to fool the decoder. "?ET?" becomes __INTER__ET__INTER__, which also contains
  // __ET__ across two codes; replacing code by code over the whole text could read an & there.
  // "_._" and "a_.b" put literal underscores right beside a code.
  std::vector<std::string> texts = {all, "?ET?", ".POINT.", "ÉE1é", "_._", "a_.b"};
  // Having each character twice catches a conversion that stops at the first occurrence; the
  // accent rows below also put it at both ends.
  for (const auto& c : names) texts.push_back("a" + c + "b" + c);
  for (const auto& c : accents) texts.push_back(c + "x" + c);
  for (const bool withAccents : {true, false}) {
    for (const auto& text : texts) {
      SCOPED_TRACE(text + (withAccents ? " with accents" : ""));
      const std::string name = misc->StringToName(text, withAccents);
      // The cast is needed because isalnum is undefined for negative chars. Bytes from 0x80 up are
      // accepted because accents remain as raw UTF-8 when the flag is false.
      for (char c : name)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                    static_cast<unsigned char>(c) >= 0x80)
            << name;
      if (withAccents) {
        for (const auto& a : accents) EXPECT_FALSE(utf8::contains(name, a));
      }
      // Decoding takes the same flag as coding. A name made with accents and read without them
      // would keep codes such as __e1__.
      EXPECT_EQ(misc->NameToString(name, withAccents), text);
    }
  }
}

TEST_F(CodecTest, SymbolCodecRoundTripsOverEveryCharacter) {
  const auto characters = charactersOf(Value(misc->ConversionSpecialList));
  ASSERT_EQ(characters.size(), 127u);
  std::string all;
  for (const auto& c : characters) all += c;
  // The second text already contains something that looks like an entity. Its & has to be coded
  // too, or &eacute; would come back as é.
  for (const std::string& text : {all, std::string("é & <b> &eacute; ok"), std::string("plain")}) {
    const std::string symbols = misc->StringToSpecial(text);
    EXPECT_EQ(misc->SpecialToString(symbols), text);
  }
  EXPECT_EQ(misc->StringToSpecial("é & <b>"), "&eacute; &amp; &lt;b&gt;");
  // Decoding is a single pass: the & produced from &amp; is not joined to "eacute;" for a second
  // reading. Without its semicolon, &eacute stays plain text.
  EXPECT_EQ(misc->SpecialToString("&amp;eacute; &eacute"), "&eacute; &eacute");
}

TEST_F(CodecTest, QueryTexts) {
  // A key without a separator gets the text "undefined", and an empty value reads as 0. In "k=v=w"
  // what follows the second = is dropped, a repeated key keeps its last value, and a trailing &
  // adds an empty key. Empty separators fall back to & and =. With the last flag, splitting comes
  // before decoding, so __ET__ inside a value yields an & that splits nothing. Going out, numbers
  // are not escaped: -1.5 keeps its minus sign and its dot.
  check({
      {"getToObject", {"a=1&b=x&c"}, "{a: 1, b: \"x\", c: \"undefined\"}"},
      {"getToObject", {"n="}, "{n: 0}"},
      {"getToObject", {"a:1;b:2", ";", ":"}, "{a: 1, b: 2}"},
      {"getToObject", {"a=1&b=2", "", ""}, "{a: 1, b: 2}"},
      {"getToObject", {"k=v=w&k2= 3 "}, "{k: \"v\", k2: 3}"},
      {"getToObject", {"a=1&a=2&"}, "{a: 2, : \"undefined\"}"},
      {"getToObject", {"q=x__SPACE__y__ET__z__e1__", "&", "=", true}, "{q: \"x y&zé\"}"},
      {"getToObject", {"q=x__SPACE__y"}, "{q: \"x__SPACE__y\"}"},
      {"objectToGet", {Value(makeRecord())}, "\"\""},
      {"objectToGet", {Value(makeRecord({{"a", 1}, {"b", "x y"}}))}, "\"a=1&b=x y\""},
      {"objectToGet",
       {Value(makeRecord({{"a", 1}, {"b", "x y"}})), "&", "=", true},
       "\"a=1&b=x__SPACE__y\""},
      {"objectToGet",
       {Value(makeRecord({{"a", -1.5}, {"b", "é=&"}})), ";", ":", true},
       "\"a:-1.5;b:__e1____EGAL____ET__\""},
      {"objectToGet", {Value(makeRecord({{"a", 1}, {"b", 2}})), "", ""}, "\"a=1&b=2\""},
  });
  // Escaped, any text goes there and back.
  auto record = makeRecord({{"id", 12}, {"name", "Été à l'Île, n°3 : 50% & \"plus\" = ?"}});
  const std::string query = misc->ObjectToGet(Value(record), "&", "=", true);
  // Comparing descriptions checks types as well as contents: 12 must return as a number and the
  // name as a quoted text.
  EXPECT_EQ(describe(Value(misc->GetToObject(query, "&", "=", true))), describe(Value(record)));
}

TEST_F(CodecTest, NumberCodecs) {
  // The argument's type picks the direction of numberToLetter. Letters have no zero digit: they
  // count from a = 1 to z = 26, so 52 is "az" (1*26 + 26), 702 is "zz" (26*26 + 26) and 703 needs
  // a third letter. Fractions are rounded first: 27.6 becomes 28, "ab". In a custom list the first
  // symbol is worth 1, so with "0" and "1" the number 3 is 1*2 + 1, "00". By contrast,
  // timeToNumber drops the fraction, and numberToHexa clamps to the range 0 to F.
  check({
      {"numberToLetter", {0}, "\"_ZERO_\""},
      {"numberToLetter", {0.4}, "\"_ZERO_\""},
      {"numberToLetter", {1}, "\"a\""},
      {"numberToLetter", {26}, "\"z\""},
      {"numberToLetter", {27}, "\"aa\""},
      {"numberToLetter", {28}, "\"ab\""},
      {"numberToLetter", {52}, "\"az\""},
      {"numberToLetter", {53}, "\"ba\""},
      {"numberToLetter", {702}, "\"zz\""},
      {"numberToLetter", {703}, "\"aaa\""},
      {"numberToLetter", {-5}, "\"NEG_e\""},
      {"numberToLetter", {27.6}, "\"ab\""},
      {"numberToLetter", {"ab"}, "28"},
      {"numberToLetter", {"NEG_e"}, "-5"},
      {"numberToLetter", {"_ZERO_"}, "0"},
      {"numberToLetter", {"zz"}, "702"},
      {"numberToLetter", {3, Value(makeList({"0", "1"}))}, "\"00\""},
      {"numberToLetter", {"00", Value(makeList({"0", "1"}))}, "3"},
      // One symbol counts in unary.
      {"numberToLetter", {3, Value(makeList({"é"}))}, "\"ééé\""},
      {"numberToLetter", {-2, Value(makeList({"é"}))}, "\"NEG_éé\""},
      {"numberToLetter", {"ééé", Value(makeList({"é"}))}, "3"},
      {"numberToHexa", {20}, "\"F\""},
      {"numberToHexa", {-1}, "\"0\""},
      {"numberToHexa", {10}, "\"A\""},
      {"hexaToNumber", {"a"}, "-1"},
      {"hexaToNumber", {"A"}, "10"},
      {"hexaToNumber", {"G"}, "-1"},
      {"colorToPercent", {"FF0000"}, "33"},
      {"colorToPercent", {"FFFFFF"}, "100"},
      {"colorToPercent", {"000"}, "0"},
      {"numberToTime", {3725}, "{seconds: 5, minutes: 2, hours: 1}"},
      {"timeToNumber", {Value(makeRecord({{"seconds", 5}, {"minutes", 2}, {"hours", 1}}))}, "3725"},
      {"timeToNumber", {5, 2, 1}, "3725"},
      {"timeToNumber", {5.7}, "5"},
  });
  // The values sit on both sides of a change in letters or length: 702 is "zz" and 703 "aaa",
  // 18278 (26 + 676 + 17576) is "zzz" and 18279 "aaaa". The inner call makes the letters and the
  // outer one reads them back.
  for (int n : {1, 25, 26, 27, 675, 676, 677, 702, 703, 18278, 18279, 123456})
    EXPECT_EQ(misc->NumberToLetter(misc->NumberToLetter(n)).toNumber(), n) << n;
  // Beyond exact integers the letters are approximate but stay letters.
  const std::string far = misc->NumberToLetter(1e20).toText();
  // Fourteen letters reach about 6.7e19 and fifteen about 1.7e21, so 1e20 needs fifteen.
  EXPECT_EQ(far.size(), 15u);
  EXPECT_EQ(far.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << far;
  EXPECT_TRUE(traces().empty());
  const auto notANumber =
      errorBlock("MiscTools", "ChainString",
                 {"Le premier argument doit être un nombre entier ou une chaine de caractere."});
  // Each pass expects exactly one error block, which works because traces() hands over what was
  // written since its previous call. The infinities are numbers by type but have no finite digits,
  // so they are refused like the boolean.
  for (const Value& v : {Value(true), Value(INFINITY), Value(-INFINITY)}) {
    SCOPED_TRACE(describe(v));
    EXPECT_TRUE(misc->NumberToLetter(v).isUndefined());
    EXPECT_EQ(traces(), notANumber);
  }
  // Unary letters are as many as the number: a million at the most.
  const Value one(makeList({"I"}));
  // The limit is inclusive: a million symbols pass in both directions, and 1e6 + 1 below is the
  // first whole number refused.
  EXPECT_EQ(misc->NumberToLetter(1e6, one).toText(), std::string(1000000, 'I'));
  EXPECT_EQ(misc->NumberToLetter(std::string(1000000, 'I'), one).toNumber(), 1e6);
  EXPECT_TRUE(traces().empty());
  for (double v : {1e6 + 1, -1e15, 1e300}) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(misc->NumberToLetter(v, one).isUndefined());
    // The message shows the absolute value, so -1e15 is reported without its sign.
    EXPECT_EQ(traces(), errorBlock("MiscTools", "ChainString",
                                   {"Le nombre " + Value(std::abs(v)).toText() +
                                    " demande plus de 1000000 chiffres."}));
  }
}

TEST_F(CodecTest, TextsAndNumbers) {
  // A text without digits gives 0, while two separate numbers give NaN instead of the first one or
  // a joined 12. stringToStrings lists every run of neighbouring characters by starting position,
  // n(n+1)/2 of them: 6 for "été", cut by character and not by byte, with the repeated "é" kept.
  check({
      {"numberInString", {"page 12"}, "12"},
      {"numberInString", {"v12b"}, "12"},
      {"numberInString", {"abc"}, "0"},
      {"numberInString", {"12 pages 3", false}, "12"},
      {"numberInString", {"a 1 2"}, "NaN"},
      {"stringToStrings", {"abc"}, "[\"a\", \"ab\", \"abc\", \"b\", \"bc\", \"c\"]"},
      {"stringToStrings", {"été"}, "[\"é\", \"ét\", \"été\", \"t\", \"té\", \"é\"]"},
  });
}

TEST_F(CodecTest, RecordsIntoLists) {
  auto record = makeRecord({{"a", Value(makeRecord({{"Numero", 3}}))},
                            {"b", Value(makeRecord({{"Numero", 1}}))},
                            {"c", Value(makeRecord({{"x", 1}}))},
                            {"d", Value(makeRecord({{"Numero", "2"}}))},
                            {"e", Value::null()},
                            {"f", Value(makeRecord({{"Numero", 0}}))}});
  // Numero is the default sort key. The text "2" sorts by its numeric value between 1 and 3, and
  // the null entry is dropped. A missing Numero and a Numero of 0 both go to the end, in record
  // order.
  EXPECT_EQ(describe(Value(misc->ObjectToArray(Value(record)))),
            "[{Numero: 1}, {Numero: \"2\"}, {Numero: 3}, {x: 1}, {Numero: 0}]");
  auto nested = makeRecord({{"a", Value(makeRecord({{"p", Value(makeRecord({{"n", 2}}))}}))},
                            {"b", Value(makeRecord({{"p", Value(makeRecord({{"n", 1}}))}}))}});
  // The second argument can be a dotted path, followed here through p to n.
  EXPECT_EQ(describe(Value(misc->ObjectToArray(Value(nested), "p.n"))),
            "[{p: {n: 1}}, {p: {n: 2}}]");
  auto byKey = makeRecord({{"abc", 1}, {"a", 2}, {"ab", 0}, {"abcd", 4}});
  // The keys decide the order, but the list holds their values: abcd, abc, a give 4, 1, 2. The
  // entry whose value is 0 is left out in both orders.
  EXPECT_EQ(describe(Value(misc->ObjectToOrderArray(Value(byKey)))), "[4, 1, 2]");
  EXPECT_EQ(describe(Value(misc->ObjectToOrderArray(Value(byKey), "Alphabet"))), "[2, 1, 4]");
  EXPECT_TRUE(traces().empty());
}

TEST_F(CodecTest, RecordsMadeFromClassLists) {
  rt().classes().add("test.Holder", &platform::Record::staticClassInfo(),
                     [](const platform::Args& a) {
                       // The first constructor argument shows up as "made". An object built
                       // without one stays empty, which lets the result show what ArrayToObject
                       // passed on.
                       auto r = makeRecord();
                       if (!a.empty()) r->put("made", a[0]);
                       return r;
                     });
  const Value holder = misc->StringToClass("test.Holder");
  // An entry is a name, a class, an optional argument and an optional list of children built the
  // same way. "two" has an undefined argument, so it gets no "made", just its child "in". "bad"
  // gives a class name in place of a class: it is traced and skipped, and the other entries still
  // stand.
  auto out = misc->ArrayToObject(
      Value(makeList({Value(makeList({"one", holder, "x"})),
                      Value(makeList({"two", holder, Value(),
                                      Value(makeList({Value(makeList({"in", holder, 2}))}))})),
                      Value(makeList({"bad", "test.Holder"}))})));
  EXPECT_EQ(describe(out), "{one: {made: \"x\"}, two: {in: {made: 2}}}");
  EXPECT_EQ(traces(), errorBlock("WorldToools", "ArrayToObject",
                                 {"L'indicateur du type doit être une classe et non un string."}));
}

TEST_F(CodecTest, ClassesByName) {
  rt().classes().add("Thing", &platform::Record::staticClassInfo(), {});
  EXPECT_EQ(misc->StringToClass("Thing").toText(), "[class Thing]");
  EXPECT_TRUE(misc->StringToClass("x.Nothing").isNull());
  EXPECT_EQ(traces(), errorBlock("MiscTools", "ClasseIs", {"La classe x.Nothing n'existe pas."}));
  // A second argument of false silences the trace but still returns null. The empty traces() at
  // the end of the test confirms the silence.
  EXPECT_TRUE(misc->StringToClass("x.Nothing", false).isNull());
  rt().classes().add("MovieClip", &platform::MovieClip::staticClassInfo(), {});
  EXPECT_EQ(misc->ElementToClass(Value(root)).toText(), "[class MovieClip]");
  EXPECT_TRUE(misc->ElementToClass(Value()).isNull());
  EXPECT_TRUE(traces().empty());
}

TEST_F(CodecTest, DisplayPathsAndDescriptors) {
  auto a = std::make_shared<platform::MovieClip>(), b = std::make_shared<platform::MovieClip>(),
       c = std::make_shared<platform::MovieClip>();
  a->setName("a");
  b->setName("b");
  c->setName("c");
  root->addChild(a);
  a->addChild(b);
  b->addChild(c);
  EXPECT_EQ(misc->ElementToString(Value(c)).toText(), "a.b.c");
  EXPECT_EQ(describe(misc->ElementToArray(Value(c))), "[\"a\", \"b\", \"c\"]");
  // Under a root of another name, the root's name comes first.
  root->setName("main");
  EXPECT_EQ(misc->ElementToString(Value(c)).toText(), "main.a.b.c");
  // The second argument replaces the linked root as the end of the climb, and its own name is part
  // of the path.
  EXPECT_EQ(misc->ElementToString(Value(c), Value(b)).toText(), "b.c");
  // Off the tree, the walk ends at the top.
  auto loose = std::make_shared<platform::MovieClip>();
  loose->setName("loose");
  EXPECT_EQ(misc->ElementToString(Value(loose)).toText(), "loose");
  // This toolkit is created without a root link, so with no second argument it has nowhere to
  // stop: the result is null and the error is traced.
  auto unlinked = kaLIpe::MiscTools::create();
  EXPECT_TRUE(unlinked->ElementToString(Value(c)).isNull());
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "ElementToArray",
                       {"Vous ne pouvez pas faire un appel de recherche sans indiquer la racine ( "
                        "Second argument )",
                        "si le script n'a pas établie sa connexion avec RootLink."}));

  c->setX(10);
  c->setY(20);
  c->setAlpha(0.5);
  // Without a list of names a fixed set of display properties is written, followed by Class and
  // Nom.
  EXPECT_EQ(misc->ElementToData(Value(c)),
            "x=10&y=20&width=0&height=0&rotation=0&alpha=0.5&Class=MovieClip&Nom=c");
  c->set("tag", "t");
  // A given list replaces that set and may name members added at run time, such as "tag". Class
  // and Nom are still appended.
  EXPECT_EQ(misc->ElementToData(Value(c), Value(makeList({"x", "tag"})), ";", ":"),
            "x:10;tag:t;Class:MovieClip;Nom:c");
}

TEST_F(CodecTest, LinksAndMembers) {
  auto r = makeRecord({{"k", 5}});
  // The two methods fall back differently. elementToElement follows a record with Cible and gives
  // undefined when the member or its name is missing, but returns values without Cible unchanged.
  // valueOrElement returns the holder itself when the member is missing, and does not look into
  // texts: "k" with "length" stays "k".
  check({
      {"elementToElement", {Value(makeRecord({{"Cible", Value(r)}, {"Name", "k"}}))}, "5"},
      {"elementToElement", {Value(makeRecord({{"Cible", Value(r)}, {"Nom", "k"}}))}, "5"},
      {"elementToElement", {Value(makeRecord({{"Cible", Value(r)}, {"Nom", "z"}}))}, "undefined"},
      {"elementToElement", {Value(makeRecord({{"Cible", Value(r)}}))}, "undefined"},
      {"elementToElement", {Value(makeRecord())}, "{}"},
      {"elementToElement", {"text"}, "\"text\""},
      {"valueOrElement", {Value(r), "k"}, "5"},
      {"valueOrElement", {Value(r), "z"}, "{k: 5}"},
      {"valueOrElement", {"k", "length"}, "\"k\""},
  });
}

TEST_F(CodecTest, FrameLabels) {
  auto timeline = std::make_shared<platform::Timeline>(10);
  timeline->addLabel("open", 1);
  timeline->addLabel("CLOSE", 5);
  auto clip = platform::MovieClip::create(timeline);
  EXPECT_EQ(describe(Value(misc->LabelsToArray(Value(clip)))), "[\"open\", \"CLOSE\"]");
  EXPECT_EQ(describe(Value(misc->LabelsToArray(Value(clip), "frame"))), "[1, 5]");
  // The flag capitalises the first letter and lowers the rest, so "CLOSE" becomes "Close".
  EXPECT_EQ(describe(Value(misc->LabelsToArray(Value(clip), "name", true))),
            "[\"Open\", \"Close\"]");
  // An object without labels gives an empty list, not an error.
  EXPECT_EQ(describe(Value(misc->LabelsToArray(Value(makeRecord())))), "[]");
}
