// The prototype extensions: texts, numbers, lists and clips answering the toolkit's
// operations as methods. The tables are process-wide; each test installs what it calls.
#include "ToolkitTest.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/MovieClip.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using kaLIpe::MiscTools;
using platform::makeList;
using platform::Value;

class PrototypeTest : public ToolkitTest {};

TEST_F(PrototypeTest, ConstructionInstallsTheNamedSetsAndReportsUnknownOnes) {
  auto m = MiscTools::create(Value::null(), Value(makeList({"String", "Foo"})));
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "Initialisation", {"Le Prototypage de Foo n'existe pas."}));
  EXPECT_EQ(Value(" a b ").callMethod("trim").toText(), "a_b");
  // True installs every set.
  auto all = MiscTools::create(Value::null(), true);
  EXPECT_TRUE(traces().empty());
  EXPECT_EQ(Value(7).callMethod("decade").toText(), "07");
}

TEST_F(PrototypeTest, MethodsForwardWithTheValueFirstAndTheirOwnDefaults) {
  for (const char* installer :
       {"setStringPrototype", "setNumberPrototype", "setArrayPrototype", "setClipPrototype"})
    misc->callMethod(installer);
  auto list = makeList({"a", "b"});
  Value result = Value(list).callMethod("pushAt", {"x", 1});
  // The list itself is rewritten.
  EXPECT_EQ(describe(Value(list)), "[\"a\", \"x\", \"b\"]");
  EXPECT_EQ(describe(result), "[\"a\", \"x\", \"b\"]");
  struct Case {
    Value self;
    const char* method;
    platform::Args args;
    std::string expected;
  } cases[] = {
      {Value(makeList({"x", "y", "x"})), "rythm", {}, "\"1-2-1\""},
      {Value(makeList({"ab", "abcd", "a"})), "order", {}, "[\"abcd\", \"ab\", \"a\"]"},
      // An argument given wins over the method's default: texts have no value order.
      {Value(makeList({"ab", "abcd", "a"})), "order", {"Valeur"}, "[]"},
      {"  bonjour ,le monde.fin", "correction", {}, "\"Bonjour, le monde. Fin\""},
      {"a b", "scrub", {}, "\"___\""},
      {"a b", "trim", {"-"}, "\"a-b\""},
      {"a.b.c", "getIn", {"."}, "\"a\""},
      {"a.b.c", "getIn", {".", 3}, "\"c\""},
      {"a b", "turnName", {}, "\"a__SPACE__b\""},
      {5, "decade", {3}, "\"005\""},
      {10, "goTo", {30}, "12"},
      {10, "goTo", {30, 4}, "15"},
      {90, "turnSeconds", {1}, "150"},
      {" 12 ", "orNumber", {}, "12"},
      {3, "capsule", {}, "[3]"},
      {true, "capsule", {}, "[true]"},
      {Value(platform::makeRecord({{"a", 1}})), "capsule", {}, "[{a: 1}]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(c.self.callMethod(c.method, c.args)), c.expected)
        << describe(c.self) << "." << c.method;
  EXPECT_TRUE(traces().empty());

  auto clip = std::make_shared<platform::MovieClip>();
  int frames = 0;
  // The default event word is the frame event.
  clip->callMethod("addEvent", {Value(platform::Function::make([&](const platform::Args&) {
                     ++frames;
                     return Value();
                   }))});
  traces();  // an unlinked toolkit object warns that it cannot clean the loop up later
  loop().stepFrame();
  EXPECT_EQ(frames, 1);
  clip->callMethod("Tn", {5});
  clip->callMethod("Tn");
  clip->callMethod("T");
  EXPECT_EQ(traces(), (std::vector<std::string>{"5", "6", "!"}));
  // A toolkit object is a clip too: its own operations come before the clip extensions.
  EXPECT_TRUE(misc->callMethod("addEvent", {Value(clip), Value(platform::Function::make0([] {}))})
                  .toBool());
  traces();
}

TEST_F(PrototypeTest, TheLastInstallerOwnsTheMethods) {
  auto first = MiscTools::create();
  first->callMethod("setStringPrototype");
  auto second = MiscTools::create();
  second->callMethod("setStringPrototype");
  first.reset();
  EXPECT_EQ(Value("abc").callMethod("reverse").toText(), "cba");
  // Once that object is gone the methods have nobody to run them: a script error.
  second.reset();
  EXPECT_THROW(Value("abc").callMethod("reverse"), platform::ScriptError);
  misc->callMethod("setStringPrototype");
  EXPECT_EQ(Value("abc").get("reverse").call().toText(), "cba");
}
