// The legacy layer's former operations on single elements: measures and sizes, colour
// steps and shades, stacking, and the copies of fields, frames, registrations and whole
// elements, each beside the toolkit operation that replaces it.
#include <cmath>

#include "ObsoleteTest.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Timeline.h"
#include "platform/value/ClassRegistry.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

// A clip drawn as a filled rectangle, of its own class.
class Box : public MovieClip {
  PLATFORM_OBJECT(Box)
 public:
  // The drawn square gives the clip a natural size of 10 by 10, so a width of 20 means a
  // horizontal scale of 2. A clip with nothing drawn would have no size to scale.
  Box() {
    graphics().beginFill(0x336699);
    graphics().drawRect(0, 0, 10, 10);
    graphics().endFill();
  }
};

}  // namespace

// The static local is built on the first call and keeps one address afterwards, so every user of
// the class refers to the same description.
const platform::ClassInfo& Box::staticClassInfo() {
  static platform::ClassInfo info("Box", &MovieClip::staticClassInfo(), "test", true);
  return info;
}

namespace {

class ObsoleteMeasureTest : public ObsoleteTest {
 protected:
  // Makes a sized box inside `in`, or inside the root when none is given. The size is set before a
  // test turns the box, so it applies to the unrotated square.
  std::shared_ptr<Box> box(const std::string& name, double w, double h,
                           const std::shared_ptr<MovieClip>& in = {}) {
    auto b = std::make_shared<Box>();
    b->setName(name);
    b->setWidth(w);
    b->setHeight(h);
    auto parent = in ? in : root;
    parent->addChild(b);
    // The parent also holds the child as a field under its name, besides having it in its display
    // list.
    parent->set(name, Value(b));
    return b;
  }
  // Rounding to three decimals keeps the noise of scaling out of the compared text.
  static std::string size(const platform::DisplayObject& d) {
    return Value(std::round(d.width() * 1000) / 1000).toText() + "x" +
           Value(std::round(d.height() * 1000) / 1000).toText();
  }
  // Reads the colour that the colour operations leave on the element itself.
  std::string tint(const Value& element) { return kaLIpe::textOf(element.get("CouleurTeinte")); }
};

TEST_F(ObsoleteMeasureTest, MeasuresAndSizesBesideTheReplacements) {
  auto a = shownClip("a");
  auto b = shownClip("b", a);
  a->setX(10);
  b->setX(3);
  auto frames = MovieClip::create(std::make_shared<platform::Timeline>(10));
  frames->gotoAndStop(3);
  // The offsets add up along the parents, 10 + 3 = 13. MyWay writes the root in front and answers
  // an empty text for the root itself, unlike its replacement. An empty text counts as missing but
  // 0 does not, and an empty list without a default answers false.
  checkReplacements({
      {"Absolut", {b, "x"}, "13", "GetTotal", {b, "x"}, "13"},
      {"Parental", {b, 1}, "[object MovieClip]", "GetParent", {b, 1}, "[object MovieClip]"},
      {"MyWay", {b}, "\"root.a.b\"", "ElementToString", {b}, "\"a.b\""},
      {"MyWay", {root}, "\"\"", "ElementToString", {root}, "\"root1\""},
      {"DefaultNotVoid", {"", "d"}, "\"d\"", "SetDefault", {"", "d"}, "\"d\""},
      {"DefaultNotVoid", {0, "d"}, "0", "SetDefault", {0, "d"}, "0"},
      {"DefaultNotVoid", {makeList({})}, "false", "SetDefault", {makeList({})}, "false"},
      {"ExtractAll", {b, makeList({"x"})}, "{x: 3}", "GetAll", {b, makeList({"x"})}, "{x: 3}"},
  });
  // Moving back 5 from frame 3 gives -2, which wraps around the 10 frames to 8.
  old("Defile", {frames, -5});
  EXPECT_EQ(frames->currentFrame(), 8);

  // Sizes: the relative size of HomotethieBy, the unrotated size of RealScaleMod.
  auto wide = box("wide", 100, 50);
  // "Min" applies the change to the smaller side: 50 - 3 = 47, and the width follows in proportion
  // to 94.
  old("HomotethieBy", {wide, "+-3", "Min"});
  EXPECT_EQ(size(*wide), "94x47");
  old("HomotethieBy", {wide, "*2"});
  EXPECT_EQ(size(*wide), "188x94");
  old("Homotethie", {wide, 47, "height"});
  EXPECT_EQ(size(*wide), "94x47");
  // A value without an operator is no relative size, so it is refused with a trace.
  old("HomotethieBy", {wide, "3"});
  const std::vector<std::string> invalid = {"La Taille «3» n'est pas valide.",
                                            "Si vous voulez une taille relative, vous devez mettre "
                                            "au choix : ",
                                            "« + » ou « * »."};
  EXPECT_EQ(traces(), oldBlock("HomotethieBy", invalid));
  call("ProRataSizeBy", {wide, "3"});
  // The replacement still names HomotethieBy in its trace, under another class.
  EXPECT_EQ(traces(), errorBlock("MiscTools", "HomotethieBy", invalid));
  // One direct call and the two accepted relative sizes; the refused one does not get that far.
  EXPECT_EQ(uses("Homotethie"), 3);

  // Turned by 90 degrees, the box shows its sides swapped, so a measure that ignored the rotation
  // would not find the values expected below.
  auto bar = box("bar", 10, 4);
  bar->setRotation(90);
  struct Mod {
    Args args;
    double width;
  };
  // The rows build on one another: 20, then 20 + 5 = 25, then 25 - 10 = 15. The unknown mode of
  // the last row leaves 15 as it is.
  for (const auto& m :
       {Mod{{bar, 20}, 20}, Mod{{bar, 5, "width", "Addition"}, 25},
        Mod{{bar, 10, "width", "Soustraction"}, 15}, Mod{{bar, 1, "width", "Bof"}, 15}}) {
    old("RealScaleMod", m.args);
    EXPECT_EQ(old("RealScale", {bar}).toNumber(), m.width);
  }
  // Measuring and resizing leave the rotation as it was given.
  EXPECT_EQ(bar->rotation(), 90);
  // The replacement reads its operator from the value.
  call("SetRealScale", {bar, "+5"});
  // The value left by the last row, 15, plus 5.
  EXPECT_EQ(old("RealScale", {bar}).toNumber(), 20);

  // Placed between two points: centre, unrotated length and angle, with the former steps.
  auto link = box("link", 1, 1);
  // From (0, 0) to (0, 10) the centre is at y = 5, the angle is 90 degrees and the length is 10.
  old("IsLiaison", {link, makeRecord({{"x", 0}, {"y", 0}}), makeRecord({{"x", 0}, {"y", 10}})});
  EXPECT_EQ(link->y(), 5);
  EXPECT_EQ(link->rotation(), 90);
  EXPECT_NEAR(old("RealScale", {link}).toNumber(), 10, 1e-9);
  EXPECT_EQ(uses("GimmeDistance"), 1);
  EXPECT_EQ(uses("RegardTo"), 1);

  // A shape under everything; the stage's keyboard focus.
  const Value bump = old("InsertBump", {a, 40});
  // Index 0 is the bottom of the display list, below the child "b" that was there first.
  EXPECT_EQ(a->getChildIndex(bump.ptr<platform::DisplayObject>()), 0);
  EXPECT_EQ(a->get("Bump").object(), bump.object());
  auto field = std::make_shared<platform::Sprite>();
  a->addChild(field);
  old("FocusSur", {field});
  EXPECT_EQ(stage.focus().get(), field.get());
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, ColourStepsMoveEachDigitUntilNoneMoves) {
  auto el = box("el", 10, 10);
  // Without an earlier colour there is nothing to move from, so the target is taken at once and no
  // step is registered.
  old("NextColor", {el, "000000"});
  EXPECT_EQ(tint(Value(el)), "000000");
  EXPECT_FALSE(el->has("EvenementsImplantes")) << "the first call moves nothing";
  old("NextColor", {el, "002200"});
  std::vector<std::string> seen;
  // Two frames bring the digits from 0 to 2, one unit per frame. The third finds nothing left to
  // move, and that is what ends the step.
  for (int i = 0; i < 3; ++i) {
    loop().stepFrame();
    seen.push_back(tint(Value(el)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"001100", "002200", "002200"}));
  EXPECT_TRUE(kaLIpe::itemsOf(el->get("EvenementsImplantes")).empty()) << "the step went";
  EXPECT_EQ(uses("Hexa2Number"), 8);
  // Two digits change on two frames, so four are written back. The digits already at their target
  // are not converted.
  EXPECT_EQ(uses("Number2Hexa"), 4);

  // A step towards a character that is no digit ends, in both registries.
  auto odd = box("odd", 10, 10);
  old("NextColor", {odd, "000000"});
  // The fifth character cannot be reached by counting, so the step must end by itself instead of
  // running on every frame.
  old("NextColor", {odd, "0000x0"});
  auto other = box("other", 10, 10);
  call("SetNextColor", {other, "000000"});
  call("SetNextColor", {other, "0000x0"});
  for (int i = 0; i < 3; ++i) loop().stepFrame();
  // The former keeps its steps in a list on the element, the replacement under a name in another
  // member, so the end is checked differently for the two.
  EXPECT_TRUE(kaLIpe::itemsOf(odd->get("EvenementsImplantes")).empty());
  EXPECT_FALSE(kaLIpe::readMember(other->get("EventsObject"), "NextColor").isObject());
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, ShadesReadEachCharacter) {
  // The digits move one by one and stop at the ends of the range: lighter adds 1, so 0 becomes 1
  // and F stays F; darker takes 2, so F becomes D and 0 stays 0. The letters of "vert" each read
  // as -1, and adding 1 gives four zeros.
  checkReplacements({
      {"Eclaircie", {"00FF00"}, "\"11FF11\"", "SetClearerColor", {"00FF00"}, "\"11FF11\""},
      {"Assombrie", {"00FF00"}, "\"00DD00\"", "SetDarkerColor", {"00FF00"}, "\"00DD00\""},
      // A colour name: the former reads its letters, the replacement its colour.
      {"Eclaircie", {"vert"}, "\"0000\"", "SetClearerColor", {"vert"}, "\"11FF11\""},
  });
  // The characters read by the former rows: 6 + 6 + 4.
  EXPECT_EQ(uses("Hexa2Number"), 16);
  auto el = box("el", 10, 10);
  // Given an element instead of a colour, the shade works on the colour stored there, and this one
  // has none yet. The trace names Assombrir, not the operation called.
  old("Assombrie", {el});
  EXPECT_EQ(traces(), oldBlock("Assombrir", {"L'élément n'a pas de couleur actuelle donnée via un "
                                             "SetColor."}));
  call("SetDarkerColor", {el});
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "Assombrir",
                       {"L'élément n'a pas de couleur actuelle donnée via un SetColor."}));
  // Equal bounds leave the random choice one value, which makes the result predictable. 20 percent
  // moves a digit by 3: 8 becomes B and 0 becomes 3.
  old("SetColor", {el, "808080"});
  EXPECT_TRUE(old("SetRandomNearColor", {el, 20, 20}).isUndefined());
  EXPECT_EQ(tint(Value(el)), "B3B3B3");
  // The replacement answers the new colour, whereas the former answers nothing. Going back by 3
  // restores 808080.
  EXPECT_EQ(call("SetNearColor", {el, -20, -20}).toText(), "808080");
  old("SetRandomNearColor", {el, -20, -20});
  // From 808080 the 8 drops to 5, while the 0 cannot go lower.
  EXPECT_EQ(tint(Value(el)), "505050");
  EXPECT_EQ(uses("Eclaircie"), 3);
  // One row, the refused element and the negative near colour; the positive one is counted under
  // Eclaircie instead.
  EXPECT_EQ(uses("Assombrie"), 3);
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, StackingBesideTheReplacements) {
  auto parent = shownClip("p");
  auto make = [&](const char* name, double y) {
    auto c = shownClip(name, parent);
    c->setY(y);
    return c;
  };
  // Names are read from the bottom of the display list to the top.
  auto order = [&] {
    std::string out;
    for (const auto& c : parent->children()) out += c->name();
    return out;
  };
  auto a = make("a", 30), b = make("b", 10), c = make("c", 20);
  // The values 10, 20 and 30 belong to b, c and a, hence "bca".
  old("PlanBy", {parent, "y"});
  EXPECT_EQ(order(), "bca") << "the largest on top";
  old("PremierPlan", {b});
  EXPECT_EQ(order(), "cab");
  old("DernierPlan", {a});
  EXPECT_EQ(order(), "acb");
  old("ModifiePlan", {a, 1});
  EXPECT_EQ(order(), "cab");
  // Three children leave 0 to 2 as places.
  old("ModifiePlan", {a, 5});
  EXPECT_EQ(order(), "cab") << "out of range: nothing moves";
  EXPECT_EQ(uses("TabOrdreObjet"), 1);

  // Equal values keep their order with "Croissant" and swap with "Décroissant", as ViewBy.
  a->setY(5);
  b->setY(5);
  c->setY(1);
  struct Restack {
    const char* order;
    std::string former, replacement;
  };
  // Placing c and a leaves b on top, so both operations start from "cab" and their results can be
  // compared.
  auto reset = [&] {
    parent->setChildIndex(c.get(), 0);
    parent->setChildIndex(a.get(), 1);
  };
  // c has 1, a and b both have 5. Rising order leaves "cab" alone; falling order is its exact
  // reverse, "bac", so the two equal clips change places.
  for (const auto& r : {Restack{"Croissant", "cab", "cab"}, Restack{"Décroissant", "bac", "bac"}}) {
    SCOPED_TRACE(r.order);
    reset();
    old("PlanBy", {parent, "y", r.order});
    EXPECT_EQ(order(), r.former);
    reset();
    call("ViewBy", {parent, "y", r.order});
    EXPECT_EQ(order(), r.replacement);
  }
  // A missing value is no 0 for the former: every child stays, the ranked in order.
  a->set("rank", 2);
  c->set("rank", 1);
  // b has no rank, and its place is left open here; what must hold is that no child is lost and c
  // stays below a.
  old("PlanBy", {parent, "rank"});
  EXPECT_EQ(parent->numChildren(), 3);
  EXPECT_LT(parent->getChildIndex(c.get()), parent->getChildIndex(a.get()));
  call("ViewBy", {parent, "rank"});
  // The replacement counts b's missing rank as 0, which puts it under c with 1 and a with 2.
  EXPECT_EQ(order(), "bca");
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, FieldsAreTakenWithTheRotationLast) {
  auto el = box("el", 10, 10);
  // The rotation stands before the width in the record, so applying the fields in their given
  // order would resize an already turned box and distort its scale.
  const Value given = makeRecord({{"x", 5}, {"rotation", 30}, {"width", 20}});
  old("TakeAll", {el, given});
  EXPECT_EQ(el->x(), 5);
  EXPECT_DOUBLE_EQ(el->scaleX(), 2) << "the width set before the rotation";
  EXPECT_NEAR(el->rotation(), 30, 1e-9);
  // The caller's record still holds its rotation, even though that field is handled apart.
  EXPECT_EQ(given.get("rotation").toNumber(), 30);

  struct Case {
    Value target, fields, rejected, options;
    std::string former, replacement;
  };
  auto flags = [] { return makeRecord({{"on", false}, {"off", true}, {"n", 10}}); };
  // A boolean field accepts the text "true" and takes "yes" as false. "+5" is stored as text by
  // the former but added by the replacement, 10 + 5 = 15. The multiplier gives 4 * 2 = 8. In the
  // last row the rejected "on" keeps its false while "12" becomes a number.
  const std::vector<Case> cases = {
      {Value(flags()), Value(makeRecord({{"on", "true"}, {"off", "yes"}})), Value(), Value(),
       "{on: true, off: false, n: 10}", "{on: true, off: false, n: 10}"},
      {Value(flags()), Value(makeRecord({{"n", "+5"}})), Value(), Value(),
       "{on: false, off: true, n: \"+5\"}", "{on: false, off: true, n: 15}"},
      {Value(flags()), Value(makeRecord({{"n", "4"}})), Value(),
       Value(makeRecord({{"Multiplicateur", 2}})), "{on: false, off: true, n: 8}",
       "{on: false, off: true, n: 8}"},
      {Value(flags()), Value(makeRecord({{"n", "12"}, {"on", true}})), Value("on"),
       Value(makeRecord({{"StringOrNumber", true}})), "{on: false, off: true, n: 12}",
       "{on: false, off: true, n: 12}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.fields));
    // Each side writes into its own clone, so the former's changes do not reach the replacement's
    // target.
    const Value formerTarget = call("CloneObject", {c.target});
    old("TakeAll", {formerTarget, c.fields, c.rejected, c.options});
    EXPECT_EQ(describe(formerTarget), c.former);
    const Value target = call("CloneObject", {c.target});
    call("SetAll", {target, c.fields, c.rejected, c.options});
    EXPECT_EQ(describe(target), c.replacement);
  }

  // The perfect form merges records level by level, each level a call; the replacement's
  // unicity keeps what is set.
  auto nested = [] { return makeRecord({{"a", makeRecord({{"c", 2}})}, {"n", 1}}); };
  const Value merged = nested();
  old("TakeAllPerfect", {merged, makeRecord({{"a", makeRecord({{"b", 1}})}, {"n", 5}})});
  EXPECT_EQ(describe(merged), "{a: {c: 2, b: 1}, n: 5}");
  // One call for the outer record and one for the nested "a".
  EXPECT_EQ(uses("TakeAllPerfect"), 2);
  const Value kept = nested();
  // Unicity keeps the existing n at 1 but still adds the absent b inside "a".
  call("SetAll", {kept, makeRecord({{"a", makeRecord({{"b", 1}})}, {"n", 5}}), Value(),
                  makeRecord({{"Unicite", true}})});
  EXPECT_EQ(describe(kept), "{a: {c: 2, b: 1}, n: 1}");
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, ElementsTakeFramesAndRegistrationsOfAnother) {
  auto timeline = [&](const char* name, const std::shared_ptr<MovieClip>& in) {
    auto c = MovieClip::create(std::make_shared<platform::Timeline>(10));
    c->setName(name);
    in->addChild(c);
    in->set(name, Value(c));
    return c;
  };
  auto source = timeline("source", root), copy = timeline("copy", root);
  auto kid = timeline("kid", source), copyKid = timeline("kid", copy);
  source->gotoAndStop(4);
  kid->gotoAndStop(7);
  // The nested clips are paired by their path: the frame of "kid" in the source goes to the "kid"
  // of the copy.
  old("AnimaMimetisme", {copy, source});
  EXPECT_EQ(copy->currentFrame(), 4);
  EXPECT_EQ(copyKid->currentFrame(), 7);
  // The frame is taken but not the stopped state: the source's child was stopped on 7, yet its
  // counterpart plays.
  EXPECT_TRUE(copyKid->isPlaying());
  EXPECT_EQ(uses("Element2Array"), 1);
  EXPECT_EQ(uses("Array2Element"), 1);

  source->setX(12);
  // The list limits the copy to the fields it names.
  old("Mimetisme", {copy, source, makeList({"x"})});
  EXPECT_EQ(copy->x(), 12);

  auto holder = makeRecord({{"step", log.fn("step")}, {"later", log.fn("later")}});
  // The fourth value of the second entry registers it as paused, which the copy has to preserve.
  old("AddEvents", {source, makeList({makeList({"EF", holder, "step"}),
                                      makeList({"EF", holder, "later", true})})});
  old("EventsMimetisme", {copy, source});
  loop().stepFrame();
  EXPECT_EQ(log.count("step"), 2u) << "on the source and on the copy";
  EXPECT_EQ(log.count("later"), 0u) << "paused as it was";
  // Source and copy hold separate registrations, so both have to be cleared.
  old("RemoveAllEvents", {source});
  old("RemoveAllEvents", {copy});
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteMeasureTest, DuplicateCopiesAnElementWhole) {
  // The copy is made from the element's class, so that class needs a factory in the registry.
  rt().classes().add("test.Box", &Box::staticClassInfo(),
                     [](const Args&) { return std::make_shared<Box>(); });
  auto original = box("box", 30, 20);
  original->setRotation(30);
  original->setX(5);
  original->setY(6);
  original->set("note", "kept");
  auto holder = makeRecord({{"step", log.fn("step")}});
  old("AddEvents", {original, makeList({"EF", holder, "step"})});
  // Taken after the rotation, so it can show whether copying changed either element's scale.
  const std::string before = size(*original);

  const Value made = old("Duplicate", {original});
  ASSERT_TRUE(made.isObject());
  // The raw pointer is valid as long as `made` holds the copy.
  auto* copy = made.ptr<Box>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "box1");
  EXPECT_EQ(copy->parent(), root.get());
  EXPECT_NEAR(copy->rotation(), 30, 1e-9);
  EXPECT_EQ(copy->x(), 5);
  EXPECT_EQ(copy->y(), 6);
  EXPECT_EQ(size(*copy), before);
  EXPECT_EQ(made.get("note").toText(), "kept");
  EXPECT_EQ(kaLIpe::itemsOf(made.get("EvenementsImplantes")).size(), 1u);
  // The copy has its own list with the same single entry; a shared list would let a removal on one
  // element affect the other.
  EXPECT_NE(made.get("EvenementsImplantes").object(),
            original->get("EvenementsImplantes").object());
  loop().stepFrame();
  EXPECT_EQ(log.count("step"), 2u);
  // Making the copy must leave the original's size and rotation as they were.
  EXPECT_EQ(size(*original), before);
  EXPECT_NEAR(original->rotation(), 30, 1e-9);
  // Without a class to make it from, nothing is answered.
  EXPECT_TRUE(old("Duplicate", {makeRecord()}).isNothing());
  old("RemoveAllEvents", {original});
  old("RemoveAllEvents", {made});
  traces();
}

}  // namespace
