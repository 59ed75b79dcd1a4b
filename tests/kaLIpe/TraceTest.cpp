// Tracing: the framed error texts, the small trace operations, the destinations and the
// silencing switch. Traces are compared line by line.
#include "ToolkitTest.h"

#include "kaLIpe/Global/Utf8.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::MiscTools;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// A service class derived from the toolkit, as the services are.
class WebLink : public MiscTools {
  PLATFORM_OBJECT(WebLink)
};

const std::string kRule54 = kaLIpe::utf8::repeat("—", 54);

}  // namespace

const platform::ClassInfo& WebLink::staticClassInfo() {
  // The name registered here is the one expected in the reporting line, and the parent info ties
  // the class to the toolkit whose operations it inherits.
  static const platform::ClassInfo info("WebLink", &MiscTools::staticClassInfo(), "");
  return info;
}

class TraceTest : public ToolkitTest {};

TEST_F(TraceTest, ErrorBlocksNameTheReportingClass) {
  // Reading traces() also empties it, so this call discards anything written during setup and each
  // later comparison sees just the lines added since the previous one.
  traces();
  const std::string answer = call("traceError", {"MiscTools", "Launch", "x"}).toText();
  const auto block = errorBlock("MiscTools", "Launch", {"x"});
  EXPECT_EQ(traces(), block);
  // The block is traced line by line but returned as a single text, with the same lines joined by
  // carriage returns.
  EXPECT_EQ(answer, kaLIpe::utf8::join(block, "\r"));

  // The object comes from make_shared here, so construct() is called by hand before its first use.
  auto web = std::make_shared<WebLink>();
  web->construct();
  web->TraceError("MiscTools", "Launch", "x");
  EXPECT_EQ(traces(), errorBlock("MiscTools", "Launch", {"x"}, "WebLink"));
  // The class label given does not change the reporting line.
  web->callMethod("traceError", {"Autre", "f", Value(makeList({"l1", "l2"}))});
  EXPECT_EQ(traces(), errorBlock("Autre", "f", {"l1", "l2"}, "WebLink"));
}

// Each row combines the two switches with the show argument, because they act on different
// outputs: the trace, the returned text or both.
TEST_F(TraceTest, ErrorBlockForms) {
  struct Case {
    const char* name;
    bool explain;
    bool silence;
    Value lines;
    Value show;
    std::vector<std::string> traced;
    std::string answer;
  };
  // Without TraceExplain the frame disappears, and several lines are joined by a blank in the
  // trace but by a carriage return in the answer. Silence empties both outputs in either form. A
  // false show argument stops just the trace and still returns the full block.
  const std::vector<Case> cases = {
      {"one-line form", false, false, "x", true, {"x"}, "x"},
      {"one-line form of several lines",
       false,
       false,
       Value(makeList({"a", "b"})),
       true,
       {"a b"},
       "a\rb"},
      {"silenced", true, true, "x", true, {}, ""},
      {"silenced one-line form", false, true, "x", true, {}, ""},
      {"not shown",
       true,
       false,
       "x",
       false,
       {},
       kaLIpe::utf8::join(errorBlock("C", "f", {"x"}), "\r")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same toolkit serves all rows, so both switches are set every time; otherwise the silence
    // of one row would carry over into the next.
    misc->TraceExplain = c.explain;
    misc->Silence = c.silence;
    traces();
    EXPECT_EQ(misc->TraceError("C", "f", c.lines, c.show), c.answer);
    EXPECT_EQ(traces(), c.traced);
  }
}

TEST_F(TraceTest, SoftErrorsAndKeyAndTypeChecks) {
  traces();
  const std::string rule83 = kaLIpe::utf8::repeat("—", 83);
  // The soft form has a longer rule of 83 signs, puts everything on one line below it and has no
  // closing rule.
  EXPECT_EQ(call("traceSoftError", {"A", "b", "c"}).toText(),
            rule83 + "\rErreur dans la fonction b() de A : c");
  EXPECT_EQ(traces(), (std::vector<std::string>{rule83, "Erreur dans la fonction b() de A : c"}));
  // The soft form does not read TraceExplain.
  misc->TraceExplain = false;
  call("traceSoftError", {"A", "b", "c"});
  // Two lines again, the rule and the message, although TraceExplain is now off.
  EXPECT_EQ(traces().size(), 2u);
  misc->TraceExplain = true;
  // Silence, unlike TraceExplain, does affect the soft form and empties its answer as well.
  misc->Silence = true;
  EXPECT_EQ(call("traceSoftError", {"A", "b", "c"}).toText(), "");
  EXPECT_TRUE(traces().empty());
  misc->Silence = false;

  // The three values separate "missing" from "falsy": 0 and the empty text count as present, while
  // a key holding null is reported just like an absent one.
  const Value record(makeRecord({{"a", 0}, {"c", ""}, {"d", Value::null()}}));
  EXPECT_FALSE(call("traceIfNotKey", {record, Value(makeList({"a", "b"})), "C", "f"}).toBool());
  EXPECT_EQ(traces(), errorBlock("C", "f", {"La clé «b» n'a pas été trouvé sur l'objet ."}));
  EXPECT_FALSE(
      call("traceIfNotKey", {record, Value(makeList({"c", "d", "e"})), "C", "f", "R"}).toBool());
  auto lines = traces();
  // Each missing key gets its own block of five lines, so two keys give ten. The message stands at
  // index 3 of its block, hence indexes 3 and 8.
  EXPECT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "La clé «d» n'a pas été trouvé sur l'objet R.");
  EXPECT_EQ(lines[8], "La clé «e» n'a pas été trouvé sur l'objet R.");
  EXPECT_TRUE(call("traceIfNotKey", {record, "a", "C", "f"}).toBool());
  EXPECT_TRUE(traces().empty());

  // One matching type in the list is enough.
  EXPECT_TRUE(
      call("traceIfNotBe", {"texte", Value(makeList({"String", "Array"})), "C", "f"}).toBool());
  EXPECT_TRUE(traces().empty());
  EXPECT_FALSE(
      call("traceIfNotBe", {5, Value(makeList({"String", "Array"})), "C", "f", "n"}).toBool());
  EXPECT_EQ(traces(), errorBlock("C", "f", {"L'élément n doit être de type String,Array."}));
  // Null does not pass as an Object. The element name is left out here, which leaves two blanks in
  // a row in the expected message.
  EXPECT_FALSE(call("traceIfNotBe", {Value::null(), "Object", "C", "f"}).toBool());
  EXPECT_EQ(traces(), errorBlock("C", "f", {"L'élément  doit être de type Object."}));
}

