// Display elements: creation with free names and states, settings with relative values,
// the ordered teardown and the tree queries.
#include "LinkedToolkitTest.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe_test {
namespace {

using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

class ElementLifeTest : public LinkedToolkitTest {
 protected:
  // The parent hangs on the stage, so the frame loop reaches the elements made in it. Its name
  // "list" appears in the report that DestroyElement traces for an unnamed child.
  ElementLifeTest() : parent(std::make_shared<MovieClip>()) {
    stage.addChild(parent);
    parent->setName("list");
  }
  // Gives the class itself as a value. NewElement also takes the class name as a text, which other
  // tests use.
  Value classNamed(const char* name) { return Value(rt().classes().find(name)); }
  // Makes a clip in the shared parent. A null state stands for no settings.
  Value make(const char* name, const Value& state = Value::null()) {
    return misc->NewElement(classNamed("display.MovieClip"), parent, name, state);
  }

  std::shared_ptr<MovieClip> parent;
};

TEST_F(ElementLifeTest, NewElementTakesTheFirstFreeName) {
  // The first element keeps the plain name, and each further one gets the lowest number not yet in
  // use on the parent.
  const Value a = make("line"), b = make("line"), c = make("line");
  EXPECT_EQ(describe(a.get("name")), "\"line\"");
  EXPECT_EQ(describe(b.get("name")), "\"line1\"");
  EXPECT_EQ(describe(c.get("name")), "\"line2\"");
  // The element is also stored on the parent as a member under its final name, so both the child
  // list and the member have to be kept in step.
  EXPECT_EQ(parent->get("line1"), b);
  EXPECT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(2), c.asObject()) << "added on top";
  EXPECT_EQ(b.get("OriginalParent").toText(), parent->toText());
  EXPECT_EQ(describe(b.get("IsNode")), "true");

  // Destroying line1 frees its name while line2 still exists. The next element takes line1 again,
  // so the number is the first free one and not the highest plus one.
  misc->DestroyElement(b);
  EXPECT_TRUE(parent->get("line1").isNull());
  EXPECT_EQ(parent->numChildren(), 2);
  EXPECT_EQ(describe(make("line").get("name")), "\"line1\"");
  EXPECT_TRUE(traces().empty());
}

TEST_F(ElementLifeTest, NewElementFromEachForm) {
  // Only a parent: a bare timeline clip named "myElement".
  const Value bare = misc->NewElement(parent);
  ASSERT_NE(bare.ptr<MovieClip>(), nullptr);
  EXPECT_EQ(describe(bare.get("name")), "\"myElement\"");

  // A class name and a descriptor text (its Nom used when no name is given).
  const Value sprite = misc->callMethod("newElement", {"display.Sprite", Value(parent), "pad"});
  EXPECT_NE(sprite.ptr<platform::Sprite>(), nullptr);
  // The text is split at & and =. Its values are applied first and the state after them, so the
  // relative "+10" works on the 5 from the text: 5 + 10 = 15. The undefined name lets Nom take
  // effect.
  const Value described = misc->NewElement("Class=display.MovieClip&Nom=row&x=5&alpha=0.5", parent,
                                           Value(), Value(makeRecord({{"x", "+10"}})));
  EXPECT_EQ(describe(described.get("name")), "\"row\"");
  EXPECT_EQ(described.get("x").toNumber(), 15);
  EXPECT_EQ(described.get("alpha").toNumber(), 0.5);
  EXPECT_EQ(describe(described.get("Class")), "\"display.MovieClip\"");
  // The last record replaces the two separators for this call. A name passed as an argument wins
  // over the Nom in the text, so the clip is called given and not cell.
  const Value other =
      misc->NewElement("Class:display.MovieClip;Nom:cell", parent, "given", Value::null(),
                       Value(makeRecord({{"Et", ";"}, {"Egal", ":"}})));
  EXPECT_EQ(describe(other.get("name")), "\"given\"");

  // A tree record: the root, then its children in list order.
  const Value tree = misc->NewElement(
      Value(makeRecord(
          {{"Classe", classNamed("display.MovieClip")},
           {"Enfants",
            Value(makeList({Value(makeRecord({{"Element", "display.Sprite"},
                                              {"Nom", "back"},
                                              {"Etat", Value(makeRecord({{"alpha", 0.2}}))}})),
                            Value(makeRecord({{"Nom", "front"}}))}))}})),
      parent, "tree");
  auto* root = tree.ptr<MovieClip>();
  ASSERT_NE(root, nullptr);
  // The children become display children of the new root, in list order from the back. The second
  // one names no class and is still created, and the first has its own state applied.
  ASSERT_EQ(root->numChildren(), 2);
  EXPECT_EQ(root->getChildAt(0)->name(), "back");
  EXPECT_DOUBLE_EQ(root->getChildAt(0)->alpha(), 0.2);
  EXPECT_EQ(root->getChildAt(1)->name(), "front");
  EXPECT_TRUE(traces().empty());
}

