// The toolkit's alias fields: every public operation is reached under its own name and its
// lower-case alias, through one method entry. The table below lists every alias field of
// the toolkit (186).
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "kaLIpe/Global/AliasRule.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace {

// One expected row of the toolkit's method table. Both texts are literals, and the alias is filled
// in each row, while the operation may be empty.
struct AliasField {
  const char* alias;
  const char* operation;  // empty: an internal operation reached only through its alias
};

// Grouped by subject, and the order of the rows has no effect on the tests. Two rows may share an
// operation, as setDirection and setDirectionTo do, but an alias may stand only once. A new alias
// in the toolkit needs a row here and a higher count in the tests below; without the row, the last
// test reports the name as unexpected.
const AliasField kAliasFields[] = {
    // frame and tracing
    {"connexion", "Connexion"},
    {"isKaLIpe", "IsKaLIpe"},
    {"t", "Trace"},
    {"traceAll", "TraceAll"},
    {"traceKeys", "TraceKeys"},
    {"traceObject", "TraceObject"},
    {"traceElement", "TraceElement"},
    {"traceError", "TraceError"},
    {"traceSoftError", "TraceSoftError"},
    {"traceIfNotBe", "TraceIfNotBe"},
    {"traceIfNotKey", "TraceIfNotKey"},
    {"addObsolete", "AddObsolete"},
    {"traceObsolete", "TraceObsolete"},
    {"stopTrace", "Chut"},
    {"crash", "Crash"},
    {"nothing", "Nothing"},
    {"getSceneName", "GetSceneName"},
    {"switchValue", "SwitchValue"},
    // launch elements and deferred calls
    {"launch", "Launch"},
    {"totalLaunch", "TotalLaunch"},
    {"countdownLaunch", "CountdownLaunch"},
    {"instantLaunch", "InstantLaunch"},
    {"waitLaunch", "WaitLaunch"},
    {"timeLaunch", "TimeLaunch"},
    {"addInterval", "AddInterval"},
    {"removeInterval", "RemoveInterval"},
    {"stringOrNumber", "StringOrNumber"},
    {"stringToElement", "StringToElement"},
    // event registry
    {"addEvent", "AddEvents"},
    {"removeEvent", "RemoveEvents"},
    {"refreshAllEvents", "RefreshAllEvents"},
    {"totalRefreshAllEvents", "TotalRefreshAllEvents"},
    {"pauseAllEvents", "PauseAllEvents"},
    {"totalPauseAllEvents", "TotalPauseAllEvents"},
    // frame tweens
    {"next", "Next"},
    {"morphNumber", "MorphNumber"},
    {"bumpNumber", "BumpNumber"},
    {"disappear", "Disappear"},
    {"setNextColor", "SetNextColor"},
    // display elements
    {"newElement", "NewElement"},
    {"setAll", "SetAll"},
    {"setDefault", "SetDefault"},
    {"mathOperator", "MathOperator"},
    {"mathCheck", "MathCheck"},
    {"destroyElement", "DestroyElement"},
    {"cleanElement", "CleanElement"},
    {"getParent", "GetParent"},
    {"getTheChild", "GetTheChild"},
    {"getTotal", "GetTotal"},
    {"getAll", "GetAll"},
    {"getNearValue", "GetNearValue"},
    {"getRealScale", "GetRealScale"},
    {"getScaleWithout", "GetScaleWithout"},
    {"totalIsPlaying", "TotalIsPlaying"},
    // sizing, colours, stacking, timelines
    {"proRataSize", "ProRataSize"},
    {"proRataSizeBy", "ProRataSizeBy"},
    {"setRealScale", "SetRealScale"},
    {"setDirection", "SetDirectionTo"},
    {"setDirectionTo", "SetDirectionTo"},
    {"getDirectionTo", "GetDirectionTo"},
    {"getAngle", "GetAngle"},
    {"getDistance", "GetDistance"},
    {"isInDirection", "IsInDirection"},
    {"angleGoTo", "AngleGoTo"},
    {"applyLinkEffect", "ApplyLinkEffect"},
    {"applyRepulseEffect", "ApplyRepulseEffect"},
    {"keep", "Keep"},
    {"valueBoolean", "ValueBoolean"},
    {"setColor", "SetColor"},
    {"setRandomColor", "SetRandomColor"},
    {"setNearColor", "SetNearColor"},
    {"setDarkerColor", "SetDarkerColor"},
    {"setClearerColor", "SetClearerColor"},
    {"changeView", "ChangeView"},
    {"frontView", "FirstView"},
    {"backView", "LastView"},
    {"viewBy", "ViewBy"},
    {"forEachChild", "ForEachChild"},
    {"addBump", "AddBump"},
    {"randomFrame", "RandomFrame"},
    {"animationScroll", "AnimationScroll"},
    {"totalPlay", "TotalPlay"},
    {"totalStop", "TotalStop"},
    {"totalGotoAndPlay", "TotalGotoAndPlay"},
    {"totalGotoAndStop", "TotalGotoAndStop"},
    {"totalPause", "TotalPause"},
    {"totalSet", "TotalSet"},
    // texts and numbers
    {"getIn", "GetIn"},
    {"findIn", "FindIn"},
    {"multipleString", "MultipleString"},
    {"decadeNumber", "DecadeNumber"},
    {"pop", "Pop"},
    {"popBetween", "PopBetween"},
    {"popAfter", "PopAfter"},
    {"reverseString", "ReverseString"},
    {"nameCase", "NameCase"},
    {"concatUnicite", "ConcatUnicite"},
    {"pasteString", "PasteString"},
    {"trimSpace", "TrimSpace"},
    {"scrubString", "ScrubString"},
    {"characterConversion", "CharacterConversion"},
    {"characterLoop", "CharacterLoop"},
    {"orderAlphabet", "OrderAlphabet"},
    {"nearSentence", "NearSentence"},
    {"correctionSentence", "CorrectionSentence"},
    {"isEven", "IsEven"},
    {"isBetween", "IsBetween"},
    {"numberBetween", "NumberBetween"},
    {"nearEqual", "NearEqual"},
    {"round", "Round"},
    {"equalNear", "EqualNear"},
    {"cutDivision", "CutDivision"},
    {"numberGoTo", "NumberGoTo"},
    {"addBoolean", "AddBoolean"},
    {"random", "Random"},
    {"randomBoolean", "RandomBoolean"},
    {"randomLetters", "RandomLetters"},
    {"randomWord", "RandomWord"},
    {"randomHexadecimal", "RandomHexadecimal"},
    {"getEncryption", "GetEncryption"},
    // type test, lists and records
    {"typeOf", "TypeOf"},
    {"capsuleArray", "CapsuleArray"},
    {"indexOf", "IndexOf"},
    {"pushUnicite", "PushUnicite"},
    {"deleteFromArray", "DeleteFromArray"},
    {"fusionArray", "FusionArray"},
    {"uniciteArray", "UniciteArray"},
    {"getLastOf", "GetLastOf"},
    {"pushAt", "PushAt"},
    {"randomArray", "RandomArray"},
    {"chaosArray", "ChaosArray"},
    {"mostArray", "MostArray"},
    {"averageArray", "AverageArray"},
    {"orderArray", "OrderArray"},
    {"rythmArray", "RythmArray"},
    {"forEachObject", "ForEachObject"},
    {"objectOrderArray", "ObjectOrderArray"},
    {"lengthObject", "LengthObject"},
    {"getKeys", "GetKeys"},
    {"isKey", "IsKey"},
    {"getOn", "GetOn"},
    {"keyByValue", "KeyByValue"},
    {"findInObject", "FindInObject"},
    {"randomKey", "RandomKey"},
    {"cloneObject", "CloneObject"},
    {"pushObject", "PushObject"},
    {"multiPushObject", "MultiPushObject"},
    {"totalNull", "TotalNull"},
    {"totalModif", "TotalModif"},
    {"totalChangeObject", "TotalChangeObject"},
    {"forEachKey", "ForEachKey"},
    {"find", "Find"},
    // codecs
    {"stringToName", "StringToName"},
    {"nameToString", "NameToString"},
    {"stringToSpecial", "StringToSpecial"},
    {"specialToString", "SpecialToString"},
    {"getToObject", "GetToObject"},
    {"objectToGet", "ObjectToGet"},
    {"objectToXML", "ObjectToXML"},
    {"stringToKey", "StringToKey"},
    {"arrayToElement", "ArrayToElement"},
    {"elementToArray", "ElementToArray"},
    {"elementToString", "ElementToString"},
    {"elementToData", "ElementToData"},
    {"elementToElement", "ElementToElement"},
    {"valueOrElement", "ValueOrElement"},
    {"labelsToArray", "LabelsToArray"},
    {"stringToClass", "StringToClass"},
    {"elementToClass", "ElementToClass"},
    {"arrayToObject", "ArrayToObject"},
    {"objectToArray", "ObjectToArray"},
    {"objectToOrderArray", "ObjectToOrderArray"},
    {"stringToStrings", "StringToStrings"},
    {"numberInString", "NumberInString"},
    {"numberToLetter", "NumberToLetter"},
    {"numberToHexa", "NumberToHexa"},
    {"hexaToNumber", "HexaToNumber"},
    {"colorToPercent", "ColorToPercent"},
    {"numberToTime", "NumberToTime"},
    {"timeToNumber", "TimeToNumber"},
    // expression evaluator
    {"eval", "Eval"},
    // internal operations reached only through their alias
    {"nodeNumber", ""},
    {"setStringPrototype", ""},
    {"setNumberPrototype", ""},
    {"setArrayPrototype", ""},
    {"setClipPrototype", ""},
};

}  // namespace