TEST_F(TraceTest, SmallTraceOperations) {
  traces();
  // Giving a number sets the counter and traces it; the calls without one continue from there with
  // 6 and 7.
  misc->Tn(5);
  call("Tn");
  call("Tn");
  call("T");
  call("Tr");
  EXPECT_EQ(traces(),
            (std::vector<std::string>{"5", "6", "7", "!", kaLIpe::utf8::repeat("—", 60)}));
  call("Td");
  auto word = traces();
  ASSERT_EQ(word.size(), 1u);
  // The content of this trace is not fixed, so the test asks for a single line of at least seven
  // bytes.
  EXPECT_GE(word[0].size(), 7u);

  // A list is traced one element per line, null included, and a value that is not a list gives one
  // line of its own.
  call("traceAll", {Value(makeList({"a", 1, Value::null()}))});
  call("traceAll", {"seul"});
  EXPECT_EQ(traces(), (std::vector<std::string>{"a", "1", "null", "seul"}));
  call("traceKeys", {Value(makeRecord({{"x", 1}, {"y", 2}}))});
  // For a list the keys are its indexes.
  call("traceKeys", {Value(makeList({"p", "q"}))});
  EXPECT_EQ(traces(), (std::vector<std::string>{"x", "y", "0", "1"}));
}