TEST_F(ElementLifeTest, NewElementStatesAndTheirPositionForms) {
  // A new clip starts at 0 0 1 1 1, so "+10" gives 10 and "*2" gives 2. A Position record is
  // spread over x and y, and a single Taille sets both scales. Keys are case sensitive: a capital
  // X leaves x at 0.
  struct Case {
    Value state;
    const char* expected;  // x, y, scaleX, scaleY, alpha
  } cases[] = {
      {Value(makeRecord({{"x", "+10"}, {"scaleX", "*2"}, {"alpha", 0.5}})), "10 0 2 1 0.5"},
      {Value(makeRecord({{"Position", Value(makeRecord({{"x", 7}, {"y", 8}}))}, {"Taille", 3}})),
       "7 8 3 3 1"},
      {Value(platform::makeRecord({{"X", 4}, {"y", 6}})), "0 6 1 1 1"},
  };
  for (const auto& c : cases) {
    const Value e = make("cell", c.state);
    const std::string got = e.get("x").toText() + " " + e.get("y").toText() + " " +
                            e.get("scaleX").toText() + " " + e.get("scaleY").toText() + " " +
                            e.get("alpha").toText();
    EXPECT_EQ(got, c.expected) << describe(c.state);
  }
  // Another element as state: only its position.
  auto other = std::make_shared<MovieClip>();
  other->setX(11);
  other->setY(12);
  // The element is given where a state record would be. Its place is copied, 11 and 12, and it is
  // not treated as a set of members to apply.
  const Value placed = make("cell", Value(other));
  EXPECT_EQ(placed.get("x").toNumber(), 11);
  EXPECT_EQ(placed.get("y").toNumber(), 12);
  // The caller's record is given IsNode and nothing else.
  auto state = makeRecord({{"Position", Value(makeRecord({{"x", 1}, {"y", 2}}))}, {"Taille", 2}});
  make("cell", Value(state));
  // Position and Taille are translated into other members for the new element, so the work must
  // not be done in the record itself: a caller may use one state for several elements.
  EXPECT_EQ(describe(state), "{Position: {x: 1, y: 2}, Taille: 2, IsNode: true}");
  EXPECT_TRUE(traces().empty());

  // A position that cannot be read is traced and kept as an ordinary key.
  const Value odd = make("cell", Value(makeRecord({{"Position", "left"}})));
  // The creation does not fail on the unreadable position: the error is traced and the element is
  // still returned, with the text stored under its key.
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "NewElement", {"La position ne peut être issue de 'left'"}));
  EXPECT_EQ(describe(odd.get("Position")), "\"left\"");
  // A colour member tints the new element.
  const Value red = make("cell", Value(makeRecord({{"color", "rouge"}})));
  EXPECT_EQ(red.ptr<MovieClip>()->colorTransform().color(), 0xFF0000u);
}

