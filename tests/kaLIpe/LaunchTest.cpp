// Launch elements: argument assembly, copies, lists, shortcut words, members of targets,
// failures and their traces, options, launching over a clip tree, launch words, and the
// number reading of loose values.
#include <stdexcept>

#include "LinkedToolkitTest.h"
#include "platform/display/Shape.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// The 13 in the second text is the argument count that RefusesMoreThanTwelveArguments assembles, 6
// leading, 6 of the element and 1 trailing. Change that test's lists and this text has to change
// with them.
const std::vector<std::string> kTooMany = {
    "Vous avez demandé trop d'arguments pour la méthodes.", "À savoir : 13",
    "Launch ne peut lancer de méthodes allant au-delà de 12 arguments.",
    "Souvenez-vous que ces arguments comprennent ceux intégrées à l'objet",
    "Launch ainsi que les arguments supplantés et additifs."};

// Expected trace for a text element that names no shortcut word and comes without a target. The
// word stands in the message exactly as the element gave it.
std::vector<std::string> unknownWord(const std::string& word) {
  return errorBlock(
      "MiscTools", "Launch",
      {"Vous avez indiqué une fonction en String sans donner de cible.",
       "Cette fonction est : «" + word + "»",
       "Soit c'est un oublie, soit vous avez tenté de faire appel à une fonction",
       "ShortLaunch. Le cas échéant, vérifiez son orthographe pour vous assurez qu'elle",
       "a été indiqué correctement."});
}

// Expected traces of a launch whose call failed: one block naming the function, then a second
// block with the details. The tests compare the whole list of lines, so the order of the two
// blocks counts. The caller passes the printed form of the function, such as "function g()", or
// "5" for a number.
std::vector<std::string> callFailure(const std::string& function,
                                     const std::vector<std::string>& details) {
  auto out = errorBlock("MiscTools", "Launch",
                        {"Impossible de lancer la méthode par " + function + ".",
                         "Il se peut que les arguments soient incorrect ou que son "
                         "fonctionnement pose problème."});
  // The heading belongs to the second block and has to come before the details, which are appended
  // to it line by line.
  std::vector<std::string> lines = {"——— - - Détails supplémentaires sur l'erreur - - ———"};
  lines.insert(lines.end(), details.begin(), details.end());
  auto second = errorBlock("MiscTools", "Launch", lines);
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

}  // namespace

class LaunchTest : public LinkedToolkitTest {};

