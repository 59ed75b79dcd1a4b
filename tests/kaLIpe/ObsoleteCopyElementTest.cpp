// The legacy layer's older copy of the toolkit on display elements: its own event registry
// and links, element creation and settings, the frame tween and directions.
#include <cmath>

#include "LinkedToolkitTest.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

class ObsoleteCopyElementTest : public LinkedToolkitTest {
 protected:
  Value old(std::string_view name, const platform::Args& args = {}) {
    return misc->Obsolete->callMethod(name, args);
  }
  std::shared_ptr<MovieClip> shownClip(const std::string& name) {
    auto clip = std::make_shared<MovieClip>();
    clip->setName(name);
    root->addChild(clip);
    root->set(name, Value(clip));
    return clip;
  }
};

TEST_F(ObsoleteCopyElementTest, TheFirstRegistrationOnTheStageLinksTheLayerItself) {
  auto& layer = *misc->Obsolete;
  EXPECT_TRUE(layer.StageLink.isNothing());
  auto clip = shownClip("a");
  EXPECT_TRUE(old("AddEvents2", {Value(clip), log.fn("step"), "ENTER_FRAME", "Step"}).toBool());
  EXPECT_FALSE(layer.StageLink.isNothing());
  EXPECT_TRUE(layer.IsConnected);
  // The root's list holds the layer, next to the toolkit object.
  const auto* scripts = root->get("kaLIpeScriptList").ptr<platform::List>();
  ASSERT_TRUE(scripts);
  EXPECT_EQ(scripts->items().back().object(), misc->Obsolete.get());
  // The toolkit object's registry knows nothing of it.
  EXPECT_EQ(framesOf("step", 2), (std::vector<int>{1, 2}));
  misc->RefreshAllEvents();
  EXPECT_EQ(framesOf("step", 1), (std::vector<int>{1}));
  old("RefreshAllEvents2");
  EXPECT_TRUE(framesOf("step", 1).empty());
}

TEST_F(ObsoleteCopyElementTest, LaunchElementListenersAndRemovals) {
  auto clip = shownClip("b");
  auto holder = makeRecord({{"step", log.fn("step", 1, 1)}});
  // A function that needs the event: the call without it raises, the second gets it.
  old("AddEvents2",
      {Value(clip), makeRecord({{"Fonction", "step"}, {"Cible", holder}}), "ENTER_FRAME", "Loop"});
  loop().stepFrame();
  const auto calls = log.take();
  ASSERT_EQ(calls.size(), 1u);
  traces();
  // An unknown name is always reported, whatever the options say.
  old("RemoveEvents2",
      {Value(clip), Value(), Value(), "Missing", true, makeRecord({{"error", false}})});
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction RemoveEvents() de WorldTools");
  EXPECT_EQ(lines[3], "L'événement nommé \"Missing\" n'a pas été trouvé sur " +
                          misc->TraceElement(Value(clip), true));
  // The same option on the toolkit keeps it quiet.
  misc->RemoveEvents(Value(clip), Value(), Value(), "Missing", true,
                     Value(makeRecord({{"error", false}})));
  EXPECT_TRUE(traces().empty());
}

TEST_F(ObsoleteCopyElementTest, ElementsMadeByTheCopy) {
  auto parent = shownClip("p");
  parent->set("myElement", Value(true));
  const Value made = old("NewElement", {"MovieClip", Value(parent)});
  ASSERT_TRUE(made.isObject());
  EXPECT_EQ(made.get("name").toText(), "myElement1");
  EXPECT_TRUE(made.get("Destroy").isFunction());
  EXPECT_FALSE(made.has("OriginalParent"));
  made.get("Destroy").call({});
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_TRUE(parent->get("myElement1").isNothing());

  // A numeric member is always combined, with or without the option `math`.
  auto clip = shownClip("s");
  clip->setX(10);
  old("SetAll", {Value(clip), makeRecord({{"x", "+5"}}), Value(), makeRecord({{"math", false}})});
  EXPECT_EQ(clip->x(), 15);
  misc->SetAll(Value(clip), Value(makeRecord({{"x", "+5"}})), Value(),
               Value(makeRecord({{"math", false}})));
  EXPECT_NE(clip->x(), 20);
}

TEST_F(ObsoleteCopyElementTest, TheFrameTweenIgnoresStatesWordsAndEndOptions) {
  auto clip = shownClip("t");
  // An empty change ends at the first frame and launches its final.
  old("Next", {"Slide", Value(clip), makeRecord(), 5, "Constant", log.fn("done")});
  EXPECT_EQ(framesOf("done", 3), (std::vector<int>{1}));

  // The options hide and remove do not exist: the element stays shown and in place.
  old("Next", {"Move", Value(clip), makeRecord({{"x", 30}}), 3, "Constant", Value(),
               makeRecord({{"hide", true}, {"remove", true}})});
  for (int i = 0; i < 6; ++i) loop().stepFrame();
  EXPECT_EQ(clip->x(), 30);
  EXPECT_TRUE(clip->visible());
  EXPECT_EQ(clip->parent(), root.get());
  EXPECT_FALSE(clip->has("MoveParametres"));

  // States are never read: a call without a change record tweens nothing.
  clip->set("States", Value(makeRecord({{"Back", makeRecord({{"x", 0}})}})));
  old("Next", {"Back", Value(clip)});
  for (int i = 0; i < 4; ++i) loop().stepFrame();
  EXPECT_EQ(clip->x(), 30);
}