TEST_F(ElementLifeTest, NewElementRefusesWhatCannotBeMadeOrPlaced) {
  // Three ways to fail: a name that no class has, a class that is not a display element, and a
  // parent that cannot hold children. An undefined where stands for the usual parent.
  struct Case {
    Value cls, where;
    const char* classText;
    const char* parentText;
  } cases[] = {
      {"display.Unknown", Value(), "display.Unknown", ""},
      {classNamed("geom.Point"), Value(), "[class Point]", ""},
      {classNamed("display.MovieClip"), Value(std::make_shared<platform::Shape>()),
       "[class MovieClip]", "[object Shape]"},
  };
  for (const auto& c : cases) {
    const Value where = c.where.isNothing() ? Value(parent) : c.where;
    // Each failure returns null instead of throwing, and names both the class and the parent in
    // its trace.
    EXPECT_TRUE(misc->NewElement(c.cls, where, "x").isNull()) << c.classText;
    // Read once into a variable, because reading the traces also empties them and each case must
    // see only its own.
    auto lines = traces();
    const std::string parentText = *c.parentText ? c.parentText : parent->toText();
    const auto block =
        errorBlock("MiscTools", "NewElement",
                   {std::string("L'élément '") + c.classText +
                    "' n'éxiste pas ou ne peut pas être placé dans " + parentText + "."});
    // An unknown name is first traced by the class lookup.
    ASSERT_GE(lines.size(), block.size()) << c.classText;
    // Only the last lines are compared, since the class lookup may have traced something before
    // them. The size check above is needed first: with fewer lines than the block the start of the
    // range would lie before the vector.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(block.size()), lines.end()),
              block)
        << c.classText;
  }
  // A refused element must not stay behind half placed.
  EXPECT_EQ(parent->numChildren(), 0);
}

TEST_F(ElementLifeTest, SetAllAppliesRelativeValuesAndItsOptions) {
  // Each case starts from a clip with x 20. By default a negative number is a difference, 20 - 5 =
  // 15, so a plain -5 can only be set with math off. In the last case Unicite keeps the existing x
  // of 20 and the visibility, but the multiplier still works on what is there: 20 * 2 = 40.
  struct Case {
    const char* what;
    Value values;
    Value rejected;
    Value options;
    const char* expected;  // x visible scaleX
  } cases[] = {
      {"a negative number subtracts", Value(makeRecord({{"x", -5}})), Value(), Value(),
       "15 true 1"},
      {"texts add, multiply, set", Value(makeRecord({{"x", "+10"}, {"scaleX", "*3"}})), Value(),
       Value(), "30 true 3"},
      {"=5 sets", Value(makeRecord({{"x", "=5"}})), Value(), Value(), "5 true 1"},
      {"the text false hides", Value(makeRecord({{"visible", "false"}})), Value(), Value(),
       "20 false 1"},
      {"1 shows", Value(makeRecord({{"visible", 1}})), Value(), Value(), "20 true 1"},
      {"a rejected key is skipped", Value(makeRecord({{"x", 1}, {"scaleX", 2}})), "x", Value(),
       "20 true 2"},
      {"a list of rejected keys", Value(makeRecord({{"x", 1}, {"scaleX", 2}})),
       Value(makeList({"x", "scaleX"})), Value(), "20 true 1"},
      {"math off sets", Value(makeRecord({{"x", -5}})), Value(),
       Value(makeRecord({{"math", false}})), "-5 true 1"},
      {"Unicite keeps booleans and set members, Multiplicateur still applies",
       Value(makeRecord({{"x", 5}, {"visible", false}})),
       Value(makeRecord({{"Unicite", true}, {"Multiplicateur", 2}})), Value(), "40 true 1"},
  };
  for (const auto& c : cases) {
    // A new clip for every case, because the values are relative to what the clip already holds.
    auto clip = std::make_shared<MovieClip>();
    clip->setX(20);
    misc->SetAll(Value(clip), c.values, c.rejected, c.options);
    const std::string got = Value(clip->x()).toText() + " " + Value(clip->visible()).toText() +
                            " " + Value(clip->scaleX()).toText();
    EXPECT_EQ(got, c.expected) << c.what;
  }
  // Unicite and Multiplicateur on a target whose x is 3: x stays 3, then doubles.
  auto target = makeRecord({{"x", 3}});
  // The options stand directly in the third place, where the rejected keys usually go, and are
  // still recognised as options.
  misc->SetAll(Value(target), Value(makeRecord({{"x", 5}})),
               Value(makeRecord({{"Unicite", true}, {"Multiplicateur", 2}})));
  EXPECT_EQ(describe(target), "{x: 6}");
}