// Checks the naming rule by itself, on plain names and without the method table, so a failure here
// points to the rule and a failure in the tests below to the registration.
TEST(AliasRule, LowersTheFirstLetterButForItsExceptions) {
  // The cases cover four outcomes: the plain rule (DecadeNumber gives decadeNumber), aliases of a
  // different wording (Chut gives stopTrace), one operation with two aliases, and names that get
  // none. T belongs to the last kind: its lower-case form "t" is already the alias of Trace.
  struct Case {
    const char* operation;
    // An empty list means that the operation has no alias. The lists are compared as vectors, so
    // the order counts too: setDirection comes before setDirectionTo.
    std::vector<std::string> aliases;
  } cases[] = {
      {"DecadeNumber", {"decadeNumber"}},
      {"AddEvents", {"addEvent"}},
      {"RemoveEvents", {"removeEvent"}},
      {"Trace", {"t"}},
      {"Chut", {"stopTrace"}},
      {"FirstView", {"frontView"}},
      {"LastView", {"backView"}},
      {"SetDirectionTo", {"setDirection", "setDirectionTo"}},
      {"XMLToObject", {}},
      {"KeyByName", {}},
      {"ShortLaunch_Trace", {}},
      {"T", {}},
      {"Tn", {}},
      {"randomInt", {}},
      {"allKeys", {}},
  };
  // The operation is added to the message because a failed comparison alone would show two lists
  // and not the name they belong to.
  for (const auto& c : cases) EXPECT_EQ(kaLIpe::aliasFields(c.operation), c.aliases) << c.operation;
}

