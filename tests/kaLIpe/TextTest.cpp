// Text helpers, called by their alias fields.
#include "ToolkitTest.h"

#include "kaLIpe/Global/Utf8.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::Value;

// The fixture adds nothing of its own; it gives the suite its name. GoogleTest builds a new
// fixture object for each test, so every test starts with its own toolkit in misc.
class TextTest : public ToolkitTest {};

// The counts behave like the number of pieces after a split, less one: "aaaa" holds "aa" twice
// because matches do not overlap, an empty marker cuts "abc" into three letters and gives 2, and
// an empty text with an empty marker gives -1. Pieces are numbered from 1, so 0 and 4 are both out
// of range for "a-b-c".
TEST_F(TextTest, CountsAndPieces) {
  // Expected texts carry their own quotes because describe() adds them, while numbers and
  // undefined stay bare. Padding counts the minus sign as a character, hence "0-5" for -5 at width
  // 3. Accented letters count as one character although they take two bytes in UTF-8: "été" is
  // scrubbed to three blanks, not five.
  check({
      {"findIn", {"a.b.c", "."}, "2"},
      {"findIn", {"abc", "x"}, "0"},
      {"findIn", {"abc", ""}, "2"},
      {"findIn", {"", ""}, "-1"},
      {"findIn", {"", "x"}, "0"},
      {"findIn", {"aaaa", "aa"}, "2"},
      {"findIn", {"été", "é"}, "2"},
      {"findIn", {12.5, "."}, "1"},
      {"getIn", {"a-b-c", "-", 2}, "\"b\""},
      {"getIn", {"a-b-c", "-", 4}, "undefined"},
      {"getIn", {"a-b-c", "-", 0}, "undefined"},
      {"getIn", {"é-è", "-", 2}, "\"è\""},
      {"multipleString", {"ab", 3}, "\"ababab\""},
      {"multipleString", {"ab", 0}, "\"\""},
      {"multipleString", {"ab", -2}, "\"\""},
      {"decadeNumber", {5}, "\"05\""},
      {"decadeNumber", {5, 3}, "\"005\""},
      {"decadeNumber", {12.9}, "\"12\""},
      {"decadeNumber", {123}, "\"123\""},
      {"decadeNumber", {-5, 3}, "\"0-5\""},
      {"reverseString", {"abç"}, "\"çba\""},
      {"nameCase", {"éCOLE"}, "\"École\""},
      {"nameCase", {"œuvre ÇA"}, "\"Œuvre ça\""},
      {"nameCase", {""}, "\"\""},
      {"scrubString", {"été"}, "\"   \""},
      {"scrubString", {"abc", "*"}, "\"***\""},
  });
}

TEST_F(TextTest, RemovalsAndReplacements) {
  // Order matters in the bracket case: "[t]" and "[/t]" are replaced before the single brackets,
  // which then find nothing left. With "[" first, "[t]" would already have become "(t]". An empty
  // entry in a list of replacements does not delete its target, so "-" also turns into "!",
  // whereas leaving the replacement out altogether does delete.
  check({
      {"pop", {"a-b-c", "-"}, "\"abc\""},
      {"pop", {"a-b_c", Value(makeList({"-", "_"}))}, "\"abc\""},
      {"popBetween", {"a(b)c(d)e", "(", ")"}, "\"ace\""},
      {"popBetween", {"a(b)c(d)e", "(", ")", "_"}, "\"a_c_e\""},
      // Markers are not paired: each one switches between kept and replaced text.
      {"popBetween", {"a)b(c", "(", ")"}, "\"ac\""},
      {"characterConversion", {"a-b_c", Value(makeList({"-", "_"})), "+"}, "\"a+b+c\""},
      {"characterConversion",
       {"a-b_c", Value(makeList({"-", "_"})), Value(makeList({"", "!"}))},
       "\"a!b!c\""},
      {"characterConversion", {"a-b", "-"}, "\"ab\""},
      // Targets apply one after the other on the text changed so far.
      {"characterConversion",
       {"[t]x[/t]", Value(makeList({"[t]", "[/t]", "[", "]"})),
        Value(makeList({"<", ">", "(", ")"}))},
       "\"<x>\""},
      {"trimSpace", {"  a b  c "}, "\"a_b__c\""},
      {"trimSpace", {" a b ", "-"}, "\"a-b\""},
      {"trimSpace", {"   "}, "\"\""},
      {"concatUnicite", {"page.xml", ".xml"}, "\"page.xml\""},
      {"concatUnicite", {"page", ".xml"}, "\"page.xml\""},
      {"concatUnicite",
       {"a.php", ".xml", Value(makeList({".xml", ".php", ".txt", "xml="}))},
       "\"a.php\""},
      {"concatUnicite", {"http://x", "?"}, "\"http://x?\""},
      {"concatUnicite", {"http://x?", "?"}, "\"http://x?\""},
  });
}