TEST_F(ElementLifeTest, SetAllMergesRecordsAndLeavesTheCallersValuesAlone) {
  // inner is held outside the values so that the test can later tell a shared record from a copy.
  auto inner = makeRecord({{"a", 1}});
  auto target = makeRecord({{"sub", Value(makeRecord({{"a", 5}, {"b", 2}}))}, {"text", "x"}});
  auto options = makeRecord();
  // A record is merged into an existing one: "+1" turns a from 5 into 6 and b stays. A list put
  // over a text replaces it, and a key the target lacks is added at the end.
  misc->SetAll(Value(target),
               Value(makeRecord({{"sub", Value(makeRecord({{"a", "+1"}}))},
                                 {"fresh", Value(inner)},
                                 {"text", Value(makeList({1}))}})),
               Value(options));
  EXPECT_EQ(describe(target), "{sub: {a: 6, b: 2}, text: [1], fresh: {a: 1}}");
  EXPECT_EQ(target->at("fresh"), Value(inner)) << "shared without Clone";
  // The empty record passed as options comes back filled with the defaults, so a caller who keeps
  // it sees the values that were used.
  EXPECT_EQ(describe(options),
            "{Unicite: false, Clone: false, Aspiration: true, math: true, StringOrNumber: false}");
  misc->SetAll(Value(target), Value(makeRecord({{"copy", Value(inner)}})),
               Value(makeRecord({{"Clone", true}})));
  // With Clone the contents are equal but the record is another one, so a later change to inner
  // does not reach the target.
  EXPECT_NE(target->at("copy"), Value(inner));
  EXPECT_EQ(describe(target->at("copy")), "{a: 1}");
  misc->SetAll(Value(target), Value(makeRecord({{"n", "12"}})),
               Value(makeRecord({{"StringOrNumber", true}})));
  // The option turns the digit text into a number, which is why it is described without quotes.
  EXPECT_EQ(describe(target->at("n")), "12");

  // A rotation given with a size comes last, as a number; the caller's record keeps it.
  auto box = std::make_shared<MovieClip>();
  box->graphics().beginFill(0);
  box->graphics().drawRect(0, 0, 100, 10);
  // The rotation is listed first on purpose. Applied in that order, the width would be set on a
  // box already turned and measured across its short side. With the size first the scale is 50 /
  // 100 = 0.5.
  auto values = makeRecord({{"rotation", "90"}, {"width", 50}});
  misc->SetAll(Value(box), Value(values));
  EXPECT_DOUBLE_EQ(box->rotation(), 90);
  EXPECT_NEAR(box->scaleX(), 0.5, 1e-9) << "the width applied before the turn";
  // The text "90" was turned into a number for the element only, and moving the rotation to the
  // end did not change the order in the caller's record.
  EXPECT_EQ(describe(values), "{rotation: \"90\", width: 50}");
}

