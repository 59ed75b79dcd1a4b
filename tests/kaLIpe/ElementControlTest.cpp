// Display elements: resizing, directions and angles, colours, stacking, the per-frame
// counter-move and the timeline walks, on the virtual clock where frames matter.
#include <cmath>

#include "LinkedToolkitTest.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Timeline.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe_test {
namespace {

using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

// A clip with a filled rectangle of that size at its origin.
std::shared_ptr<MovieClip> box(double w, double h) {
  auto c = std::make_shared<MovieClip>();
  c->graphics().beginFill(0);
  c->graphics().drawRect(0, 0, w, h);
  return c;
}

// A new clip starts out playing. The timeline walk test relies on that for its hidden clip, which
// it never starts yet expects to be running.
std::shared_ptr<MovieClip> clipOfFrames(int frames) {
  return MovieClip::create(std::make_shared<platform::Timeline>(frames));
}

// Rounds each side to a thousandth before turning it into text, so a width that scaling leaves at
// 109.9999999 still reads as 110 and the tests can compare whole strings.
std::string sizeOf(const platform::DisplayObject& d) {
  return Value(std::round(d.width() * 1000) / 1000).toText() + "x" +
         Value(std::round(d.height() * 1000) / 1000).toText();
}

// A stand-in sound manager: notes its pause calls.
class SoundStub : public platform::Object {
  PLATFORM_OBJECT(SoundStub)
 public:
  // The first argument of each PauseSound call as text, in call order, so a pause followed by a
  // resume reads "true", "false".
  std::vector<std::string> calls;
};

// Both statics are set up on the first call only, so PauseSound is registered once however often
// the class info is asked for. info has to be declared before built, because the initialiser of
// built registers the method on it.
const platform::ClassInfo& SoundStub::staticClassInfo() {
  static platform::ClassInfo info("SoundStub", &Object::staticClassInfo(), "", false);
  static const bool built = [] {
    info.def<SoundStub>(
        {"PauseSound"},
        [](SoundStub& s, const platform::Args& a) {
          s.calls.push_back(a.at(0).toText());
          return Value();
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

using ElementControlTest = LinkedToolkitTest;

// Every case starts from a 200 by 100 box and changes both sides by one factor. With "+20" on Max
// the longer side goes from 200 to 220, a factor of 1.1, so the height becomes 110. With "*2" on
// Min the shorter side goes from 100 to 200 and the width follows to 400. The text "+ 10 +" shows
// that spaces and a repeated sign are tolerated: 200 + 10 gives 210x105.
TEST_F(ElementControlTest, ProRataSizeKeepsTheProportions) {
  struct Case {
    const char* op;
    Value size, side;
    const char* expected;
  } cases[] = {
      {"ProRataSize", 50, "width", "50x25"},         {"ProRataSize", 50, "height", "100x50"},
      {"ProRataSizeBy", "+20", "Max", "220x110"},    {"ProRataSizeBy", "*2", "Min", "400x200"},
      {"ProRataSizeBy", 300, "Max", "300x150"},      {"ProRataSizeBy", 50, "Min", "100x50"},
      {"proRataSizeBy", "+ 10 +", "Max", "210x105"},
  };
  for (const auto& c : cases) {
    // A fresh box for each case, since the sizes are relative and would otherwise build on the
    // previous result.
    auto e = box(200, 100);
    misc->callMethod(c.op, {Value(e), c.size, c.side});
    EXPECT_EQ(sizeOf(*e), c.expected) << c.op << " " << describe(c.size);
  }
  EXPECT_TRUE(traces().empty());
  auto e = box(200, 100);
  // The number 300 is a valid absolute size in the table above, but the same digits as a text
  // carry no sign and are refused: the box keeps its size and the error is traced under the name
  // HomotethieBy.
  misc->ProRataSizeBy(e, "300");
  EXPECT_EQ(sizeOf(*e), "200x100");
  EXPECT_EQ(traces(), errorBlock("MiscTools", "HomotethieBy",
                                 {"La Taille «300» n'est pas valide.",
                                  "Si vous voulez une taille relative, vous devez mettre au "
                                  "choix : ",
                                  "« + » ou « * »."}));

  // Measured and set without the rotation.
  auto turned = box(100, 10);
  // Turned by 90 degrees, the 100 by 10 box covers 10 by 100 in its parent. The "+50" must add to
  // its own width, 100 + 50 = 150; taken from the turned bounds it would start from 10. The
  // rotation goes back to 0 before sizeOf, which reads the outer bounds.
  turned->setRotation(90);
  misc->SetRealScale(turned, "+50");
  turned->setRotation(0);
  EXPECT_EQ(sizeOf(*turned), "150x10");
}

TEST_F(ElementControlTest, AnglesAndDirectionsAcrossTheHalfTurn) {
  auto at = [](double x, double y) { return Value(makeRecord({{"x", x}, {"y", y}})); };
  // Angles are in degrees with y pointing down, so a point below lies at 90. Straight left gives
  // 180, not -180. The third argument is added to the result: -90 + 5 = -85.
  EXPECT_DOUBLE_EQ(misc->GetAngle(at(0, 0), at(0, 10)), 90);
  EXPECT_DOUBLE_EQ(misc->GetAngle(at(0, 0), at(-10, 0)), 180);
  EXPECT_DOUBLE_EQ(misc->GetAngle(at(0, 0), at(0, -10), 5), -85);
  EXPECT_DOUBLE_EQ(misc->GetDistance(at(0, 0), at(3, 4)), 5);

  // The gap between the two angles is taken the short way round. From 175 to -178 it is 7 degrees,
  // within the tolerance of 10, although plain subtraction gives 353. From 175 to 150 it is 25,
  // and from 0 to -11 it is 11, both outside.
  struct Direction {
    double rotation, otherAngle, tolerance;
    bool expected;
  } directions[] = {
      {175, -178, 10, true},  {175, 170, 10, true}, {175, 150, 10, false}, {-175, 178, 10, true},
      {-175, 160, 10, false}, {0, 9, 10, true},     {0, -11, 10, false},   {90, 85, 10, true},
  };
  for (const auto& d : directions) {
    auto e = std::make_shared<MovieClip>();
    e->setRotation(d.rotation);
    // The element stands at the origin, so a point 100 units out along otherAngle is seen from it
    // at exactly that angle. Only the rotation and the tolerance then decide the result.
    const double r = d.otherAngle * M_PI / 180;
    EXPECT_EQ(misc->IsInDirection(e, at(100 * std::cos(r), 100 * std::sin(r)), d.tolerance),
              d.expected)
        << d.rotation << " to " << d.otherAngle;
  }

  // One call covers the short-way difference divided by the speed. From 170 to -170 that is +20 /
  // 10 = 2, giving 172; from 90 to 0 it is -90 / 10 = -9, giving 81. A speed of 1 lands on the
  // target at once.
  struct Turn {
    double from, to, speed, expected;
  } turns[] = {
      {170, -170, 10, 172}, {-170, 170, 10, -172}, {10, 50, 2, 30},
      {0, -90, 1, -90},     {90, 0, 10, 81},
  };
  for (const auto& t : turns) {
    auto e = std::make_shared<MovieClip>();
    e->setRotation(t.from);
    misc->AngleGoTo(e, t.to, t.speed);
    EXPECT_NEAR(e->rotation(), t.expected, 1e-9) << t.from << " to " << t.to;
  }

  auto mover = std::make_shared<MovieClip>();
  mover->setRotation(90);
  // Without an angle the move follows the element's own rotation: 10 units at 90 degrees is (0,
  // 10). The element itself is returned.
  EXPECT_EQ(misc->SetDirectionTo(mover, 10), Value(mover));
  EXPECT_NEAR(mover->x(), 0, 1e-9);
  EXPECT_NEAR(mover->y(), 10, 1e-9);
  // A given angle replaces the rotation, which is still 90: 5 units at 180 degrees takes x from 0
  // to -5.
  misc->callMethod("setDirection", {Value(mover), 5, 180});
  EXPECT_NEAR(mover->x(), -5, 1e-9);
  // The point ahead is computed from the current place, -5 + 100 = 95 at angle 0, and returned as
  // a record. SetDirectionTo moves the element, this call must not.
  const auto ahead = misc->GetDirectionTo(mover, 100, 0, 0);
  EXPECT_NEAR(ahead->at("x").toNumber(), 95, 1e-9);
  EXPECT_NEAR(mover->x(), -5, 1e-9) << "the element does not move";

  auto pushed = std::make_shared<MovieClip>();
  // The push runs along the line from the given point through the element. With the point at x -30
  // on the same height, the element goes to the right and y stays 0.
  misc->ApplyRepulseEffect(pushed, at(-30, 0));
  EXPECT_NEAR(pushed->x(), 50, 1e-9);
  EXPECT_NEAR(pushed->y(), 0, 1e-9);

  auto bar = box(10, 2);
  // The bar is laid between the two points: its place is their middle (0, 20) plus the offset (1,
  // 0), its rotation the angle between them, its length their distance plus the last argument, 40
  // + 2 = 42. The offset is added in parent coordinates and not turned with the bar, or it would
  // show up in y. GetRealScale is used for the length because the outer width of a bar turned by
  // 90 degrees is its thickness.
  misc->ApplyLinkEffect(bar, at(0, 0), at(0, 40), Value(makeRecord({{"x", 1}, {"y", 0}})), 2);
  EXPECT_NEAR(bar->x(), 1, 1e-9);
  EXPECT_NEAR(bar->y(), 20, 1e-9);
  EXPECT_NEAR(bar->rotation(), 90, 1e-9);
  EXPECT_NEAR(misc->GetRealScale(bar)->at("width").toNumber(), 42, 1e-9);
}

// Three forms of one colour are told apart: the returned text, the value kept in CouleurTeinte as
// it was given, and the colour shown. A name gives hexadecimal digits, while a number or a text
// with 0x gives the decimal value: 0xFF0000 is 255 * 65536 = 16711680. Black matters as a case
// because its colour value is 0 and must still count as a tint.
TEST_F(ElementControlTest, SetColorFromNamesTextsAndNumbers) {
  struct Case {
    Value colour;
    const char* result;
    const char* kept;
    std::uint32_t shown;
  } cases[] = {
      {"rouge", "FF0000", "rouge", 0xFF0000},         {"FF0000", "FF0000", "FF0000", 0xFF0000},
      {"0xFF0000", "16711680", "0xFF0000", 0xFF0000}, {0x00FF00, "65280", "65280", 0x00FF00},
      {"noir", "000000", "noir", 0x000000},
  };
  for (const auto& c : cases) {
    auto e = box(10, 10);
    // A colour transform can carry transparency as well, so the alpha is set first to show that
    // tinting leaves it at 0.5.
    e->setAlpha(0.5);
    EXPECT_EQ(misc->SetColor(e, c.colour), c.result) << describe(c.colour);
    EXPECT_EQ(e->get("CouleurTeinte").toText(), c.kept) << describe(c.colour);
    EXPECT_FALSE(e->colorTransform().isIdentity()) << describe(c.colour);
    EXPECT_EQ(e->colorTransform().color(), c.shown) << describe(c.colour);
    EXPECT_EQ(e->alpha(), 0.5);
    misc->SetColor(e);
    EXPECT_TRUE(e->colorTransform().isIdentity()) << "no colour removes the tint";
    EXPECT_EQ(e->get("CouleurTeinte").toText(), "null");
  }
}

TEST_F(ElementControlTest, DarkerClearerAndNearColours) {
  // The expected texts fit a shift of each hexadecimal digit by the percentage of 15, cut to a
  // whole digit and held within 0 and F. At 10 percent the shift is 1.5: darker turns 8 into 6.5,
  // so 6, and F into D; clearer turns 8 into 9.5, so 9, while F stays. At 50 percent it is 7.5,
  // and 123456 becomes 89ABCD. A character that is no digit, as the x in 12x4, comes out as 0.
  struct Case {
    const char* op;
    Value colour, percent;
    const char* expected;
  } cases[] = {
      {"SetDarkerColor", "88FF00", 10, "66DD00"},  {"SetClearerColor", "88FF00", 10, "99FF11"},
      {"SetDarkerColor", "123456", 100, "000000"}, {"SetClearerColor", "123456", 50, "89ABCD"},
      {"setClearerColor", "12x4", 10, "2305"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(misc->callMethod(c.op, {c.colour, c.percent}).toText(), c.expected)
        << c.op << " " << describe(c.colour);

  auto e = box(10, 10);
  // Given an element, the functions start from its current tint and tint it again with the result.
  // The second call therefore works from 770000 and not from red: 7 becomes 8 and 0 becomes 1.
  misc->SetColor(e, "rouge");
  EXPECT_EQ(misc->SetDarkerColor(e, 50), "770000");
  EXPECT_EQ(e->colorTransform().color(), 0x770000u);
  EXPECT_EQ(misc->SetClearerColor(e), "881111");

  auto plain = box(10, 10);
  EXPECT_EQ(misc->SetDarkerColor(plain), "");
  EXPECT_EQ(misc->SetNearColor(plain), "");
  const std::string missing = "L'élément n'a pas de couleur actuelle donnée via un SetColor.";
  // Both calls lack a starting colour and each traces its own block, so the expected lines are
  // joined in call order. The traces carry the names Assombrir and SetRandomNearColor, which
  // differ from the names called.
  auto expected = errorBlock("MiscTools", "Assombrir", {missing});
  const auto near = errorBlock("MiscTools", "SetRandomNearColor", {missing});
  expected.insert(expected.end(), near.begin(), near.end());
  EXPECT_EQ(traces(), expected);

  misc->SetColor(plain, "808080");
  // The result is random, so it is drawn repeatedly and checked against the two possible outcomes:
  // a shift of 0 keeps 808080, a shift of 10 adds 1 to each digit and gives 919191. The base
  // colour is set again in each round because the call tints the element, and later rounds would
  // drift away from these two.
  for (int i = 0; i < 20; ++i) {
    const std::string c = misc->SetNearColor(plain, Value(makeList({0, 10})));
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c == "808080" || c == "919191") << c;
    misc->SetColor(plain, "808080");
  }
  const std::string drawn = misc->SetRandomColor(plain, "", "", "", false, ">70");
  // The drawn colour can only be checked by its limit: ">70" is strict, so 70 itself would not do.
  // With all three components given, as in the last line, nothing is left to chance and they are
  // simply joined.
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_GT(misc->ColorToPercent(drawn), 70);
  EXPECT_EQ(misc->SetRandomColor(plain, "AB", "CD", "EF"), "ABCDEF");
}

TEST_F(ElementControlTest, StackingMovesAndRestacking) {
  auto holder = std::make_shared<MovieClip>();
  std::vector<std::shared_ptr<MovieClip>> kids;
  // Two children share y 10. The name holds the y and the index of insertion, so y10_1 and y10_3
  // can be told apart after sorting.
  for (double y : {30, 10, 20, 10}) {
    auto k = std::make_shared<MovieClip>();
    k->setY(y);
    k->setName("y" + Value(y).toText() + "_" + std::to_string(kids.size()));
    holder->addChild(k);
    kids.push_back(k);
  }
  auto order = [&] {
    std::string s;
    for (const auto& c : holder->children()) s += c->name() + " ";
    return s;
  };
  misc->ViewBy(holder);
  EXPECT_EQ(order(), "y10_1 y10_3 y20_2 y30_0 ") << "equal values keep their order";
  // Descending order is the exact reverse of the ascending one, equal values included: y10_3 now
  // comes before y10_1.
  misc->ViewBy(holder, "y", "Décroissant");
  EXPECT_EQ(order(), "y30_0 y20_2 y10_3 y10_1 ");

  // kids[2] is y20_2, at index 1 after the sort. With four children the indices run from 0 at the
  // back to 3 at the front.
  misc->callMethod("frontView", {Value(kids[2])});
  EXPECT_EQ(holder->getChildIndex(kids[2].get()), 3);
  misc->callMethod("backView", {Value(kids[2])});
  EXPECT_EQ(holder->getChildIndex(kids[2].get()), 0);
  misc->ChangeView(kids[2], 2);
  EXPECT_EQ(holder->getChildIndex(kids[2].get()), 2);
  misc->ChangeView(kids[2], 5);
  misc->ChangeView(kids[2], -3);
  EXPECT_EQ(holder->getChildIndex(kids[2].get()), 2) << "outside the stack: no move";

  // A member that is missing counts as 0.
  auto unset = std::make_shared<MovieClip>();
  holder->addChild(unset);
  misc->ViewBy(holder, "depth");
  // No child has a depth, so all compare equal. The count shows that restacking neither lost a
  // child nor added one twice.
  EXPECT_EQ(holder->numChildren(), 5);
}

TEST_F(ElementControlTest, ForEachChildRunsForEveryChildButShapes) {
  auto holder = std::make_shared<MovieClip>();
  auto a = std::make_shared<MovieClip>(), b = std::make_shared<MovieClip>();
  auto shape = std::make_shared<platform::Shape>();
  holder->addChild(a);
  // The shape sits between the two clips, so b being hidden shows that the walk passes over a
  // shape and goes on instead of ending there.
  holder->addChild(shape);
  holder->addChild(b);
  misc->ForEachChild(holder, "hide");
  EXPECT_FALSE(a->visible());
  EXPECT_FALSE(b->visible());
  EXPECT_TRUE(shape->visible());

  std::vector<Value> seen;
  auto note = platform::Function::make([&](const platform::Args& args) {
    // Every argument of every call is collected, so finding exactly a and b also shows that the
    // function receives the child and nothing else.
    seen.insert(seen.end(), args.begin(), args.end());
    return Value();
  });
  misc->ForEachChild(holder, Value(note));
  EXPECT_EQ(seen, (std::vector<Value>{Value(a), Value(b)}));

  // Each child has its own mark with its own prefix. The target "self" makes the name be looked up
  // on the child being visited, so one shared function would give the wrong prefix. The given
  // argument arrives at index 1.
  a->set("mark", Value(platform::Function::make([&](const platform::Args& args) {
           seen.push_back("a:" + args.at(1).toText());
           return Value();
         })));
  b->set("mark", Value(platform::Function::make([&](const platform::Args& args) {
           seen.push_back("b:" + args.at(1).toText());
           return Value();
         })));
  seen.clear();
  misc->ForEachChild(
      holder, Value(makeRecord({{"Fonction", "mark"}, {"Cible", "self"}, {"Argument", "go"}})));
  EXPECT_EQ(seen, (std::vector<Value>{"a:go", "b:go"}));
}

TEST_F(ElementControlTest, AddBumpPutsAFilledShapeAtTheBottom) {
  auto holder = std::make_shared<MovieClip>();
  // A child already in place makes index 0 meaningful: the bump has to be slipped beneath it, not
  // just be the first one added.
  holder->addChild(std::make_shared<MovieClip>());
  const Value round = misc->AddBump(holder, 100);
  auto* bump = round.ptr<platform::Sprite>();
  ASSERT_NE(bump, nullptr);
  EXPECT_EQ(holder->getChildIndex(bump), 0);
  EXPECT_EQ(holder->get("Bump"), round);
  EXPECT_EQ(sizeOf(*bump), "100x100");
  // The shape is drawn around its own origin, so a size of 100 starts at -50. By default it is
  // fully transparent and takes no mouse input.
  EXPECT_EQ(bump->getBounds(bump).x, -50);
  EXPECT_FALSE(bump->mouseEnabled());
  EXPECT_EQ(bump->alpha(), 0);
  // The name "Pad" decides the member under which the holder keeps the shape. The second bump goes
  // below everything too, the first bump included.
  const Value square = misc->AddBump(holder, 40, "Carre", true, "Pad", 0.5);
  EXPECT_EQ(holder->get("Pad"), square);
  EXPECT_EQ(sizeOf(*square.ptr<platform::Sprite>()), "40x40");
  EXPECT_TRUE(square.ptr<platform::Sprite>()->mouseEnabled());
  EXPECT_EQ(holder->getChildIndex(square.ptr<platform::Sprite>()), 0);
}

TEST_F(ElementControlTest, KeepCountersTheReferenceEachFrame) {
  auto reference = std::make_shared<MovieClip>();
  auto element = std::make_shared<MovieClip>();
  reference->addChild(element);
  element->setX(10);
  reference->setX(100);
  // No reference is given, so the parent is used. The values fit -10, the negated start value,
  // minus the move of the reference since the registration: at 100 that is -10, at 130 it is -10 -
  // 30 = -40. Had the registration outlived DestroyElement, 200 would give -110.
  misc->Keep(element, "x");
  loop().stepFrame();
  EXPECT_EQ(element->x(), -10) << "minus the noted value";
  reference->setX(130);
  loop().stepFrame();
  EXPECT_EQ(element->x(), -40);
  misc->DestroyElement(element);
  reference->setX(200);
  loop().stepFrame();
  EXPECT_EQ(element->x(), -40) << "the registration went with the element";

  auto scaled = std::make_shared<MovieClip>();
  auto inner = std::make_shared<MovieClip>();
  scaled->addChild(inner);
  inner->setScaleX(1);
  // In the proportional mode the element is divided by the growth of the reference: 1 / 2 = 0.5,
  // so the scale seen on screen stays 2 * 0.5 = 1.
  misc->Keep(inner, "scaleX", Value(scaled), "Proportionnel", 0);
  scaled->setScaleX(2);
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(inner->scaleX(), 0.5);

  auto flag = std::make_shared<MovieClip>();
  flag->setAlpha(0.7);
  // Switching off notes the current value before setting 0, and switching on gives back the noted
  // 0.7 instead of a full 1.
  misc->ValueBoolean(flag, "alpha", false);
  EXPECT_EQ(flag->alpha(), 0);
  misc->ValueBoolean(flag, "alpha");
  EXPECT_DOUBLE_EQ(flag->alpha(), 0.7);
}

TEST_F(ElementControlTest, FrameJumpsOfOneClip) {
  // Frames count from 1 and the jump wraps at both ends of the ten: 10 + 1 goes to 1, 3 - 5 = -2
  // goes to 8, and 3 + 27 = 30 goes to 10. Frame 0 does not exist, so 1 - 1 also lands on 10.
  struct Scroll {
    int at, by, expected;
  } scrolls[] = {{10, 1, 1}, {3, -5, 8}, {3, 27, 10}, {1, -1, 10}, {5, 0, 5}};
  for (const auto& s : scrolls) {
    auto c = clipOfFrames(10);
    c->gotoAndStop(s.at);
    misc->AnimationScroll(c, s.by);
    EXPECT_EQ(c->currentFrame(), s.expected) << s.at << " by " << s.by;
    EXPECT_FALSE(c->isPlaying());
  }
  auto c = clipOfFrames(10);
  for (int i = 0; i < 10; ++i) {
    // Equal limits leave a single possible frame. The draws without limits below can only be
    // checked to stay within 1 and 10.
    misc->RandomFrame(c, "Stop", 5, 5);
    EXPECT_EQ(c->currentFrame(), 5);
  }
  for (int i = 0; i < 50; ++i) {
    misc->RandomFrame(c, "Play");
    EXPECT_GE(c->currentFrame(), 1);
    EXPECT_LE(c->currentFrame(), 10);
    EXPECT_TRUE(c->isPlaying());
  }
}

TEST_F(ElementControlTest, TimelineWalksAndTheTextFieldInTheirWay) {
  auto outer = clipOfFrames(5), inner = clipOfFrames(5), deeper = clipOfFrames(5);
  auto sprite = std::make_shared<platform::Sprite>();
  auto hidden = clipOfFrames(5);
  // The text field is added first on purpose: it has no timeline, and the walks must get past it
  // to reach inner.
  outer->addChild(std::make_shared<platform::TextField>());
  outer->addChild(inner);
  outer->addChild(sprite);
  sprite->addChild(hidden);
  inner->addChild(deeper);

  misc->TotalStop(outer);
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_FALSE(inner->isPlaying());
  EXPECT_FALSE(deeper->isPlaying());
  EXPECT_TRUE(hidden->isPlaying()) << "no timeline: passed over with what it holds";
  // The last argument climbs that many parents before the walk starts: from deeper two steps up to
  // outer, whose whole tree then jumps to frame 3.
  misc->TotalGotoAndPlay(deeper, 3, 2);
  EXPECT_EQ(outer->currentFrame(), 3);
  EXPECT_EQ(deeper->currentFrame(), 3);
  EXPECT_TRUE(inner->isPlaying());
  // A frame given as a digit text counts as a frame number.
  misc->TotalGotoAndStop(outer, "4");
  EXPECT_EQ(inner->currentFrame(), 4);
  EXPECT_FALSE(deeper->isPlaying());
  // The walk only goes down, so outer above the starting clip stays stopped.
  misc->TotalPlay(inner);
  EXPECT_TRUE(deeper->isPlaying());
  EXPECT_FALSE(outer->isPlaying());

  // TotalSet ends the walk of a level at the first child without members.
  misc->TotalSet(outer, "mark", 7);
  EXPECT_EQ(outer->get("mark").toNumber(), 7);
  // The text field is the first child of outer, so the walk ends before inner. Below inner the
  // first child is a clip, which is why deeper receives its value.
  EXPECT_TRUE(inner->get("mark").isUndefined());
  misc->TotalSet(inner, "mark", 8);
  EXPECT_EQ(deeper->get("mark").toNumber(), 8);
  EXPECT_TRUE(traces().empty());
}

TEST_F(ElementControlTest, TotalPausePausesOneFrameLaterAndResumesWhatPlayed) {
  auto outer = clipOfFrames(20), playing = clipOfFrames(20), still = clipOfFrames(20);
  auto withPause = clipOfFrames(20);
  stage.addChild(outer);
  outer->addChild(std::make_shared<platform::TextField>());
  outer->addChild(playing);
  outer->addChild(still);
  outer->addChild(withPause);
  // Stopped before the pause, so that the resume has something it must leave alone.
  still->stop();
  loop().stepFrame();
  auto sound = std::make_shared<SoundStub>();
  playing->set("Sound", Value(sound));
  std::vector<std::string> own;
  withPause->set("Pause", Value(platform::Function::make([&](const platform::Args& a) {
                   own.push_back(a.at(0).toText());
                   return Value();
                 })));

  misc->TotalPause(outer);
  // The second call while a pause is pending must add nothing: sound and own each record a single
  // "true" later on.
  misc->TotalPause(outer);
  loop().stepFrame();
  EXPECT_TRUE(playing->isPlaying()) << "the stop pass waits one frame";
  loop().stepFrame();
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_FALSE(playing->isPlaying()) << "a clip after a text field is paused too";
  EXPECT_TRUE(withPause->isPlaying()) << "its own Pause is called instead";
  EXPECT_EQ(sound->calls, (std::vector<std::string>{"true"}));
  EXPECT_EQ(own, (std::vector<std::string>{"true"}));
  const int frame = playing->currentFrame();
  loop().stepFrames(3);
  EXPECT_EQ(playing->currentFrame(), frame);

  // Resuming needs no frame, unlike pausing, so the clips are checked without a step in between.
  // Only clips that the pause itself stopped are started again.
  misc->TotalPause(outer, false);
  EXPECT_TRUE(outer->isPlaying());
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_FALSE(still->isPlaying()) << "it was not playing";
  EXPECT_EQ(sound->calls, (std::vector<std::string>{"true", "false"}));
  EXPECT_EQ(own, (std::vector<std::string>{"true", "false"}));
  EXPECT_TRUE(traces().empty());
}

}  // namespace
}  // namespace kaLIpe_test
