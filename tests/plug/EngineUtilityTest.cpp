// The engine's own linking traces and utility operations.
#include "EngineTest.h"
#include "PictureLoaderDouble.h"

namespace plug_test {
namespace {

using platform::Value;

const std::string kRule = "——————————————————————————————————————————————————————";

TEST_F(EngineTest, ALinkWithoutRootOrStageIsTraced) {
  traces();
  // A number fails twice: its type is refused, then no stage or root is found from it. Each
  // failure writes its own block, six lines and then five. A clip off the stage, tried below, has
  // a fitting type and gets just the second block.
  auto number = ResponsiveTools::create(Value(42));
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          kRule, "Erreur dans la fonction Connexion() de ResponsiveTools",
                          "Erreur provoquée par ResponsiveTools",
                          "L'élément transmis de type Number ne convient pas pour récupérer root "
                          "et stage.",
                          "Essayer plutôt de transmettre une instance quelconque d'un clip.", kRule,
                          kRule, "Erreur dans la fonction Connexion() de ResponsiveTools",
                          "Erreur provoquée par ResponsiveTools",
                          "Impossible de récupérer le stage ou le root depuis 42.", kRule}));
  auto offStage = ResponsiveTools::create(Value(box("_Alone", 0, 0)));
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Impossible de récupérer le stage ou le root depuis [object MovieClip].");
  EXPECT_FALSE(offStage->IsConnected);
  // Linked through a clip on the stage: no trace, and the root lists the engine.
  EXPECT_TRUE(engine->IsConnected);
  EXPECT_TRUE(traces().empty());
  EXPECT_EQ(engine->screen.width, 1280) << "the stage gives the screen size";
}

TEST_F(EngineTest, OneIsKeyAnyOfTheKeys) {
  auto record = platform::makeRecord({{"size", "50"}, {"empty", ""}});
  // The listed names are alternatives: one present is enough. A key whose text is empty still
  // counts as present, and a null record has no keys.
  EXPECT_TRUE(engine->OneIsKey(Value(record), Value(engine->listParametres->at("size"))));
  EXPECT_TRUE(engine->OneIsKey(Value(record), "empty"));
  EXPECT_FALSE(engine->OneIsKey(Value(record), Value(platform::makeList({"width", "height"}))));
  EXPECT_FALSE(engine->OneIsKey(Value::null(), "size"));
}

TEST_F(EngineTest, CleaningAPictureClipKeepsAChildPicture) {
  auto pictures = PictureLoaderDouble::create();
  engine->FileProcess = Value(pictures);
  engine->isForced = true;
  // The two pictures differ in where they sit: container names a clip that the layout makes, child
  // names one that is already there. Cleaning removes the made clip and leaves the child with its
  // picture.
  loadDesign(R"(<scene><made image="a.png" container="_Pic"/><kept image="b.png" child="_In"/>
             </scene>)");
  auto made = box("_Made", 0, 0, scene);
  auto kept = box("_Kept", 0, 0, scene);
  auto inner = box("_In", 0, 0, kept);
  engine->applyDesign(Value(made), "made");
  engine->applyDesign(Value(kept), "kept");
  frames(3);
  ASSERT_TRUE(made->getChildByName("_Pic"));
  traces();
  // Called without a clip, it still reaches _Made, and the list of laid-out clips stays filled.
  engine->cleanDesign();
  EXPECT_FALSE(made->getChildByName("_Pic"));
  EXPECT_TRUE(inner->getChildByName("image")) << "the next layout replaces it";
  EXPECT_TRUE(made->get("ResponsiveDesign").isUndefined());
  EXPECT_EQ(engine->listElement->size(), 2u) << "cleaning keeps the clips listed";
}

}  // namespace
}  // namespace plug_test