TEST_F(TextTest, CutsAndGroups) {
  // The ending is added as soon as the text reaches the limit, so "abc" cut at 3 gains dots
  // although nothing is lost, while "ab" stays as it is. With "Fin" the groups are counted from
  // the end and the short one comes first: 1234567 becomes 1, 234, 567. A length that divides
  // evenly gets no leading separator, and a group size of 0 leaves the text alone.
  check({
      {"popAfter", {"one two three", 2, "word"}, "\"one two...\""},
      {"popAfter", {"abc", 3}, "\"abc...\""},
      {"popAfter", {"ab", 3}, "\"ab\""},
      {"popAfter", {"abcde", 0}, "\"...\""},
      {"popAfter", {"été est là", 5, "character", "…"}, "\"été e…\""},
      {"popAfter", {"a. b. c", 2, "sentence", "!"}, "\"a. b!\""},
      {"popAfter", {"a;b;c", 1, ";", ""}, "\"a\""},
      {"characterLoop", {"1234567", 3, " ", "Fin"}, "\"1 234 567\""},
      {"characterLoop", {"1234567", 3, " "}, "\"123 456 7\""},
      {"characterLoop", {"123456", 3, " ", "Fin"}, "\"123 456\""},
      {"characterLoop", {"", 3, " "}, "\"\""},
      {"characterLoop", {"12", 0, " "}, "\"12\""},
  });
}

TEST_F(TextTest, FreeNames) {
  // A number at the end is raised by one, carrying into a new digit when needed (item9 to item10);
  // without one, 1 is appended. A blank before the number is dropped, so "a 7" becomes "a8".
  check({
      {"pasteString", {"name"}, "\"name1\""},
      {"pasteString", {"name1"}, "\"name2\""},
      {"pasteString", {"item9"}, "\"item10\""},
      {"pasteString", {"p09"}, "\"p10\""},
      {"pasteString", {"a12"}, "\"a13\""},
      {"pasteString", {"12"}, "\"13\""},
      {"pasteString", {"a 7"}, "\"a8\""},
      {"pasteString", {""}, "\"1\""},
      {"pasteString", {"é"}, "\"é1\""},
  });
}

TEST_F(TextTest, AlphabeticalCollation) {
  // Pinning the size makes an entry added to or dropped from the table show up here, apart from
  // the ordering cases.
  EXPECT_EQ(misc->AlphabetFullList->size(), 75u);
  // The answer is whichever of the two texts comes first, a shorter text preceding a longer one
  // that it begins. On equal rank the first argument is returned, or the second when the third
  // argument is false; that is why "ñ" wins in both of the last cases.
  check({
      {"orderAlphabet", {"été", "etre"}, "\"etre\""},
      {"orderAlphabet", {"Zoo", "abc"}, "\"abc\""},
      {"orderAlphabet", {"ab", "abc"}, "\"ab\""},
      {"orderAlphabet", {"abc", "ab"}, "\"ab\""},
      {"orderAlphabet", {"abc", "ABC", false}, "\"ABC\""},
      {"orderAlphabet", {"abc", "ABC"}, "\"abc\""},
      // Digits before letters, each accent right after its letter, signs after the letters.
      {"orderAlphabet", {"b", "9"}, "\"9\""},
      {"orderAlphabet", {"ça", "d"}, "\"ça\""},
      {"orderAlphabet", {"ça", "ca"}, "\"ca\""},
      {"orderAlphabet", {"ab c", "abc"}, "\"abc\""},
      {"orderAlphabet", {"z", "!"}, "\"z\""},
      // Characters outside the table rank before every listed one, and equal.
      {"orderAlphabet", {"a", "ñ"}, "\"ñ\""},
      {"orderAlphabet", {"ñ", "ø"}, "\"ñ\""},
      {"orderAlphabet", {"ø", "ñ", false}, "\"ñ\""},
  });
}

TEST_F(TextTest, NearSentences) {
  // The answer is the second text when it is near enough to the first, otherwise the first
  // unchanged. With the default limits the length tips the balance: six foreign letters are still
  // accepted against "abc", seven are not. The two numbers shift that limit, as "maison" and
  // "voiture" show. A null candidate returns the first text.
  check({
      {"nearSentence", {"bonjuor", "bonjour"}, "\"bonjour\""},
      {"nearSentence", {"Bonjour", "bonjour"}, "\"bonjour\""},
      {"nearSentence", {"chat", "chien"}, "\"chien\""},
      {"nearSentence", {"abc", "xyzuvw"}, "\"xyzuvw\""},
      {"nearSentence", {"abc", "xyzuvwt"}, "\"abc\""},
      {"nearSentence", {"maison", "voiture"}, "\"maison\""},
      {"nearSentence", {"maison", "voiture", 1, 6}, "\"voiture\""},
      {"nearSentence", {"mot", Value::null()}, "\"mot\""},
      {"nearSentence", {"le petti chat", "le petit chat"}, "\"le petit chat\""},
      {"nearSentence",
       {"le gros chien noir", "une voiture rouge brillante", 1, 0},
       "\"le gros chien noir\""},
      {"nearSentence", {"a b c d e", "a"}, "\"a b c d e\""},
  });
}

TEST_F(TextTest, SentenceCorrection) {
  // Commas, full stops and question marks lose the blank before them and gain one after; colons
  // and semicolons get one on both sides. A capital follows the full stop, the question mark and
  // the colon but not the semicolon, and other letters are lowered, as in "QUOI".
  check({
      {"correctionSentence", {"  bonjour ,le monde.fin"}, "\"Bonjour, le monde. Fin\""},
      {"correctionSentence", {"note:voir"}, "\"Note : Voir\""},
      {"correctionSentence", {"QUOI ?oui"}, "\"Quoi? Oui\""},
      {"correctionSentence", {"un;deux"}, "\"Un ; deux\""},
      {"correctionSentence", {"été  là"}, "\"Été là\""},
      {"correctionSentence", {""}, "\"\""},
  });
}
