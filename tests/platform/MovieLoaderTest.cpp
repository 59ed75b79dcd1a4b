// Loading graphics movies through a Loader: the test movie with its picture, its symbols
// made by class name and drawn, failed loads, and how the classes of several movies meet.

#include <gtest/gtest.h>

#include "MovieTestSupport.h"
#include "platform/display/Bitmap.h"
#include "platform/host/HeadlessHost.h"
#include "platform/movie/LegacyMovie.h"
#include "platform/movie/MovieRoot.h"
#include "platform/movie/MovieSymbol.h"
#include "platform/movie/SymbolClip.h"
#include "platform/text/TextField.h"
#include "platform/value/List.h"
#include "support/GoldenPicture.h"

using namespace platform;
using movie_test::MovieTest;

namespace {

std::shared_ptr<DisplayObject> child(const std::shared_ptr<DisplayObject>& d, const char* name) {
  auto* c = d ? d->asContainer() : nullptr;
  return c ? c->getChildByName(name) : nullptr;
}

// The movie that a symbol instance was made from.
std::string movieOf(const std::shared_ptr<DisplayObject>& d) {
  auto* clip = dynamic_cast<SymbolClip*>(d.get());
  return clip ? clip->symbol()->movieUrl() : "";
}

std::string tileMovie(const std::string& color, const std::string& own) {
  return R"(<movie format="1"><library>
  <clip class="Tile"><frame><shape><beginFill color=")" +
         color + R"("/><drawRect x="0" y="0" width="4" height="4"/></shape></frame></clip>
  <clip class=")" +
         own + R"("/>
  <clip class="Native"/>
</library><timeline><frame><instance symbol="Tile" name="_Tile"/></frame></timeline></movie>)";
}

}  // namespace

class MovieLoaderTest : public MovieTest {};

// The golden picture of the test movie's symbols. Regenerate with GUIDE_UPDATE_GOLDEN=1.
TEST_F(MovieLoaderTest, TestMovieLoadsAndItsSymbolsDrawAsTheGoldenPicture) {
  copySample();
  const Load l = load("ORV/data/graphics/Sample.gmovie");
  ASSERT_EQ(l.events, (std::vector<std::string>{"init", "complete"}));
  auto root = std::dynamic_pointer_cast<MovieRoot>(l.content());
  ASSERT_TRUE(root);
  EXPECT_EQ(l.loader->contentLoaderInfo()->contentType(), "application/x-graphics-movie");

  // The root offers its classes, in library order, as the registry's own.
  auto list = root->get("Liste").as<List>();
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i)
    names.push_back(list->at(i).as<ClassObject>()->qualifiedName());
  EXPECT_EQ(names, (std::vector<std::string>{"Screen", "Dot", "Badge", "DesignButton", "Progress",
                                             "DesignCard"}));
  EXPECT_EQ(list->at(2).as<ClassObject>(), rt().classes().find("Badge"));

  // The transparent reference-size clip left at its first frame but stays readable.
  auto scene = root->get("_Scene").as<MovieClip>();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getChildByName("_Screen"), nullptr);
  auto screen = scene->get("_Screen").as<DisplayObject>();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->visible());
  EXPECT_EQ(screen->alpha(), 1);
  EXPECT_EQ(screen->width(), 320);
  EXPECT_TRUE(child(scene, "_Layers"));
  EXPECT_EQ(child(scene, "_Card")->className(), "DesignCard");

  HeadlessOptions o;
  o.width = 240;
  o.height = 170;
  o.color = 0xF0F0F0;
  HeadlessHost host(rt(), o);
  auto card = create("DesignCard");
  ASSERT_TRUE(card);
  card->setX(20);
  card->setY(10);
  host.stage().addChild(card);
  auto badge = std::dynamic_pointer_cast<MovieClip>(create("Badge"));
  ASSERT_TRUE(badge);
  badge->gotoAndStop(Value("off"));
  badge->setX(20);
  badge->setY(140);
  host.stage().addChild(badge);
  auto button = create("DesignButton");
  child(button, "_Up")->setVisible(false);
  child(button, "_Down")->setVisible(true);
  button->setX(160);
  button->setY(139);
  host.stage().addChild(button);
  host.run(3);  // the card's progress bar, arrived in frame 1, moves on to its last frame

  auto picture = host.render();
  ASSERT_TRUE(picture);
  if (testing_support::matchesGolden(
          *picture, std::filesystem::path(GUIDE_TEST_DATA) / "movie" / "golden" / "sample.png"))
    GTEST_SKIP() << "golden picture written";
}