TEST_F(TraceTest, Destinations) {
  std::vector<std::string> got;
  // The collector appends to got by reference, so got gathers the traces of the whole test and the
  // later size check counts them all.
  const Value collector(
      platform::Function::make1([&](const Value& v) { got.push_back(v.toText()); }));
  auto field = std::make_shared<platform::TextField>();
  traces();

  // A text field: each trace follows a carriage return; the empty text clears it.
  misc->TraceEffect = Value(field);
  call("t", {"a"});
  call("t", {"b"});
  EXPECT_EQ(field->text(), "\ra\rb");
  call("t", {""});
  EXPECT_EQ(field->text(), "");

  // A function; a list of destinations, the empty text standing for the debug output.
  misc->TraceEffect = collector;
  call("t", {"f"});
  // One trace reaches all three destinations of the list, each checked separately below.
  misc->TraceEffect = Value(makeList({"", collector, Value(field)}));
  call("t", {"l"});
  EXPECT_EQ(got, (std::vector<std::string>{"f", "l"}));
  EXPECT_EQ(field->text(), "\rl");
  // The earlier "a", "b" and "f" are absent because a field or function set as the destination
  // replaces the debug output instead of adding to it.
  EXPECT_EQ(traces(), (std::vector<std::string>{"l"}));

  // A destination for one call; anything else writes nothing.
  misc->TraceEffect = "";
  // The third argument overrides TraceEffect for this call. A record is no usable destination and
  // a false second argument turns the call off, so of these three traces just "d" arrives
  // anywhere.
  misc->Trace("d", true, collector);
  misc->Trace("r", true, Value(makeRecord({})));
  misc->Trace("off", false);
  EXPECT_EQ(got.back(), "d");
  EXPECT_TRUE(traces().empty());
  // A null destination falls back to the debug output, as the empty text does.
  misc->TraceEffect = Value::null();
  call("t", {"out"});
  EXPECT_EQ(traces(), (std::vector<std::string>{"out"}));

  // Silence stops every trace.
  call("stopTrace");
  call("t", {"x"});
  misc->Trace("x", true, collector);
  EXPECT_TRUE(traces().empty());
  // The three entries are "f", "l" and "d". The silenced "x" did not reach the collector even
  // though it was passed directly.
  EXPECT_EQ(got.size(), 3u);
  call("stopTrace", {false});
  call("t", {"y"});
  EXPECT_EQ(traces(), (std::vector<std::string>{"y"}));
}

TEST_F(TraceTest, ObjectDumpsStopAtWaysBack) {
  auto root = makeRecord({{"n", 1}, {"s", "t"}});
  auto child = makeRecord({{"b", true}, {"gone", Value::null()}});
  // The child points back to the root that will hold it, which makes a cycle the dump has to stop
  // at.
  child->put("up", Value(root));
  root->put("child", Value(child));
  root->put("list", Value(makeList({"x", "y"})));
  root->put("f", Value(platform::Function::make0([] {})));
  traces();
  call("traceObject", {Value(root)});
  // Members appear in insertion order, nested ones a tab deeper, and the null member "gone" is
  // left out. On the path root, child, up, the dump meets the root again and writes the way-back
  // mark instead of descending.
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "n : [ number ]1",
                          "s : [ string ]t",
                          "[ object ]child",
                          "\tb : [ boolean ]true",
                          "\tup : [ object ] ——►( Retour sur lui-même )",
                          "[ array ]list",
                          "\t0 : [ string ]x",
                          "\t1 : [ string ]y",
                          "f : [ function ]function Function() {}",
                      }));
  // Starting from the child moves the way-back mark to the root's "child" entry. "-" replaces the
  // tab, false drops the type labels except on the marked line, and the final 1 starts one level
  // deep, so the first members already carry one dash.
  call("traceObject", {Value(child), "-", false, 1});
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "-b : true",
                          "-up",
                          "--n : 1",
                          "--s : t",
                          "--child : [ object ] ——►( Retour sur lui-même )",
                          "--list",
                          "---0 : x",
                          "---1 : y",
                          "--f : function Function() {}",
                      }));
  // Nothing is left on the records.
  EXPECT_EQ(root->keys(), (std::vector<std::string>{"n", "s", "child", "list", "f"}));
  EXPECT_EQ(child->keys(), (std::vector<std::string>{"b", "gone", "up"}));
  // The two records hold each other; removing one link lets both be released.
  child->erase("up");
}

TEST_F(TraceTest, ElementDescriptions) {
  traces();
  EXPECT_EQ(call("traceElement", {5}).toText(), "5( Number )");
  // The true argument returns the description without tracing it, which is why "bob" is missing
  // from the traces compared at the end.
  EXPECT_EQ(call("traceElement", {Value(makeRecord({{"name", "bob"}})), true}).toText(),
            "\"bob\" : [object Object]( Object )");
  // A record without a name is still described, with "undefined" in the place of the name.
  EXPECT_EQ(call("traceElement", {Value(makeRecord({}))}).toText(),
            "\"undefined\" : [object Object]( Object )");
  EXPECT_EQ(call("traceElement", {Value::null()}).toText(), "null( null )");
  EXPECT_EQ(traces(),
            (std::vector<std::string>{"5( Number )", "\"undefined\" : [object Object]( Object )",
                                      "null( null )"}));
}