// Each case launches one element and compares the recorded call text, which shows the order as
// well as the number of the arguments.
TEST_F(LaunchTest, PutsLeadingArgumentsBeforeTheElementsOwnAndTrailingOnesAfter) {
  const Value f = log.fn("f");
  struct Case {
    const char* name;
    Value element, leading, trailing;
    std::string call;
  };
  // An empty value such as 0 counts as no argument when it is given bare, but is passed on when it
  // stands inside a list. The last case has 2 leading, 2 own and 8 trailing arguments, together
  // 12, the largest count that is still launched.
  const std::vector<Case> cases = {
      {"own list", Value(makeRecord({{"Fonction", f}, {"Arguments", Value(makeList({"x", "y"}))}})),
       Value(makeList({"a"})), Value(makeList({"b"})), "f(\"a\", \"x\", \"y\", \"b\")"},
      {"Argument wins over Arguments",
       Value(
           makeRecord({{"Fonction", f}, {"Argument", "x"}, {"Arguments", Value(makeList({"y"}))}})),
       Value(makeList({"a"})), Value(makeList({"b"})), "f(\"a\", \"x\", \"b\")"},
      {"an empty leading value is none", f, 0, Value(), "f()"},
      {"a wrapped empty value is passed", f, Value(makeList({0})), Value(), "f(0)"},
      {"single values", f, "a", "b", "f(\"a\", \"b\")"},
      {"Argument 0 counts as absent", Value(makeRecord({{"Fonction", f}, {"Argument", 0}})),
       Value(), Value(), "f()"},
      {"Arguments that is no list", Value(makeRecord({{"Fonction", f}, {"Arguments", "x"}})),
       Value(), Value(), "f(\"x\")"},
      {"twelve in all",
       Value(makeRecord({{"Fonction", f}, {"Arguments", Value(makeList({3, 4}))}})),
       Value(makeList({1, 2})), Value(makeList({5, 6, 7, 8, 9, 10, 11, 12})),
       "f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(misc->Launch(c.element, c.leading, c.trailing).asBool());
    // take() empties the log, so a case sees its own call and nothing left over from the case
    // before.
    EXPECT_EQ(log.take(), std::vector<std::string>{c.call});
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(LaunchTest, RefusesMoreThanTwelveArguments) {
  const Value f = log.fn("f");
  // Six own arguments with six leading and one trailing make 13, one more than is accepted,
  // although none of the three parts is over the limit by itself.
  const Value element =
      Value(makeRecord({{"Fonction", f}, {"Arguments", Value(makeList({1, 2, 3, 4, 5, 6}))}}));
  EXPECT_FALSE(misc->Launch(element, Value(makeList({1, 2, 3, 4, 5, 6})), 7).asBool());
  // The empty log shows that the count is checked before the function is reached, so a refused
  // launch has no side effect.
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(traces(), errorBlock("MiscTools", "Launch", kTooMany));
  // Without the comment flag, nothing is traced.
  EXPECT_FALSE(misc->Launch(element, Value(makeList({1, 2, 3, 4, 5, 6})), 7, false).asBool());
  EXPECT_TRUE(traces().empty());
}

TEST_F(LaunchTest, WorksOnACopyAndNeverChangesTheCallersElement) {
  // The function changes what it receives: the caller's records stay as they were, nested
  // records included; the members of an argument list are passed as they are.
  const Value change = Value(platform::Function::make(
      [](const Args& a) {
        // Marks the records among the arguments and the record under "inner", so that a later look
        // at the caller's data shows whether the function got the original or a copy.
        for (const Value& v : a)
          if (auto r = v.as<platform::Record>()) {
            r->put("touched", true);
            if (auto inner = r->at("inner").as<platform::Record>()) inner->put("touched", true);
          }
        return Value();
      },
      0, -1, "change"));
  auto inner = makeRecord({{"k", 1}});
  auto given = makeRecord({{"inner", Value(inner)}});
  auto element = makeRecord({{"Fonction", change}, {"Argument", Value(given)}});
  // The function marks what it gets, yet both the caller's own handle and the element's Argument
  // still read {inner: {k: 1}}. A shallow copy would leave "touched" in the inner record.
  EXPECT_TRUE(misc->Launch(Value(element)).asBool());
  EXPECT_EQ(describe(Value(given)), "{inner: {k: 1}}");
  EXPECT_EQ(describe(Value(element->at("Argument"))), "{inner: {k: 1}}");

  auto listed = makeRecord({{"k", 2}});
  auto arguments = makeList({Value(listed)});
  auto second = makeRecord({{"Fonction", change}, {"Arguments", Value(arguments)}});
  // The leading 1 makes Launch join two lists. The caller's list still has one member afterwards,
  // so the joining happens in another list, while the record inside it is the caller's own and
  // does get marked.
  EXPECT_TRUE(misc->Launch(Value(second), Value(makeList({1}))).asBool());
  EXPECT_TRUE(listed->at("touched").toBool());
  EXPECT_EQ(arguments->size(), 1u);
}

TEST_F(LaunchTest, ListsRunEveryMemberAndAnswerTrueOnlyWhenAllRan) {
  // The failing function stands in the middle, so that the test shows both that the functions
  // after it still run and that one failure is enough to turn the answer to false.
  const Value f = log.fn("f"), g = log.failing("g"), h = log.fn("h");
  EXPECT_FALSE(misc->Launch(Value(makeList({f, g, h})), "a").asBool());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"f(\"a\")", "g!", "h(\"a\")"}));
  // One failure gives one pair of blocks; the two functions that ran leave no trace.
  EXPECT_EQ(traces(), callFailure("function g()", {"La fonction transmise est de type Function"}));
  EXPECT_TRUE(misc->Launch(Value(makeList({f, h}))).asBool());
}

