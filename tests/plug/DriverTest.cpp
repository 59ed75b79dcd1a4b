// Marking a screen's clips and opening and closing its tree: the count of handled clips,
// exactly one end per clip, pictures reloaded at later openings and unloaded at closings.
#include "EngineTest.h"
#include "PictureLoaderDouble.h"
#include "platform/value/Function.h"
#include "plug/SceneInterface.h"

namespace plug_test {
namespace {

using platform::MovieClip;
using platform::Record;
using platform::Value;

// Three kinds of entry: a position alone, one picture, and a button with two state pictures. The
// button is still one clip to the count, so three clips go with three pictures here by
// coincidence.
const char* kWayDesign = R"(<scene>
    <plain position="10,20"/>
    <photo image="photo.png" size="100" position="0,100"/>
    <button position="300,0">
      <buttonMode imageNormal="normal.png" imageOver="over.png"/>
    </button>
  </scene>)";

// The core's count: up for each handled clip, down for each end.
struct Counter {
  int count = 0;
  std::vector<std::string> log;
  // The callbacks keep a pointer to this counter, so it has to outlive the frames in which an end
  // can still arrive.
  Value element() {
    return Value(platform::Function::make1([this](const Value& clip) {
      ++count;
      log.push_back("element " + clip.ptr<MovieClip>()->name());
    }));
  }
  Value end() {
    return Value(platform::Function::make0([this] {
      --count;
      log.push_back("end");
    }));
  }
  std::shared_ptr<Record> options() {
    return platform::makeRecord(
        {{"functionElement", element()}, {"functionEnd", end()}, {"fonctionError", Value::null()}});
  }
};

class DriverTest : public EngineTest {
 protected:
  DriverTest() : pictures(PictureLoaderDouble::create()) {
    // Twice the reference width, so the ratio is 2 and the screen is 640 by 400 design units.
    useScreen(640, 480, 1280, 800);
    engine->FileProcess = Value(pictures);
    engine->isForced = true;
    section = box("SectionWay", 0, 0, scene);
    plain = box("_Plain", 40, 20, section);
    photo = box("_Photo", 0, 0, section);
    button = box("_Button", 0, 0, section);
    pictures->sizes["photo.png"] = {200, 100};
    loadDesign(kWayDesign, "way");
    traces();
  }
  void mark(const Value& end = Value::null()) {
    // The end is set first because marking calls it before buildDesign returns; the default null
    // asks for none.
    engine->setFunctionEnd(end);
    // calibrate makes the walk mark the matching clips for a later opening instead of laying them
    // out.
    engine->buildDesign(Value(section),
                        Value(platform::makeRecord({{"design", "way"}, {"calibrate", true}})));
  }
  // Frames until nothing is in flight and no end is pending.
  void settle() { frames(12); }