// Goes from the table to the registry: whatever is listed must be found. The next test goes the
// other way, and only the two together show that the table and the registry agree.
TEST(AliasTable, ReachesEveryOperationUnderItsAlias) {
  // Checks the number of rows, while the set at the end checks that they differ. A row lost and
  // another doubled would keep this count and fail there.
  ASSERT_EQ(std::size(kAliasFields), 186u);
  // The names are looked up in the class description, so no toolkit object has to be created.
  const platform::ClassInfo& info = kaLIpe::MiscTools::staticClassInfo();
  std::set<std::string> aliases;
  for (const AliasField& f : kAliasFields) {
    aliases.insert(f.alias);
    const auto* viaAlias = info.findMethod(f.alias);
    // Asserted and not just expected, because the pointer is dereferenced below. The first missing
    // alias therefore ends the test, and later rows are not reported in that run.
    ASSERT_NE(viaAlias, nullptr) << "no alias field " << f.alias;
    // Looks at the first character, which is the terminating zero for "". Such rows, like
    // nodeNumber, have no second name to compare with, so being found is all that is asked of
    // them.
    if (*f.operation) {
      // Compares addresses: both names must lead to the very same entry. Two separate entries
      // calling the same code would fail, as would an operation that is not registered under its
      // own name, because the alias was found above.
      EXPECT_EQ(viaAlias, info.findMethod(f.operation)) << f.alias << " is not " << f.operation;
      // The shared entry carries the operation's name, not the alias: looking up "t" gives an
      // entry named "Trace".
      EXPECT_EQ(viaAlias->name, f.operation);
    }
  }
  // Doubles collapse in the set, so 186 rows with one repeated alias would leave 185.
  EXPECT_EQ(aliases.size(), 186u) << "an alias is listed twice";
}

// Catches an alias that was registered without a row in the table, which the test above cannot
// notice because it looks up listed names only.
TEST(AliasTable, RegistersNoOtherLowerCaseNames) {
  // Lower-case names in the table are alias fields or operations whose own names are lower
  // case; the operations without alias have none.
  const std::set<std::string> ownLowerCase = {"randomInt", "chaosArrayByInt", "allKeys",
                                              "setStandardPrototype"};
  std::set<std::string> aliases;
  for (const AliasField& f : kAliasFields) aliases.insert(f.alias);
  for (const std::string& name : kaLIpe::MiscTools::staticClassInfo().ownMethodNames()) {
    // The emptiness test has to come first, before the first character is read. Just the letters a
    // to z count as lower case here; operations under their capitalised names are passed over.
    if (name.empty() || !(name[0] >= 'a' && name[0] <= 'z')) continue;
    // A name in neither set is either a new alias that needs a row above or a new operation of
    // lower-case name that belongs in ownLowerCase.
    EXPECT_TRUE(aliases.count(name) || ownLowerCase.count(name)) << name;
  }
  const auto& info = kaLIpe::MiscTools::staticClassInfo();
  // These are names that lowering the first letter would produce for operations without alias:
  // XMLToObject would give "xMLToObject", and KeyByName "keyByName".
  for (const char* none : {"tn", "td", "tr", "xMLToObject", "keyByName", "objectByKey"})
    EXPECT_EQ(info.findMethod(none), nullptr) << none;
  // The lookup must respect case: "t" leads to Trace, while "T" must lead elsewhere. A lookup that
  // ignored case would merge the two.
  EXPECT_EQ(info.findMethod("t"), info.findMethod("Trace"));
  EXPECT_NE(info.findMethod("T"), info.findMethod("Trace"));
}