TEST_F(ElementLifeTest, SetDefaultKeepsNumbersAndReplacesEmptyValues) {
  // Zero is a real value and is kept, unlike false, null, undefined and an empty list, which give
  // way to the default. When there is nothing to fall back on, the result is false and not
  // undefined.
  struct Case {
    Value value, byDefault;
    const char* expected;
  } cases[] = {
      {"", 7, "7"},
      {0, 7, "0"},
      {Value::null(), Value(), "false"},
      {false, "d", "\"d\""},
      {Value(makeList()), 1, "1"},
      {"a", 7, "\"a\""},
      {Value(), 3, "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(misc->SetDefault(c.value, c.byDefault)), c.expected) << describe(c.value);
}

TEST_F(ElementLifeTest, DestroyElementTearsDownChildrenRegistrationsAndMembers) {
  const Value box = make("box");
  std::vector<Value> children;
  for (int i = 0; i < 5; ++i) {
    // Several children, because destroying one shortens the child list: a teardown that walked the
    // indices upwards while removing would skip every second one. Each gets a frame registration
    // that has to go with it.
    const Value child = misc->NewElement(Value::null(), box, "item");
    misc->AddEvents(child,
                    Value(platform::Function::make([](const platform::Args&) { return Value(); })),
                    "ENTER_FRAME", "tick");
    children.push_back(child);
  }
  // A text field stays with its parent; a toolkit object hung on the box goes.
  auto field = std::make_shared<platform::TextField>();
  box.ptr<MovieClip>()->addChild(field);
  // This object is no display element. It registers a frame function on itself and is reachable
  // from the box only through the Sound member, so clearing that member alone would leave the
  // registration running.
  auto hung = kaLIpe::MiscTools::create(Value(root));
  hung->AddEvents(Value(hung),
                  Value(platform::Function::make([](const platform::Args&) { return Value(); })),
                  "ENTER_FRAME", "count");
  box.set("Sound", Value(hung));
  auto linked = std::make_shared<MovieClip>();
  linked->setName("linked");
  parent->addChild(linked);
  // linked is no child of the box but its sibling. It is known to the parent as a member and to
  // the box through LinkIn, and the teardown must undo both ties.
  parent->set("linked", Value(linked));
  box.set("LinkIn", Value(makeList({Value(linked)})));
  int leaving = 0;
  // Counts the runs of the leave function. With no Disparition set there is no fade, and it runs
  // exactly once.
  box.set("FonctionDisparition", Value(platform::Function::make([&](const platform::Args&) {
            ++leaving;
            return Value();
          })));

  misc->DestroyElement(box);
  EXPECT_EQ(leaving, 1);
  for (const Value& child : children) {
    // Checked on every child: no listener, no parent and no way back through OriginalParent, any
    // of which could keep the old tree alive or running.
    EXPECT_EQ(child.ptr<MovieClip>()->listenerCount("enterFrame"), 0u);
    EXPECT_EQ(child.ptr<MovieClip>()->parent(), nullptr);
    EXPECT_TRUE(child.get("OriginalParent").isNull());
  }
  // Only elements that can hold members are destroyed, so the one remaining child is the text
  // field.
  EXPECT_EQ(box.ptr<MovieClip>()->numChildren(), 1) << "the text field stays";
  EXPECT_EQ(box.ptr<MovieClip>()->parent(), nullptr);
  EXPECT_TRUE(parent->get("box").isNull());
  EXPECT_TRUE(box.get("Sound").isNull());
  EXPECT_EQ(hung->listenerCount("enterFrame"), 0u) << "the registrations kept on it";
  EXPECT_EQ(linked->parent(), nullptr) << "LinkIn destroyed with it";
  // The keys may remain listed, but each of them must hold null, so that the destroyed box refers
  // to nothing any more.
  for (const std::string& k : box.asObject()->memberKeys()) EXPECT_TRUE(box.get(k).isNull()) << k;
  EXPECT_TRUE(parent->get("linked").isNull());
  EXPECT_TRUE(traces().empty());
}

TEST_F(ElementLifeTest, DestroyElementByNameAndItsReports) {
  make("row");
  // A name is looked up on the given parent. A name without a parent, a null and a shape that is
  // placed nowhere are all accepted without a trace, so callers need not check beforehand.
  misc->DestroyElement("row", parent);
  EXPECT_EQ(parent->numChildren(), 0);
  misc->DestroyElement("row");
  misc->DestroyElement(Value::null());
  misc->DestroyElement(Value(std::make_shared<platform::Shape>()));
  EXPECT_TRUE(traces().empty());

  // Both clips are added with addChild alone, so the parent holds no member for them and the
  // cleanup cannot finish. Which report appears depends on the name: instance12 counts as no name
  // at all, while stray is a name that was not found on the parent.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"stray",
       {"DestroyElement totale de l'élément «stray» compromise.",
        "L'élément n'a pas été trouvé sur son parent, par conséquent, il n'a pas été passé à "
        "null et risque d'empeuser le programme."}},
      {"instance12",
       {"DestroyElement totale de l'enfant «instance12» sur «list» compromise.",
        "L'élément ne porte pas de nom et ne peut donc être trouvé sur son parent pour être "
        "correctement nettoyé."}},
  };
  for (const auto& c : cases) {
    auto clip = std::make_shared<MovieClip>();
    clip->setName(c.name);
    parent->addChild(clip);
    misc->DestroyElement(Value(clip));
    EXPECT_EQ(traces(), errorBlock("MiscTools", "DestroyElement", c.lines)) << c.name;
    // The clip is put back on the parent, since the first call took it off, and the same case is
    // repeated with the report switched off by the third argument.
    parent->addChild(clip);
    misc->DestroyElement(Value(clip), Value::null(), false);
    EXPECT_TRUE(traces().empty()) << "report off";
  }
}