TEST_F(ObsoleteCopyElementTest, DirectionsCarryOneDegreeMore) {
  auto clip = shownClip("d");
  old("SetDirectionTo", {Value(clip), 10});
  EXPECT_NEAR(clip->x(), 10 * std::cos(M_PI / 180), 1e-9);
  EXPECT_NEAR(clip->y(), 10 * std::sin(M_PI / 180), 1e-9);
  auto other = shownClip("e");
  misc->SetDirectionTo(Value(other), 10);
  EXPECT_NEAR(other->y(), 0, 1e-9);
}

TEST_F(ObsoleteCopyElementTest, TeardownEdgesOfTheOlderCopy) {
  // A text fade: the element stays during the fade and goes at its end.
  auto fading = shownClip("f");
  fading->set("Disparition", "Alpha");
  old("DestroyElement", {Value(fading)});
  for (int i = 0; i < 3; ++i) loop().stepFrame();
  EXPECT_EQ(fading->parent(), root.get());
  EXPECT_LT(fading->alpha(), 1);
  for (int i = 0; i < 40; ++i) loop().stepFrame();
  EXPECT_EQ(fading->parent(), nullptr);
  EXPECT_TRUE(root->get("f").isNull());

  // A picture holder keeps its picture, and its entry in the pictures' record.
  auto holder = shownClip("h");
  holder->set("bitmapByFile", Value(makeRecord({{"unload", log.fn("unload")}})));
  const Value entry = makeRecord({{"elements", makeList({Value(holder)})}});
  holder->set("kaLIpeBitmapsData", entry);
  old("DestroyElement", {Value(holder)});
  EXPECT_EQ(log.count("unload"), 0u);
  EXPECT_EQ(entry.get("elements").ptr<platform::List>()->size(), 1u);

  // The hit module's link was never given to the layer: its warning names the older class.
  auto hit = shownClip("g");
  hit->set("Link2HitProcess", Value(makeRecord()));
  traces();
  old("DestroyElement", {Value(hit)});
  EXPECT_EQ(traces(),
            errorBlock("WorldTools", "DestroyElement",
                       {"Attention! Des éléments reliés au HitProcess sont détruits par le "
                        "DestroyElement sans",
                        "que le HitLink n'ai été donné en liaison à la WorldTools.",
                        "Vous devez donner le lien vers le HitLink à la WorldTools ou il risque "
                        "d'y avoir un",
                        "calcul exponentiel du côté du HitProcess."},
                       "MiscTools_Obsolete"));
  auto quiet = shownClip("q");
  quiet->set("Link2HitProcess", Value(makeRecord()));
  old("DestroyElement", {Value(quiet), Value(), false});
  EXPECT_TRUE(traces().empty());

  // A named element its parent does not hold.
  auto stray = std::make_shared<MovieClip>();
  stray->setName("stray");
  root->addChild(stray);
  old("DestroyElement", {Value(stray)});
  EXPECT_EQ(traces(),
            errorBlock("WorldTools", "DestroyElement",
                       {"DestroyElement totale de l'élément «stray» compromise.",
                        "L'élément n'a pas été trouvé sur son parent, par conséquent, il n'a pas "
                        "été passé à null et risque d'empeuser le programme."},
                       "MiscTools_Obsolete"));
}

TEST_F(ObsoleteCopyElementTest, DisappearEndsWithTheLayersTeardown) {
  auto holder = shownClip("box");
  const Value element = old("NewElement", {Value::null(), Value(holder), "gone"});
  ASSERT_TRUE(element.isObject());
  // The layer's teardown shows itself by its warning for the hit link.
  element.asObject()->set("Link2HitProcess", Value(makeRecord()));
  old("Disappear", {element, "Taille 5"});
  for (int i = 0; i < 5; ++i) loop().stepFrame();
  EXPECT_EQ(holder->numChildren(), 1);
  EXPECT_TRUE(traces().empty());
  loop().stepFrame();
  EXPECT_EQ(holder->numChildren(), 0);
  EXPECT_TRUE(holder->get("gone").isNull());
  const auto lines = traces();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction DestroyElement() de WorldTools");
}

TEST_F(ObsoleteCopyElementTest, ColourStepsKeepOneRegistration) {
  auto clip = shownClip("c");
  old("SetNextColor", {Value(clip), "FF0000"});
  EXPECT_EQ(clip->colorTransform().color(), 0xFF0000u);
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
  old("SetNextColor", {Value(clip), "00FF00"});
  loop().stepFrame();
  EXPECT_EQ(clip->colorTransform().color(), 0xEE1100u);
  // A new target during the step replaces the running registration.
  old("SetNextColor", {Value(clip), "0000FF"});
  EXPECT_EQ(clip->listenerCount("enterFrame"), 1u);
  for (int i = 0; i < 20; ++i) loop().stepFrame();
  EXPECT_EQ(clip->colorTransform().color(), 0x0000FFu);
  EXPECT_EQ(clip->listenerCount("enterFrame"), 0u);
}

}  // namespace
