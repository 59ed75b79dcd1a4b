// One design laid out by the headless host for a phone-sized and a tablet-sized stage, the
// way the core sets the engine up (a reference size, the root scaled by the ratio, the
// picture service), marked
// and opened through the driver, each against its golden picture. Regenerate the pictures
// with GUIDE_UPDATE_GOLDEN=1 (and look at them before committing).
#include <filesystem>

#include "EngineTest.h"
#include "PictureFiles.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Function.h"
#include "support/GoldenPicture.h"

namespace plug_test {
namespace {

using platform::MovieClip;
using platform::Value;

// Reference size 640 by 960; every screen is 640 design units wide.
const char* kHomeDesign = R"x(<scene>
    <header position="0,0"/>
    <title textColor="FFFFFF" textStyle="bold" align="center" position="0,28" target="parent"/>
    <logo image="bitmap/logo" size="100%" align="center" gyzmo="center-center"
          position="0,24%"/>
    <card1 position="40,40%" width="560">
      <side conditional="700)" width="270" position="40,42%"/>
    </card1>
    <card2 position="40,58%" width="560">
      <side conditional="700)" width="270" position="330,42%"/>
    </card2>
    <badge visible="1" state="open">
      <stateopen align="right" position="24,124"/>
    </badge>
    <footer align="left-bottom" position="0,0"/>
    <go align="center-bottom" position="0,15" target="parent">
      <buttonMode imageNormal="bitmap/go_normal" imageOver="bitmap/go_over"/>
    </go>
  </scene>)x";

// The name ends up in the golden picture's file name ("responsive_phone.png") and in the test's
// own name, so it has to be unique and made of letters, digits or underscores only.
struct Screen {
  const char* name;
  int width, height;
};

// Everything is built in the constructor, so the test body starts with a complete scene: pictures
// on disk, a scaled root on the stage, an engine holding the design, and clips named after its
// entries ("card1" is laid out on "_Card1").
class LayoutRenderTest : public testing_support::RuntimeTest,
                         public ::testing::WithParamInterface<Screen> {
 protected:
  LayoutRenderTest() {
    platform::HeadlessOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.color = 0xF2F2EE;
    host = std::make_unique<platform::HeadlessHost>(rt(), o);
    // The picture files have to exist before the design is opened, because the logo and button
    // links are loaded from the package folder.
    writePictures(rt().settings().packageDir);

    // The core's set-up: the root scaled by the ratio of the stage to the reference.
    const double ratio = GetParam().width / 640.0;
    // With a reference width of 640 the phone's 320 gives a ratio of 0.5 and the tablet's 768
    // gives 1.2. The same ratio scales the root here and is handed to the engine below, and the
    // two must agree for design units to land on the right pixels.
    root = box("ORVScene", 0, 0);
    root->setIsRoot(true);
    root->setScaleX(ratio);
    root->setScaleY(ratio);
    host->stage().addChild(root);
    auto scene = box("_Scene", 0, 0, root);
    engine = ResponsiveTools::create(Value(scene));
    files = kaLIpe::FileProcess::create(Value(root));
    files->saveBitmaps = false;
    // The design's links carry no extension ("bitmap/logo"), while the files are written as PNG,
    // so the loader needs this list to find them.
    files->setExtensionList("Bitmap", Value(platform::makeList({"png", "jpg"})));
    engine->FileProcess = Value(files);
    engine->isForced = true;
    engine->setScreenSize(640, 960, 1, true);
    engine->setScreenSize(0, 0, ratio);
    // The name "home" is the one the test passes to buildDesign; change both together.
    engine->setDesign_load(engine->XMLToObject(Value(kHomeDesign)), Value::null(), "home");

    section = box("SectionHome", 0, 0, scene);
    auto header = box("_Header", 640, 100, section, 0x1F3A5F);
    // The title sits inside the header and the go button inside the footer, which is what their
    // target="parent" entries in the design refer to.
    auto title = box("_Title", 0, 0, header);
    auto field = std::make_shared<platform::TextField>();
    field->set("autoSize", Value("left"));
    platform::TextFormat format;
    format.size = 34;
    // The default format applies to text set afterwards, so it comes before setText. The design
    // gives the title a colour and a style but no size, which leaves 34 as its size.
    field->box().setDefaultTextFormat(format);
    field->setText("Circuits");
    title->addChild(field);
    box("_Logo", 0, 0, section);
    box("_Card1", 560, 140, section, 0xD9822B);
    box("_Card2", 560, 140, section, 0x3C8D5A);
    box("_Badge", 60, 60, section, 0xC0392B);
    auto footer = box("_Footer", 640, 110, section, 0x1F3A5F);
    box("_Go", 0, 0, footer);
  }
  // Both objects drop their event listeners while the stage still exists, and the engine is let go
  // before the host. The runtime belongs to the base class and therefore outlives them all.
  ~LayoutRenderTest() override {
    engine->RefreshAllEvents(false);
    files->RefreshAllEvents(false);
    engine.reset();
    host.reset();
  }
  // One pass is not enough, since a picture that comes in leaves work for later frames. Each of
  // the 12 rounds empties the posted work and then runs one frame.
  void drain() {
    for (int i = 0; i < 12; ++i) {
      loop().pumpUntil([this] { return loop().pendingPosts() == 0; }, 2000);
      host->run(1);
    }
  }

  std::unique_ptr<platform::HeadlessHost> host;
  std::shared_ptr<MovieClip> root, section;
  std::shared_ptr<ResponsiveTools> engine;
  std::shared_ptr<kaLIpe::FileProcess> files;
};

// Marking and opening are separate steps: buildDesign with "calibrate" only marks the clips, and
// totalApplyDesign then lays the marked ones out. The counter goes up for an element and down at
// an end, so zero after draining means that the ends balance the elements.
TEST_P(LayoutRenderTest, TheDesignIsPlacedForTheScreen) {
  int marked = 0, count = 0;
  engine->setFunctionEnd(Value(platform::Function::make0([&] { ++marked; })));
  engine->buildDesign(Value(section),
                      Value(platform::makeRecord({{"design", "home"}, {"calibrate", true}})));
  EXPECT_EQ(marked, 1);
  auto options = platform::makeRecord(
      {{"functionElement", platform::Function::make1([&](const Value&) { ++count; })},
       {"functionEnd", platform::Function::make0([&] { --count; })}});
  // Eight elements: header, title, logo, two cards, badge, footer and go. The exact number keeps
  // the zero balance below from passing on an empty layout.
  EXPECT_EQ(engine->totalApplyDesign(Value(section), true, Value(options)), 8);
  drain();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(engine->loadNumber(), 0);
  EXPECT_TRUE(traces().empty()) << traces().front();

  auto picture = host->render();
  ASSERT_TRUE(picture);
  const std::string name = std::string("responsive_") + GetParam().name;
  const auto shown = std::filesystem::path(GUIDE_PLUG_SNAPSHOTS) / (name + ".png");
  std::filesystem::create_directories(shown.parent_path());
  std::string error;
  // The picture is saved before the comparison, so a mismatch still leaves a file to look at.
  ASSERT_TRUE(platform::PictureCodec::writePng(*picture, shown, error)) << error;
  testing_support::matchesGolden(
      *picture, std::filesystem::path(GUIDE_TEST_DATA) / "golden" / (name + ".png"));
}

// The two widths lie on either side of the 700 in the cards' conditional entries. Those entries
// put two cards of 270 side by side at 40 and 330, leaving 20 between them.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutRenderTest,
                         ::testing::Values(Screen{"phone", 320, 568}, Screen{"tablet", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plug_test