  std::shared_ptr<PictureLoaderDouble> pictures;
  std::shared_ptr<MovieClip> section, plain, photo, button;
};

TEST_F(DriverTest, MarkingMarksMatchesAndEndsInsideTheCall) {
  std::vector<std::string> log;
  mark(Value(platform::Function::make0([&] { log.push_back("marked"); })));
  EXPECT_EQ(log, std::vector<std::string>{"marked"});
  // The end is dropped once called, so the frames run below cannot call it a second time.
  EXPECT_TRUE(engine->functionEndLink.isNothing());
  for (const auto& clip : {plain, photo, button}) {
    const Value m = clip->get("applyDesign_Object");
    ASSERT_TRUE(m.isObject()) << clip->name();
    EXPECT_FALSE(kaLIpe::readMember(m, "param").ptr<Record>()->contains("calibrate"));
  }
  EXPECT_EQ(kaLIpe::readMember(plain->get("applyDesign_Object"), "id").toText(), "plain");
  EXPECT_TRUE(pictures->requests.empty()) << "marking starts no picture";
  EXPECT_DOUBLE_EQ(plain->x(), 0) << "nothing laid out";
  frames(3);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(DriverTest, FirstOpeningBalancesTheCount) {
  // Holds the pictures back so the call returns with them still in flight and the counts can be
  // read before an end.
  pictures->delay = 150;
  mark();
  Counter core;
  const double handled = engine->totalApplyDesign(Value(section), true, Value(core.options()));
  EXPECT_EQ(handled, 3);
  // Counting up the whole tree before the first end keeps the count from touching zero while clips
  // remain.
  EXPECT_EQ(core.count, 3) << "every clip counted up during the call";
  EXPECT_EQ(core.log,
            (std::vector<std::string>{"element _Plain", "element _Photo", "element _Button"}));
  EXPECT_EQ(engine->loadNumber(), 3);
  EXPECT_EQ(pictures->requests,
            (std::vector<std::string>{"load photo.png", "load normal.png", "load over.png"}))
      << "the walk does not enter the children the layout made";
  EXPECT_DOUBLE_EQ(plain->x(), 10) << "a plain clip is laid out in the walk";
  EXPECT_DOUBLE_EQ(plain->y(), 20);

  // The plain clip ends at the second frame event; the pictures come in on the next turn.
  frames(1);
  EXPECT_EQ(core.count, 3);
  frames(1);
  EXPECT_EQ(core.count, 2);
  settle();
  EXPECT_EQ(core.count, 0);
  // The button's two pictures give one end between them, so with the photo's end and the plain
  // clip's own there are three ends, not four.
  EXPECT_EQ(std::count(core.log.begin(), core.log.end(), "end"), 3);
  EXPECT_EQ(engine->loadNumber(), 0);
  // The picture clip was sized with its picture in, from its first measure.
  EXPECT_DOUBLE_EQ(photo->width(), 100);
  EXPECT_DOUBLE_EQ(photo->height(), 50);
  EXPECT_DOUBLE_EQ(photo->y(), 100);
  EXPECT_DOUBLE_EQ(button->x(), 300);
  EXPECT_EQ(engine->listElement->size(), 3u);
  EXPECT_TRUE(traces().empty());
}

TEST_F(DriverTest, LaterOpeningsReloadAndClosingsUnload) {
  mark();
  Counter first;
  engine->totalApplyDesign(Value(section), true, Value(first.options()));
  settle();
  plain->setX(77);  // a later opening lays nothing out again

  Counter closing;
  // A closing counts the picture holders: the photo and the button's two state clips, three in
  // all. The plain clip has nothing to unload and is left out. Since no end follows, a caller must
  // not wait for the count to fall.
  EXPECT_EQ(engine->totalApplyDesign(Value(section), false, Value(closing.options())), 3);
  EXPECT_EQ(closing.count, 3) << "one element per holder and no end";
  settle();
  EXPECT_EQ(closing.count, 3);
  EXPECT_FALSE(photo->getChildByName("image"));

  pictures->requests.clear();
  Counter second;
  EXPECT_EQ(engine->totalApplyDesign(Value(section), true, Value(second.options())), 3);
  // Now the state clips are counted by themselves, as holders made by the first opening, and the
  // plain clip is passed over. Each of the three ends once.
  EXPECT_EQ(second.log,
            (std::vector<std::string>{"element _Photo", "element _Over", "element _Normal"}));
  settle();
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(pictures->requests,
            (std::vector<std::string>{"load photo.png", "load over.png", "load normal.png"}));
  EXPECT_DOUBLE_EQ(plain->x(), 77);
  EXPECT_TRUE(photo->getChildByName("image"));
}

TEST_F(DriverTest, AFailedPictureStillEndsOnce) {
  // The failed load has to reach its end like a good one; otherwise the count would stay at one
  // and the opening would never finish.
  pictures->missing.insert("photo.png");
  mark();
  Counter core;
  engine->totalApplyDesign(Value(section), true, Value(core.options()));
  settle();
  EXPECT_EQ(core.count, 0);
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_DOUBLE_EQ(photo->y(), 100) << "laid out all the same";
}

TEST_F(DriverTest, IgnoredSubtreesAreNotMarked) {
  // Its name matches an entry, so if the walk went on below the ignored button this clip would be
  // marked.
  auto inner = box("_Plain", 10, 10, button);
  engine->buildDesign(
      Value(section),
      Value(platform::makeRecord({{"design", "way"},
                                  {"calibrate", true},
                                  {"ignore", platform::makeList({Value(button)})}})));
  EXPECT_TRUE(button->get("applyDesign_Object").isUndefined());
  EXPECT_TRUE(inner->get("applyDesign_Object").isUndefined());
  EXPECT_TRUE(plain->get("applyDesign_Object").isObject());
}

TEST_F(DriverTest, ATreeWithoutMatchEndsAtOnceAndOpensWithNothing) {
  auto other = box("SectionCredits", 0, 0, scene);
  box("_Nothing", 10, 10, other);
  int ends = 0;
  engine->setFunctionEnd(Value(platform::Function::make0([&] { ++ends; })));
  engine->buildDesign(Value(other), Value(platform::makeRecord({{"calibrate", true}})));
  EXPECT_EQ(ends, 1);
  Counter core;
  // Zero handled clips means that no end is called either, so the returned 0 is the sign that the
  // opening is already over.
  EXPECT_EQ(engine->totalApplyDesign(Value(other), true, Value(core.options())), 0);
  EXPECT_TRUE(core.log.empty());
}

TEST_F(DriverTest, ABuildWithoutClipWalksTheRoot) {
  int ends = 0;
  engine->defineDesign("way");
  // The options can carry the end themselves, and a null clip starts the walk at the root, from
  // where it reaches the section's clips.
  engine->buildDesign(
      Value::null(),
      Value(platform::makeRecord(
          {{"calibrate", true}, {"functionEnd", platform::Function::make0([&] { ++ends; })}})));
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(plain->get("applyDesign_Object").isObject());
}

TEST_F(DriverTest, AContainerMadeAnewUnderAnOldNameIsNotWalkedAgain) {
  loadDesign(R"(<scene><card image="card.png" container="_Image"/></scene>)", "cards");
  auto card = box("_Card", 0, 0, section);
  auto old = box("_Image", 0, 0, card);
  // The old child held a picture of its own; the layout replaces the child.
  old->set("bitmapLoad_Object", Value(platform::makeRecord({{"link", "old.png"}})));
  engine->buildDesign(Value(section),
                      Value(platform::makeRecord({{"design", "cards"}, {"calibrate", true}})));
  Counter core;
  EXPECT_EQ(engine->totalApplyDesign(Value(card), true, Value(core.options())), 1);
  EXPECT_EQ(pictures->requests, std::vector<std::string>{"load card.png"});
  auto made = std::dynamic_pointer_cast<MovieClip>(card->getChildByName("_Image"));
  ASSERT_TRUE(made);
  EXPECT_NE(made.get(), old.get());
  settle();
  EXPECT_EQ(core.count, 0);
  EXPECT_TRUE(made->getChildByName("image"));
}

TEST_F(DriverTest, AWindowIsReloadedAtEachOpeningAndUnloadedAtItsHide) {
  auto window = box("WindowPicture", 0, 0, scene);
  auto holder = box("_Image", 0, 0, window);
  // No entry is laid out here: a direct load is enough to make the clip a holder that later
  // openings find.
  pictures->bitmapLoad(Value("window.png"), Value(holder),
                       Value(platform::makeRecord({{"waitDirect", true}})));
  settle();
  engine->totalApplyDesign(Value(window), false);
  // Two rounds show that an unload keeps what the next load needs. With the load and unload before
  // the loop that makes three pairs of requests.
  for (int round = 0; round < 2; ++round) {
    Counter core;
    EXPECT_EQ(engine->totalApplyDesign(Value(window), true, Value(core.options())), 1);
    settle();
    EXPECT_EQ(core.count, 0);
    EXPECT_TRUE(holder->getChildByName("image"));
    engine->totalApplyDesign(Value(window), false);
    EXPECT_FALSE(holder->getChildByName("image"));
  }
  EXPECT_EQ(pictures->requests, (std::vector<std::string>{"load window.png", "unload window.png",
                                                          "load window.png", "unload window.png",
                                                          "load window.png", "unload window.png"}));
}

TEST_F(DriverTest, RefreshLaysEveryClipOutAgainAndEndsOnce) {
  mark();
  engine->totalApplyDesign(Value(section), true);
  settle();
  // Moved away from the designed 10, so its return proves a new layout.
  plain->setX(0);
  int ends = 0;
  // Three clips are laid out but the end runs once, inside the call; the settling afterwards would
  // bring a late second one to light.
  engine->refreshDesign(Value(platform::makeRecord(
      {{"noLoad", true}, {"functionEnd", platform::Function::make0([&] { ++ends; })}})));
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(plain->x(), 10);
  settle();
  EXPECT_EQ(ends, 1);
}

TEST_F(DriverTest, CleaningAButtonTakesItsPicturesAndHandlersAway) {
  mark();
  engine->totalApplyDesign(Value(section), true);
  settle();
  ASSERT_TRUE(button->getChildByName("_Over"));
  traces();
  engine->cleanDesign(Value(button), true);
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "CLEAN DESIGN : Element « _Button » prêt à être nettoyé");
  EXPECT_EQ(lines[1], "Nettoyé en tans que bouton");
  EXPECT_FALSE(button->getChildByName("_Over"));
  EXPECT_FALSE(button->getChildByName("_Normal"));
  EXPECT_TRUE(button->get("ResponsiveDesign").isUndefined());
  traces();
  // Removing answers whether something was there to remove. The handler's name is the clip's name
  // followed by down, and false means the cleaning had already taken it off.
  EXPECT_FALSE(engine->RemoveEvents(Value(button), Value(), Value(), "_Buttondown").toBool())
      << "the press handler is gone";
}

// A scene that marks its section in its design step.
class MarkedScene : public plug::SceneInterface {
  PLATFORM_OBJECT(MarkedScene)
 public:
  MarkedScene(std::string name, std::shared_ptr<ResponsiveTools> engine)
      : name_(std::move(name)), engine_(std::move(engine)) {}
  std::string name() const override { return name_; }
  std::string classSection() const override { return "Section" + name_; }
  void define() override {}
  // Marks the clip in section under the scene's name, which is also the name its design is stored
  // under, so section has to be set before the call.
  void defineDesign() override { markSection(*engine_, name_); }
  void defineLoad() override {}
  void enabled(bool) override {}
  void destroy() override {}