TEST_F(ElementLifeTest, CleanElementCountsWhatLeftAtOnce) {
  for (int i = 0; i < 5; ++i) misc->NewElement(Value::null(), parent, "item");
  // The result is the number of children that left during the call, here all five.
  EXPECT_EQ(misc->CleanElement(parent), 5);
  EXPECT_EQ(parent->numChildren(), 0);

  for (int i = 0; i < 3; ++i) misc->NewElement(Value::null(), parent, "item");
  // The middle child fades out and is therefore still present when the call returns, so only 2 of
  // 3 are counted. It leaves by itself on the eleventh frame.
  parent->getChildAt(1)->set("Disparition", "Alpha 10");
  EXPECT_EQ(misc->callMethod("cleanElement", {Value(parent)}).toNumber(), 2);
  EXPECT_EQ(parent->numChildren(), 1);
  loop().stepFrames(10);
  EXPECT_EQ(parent->numChildren(), 1);
  loop().stepFrame();
  EXPECT_EQ(parent->numChildren(), 0);
}

TEST_F(ElementLifeTest, AFadingElementRunsItsLeaveTwiceAndASecondCallEndsItAtOnce) {
  int leaving = 0;
  // Both paths start alike. In the first the fade runs to its end; in the second another
  // DestroyElement cuts it short after four frames.
  for (bool interrupt : {false, true}) {
    const Value e = make("fading");
    // The counter lives outside the loop, so it is reset for the second path.
    leaving = 0;
    e.set("Disparition", "Alpha 10");
    e.set("FonctionDisparition", Value(platform::Function::make([&](const platform::Args&) {
            ++leaving;
            return Value();
          })));
    misc->DestroyElement(e);
    EXPECT_EQ(leaving, 1);
    // The text is replaced by a number, which marks the element as already leaving. A second call
    // can tell from it that it must finish at once instead of starting a new fade.
    EXPECT_EQ(describe(e.get("Disparition")), "1");
    loop().stepFrames(4);
    EXPECT_EQ(parent->numChildren(), 1) << "still shown while it fades";
    if (interrupt) {
      misc->DestroyElement(e);
      EXPECT_EQ(parent->numChildren(), 0);
      // After 4 + 10 = 14 frames the fade would long have ended. The count staying at 2 shows that
      // the interrupted fade was cancelled and does not run the leave function a third time.
      loop().stepFrames(10);
      EXPECT_EQ(leaving, 2);
      continue;
    }
    loop().stepFrames(6);
    EXPECT_EQ(parent->numChildren(), 1) << "ten frames take eleven frame events";
    loop().stepFrame();
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(leaving, 2);
  }
  // A truthy value that is not a text only becomes a number.
  const Value held = make("held");
  held.set("Disparition", true);
  misc->DestroyElement(held);
  // The first call leaves the element on its parent and starts no fade that would end it. The
  // second call finds a number in Disparition and removes it.
  EXPECT_EQ(describe(held.get("Disparition")), "2");
  EXPECT_EQ(parent->numChildren(), 1);
  misc->DestroyElement(held);
  EXPECT_EQ(parent->numChildren(), 0);
}