TEST_F(MovieLoaderTest, InstancesAreOfTheirSymbolsClassWithItsTimeline) {
  copySample();
  ASSERT_EQ(load("ORV/data/graphics/Sample.gmovie").events.back(), "complete");
  auto badge = std::dynamic_pointer_cast<MovieClip>(create("Badge"));
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->className(), "Badge");
  EXPECT_EQ(badge->toText(), "[object Badge]");
  EXPECT_EQ(&badge->classInfo(), rt().classes().find("Badge")->info());
  EXPECT_TRUE(badge->classInfo().isSameOrSubclassOf(MovieClip::staticClassInfo()));
  EXPECT_NE(create("Badge"), badge);  // a new one each time
  EXPECT_EQ(badge->totalFrames(), 2);
  EXPECT_EQ(badge->currentLabel(), "on");
  EXPECT_EQ(badge->get("_Text").as<TextField>()->text(), "ON");
  auto dot = child(badge, "_Dot");
  EXPECT_EQ(dot->className(), "Dot");

  // Frame 1 stops the play head; a frame's own children change, a span's stay.
  Stage& stage = Stage::of(rt());
  stage.addChild(badge);
  loop().stepFrames(3);
  EXPECT_EQ(badge->currentFrame(), 1);
  badge->gotoAndStop(Value("off"));
  EXPECT_EQ(badge->get("_Text").as<TextField>()->text(), "OFF");
  EXPECT_EQ(child(badge, "_Dot"), dot);

  // A span item with a key moves on the key's frame and comes back when the clip loops
  // (the clip waits on its first frame during the frame it arrives in).
  auto progress = std::dynamic_pointer_cast<MovieClip>(create("Progress"));
  stage.addChild(progress);
  auto bar = child(progress, "_Bar");
  std::vector<double> xs;
  for (int i = 0; i < 5; ++i) {
    loop().stepFrame();
    xs.push_back(bar->x());
  }
  EXPECT_EQ(xs, (std::vector<double>{0, 0, 40, 0, 0}));
  EXPECT_EQ(child(progress, "_Bar"), bar);

  // Sprites are sprites; named children are members.
  auto card = create("DesignCard");
  EXPECT_EQ(dynamic_cast<MovieClip*>(card.get()), nullptr);
  EXPECT_EQ(card->get("_Badge").as<DisplayObject>()->className(), "Badge");
  EXPECT_EQ(child(card, "_Photo")->mask(), child(card, "_Mask"));
  EXPECT_TRUE(child(card, "_Mask")->isMask());
  EXPECT_EQ(child(card, "_Tinted")->colorTransform().color(), 0xE03131u);
}

