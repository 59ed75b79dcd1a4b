// The uses of former names counted with the owner: every former name of the table is an
// operation of the layer that counts itself, and the report after a run of mixed uses.
#include <algorithm>

#include "ObsoleteTest.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

class ObsoleteUseTest : public ObsoleteTest {};

TEST_F(ObsoleteUseTest, EveryFormerNameIsAnOperationThatCountsItself) {
  // The rows that name no operation of the layer, or its current TraceError.
  const std::vector<std::string> notOperations = {"TextNextTransition", "TextTransition",
                                                  "SceneName", "TraceError"};
  int operations = 0;
  for (const std::string& name : layer->ObsoleteFunctionList->keys()) {
    const bool listed =
        std::find(notOperations.begin(), notOperations.end(), name) != notOperations.end();
    const auto* method = layer->classInfo().findMethod(name);
    if (listed) {
      EXPECT_TRUE(!method || name == "TraceError") << name;
      continue;
    }
    ASSERT_TRUE(method) << name;
    ++operations;
    // Called with nothing for each argument it needs: the use is counted before the body.
    try {
      layer->callMethod(name, platform::Args(static_cast<std::size_t>(method->minArgs)));
    } catch (const platform::ScriptError&) {
    }
    EXPECT_GE(uses(name), 1) << name;
  }
  EXPECT_EQ(operations, 115);
  // The two former operations without a row count nothing; the current TraceError neither.
  old("FullStringOrNumber", {makeRecord()});
  old("TraceErreur", {"C", "F", "x"});
  old("TraceError", {"C", "F", "x"});
  for (const char* name : {"FullStringOrNumber", "TraceErreur", "TraceError"})
    EXPECT_FALSE(misc->ObsoletesFunctions->contains(name)) << name;
  old("RefreshAllEvents");
  old("RemoveIntervale", {Value()});
  traces();
}

TEST_F(ObsoleteUseTest, TheUseReportAfterARunOfMixedFormerUses) {
  auto clip = shownClip("clip");
  shownClip("kid", clip);
  old("AddEvents", {clip, makeList({"EF", makeRecord({{"step", log.fn("step")}}), "step"})});
  old("Rebours", {log.fn("later"), 0});
  loop().stepFrame();
  old("Annihilation", {clip});
  old("ChainString", {28});
  old("Extract", {"a,b", ",", 2});
  old("Extract", {"a,b", ",", 1});
  old("PlanBy", {root, "y"});
  traces();
  misc->TraceObsolete();
  const auto lines = traces();
  auto line = [](const std::string& name, int count, const std::string& replacement) {
    return name + "() a été utilisée " + std::to_string(count) + " fois : Il vaut mieux utiliser " +
           replacement;
  };
  const std::string remixed = "la méthode remixée prévue pour la remplacé, pour l'instant nommée ";
  for (const std::string& expected : {
           line("Annihilation", 2, "DestroyElement()"),
           line("AbsolutStop", 2, "TotalStop()"),
           // the clip's registration, and the countdown's own
           line("AddEvents", 2, remixed + "AddEvents2()"),
           // the kid's and the clip's, which hands its entry to RemoveEvents
           line("RemoveAllEvents", 2, remixed + "RemoveEvents2()"),
           // the countdown's end and the clip's entry
           line("RemoveEvents", 2, remixed + "RemoveEvents2()"),
           line("Rebours", 1, "CountdownLaunch()"),
           line("ChainString", 1, "NumberToLetter()"),
           line("Extract", 2, "GetIn()"),
           line("PlanBy", 1, "ViewBy()"),
           line("TabOrdreObjet", 1, "ObjectOrderArray()"),
       })
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  EXPECT_EQ(lines.size(), 4 + misc->ObsoletesFunctions->size());
  EXPECT_EQ(log.count("later"), 1u);
  EXPECT_EQ(log.count("step"), 1u);
}

}  // namespace