TEST_F(ElementLifeTest, TreeQueries) {
  // root > a (scale 2, x 10) > b (x 5, width 10) ; c named like b's child, after a.
  auto a = std::make_shared<MovieClip>();
  auto b = std::make_shared<MovieClip>();
  auto deep = std::make_shared<MovieClip>();
  auto late = std::make_shared<MovieClip>();
  a->setName("a");
  b->setName("b");
  deep->setName("target");
  late->setName("target");
  a->setX(10);
  a->setScaleX(2);
  a->setScaleY(2);
  b->setX(5);
  b->graphics().beginFill(0);
  b->graphics().drawRect(0, 0, 10, 4);
  // Marks the parent as the main timeline, where sums over the parents stop.
  parent->setIsRoot(true);
  parent->addChild(a);
  a->addChild(b);
  b->addChild(deep);
  parent->addChild(late);

  // The search goes down into each child before it looks at the next one. deep lies two levels
  // further down than late, but a comes before late, so deep is found first.
  EXPECT_EQ(misc->GetTheChild(parent, "target"), Value(deep));
  EXPECT_TRUE(misc->GetTheChild(parent, "none").isNull());
  // Counted upwards: one step is b, two steps are a. Five steps lead past the top and give null.
  EXPECT_EQ(misc->GetParent(deep, 2), Value(a));
  EXPECT_TRUE(misc->GetParent(deep, 5).isNull());
  // The value is converted through every level: b stands at 5 inside a, which doubles it and adds
  // its own 10, so 20. The width is 10 * 2 and the scale 1 * 2.
  EXPECT_EQ(misc->GetTotal(b, "x"), 5 * 2 + 10);
  EXPECT_EQ(misc->GetTotal(b, "width"), 20);
  EXPECT_EQ(misc->GetTotal(b, "scaleY"), 2);
  EXPECT_EQ(misc->GetTotal(parent, "x"), 0) << "the main timeline's own value";
  // GetAll reads the element's own values with no parent counted in, so x is 5 here against 20
  // above.
  EXPECT_EQ(describe(misc->GetAll(b, Value(makeList({"x", "width"})))), "{x: 5, width: 10}");
  EXPECT_EQ(misc->GetAll(b)->size(), 7u);

  b->setRotation(90);
  // Measured as if not turned. The rotation is taken away for this and has to be put back, which
  // the next check covers.
  EXPECT_EQ(describe(misc->GetRealScale(b)), "{width: 10, height: 4}");
  EXPECT_DOUBLE_EQ(b->rotation(), 90);

  // Measured without a child, which gets back exactly its place and scales.
  auto wide = std::make_shared<MovieClip>();
  wide->setName("wide");
  wide->graphics().beginFill(0);
  wide->graphics().drawRect(0, 0, 100, 100);
  wide->setX(30);
  wide->setScaleX(1.5);
  a->addChild(wide);
  // The child is named by text, so it has to be a member of a as well as a display child.
  a->set("wide", Value(wide));
  const auto size = misc->GetScaleWithout(a, "wide");
  // With wide counted the result would be at least 100 * 1.5 = 150, so the bound only has to
  // separate the two cases. The four checks below compare exactly, because the child's values must
  // be restored and not calculated back.
  EXPECT_LT(size->at("width").toNumber(), 50);
  EXPECT_EQ(wide->x(), 30);
  EXPECT_EQ(wide->y(), 0);
  EXPECT_EQ(wide->scaleX(), 1.5);
  EXPECT_EQ(wide->scaleY(), 1);

  // A member named by a piece of the text.
  deep->set("menu", "yes");
  deep->set("ope", 0);
  // Both menu and ope occur in the text, and menu is the one returned. With "Valeur" the result is
  // what the member holds instead of its name, and null when no member fits.
  EXPECT_EQ(describe(misc->GetNearValue(deep, "xmenuope")), "\"menu\"");
  EXPECT_EQ(describe(misc->GetNearValue(deep, "xmenuope", "Valeur")), "\"yes\"");
  EXPECT_EQ(describe(misc->GetNearValue(deep, "zz")), "\"\"");
  EXPECT_EQ(describe(misc->GetNearValue(deep, "zz", 3, "Valeur")), "null");
}

}  // namespace
}  // namespace kaLIpe_test
