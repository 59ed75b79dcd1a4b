// The expression evaluator: the calls a script names, from the evaluation root and the
// registered definitions, and the statements it recognises without running them.
#include <string>
#include <vector>

#include "ToolkitTest.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

const std::string kSecondLine =
    "mais ce mot-clé n'a pas encore été intégré à l'Eval ce qui ne permet pas à la";

std::vector<std::string> keywordBlock(const std::string& keyword, const std::string& line) {
  return errorBlock("MiscTools", "Eval",
                    {"Le code a détecté le mot-clé : «" + keyword + "»", kSecondLine,
                     "ligne «" + line + "» de se lancer correctement."});
}

}  // namespace

class EvalTest : public ToolkitTest {
 protected:
  EvalTest() {
    for (const char* name : {"f", "a", "b", "c"}) root->put(name, recorder(name));
    root->put("menu", Value(makeRecord({{"open", recorder("menu.open")}})));
    root->put("x", Value(makeRecord({{"y", 5}})));
    root->put("fails", Value(platform::Function::make(
                           [](const Args&) -> Value { throw platform::ScriptError("broken"); })));
    traces();
  }

  // A function that writes its name and arguments to the call log.
  Value recorder(const std::string& name) {
    return Value(platform::Function::make([this, name](const Args& a) {
      calls.push_back(name + describe(Value(makeList(std::vector<Value>(a.begin(), a.end())))));
      return Value();
    }));
  }

  std::shared_ptr<platform::Record> root = makeRecord({});
  std::vector<std::string> calls;
};

TEST_F(EvalTest, RunsTheCallsTheScriptNames) {
  struct Case {
    const char* script;
    std::vector<std::string> calls;
  } cases[] = {
      {"menu.open(1, \"a\")", {"menu.open[1, \"a\"]"}},
      {"f()", {"f[]"}},
      {"f(,2)", {"f[0, 2]"}},
      {"a(1); b(2)", {"a[1]", "b[2]"}},
      {"  f ( 'it' , x.y , 0x10 )", {"f[\"it\", 5, 16]"}},
      {"f('a''b')", {"f[\"ab\"]"}},
      {";;;", {}},
      {"f", {}},
      {"f(1,2,3,4,5,6,7,8,9,10)", {"f[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]"}},
      {"f(1,2,3,4,5,6,7,8,9,10,11)", {}},
      {"fails(); c()", {"c[]"}},
  };
  for (const auto& c : cases) {
    calls.clear();
    misc->callMethod("eval", {c.script, Value(root)});
    EXPECT_EQ(calls, c.calls) << c.script;
  }
}

TEST_F(EvalTest, StatementsWithKeywordsAreReportedAndNotRun) {
  struct Case {
    const char* script;
    std::vector<std::string> calls;
    std::vector<std::string> traces;
  } cases[] = {
      {"var x = 1", {}, keywordBlock("var", "var x = 1")},
      {"if(a){b()}", {}, keywordBlock("if", "if(a)")},
      {"if(a){b()};c()", {"c[]"}, keywordBlock("if", "if(a)")},
      {"while(a){b();c()}a()", {"a[]"}, keywordBlock("while", "while(a)")},
      {"information(1)", {}, keywordBlock("for", "information(1)")},
      {"f(a == b)", {}, keywordBlock("=", "f(a == b)")},
      {"function g(){f()}", {}, keywordBlock("function", "function g()")},
  };
  for (const auto& c : cases) {
    calls.clear();
    misc->Eval(c.script, Value(root));
    EXPECT_EQ(calls, c.calls) << c.script;
    EXPECT_EQ(traces(), c.traces) << c.script;
  }
}

TEST_F(EvalTest, AStatementKindRunsItsHandlerWhenTheObjectHasOne) {
  std::vector<std::string> handled;
  misc->set("Eval_CreationVariable", Value(platform::Function::make([&](const Args& a) {
              handled.push_back(describe(a.at(0)));
              return Value();
            })));
  misc->Eval("var x = 1;if(a){var y;b()}", Value(root));
  // The block's head holds "if", which comes first in the table: no handler for it.
  EXPECT_EQ(handled, (std::vector<std::string>{"\"var x = 1\""}));
  EXPECT_EQ(traces(), keywordBlock("if", "if(a)"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EvalTest, ReachesOnlyTheRootsPathsAndRegisteredDefinitions) {
  rt().classes().add("test.EvalProbe", &platform::Record::staticClassInfo(), nullptr);
  misc->Eval("f(test.EvalProbe); f(list)",
             Value(makeRecord({{"f", recorder("f")}, {"list", Value(makeList({1}))}})));
  EXPECT_EQ(calls, (std::vector<std::string>{"f[[class EvalProbe]]", "f[[1]]"}));
  traces();

  // The toolkit's own operations are not names of the root: nothing runs but the report.
  calls.clear();
  misc->Eval("Trace('x'); f(nope)", Value(root));
  EXPECT_EQ(calls, (std::vector<std::string>{"f[null]"}));
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 2 * errorBlock("MiscTools", "Array2Element", {"", ""}).size());
  EXPECT_EQ(lines[3], "L'élément Trace n'existe pas.");
  EXPECT_EQ(lines[9], "L'élément nope n'existe pas.");

  // A name that is not a function is reported and not called.
  misc->Eval("x(1)", Value(root));
  EXPECT_EQ(traces(), errorBlock("MiscTools", "Eval", {"L'élément «x» n'est pas une fonction."}));

  // A list of statements is run as given.
  calls.clear();
  misc->Eval(Value(makeList({"a(1)", "b(2)"})), Value(root));
  EXPECT_EQ(calls, (std::vector<std::string>{"a[1]", "b[2]"}));

  // Without a root given, the linked root; a root given once is not kept for later calls.
  auto& stage = platform::Stage::current();
  auto clip = std::make_shared<platform::MovieClip>();
  clip->setIsRoot(true);
  stage.addChild(clip);
  clip->set("go", recorder("go"));
  auto linked = kaLIpe::MiscTools::create(Value(clip));
  calls.clear();
  linked->Eval("a(1)", Value(root));
  linked->Eval("go(2)");
  EXPECT_EQ(calls, (std::vector<std::string>{"a[1]", "go[2]"}));
  // The root was held for the run only: the root and the object it lists go together.
  stage.removeChild(clip);
  const std::weak_ptr<kaLIpe::MiscTools> gone = linked;
  linked.reset();
  clip.reset();
  EXPECT_TRUE(gone.expired());
}