 private:
  std::string name_;
  std::shared_ptr<ResponsiveTools> engine_;
};

const platform::ClassInfo& MarkedScene::staticClassInfo() {
  static platform::ClassInfo info("MarkedScene", &SceneInterface::staticClassInfo(), "tests");
  return info;
}

TEST_F(DriverTest, TheMarkingChainNestsFromSceneToScene) {
  loadDesign("<scene><title visible='1'/></scene>", "home");
  loadDesign("<scene><plain visible='1'/></scene>", "credits");
  std::vector<std::shared_ptr<MarkedScene>> scenes{
      std::make_shared<MarkedScene>("home", engine),
      std::make_shared<MarkedScene>("credits", engine)};
  for (auto& s : scenes) s->section = box("Section" + s->name(), 0, 0, scene);
  auto title = box("_Title", 0, 0, scenes[0]->section);
  auto plainOfCredits = box("_Plain", 0, 0, scenes[1]->section);
  std::vector<std::string> log;
  // The core's chain: each marking's end starts the next screen's marking.
  std::function<void(std::size_t)> next = [&](std::size_t i) {
    log.push_back("step " + std::to_string(i));
    if (i == scenes.size()) return;
    // The end must be in place before the marking starts, since it runs inside it. The index is
    // captured by value, so the callback does not depend on the argument of a call.
    engine->setFunctionEnd(Value(platform::Function::make0([&, i] { next(i + 1); })));
    scenes[i]->callMethod("defineDesign");
    log.push_back("returned " + std::to_string(i));
  };
  next(0);
  // Traced through: step 0 marks home, whose end runs step 1, whose end runs step 2, which stops.
  // Then the calls unwind, 1 before 0, so the stack grows with the number of screens.
  EXPECT_EQ(log,
            (std::vector<std::string>{"step 0", "step 1", "step 2", "returned 1", "returned 0"}));
  EXPECT_TRUE(title->get("applyDesign_Object").isObject());
  EXPECT_TRUE(plainOfCredits->get("applyDesign_Object").isObject());
  EXPECT_EQ(scenes[1]->get("classSection").toText(), "Sectioncredits");
  EXPECT_FALSE(scenes[0]->offers("defineUnloadFirst"));
}

}  // namespace
}  // namespace plug_test