TEST_F(LaunchTest, ShortcutWords) {
  struct Case {
    const char* name;
    Value element;
    bool ran;
    std::vector<std::string> traces;
  };
  // Blanks are dropped before the word is looked up, so "Tra ce" runs as "Trace". The lookup takes
  // whole words: "Tracer" begins with a known word and is still unknown.
  const std::vector<Case> cases = {
      {"Trace alone traces !", "Trace", true, {"!"}},
      {"with its argument",
       Value(makeRecord({{"Fonction", "Trace"}, {"Argument", "x"}})),
       true,
       {"x"}},
      {"blanks inside the word", "Tra ce", true, {"!"}},
      {"an unknown word", "Tracer", false, unknownWord("Tracer")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(misc->Launch(c.element).asBool(), c.ran);
    EXPECT_EQ(traces(), c.traces);
  }
  // The options record in the fourth place silences the trace through "Commentaire", as the plain
  // false does in other tests. The answer is false all the same.
  EXPECT_FALSE(
      misc->Launch("Tracer", Value(), Value(), makeRecord({{"Commentaire", false}})).asBool());
  EXPECT_TRUE(traces().empty());
}

TEST_F(LaunchTest, ReadsTheTargetsMemberAtEachLaunch) {
  auto w = std::make_shared<platform::MovieClip>();
  w->setName("w");
  w->set("close", log.fn("close1"));
  // The element holds the member's name and the clip, not the function itself. That is why
  // replacing the member between two launches changes what runs, without touching the element.
  const Value element = Value(makeRecord({{"Fonction", "close"}, {"Cible", Value(w)}}));
  EXPECT_TRUE(misc->Launch(element).asBool());
  w->set("close", log.fn("close2"));
  EXPECT_TRUE(misc->Launch(element).asBool());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close1()", "close2()"}));
  // With the member gone the launch fails at the lookup, before any call, so the trace is the
  // single "Impossible de trouver" block and not the pair built by callFailure.
  w->remove("close");
  EXPECT_FALSE(misc->Launch(element).asBool());
  EXPECT_EQ(traces(), errorBlock("MiscTools", "Launch",
                                 {"Impossible de trouver la fonction \"close\" sur \"w\" : "
                                  "[object MovieClip]( MovieClip )."}));
}

// The word "GetFunction" in the place of the leading arguments is a command to Launch and is not
// handed to the function. The answers are compared by object identity, so a wrapper around f would
// fail the test.
TEST_F(LaunchTest, GetFunctionAnswersThePreparedFunctionWithoutCallingIt) {
  const Value f = log.fn("f");
  EXPECT_EQ(misc->Launch(f, "GetFunction").object(), f.object());
  const Value deferred = Value(makeRecord({{"Fonction", f}, {"Countdown", 5}}));
  EXPECT_EQ(misc->Launch(deferred, "GetFunction").object(), f.object());
  // With no function to prepare, the answer is undefined. The false in the fourth place keeps the
  // unknown word from being traced.
  EXPECT_EQ(misc->Launch("Tracer", "GetFunction", Value(), false).kind(),
            platform::Kind::Undefined);
  // Ten frames are more than the countdown of 5, so a deferred call started by mistake would show
  // up in the log.
  loop().stepFrames(10);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(LaunchTest, CountdownDefersTheRecordWithoutTheCallsArguments) {
  const Value f = log.fn("f");
  // The launch answers false because nothing has run yet. The leading "a" is given to show that it
  // gets lost on the way to the deferred call.
  EXPECT_FALSE(
      misc->Launch(Value(makeRecord({{"Fonction", f}, {"Countdown", 2}})), Value(makeList({"a"})))
          .asBool());
  // A countdown of 2 lets two frames pass and runs f at the third. Stepping on to five frames also
  // shows that it runs once and does not repeat.
  EXPECT_EQ(framesOf("f", 5), std::vector<int>{3});
  EXPECT_EQ(log.take(), std::vector<std::string>{"f()"});
}

TEST_F(LaunchTest, ReturnAnswersTheFunctionsResult) {
  // The 0 and -1 let f take any number of arguments; "done" is what it answers when called.
  const Value f = log.fn("f", 0, -1, Value("done"));
  // With "Return" set, the function's own result takes the place of the true that the next line
  // gets from the same function.
  EXPECT_EQ(misc->Launch(f, Value(), Value(), makeRecord({{"Return", true}})).toText(), "done");
  EXPECT_TRUE(misc->Launch(f).asBool());
}

TEST_F(LaunchTest, CatchesAndTracesFailuresOfTheCalledFunction) {
  // The target is a plain record here, not a clip, so the trace prints it as "[object Object]".
  auto target = makeRecord({{"run", log.failing("run")}});
  const Value record =
      Value(makeRecord({{"Fonction", "run"}, {"Cible", Value(target)}, {"Argument", "x"}}));
  EXPECT_FALSE(misc->Launch(record).asBool());
  // For an element given as a record the details list its four members, and one that was not given
  // is printed as undefined. A bare function gets the one line with its type instead.
  EXPECT_EQ(traces(),
            callFailure("function run()",
                        {"La fonction transmise est de type Objet avec : ", "Fonction : run",
                         "Cible : [object Object]", "Argument : x", "Arguments : undefined"}));
  // A wrong argument count is a failure of the call.
  EXPECT_FALSE(misc->Launch(log.fn("one", 1, 1)).asBool());
  EXPECT_EQ(traces(),
            callFailure("function one()", {"La fonction transmise est de type Function"}));
  // So is any exception of the function, and a value that is no launch element.
  const Value thrower = Value(platform::Function::make(
      [](const Args&) -> Value { throw std::runtime_error("native"); }, 0, -1, ""));
  // The exception is a standard C++ one and not a script error. Launch has to stop both kinds, or
  // the exception would leave the launch and end the test. A function with an empty name is
  // printed as "anonymous".
  EXPECT_FALSE(misc->Launch(thrower).asBool());
  EXPECT_EQ(traces(),
            callFailure("function anonymous()", {"La fonction transmise est de type Function"}));
  EXPECT_FALSE(misc->Launch(5).asBool());
  EXPECT_EQ(traces(), callFailure("5", {"La fonction transmise est de type Number"}));
  // This switch on the toolkit object silences the trace of a failed call. The launch of the same
  // record still answers false, and the switch stays off for the two launches at the end.
  misc->LaunchError_Argument = false;
  EXPECT_FALSE(misc->Launch(record).asBool());
  EXPECT_TRUE(traces().empty());
  EXPECT_FALSE(misc->Launch(Value()).asBool());
  EXPECT_FALSE(misc->Launch("").asBool());
}

TEST_F(LaunchTest, TotalLaunchRunsOverTheTreeAndSkipsWhatHasNoMember) {
  // root > a (with a sound) > [shape, b (no sound), c (with a sound)]
  auto a = std::make_shared<platform::MovieClip>(), b = std::make_shared<platform::MovieClip>(),
       c = std::make_shared<platform::MovieClip>();
  a->setName("a");
  b->setName("b");
  c->setName("c");
  a->addChild(std::make_shared<platform::Shape>());
  a->addChild(b);
  a->addChild(c);
  a->set("Sound", Value(makeRecord({{"StopSound", log.fn("stopA")}})));
  c->set("Sound", Value(makeRecord({{"StopSound", log.fn("stopC")}})));
  // "Element" names the member of each clip that serves as the target, here its "Sound" record, in
  // which "StopSound" is then looked up. The shape and b have no such member and are passed over
  // without a trace. The log shows a before its child c.
  misc->TotalLaunch(Value(a), Value(makeRecord({{"Fonction", "StopSound"}, {"Element", "Sound"}})));
  EXPECT_EQ(log.take(), (std::vector<std::string>{"stopA()", "stopC()"}));
  EXPECT_TRUE(traces().empty());
  // Without Element, each clip is the target itself; a bare function reaches every element.
  misc->TotalLaunch(Value(a), log.fn("each"), "x");
  // The four calls are for a, the shape, b and c, so a bare function also reaches the shape, which
  // is no clip.
  EXPECT_EQ(log.take().size(), 4u);
}

TEST_F(LaunchTest, ShortcutOperations) {
  auto obj = makeRecord({{"x", 3}});
  // The target can be the first argument, as here, or stand in the record as "Cible", as in the
  // next two calls. The member goes from 3 to 6 by "*" and then to 5 by "-". The operator "%"
  // changes nothing and is not traced.
  misc->ShortLaunch_Calcul(Value(obj),
                           Value(makeRecord({{"Nom", "x"}, {"Valeur", 2}, {"Operateur", "*"}})));
  EXPECT_EQ(obj->at("x").toNumber(), 6);
  misc->ShortLaunch_Calcul(
      Value(makeRecord({{"Cible", Value(obj)}, {"Nom", "x"}, {"Valeur", 1}, {"Operateur", "-"}})));
  EXPECT_EQ(obj->at("x").toNumber(), 5);
  misc->ShortLaunch_Calcul(
      Value(makeRecord({{"Cible", Value(obj)}, {"Nom", "x"}, {"Valeur", 1}, {"Operateur", "%"}})));
  EXPECT_EQ(obj->at("x").toNumber(), 5);
  EXPECT_TRUE(traces().empty());

  // Both missing keys are reported, each in a block of its own, "Valeur" before "Operateur"; the
  // check does not stop at the first.
  misc->ShortLaunch_Calcul(Value(makeRecord({{"Cible", Value(obj)}, {"Nom", "x"}})));
  const std::string missing = "» n'a pas été trouvé sur l'objet .";
  EXPECT_EQ(traces(), [&] {
    auto out = errorBlock("MiscTools", "ShortLaunch : Calcul", {"La clé «Valeur" + missing});
    auto more = errorBlock("MiscTools", "ShortLaunch : Calcul", {"La clé «Operateur" + missing});
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }());
  misc->ShortLaunch_Modifie();
  EXPECT_EQ(traces(), errorBlock("MiscTools", "ShortLaunch : Modification",
                                 {"Les arguments n'ont pas été donnés."}));
  auto clip = std::make_shared<platform::MovieClip>();
  // The members of the "value" record are written onto the target under their own names, which for
  // a clip sets its display properties.
  misc->ShortLaunch_Modifie(Value(clip),
                            Value(makeRecord({{"value", Value(makeRecord({{"alpha", 0.5}}))}})));
  EXPECT_EQ(clip->alpha(), 0.5);
}

TEST_F(LaunchTest, LaunchWordsOfTheFrameTween) {
  auto clip = std::make_shared<platform::MovieClip>();
  // ValueToLaunch turns the word into an element aimed at the clip; nothing happens to the clip
  // until Launch runs that element.
  const Value hide = misc->ValueToLaunch("hide", Value(clip));
  EXPECT_TRUE(misc->Launch(hide).asBool());
  EXPECT_FALSE(clip->visible());
  EXPECT_TRUE(misc->Launch(misc->ValueToLaunch("show", Value(clip))).asBool());
  EXPECT_TRUE(clip->visible());
  EXPECT_TRUE(misc->Launch(misc->ValueToLaunch("rotation", Value(clip))).asBool());
  EXPECT_DOUBLE_EQ(clip->rotation(), 45);
  // The table keeps its own element.
  EXPECT_EQ(describe(misc->ValueToLaunchList->at("hide")),
            "{Fonction: \"Modifie\", Argument: {value: {visible: false}}}");
  // A value that is already a function comes back as the same object, with no target added and no
  // trace.
  const Value f = log.fn("f");
  EXPECT_EQ(misc->ValueToLaunch(f).object(), f.object());
  EXPECT_TRUE(traces().empty());
  EXPECT_TRUE(misc->ValueToLaunch("spin", Value(clip)).isNull());
  auto expected =
      errorBlock("MiscTools", "ValueToLaunch",
                 {"Le raccourcie «spin» n'existe pas.", "Les raccourcies existants sont :"});
  // The known words follow the error block as plain lines, in the order of the table. A word added
  // to the table has to be added here as well.
  expected.insert(expected.end(), {"hide", "show", "rotation"});
  EXPECT_EQ(traces(), expected);
}

TEST_F(LaunchTest, StringOrNumber) {
  // The third column is the described result, in which quotes mark a text. So "12a" stays a text
  // because it is not a number as a whole, and undefined turns into the text "undefined", whereas
  // null turns into the number 0.
  check({
      {"StringOrNumber", {" 12 "}, "12"},
      {"StringOrNumber", {""}, "0"},
      {"StringOrNumber", {"0x1F"}, "31"},
      {"StringOrNumber", {"12a"}, "\"12a\""},
      {"StringOrNumber", {"-1.5e2"}, "-150"},
      {"StringOrNumber", {"Infinity"}, "Infinity"},
      {"StringOrNumber", {Value::null()}, "0"},
      {"StringOrNumber", {false}, "0"},
      {"StringOrNumber", {true}, "1"},
      {"StringOrNumber", {Value()}, "\"undefined\""},
  });
  // A record is converted in place and returned itself, down into the list it holds. Its member
  // true stays a boolean, although a loose true is read as 1.
  auto r = makeRecord({{"a", "3"}, {"b", Value(makeList({"4", "x"}))}, {"c", true}});
  EXPECT_EQ(misc->StringOrNumber(Value(r)).object(), r.get());
  EXPECT_EQ(describe(Value(r)), "{a: 3, b: [4, \"x\"], c: true}");
}

TEST_F(LaunchTest, StringToElementWithASeparator) {
  auto a = std::make_shared<platform::MovieClip>();
  // The path "a/b" starts at the root clip that the fixture linked to the toolkit: "a" is found on
  // the root, then "b" on that clip. The third argument replaces the separator.
  root->set("a", Value(a));
  a->set("b", Value("found"));
  EXPECT_EQ(call("stringToElement", {"a/b", Value::null(), "/"}).toText(), "found");
}