TEST_F(MovieLoaderTest, FailedLoadsEndInAnErrorEventNamingTheProblem) {
  const std::string picture =
      "<movie format=\"1\">\n<library>\n<sprite class=\"Broken\">\n"
      "<bitmap file=\"pictures/p.png\"/>\n</sprite>\n</library>\n</movie>\n";
  struct Case {
    const char* what;
    std::string movie;         // "" for no movie file
    std::string pictureBytes;  // "" for no picture file
    std::string event;
  };
  const std::vector<Case> cases = {
      {"missing picture", picture, "",
       "ioError: Graphics movie \"ORV/m.gmovie\": line 4, <bitmap>: the picture file "
       "\"pictures/p.png\" cannot be used: file not found: ORV/pictures/p.png"},
      {"not a picture", picture, "not a picture",
       "ioError: Graphics movie \"ORV/m.gmovie\": line 4, <bitmap>: the picture file "
       "\"pictures/p.png\" cannot be used: not a PNG or JPEG picture"},
      {"malformed movie",
       "<movie format=\"1\">\n<library>\n<sprite class=\"Broken\">\n<circle/>\n</sprite>\n"
       "</library>\n</movie>\n",
       "", "ioError: Graphics movie \"ORV/m.gmovie\": line 4, <circle>: unknown element <circle>"},
      {"empty movie file", " ", "",
       "ioError: Graphics movie \"ORV/m.gmovie\": line 1: not well-formed XML: No document element "
       "found"},
      {"no movie file", "", "", "ioError: file not found: ORV/m.gmovie"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(package() / "ORV");
    if (!c.movie.empty()) put("ORV/m.gmovie", c.movie);
    if (!c.pictureBytes.empty()) put("ORV/pictures/p.png", c.pictureBytes);
    const Load l = load("ORV/m.gmovie");
    EXPECT_EQ(l.events, (std::vector<std::string>{c.event})) << c.what;
    EXPECT_EQ(l.content(), nullptr) << c.what;
    EXPECT_FALSE(rt().classes().contains("Broken")) << c.what;
  }
}

TEST_F(MovieLoaderTest, FirstDefinitionOfAClassWinsAndClassesOutliveTheirMovie) {
  rt().classes().add("Native", &MovieClip::staticClassInfo(),
                     [](const Args&) -> ObjectPtr { return std::make_shared<MovieClip>(); });
  put("ORV/a.gmovie", tileMovie("#FF0000", "OnlyA"));
  put("ORV/b.gmovie", tileMovie("#0000FF", "OnlyB"));
  traces();
  Load a = load("ORV/a.gmovie");
  Load b = load("ORV/b.gmovie");
  ASSERT_EQ(b.events.back(), "complete");
  EXPECT_EQ(
      traces(),
      (std::vector<std::string>{
          "Movie \"ORV/a.gmovie\": classes already defined keep their first definition: Native",
          "Movie \"ORV/b.gmovie\": classes already defined keep their first definition: Tile, "
          "Native"}));
  // By name: the first movie's; in the second movie's own timeline: its own.
  EXPECT_EQ(movieOf(create("Tile")), "ORV/a.gmovie");
  EXPECT_EQ(movieOf(child(b.content(), "_Tile")), "ORV/b.gmovie");
  EXPECT_EQ(movieOf(create("OnlyB")), "ORV/b.gmovie");
  EXPECT_EQ(movieOf(create("Native")), "");
  // The second movie's list names its own classes, even those that kept an earlier one.
  auto list = b.content()->get("Liste").as<List>();
  ASSERT_EQ(list->size(), 3u);
  EXPECT_NE(list->at(0).as<ClassObject>(), rt().classes().find("Tile"));
  EXPECT_EQ(list->at(1).as<ClassObject>(), rt().classes().find("OnlyB"));

  // Unloading leaves the classes; loading the same movie again says nothing.
  a.loader->unload();
  b.loader->unload();
  a = Load{};
  b = Load{};
  EXPECT_EQ(movieOf(create("OnlyA")), "ORV/a.gmovie");
  EXPECT_EQ(load("ORV/a.gmovie").events.back(), "complete");
  EXPECT_EQ(
      traces(),
      (std::vector<std::string>{
          "Movie \"ORV/a.gmovie\": classes already defined keep their first definition: Native"}));
}

TEST_F(MovieLoaderTest, MovieOfAnEarlierGenerationLoadsAsALegacyMovieOfferingNothing) {
  put("ORV/old.gmovie",
      "<movie format=\"1\" generation=\"1\"><library><clip class=\"Old\"/></library></movie>");
  const Load l = load("ORV/old.gmovie");
  EXPECT_EQ(l.events, (std::vector<std::string>{"init", "complete"}));
  auto legacy = std::dynamic_pointer_cast<LegacyMovie>(l.content());
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->generation(), 1);
  EXPECT_EQ(dynamic_cast<MovieClip*>(l.content().get()), nullptr);
  EXPECT_FALSE(rt().classes().contains("Old"));
}
