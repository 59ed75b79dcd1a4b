/*
 * Pins down how script values convert, compare and answer member access, mostly as tables of
 * inputs and expected results. The first tests turn numbers, texts and lists into one another and
 * compare them loosely and strictly. Then records and ordered maps are filled, thinned, copied and
 * moved to show that key order and lookups hold. The rest reach lists, functions and primitives by
 * member name, including methods added at run time. Those additions are shared by the whole
 * process and are not undone here, so their names must stay unique to these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/OrderedMap.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"

using namespace platform;

// Blank text reads as 0 and spaces around a number are ignored, but leftovers such as the "a" of
// "12a" or a bare "0x" make the whole text NaN. A leading zero does not mean octal, "Infinity"
// must be spelt exactly, and a number too large for a double becomes infinite.
TEST(NumberText, ReadsTextAsTheLanguageDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {" 12 ", 12},
      {"12a", nan},
      {"-3.5", -3.5},
      {"+4", 4},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"1e", nan},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0x", nan},
      {"0xG", nan},
      {"Infinity", INFINITY},
      {"-Infinity", -INFINITY},
      {"infinity", nan},
      {"\t7\n", 7},
      {"1 2", nan},
      {"-", nan},
      {".", nan},
      {"007", 7},
      {"1e400", INFINITY},
  };
  for (const auto& c : cases) {
    const double got = textToNumber(c.text);
    // NaN equals nothing, itself included, so it needs its own check.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
    else
      EXPECT_EQ(got, c.want) << '"' << c.text << '"';
  }
}

// The text has just enough digits to read back as the same double, which is why 0.1 + 0.2 shows 17
// of them. Exponents begin at 1e21 and below 0.000001: 1e20 is written out in full and 1e-7 is
// not. Minus zero loses its sign.
TEST(NumberText, WritesShortestRoundTripForm) {
  struct Case {
    double value;
    const char* want;
  } cases[] = {
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {-0.0, "0"},
      {123, "123"},
      {-5.25, "-5.25"},
      {1.5e300, "1.5e+300"},
      {0.1 + 0.2, "0.30000000000000004"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
      {std::nan(""), "NaN"},
      {123456789012, "123456789012"},
      {1.25e-10, "1.25e-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.want);
}

TEST(ValueConversion, TruthAndEmptiness) {
  EXPECT_FALSE(Value().toBool());
  EXPECT_FALSE(Value(nullptr).toBool());
  EXPECT_FALSE(Value(std::nan("")).toBool());
  // A text is true by having characters, not by the number it reads as, so "0" is true although 0
  // is false.
  EXPECT_TRUE(Value("0").toBool());
  EXPECT_TRUE(Value(makeRecord()).toBool());
  for (const Value& v :
       {Value(), Value(nullptr), Value(false), Value(0), Value(std::nan("")), Value("")})
    EXPECT_TRUE(v.isEmpty()) << v.toText();
  // isEmpty is not the opposite of toBool for texts alone: a list without items is still a value,
  // and a single space is still text.
  for (const Value& v : {Value(true), Value(1), Value(" "), Value("0"), Value(makeList())})
    EXPECT_FALSE(v.isEmpty()) << v.toText();
  EXPECT_EQ(Value(nullptr).toNumber(), 0);
  EXPECT_EQ(Value(true).toNumber(), 1);
  // Undefined becomes NaN where null becomes 0, so the two cannot be swapped in arithmetic.
  EXPECT_TRUE(std::isnan(Value().toNumber()));
  EXPECT_EQ(Value(-1.5).toInt32(), -1);
  // toInt32 drops the fraction towards zero and wraps at 32 bits: 4294967297 is 2^32 + 1 and
  // leaves 1.
  EXPECT_EQ(Value(4294967297.0).toInt32(), 1);
}

TEST(ValueConversion, TextForms) {
  EXPECT_EQ(Value().toText(), "undefined");
  EXPECT_EQ(Value(nullptr).toText(), "null");
  // Inside a list both undefined and null are written as empty text, though alone they have names.
  EXPECT_EQ(Value(makeList({1, Value(), "a", Value(nullptr), 2.5})).toText(), "1,,a,,2.5");
  EXPECT_EQ(Value(makeRecord({{"a", 1}})).toText(), "[object Object]");
  EXPECT_EQ(Value(Function::make0([] {})).toText(), "function Function() {}");
}

// Lists can hold themselves, directly or through others, so writing one as text must stop where it
// meets a list it is already writing. For a = [1, b] and b = [2, a], a writes 1, then b writes 2
// and finds a still open, which adds nothing: "1,2,".
TEST(ValueConversion, AListMetAgainInsideItselfReadsAsNothing) {
  auto self = makeList({1, Value(), 3});
  self->put(1, Value(self));
  auto a = makeList({1}), b = makeList({2});
  a->push(Value(b));
  b->push(Value(a));
  auto inner = makeList({"x"});
  // Meeting a list twice side by side is no loop: the first writing has ended before the second
  // begins, so both show.
  auto twice = makeList({Value(inner), Value(inner)});
  struct Case {
    const char* name;
    std::function<std::string()> text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"itself", [&] { return Value(self).toText(); }, "1,,3"},
      {"itself, joined", [&] { return self->callMethod("join", {"-"}).toText(); }, "1--3"},
      {"through another", [&] { return Value(a).toText(); }, "1,2,"},
      {"the other way", [&] { return Value(b).toText(); }, "2,1,"},
      {"one list twice, not inside itself", [&] { return Value(twice).toText(); }, "x,x"},
  };
  // The second round shows that a conversion leaves no mark behind that would make a list read as
  // empty next time.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) EXPECT_EQ(c.text(), c.expected) << c.name << ", round " << round;
  // The lists held each other.
  self->clear();
  // Emptying a is enough for the pair: b is then held only by its own variable and goes with it,
  // and a after it.
  a->clear();
}

// Loose equality converts before it compares: text and booleans go to numbers, so "  " equals 0,
// and a list meets a text as text. Null is the exception, equal to undefined but not to 0 or
// false, although it converts to 0. Records are equal only when they are the same object.
TEST(ValueEquality, LooseAndStrict) {
  struct Case {
    Value a, b;
    bool loose, strict;
  };
  auto rec = makeRecord();
  std::vector<Case> cases = {
      {Value(), Value(nullptr), true, false},
      {Value(1), Value("1"), true, false},
      {Value(0), Value(""), true, false},
      {Value(0), Value("  "), true, false},
      {Value(std::nan("")), Value(std::nan("")), false, false},
      {Value("abc"), Value(std::nan("")), false, false},
      {Value(true), Value(1), true, false},
      {Value(true), Value("1"), true, false},
      {Value(false), Value(""), true, false},
      {Value(nullptr), Value(0), false, false},
      {Value(nullptr), Value(false), false, false},
      {Value(rec), Value(rec), true, true},
      {Value(rec), Value(makeRecord()), false, false},
      {Value(makeList({1})), Value("1"), true, false},
      {Value("a"), Value("a"), true, true},
      {Value(2), Value(2.0), true, true},
  };
  for (const auto& c : cases) {
    // Checked in both directions, since the conversion depends on which side holds which kind.
    EXPECT_EQ(looseEquals(c.a, c.b), c.loose) << c.a.toText() << " == " << c.b.toText();
    EXPECT_EQ(looseEquals(c.b, c.a), c.loose) << c.b.toText() << " == " << c.a.toText();
    EXPECT_EQ(strictEquals(c.a, c.b), c.strict) << c.a.toText() << " === " << c.b.toText();
  }
}

// With size 3 the keys go from k0, k1, k2 to k1, k2, k0: the new value for k1 stays in its slot,
// while k0 loses its slot when erased and comes back at the end.
TEST(RecordOrder, ReplaceKeepsSlotRemoveAndReaddGoesLast) {
  for (int size : {3, 40}) {  // below and above the indexed threshold
    auto r = makeRecord();
    for (int i = 0; i < size; ++i) r->put("k" + std::to_string(i), i);
    r->put("k1", "replaced");
    r->erase("k0");
    r->put("k0", "back");
    auto keys = r->keys();
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(keys.front(), "k1");
    EXPECT_EQ(keys.back(), "k0");
    EXPECT_EQ(r->at("k1").toText(), "replaced");
    // A key that is not there reads as undefined instead of throwing.
    EXPECT_TRUE(r->at("missing").isUndefined());
  }
}

// However a map is filled (room taken ahead or not, keys set or appended), across the
// sizes where its slots leave the map and where it starts an index, every key is found
// with its value, in order, also in a copy and after a move.
TEST(RecordOrder, EveryWayOfFillingFindsEveryKey) {
  for (int size : {1, 2, 3, 8, 9, 17, 40}) {
    for (const bool ahead : {false, true}) {
      for (const bool appended : {false, true}) {
        SCOPED_TRACE(std::to_string(size) + (ahead ? " ahead" : "") +
                     (appended ? " appended" : ""));
        OrderedMap m;
        if (ahead) m.reserve(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
          const std::string key = "key" + std::to_string(i);
          // The keys are all new, so append and set must give the same map.
          if (appended)
            m.append(key, Value(i));
          else
            m.set(key, Value(i));
        }
        // The copy is taken before the move, which may leave m without its entries.
        const OrderedMap copy = m;
        OrderedMap moved = std::move(m);
        // Both are looked at as const, which also gives the braced list the single pointer type it
        // needs.
        for (const OrderedMap* each : {&copy, const_cast<const OrderedMap*>(&moved)}) {
          ASSERT_EQ(each->size(), static_cast<std::size_t>(size));
          for (int i = 0; i < size; ++i) {
            const Value* v = each->find("key" + std::to_string(i));
            ASSERT_TRUE(v) << i;
            EXPECT_EQ(v->toNumber(), i);
          }
          // The first number past the end was never added, so a lookup must also be able to fail.
          EXPECT_FALSE(each->find("key" + std::to_string(size)));
          EXPECT_EQ(each->keys().back(), "key" + std::to_string(size - 1));
        }
      }
    }
  }
}

TEST(RecordOrder, ManyRemovalsKeepLookupsRight) {
  auto r = makeRecord();
  for (int i = 0; i < 1000; ++i) r->put(std::to_string(i), i);
  // Erasing every second key leaves gaps throughout the order, and erase answers true for a key it
  // found.
  for (int i = 0; i < 1000; i += 2) EXPECT_TRUE(r->erase(std::to_string(i)));
  EXPECT_EQ(r->size(), 500u);
  // The odd keys must still be found and the even ones must not, so a removal may neither hide a
  // neighbour nor leave its own key behind.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(r->contains(std::to_string(i)), i % 2 == 1) << i;
  auto keys = r->keys();
  EXPECT_EQ(keys.front(), "1");
  EXPECT_EQ(keys.back(), "999");
}

TEST(ObjectProtocol, ListsAreReachedByIndexAndLength) {
  auto l = makeList({"a", "b"});
  Value v(l);
  EXPECT_EQ(v.get("1").toText(), "b");
  EXPECT_EQ(v.get("length").toNumber(), 2);
  // Writing past the end grows the list to index + 1: setting 4 on two items gives five, with
  // undefined at 2 and 3.
  EXPECT_TRUE(v.set("4", "e"));
  EXPECT_EQ(l->size(), 5u);
  EXPECT_TRUE(l->at(3).isUndefined());
  // Setting a smaller length cuts the items off behind it, leaving only "a".
  EXPECT_TRUE(v.set("length", 1));
  EXPECT_EQ(v.toText(), "a");
  // push answers with the new length, 1 + 2 = 3.
  EXPECT_EQ(v.callMethod("push", {"x", "y"}).toNumber(), 3);
  EXPECT_EQ(v.callMethod("join", {"-"}).toText(), "a-x-y");
}

// Reading the same method twice gives the same function object while the first is still held, so a
// script can compare the two, as when it removes a listener.
TEST(ObjectProtocol, BoundMethodKeepsIdentityWhileHeld) {
  auto l = makeList();
  Value a = Value(l).get("push");
  Value b = Value(l).get("push");
  EXPECT_TRUE(strictEquals(a, b));
  // The function remembers its list: called with no object before it, it still pushes into l.
  a.call({1});
  EXPECT_EQ(l->size(), 1u);
}

// A function made for one argument refuses none and two alike, and the count of 1 at the end shows
// that its body did not run for the refused calls.
TEST(FunctionCall, ArgumentCountIsChecked) {
  int calls = 0;
  auto f = Function::make1([&](const Value&) { ++calls; });
  EXPECT_THROW(f->call({}), ScriptError);
  EXPECT_THROW(f->call({1, 2}), ScriptError);
  f->call({1});
  EXPECT_EQ(calls, 1);
  // Calling a value that is no function is a script error too.
  EXPECT_THROW(Value(3).call(), ScriptError);
}

// Run-time extensions are process-wide: these tests use names nothing else extends.
TEST(ClassExtension, ReachesInstancesAndSubclassesAfterTheOwnMethods) {
  const ClassInfo& lists = List::staticClassInfo();
  // Both names share one body, which accepts from 0 to 1 arguments. It answers the list's size
  // plus the argument count, so a result shows at once which object and arguments reached it: 2
  // items and 1 argument give 3.
  lists.extend(
      {"extensionProbe", "extensionProbeAlias"},
      [](Object& o, const Args& a) {
        return Value(static_cast<double>(static_cast<List&>(o).size() + a.size()));
      },
      0, 1);
  auto l = makeList({1, 2});
  EXPECT_EQ(Value(l).callMethod("extensionProbe", {Value("x")}).toNumber(), 3);
  EXPECT_EQ(l->callMethod("extensionProbeAlias").toNumber(), 2);
  EXPECT_TRUE(l->has("extensionProbe"));
  // Two arguments are over the limit given to extend.
  EXPECT_THROW(l->callMethod("extensionProbe", {1, 2}), ScriptError);
  // Bound before a replacement, a function still calls the method it was bound to.
  Value bound = l->get("extensionProbe");
  lists.extend({"extensionProbe"}, [](Object&, const Args&) { return Value("new"); });
  // The answer is still 2, the size of the list, and not "new".
  EXPECT_EQ(bound.call().toNumber(), 2);
  EXPECT_EQ(l->callMethod("extensionProbe").toText(), "new");
  // Replacing one name leaves its alias on the old body, since each name has its own entry.
  EXPECT_EQ(l->callMethod("extensionProbeAlias").toNumber(), 2);
  // The class's own table is as it was built; its own methods come first.
  const auto& own = lists.ownMethodNames();
  // Extensions are listed apart from the methods the class was built with, and the replaced name
  // still appears there once.
  EXPECT_EQ(std::count(own.begin(), own.end(), "extensionProbe"), 0);
  EXPECT_EQ(
      std::count(lists.extensionNames().begin(), lists.extensionNames().end(), "extensionProbe"),
      1);
  // A record is no list, so an extension of lists does not reach it; one made on Object reaches
  // both.
  EXPECT_FALSE(makeRecord({})->has("extensionProbe"));
  Object::staticClassInfo().extend({"everyObjectProbe"},
                                   [](Object& o, const Args&) { return Value(o.className()); });
  EXPECT_EQ(makeRecord({})->callMethod("everyObjectProbe").toText(), "Object");
  // The body receives the real object, so the list answers with its own class name, "Array".
  EXPECT_EQ(l->callMethod("everyObjectProbe").toText(), "Array");
}

TEST(PrimitiveExtension, TextsNumbersAndBooleansAnswerTheirKindsMembers) {
  // Primitives have no object to carry methods, so members are kept by kind and the value itself
  // is passed in as self.
  PrimitiveMembers::extend(
      Kind::Text, {"textProbe"},
      [](const Value& self, const Args& a) { return Value(self.asText() + arg(a, 0).toText()); }, 1,
      1);
  PrimitiveMembers::extend(Kind::Number, {"numberProbe"}, [](const Value& self, const Args&) {
    return Value(self.asNumber() * 2);
  });
  // Extending undefined is accepted here but has no effect on lookups, as the later check of
  // nothingProbe shows.
  PrimitiveMembers::extend(Kind::Undefined, {"nothingProbe"},
                           [](const Value&, const Args&) { return Value(1); });
  EXPECT_EQ(Value("ab").callMethod("textProbe", {Value("c")}).toText(), "abc");
  EXPECT_EQ(Value(4).callMethod("numberProbe").toNumber(), 8);
  // Reading the member binds it to "x", so a later call needs only the argument.
  Value f = Value("x").get("textProbe");
  ASSERT_TRUE(f.isFunction());
  EXPECT_EQ(f.call({Value("y")}).toText(), "xy");
  EXPECT_TRUE(Value("x").has("textProbe"));
  // Each kind has its own table; nothing has none.
  EXPECT_FALSE(Value(4).has("textProbe"));
  // No conversion takes place to find a member: true counts as 1 in arithmetic but does not get
  // the members of numbers.
  EXPECT_TRUE(Value(true).get("numberProbe").isUndefined());
  EXPECT_TRUE(Value().get("nothingProbe").isUndefined());
  EXPECT_THROW(Value(4).callMethod("textProbe", {Value("c")}), ScriptError);
  // textProbe was added with exactly one argument, so calling it with none is refused.
  EXPECT_THROW(Value("ab").callMethod("textProbe"), ScriptError);
  // Null has no members, and calling one on it throws instead of giving undefined.
  EXPECT_THROW(Value::null().callMethod("numberProbe"), ScriptError);
}
