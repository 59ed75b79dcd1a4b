// The start of the guide on the headless host: the core's init on the 11th frame event,
// the services in their order, the screen metrics at their thresholds, pause and resume
// before and after the scenes exist, a stage or movie that cannot give the metrics, and
// the splash drawn at a phone and a tablet size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "Main.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Visual/PixelTools.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/Stage.h"
#include "platform/storage/KeyValueStore.h"
#include "plug/ResponsiveTools.h"
#include "plug/SceneInterface.h"
#include "support/GoldenPicture.h"
#include "support/GuideTest.h"

using orv::ORVCore;

namespace {

// Each guide test here follows the same path: prepare the store, the package files or the screen
// size, call start(), step the virtual frames by a fixed count or up to a progress value, then
// read the core's static accessors, the traces or a rendered picture. Whatever the start reads has
// to be written before start(). Until the core's init, ORVCore::instance() is empty and the core
// can be reached only through orv::Constants::CORE(). The metrics test is the exception: it starts
// nothing and puts its own screen and stage in place.
class StartTest : public app_test::GuideTest {};

// The number in an object's default instance name: objects are numbered as they are made.
long madeAt(const platform::DisplayObject& object) {
  // A name such as "instance57" gives 57: stol reads from the first digit and stops at the first
  // character that is not one. A name without a digit throws out_of_range from substr, which fails
  // the test.
  const std::string name = object.name();
  return std::stol(name.substr(name.find_first_of("0123456789")));
}

TEST_F(StartTest, CoreStartsOnTheEleventhFrameEventWithItsServicesInOrder) {
  start();
  EXPECT_EQ(orv::Constants::STAGE().get(), &platform::Stage::current());
  EXPECT_EQ(platform::Stage::current().align(), "TL");
  EXPECT_EQ(platform::Stage::current().scaleMode(), "noScale");
  // Ten events and then one pin the boundary from both sides: an init that comes early fails the
  // check after the ten, one that comes late fails the ASSERT after the eleventh.
  guide().run(10);
  EXPECT_FALSE(ORVCore::instance()) << "still counting down after 10 frame events";
  EXPECT_TRUE(orv::Constants::CORE()) << "the core exists from the root's init";
  guide().run(1);
  ASSERT_TRUE(ORVCore::instance());
  EXPECT_EQ(ORVCore::instance(), orv::Constants::CORE());
  EXPECT_EQ(ORVCore::pathDefault(), "ORV");

  // Listed in the order they must be made. The numbers only have to rise from one to the next, so
  // other objects may be made in between.
  const std::vector<const platform::DisplayObject*> order = {
      ORVCore::Misc().get(), ORVCore::Assist().get(), ORVCore::Web().get(),  ORVCore::Paper().get(),
      ORVCore::File().get(), ORVCore::Sound().get(),  ORVCore::Pixel().get()};
  for (std::size_t i = 1; i < order.size(); ++i) {
    ASSERT_TRUE(order[i - 1] && order[i]);
    EXPECT_LT(madeAt(*order[i - 1]), madeAt(*order[i])) << "service " << i;
  }
  EXPECT_EQ(orv::Constants::MISC(), ORVCore::Misc());
  EXPECT_EQ(orv::Constants::WEB(), ORVCore::Web());
  EXPECT_FALSE(ORVCore::File()->saveBitmaps);

  // The design engine is not among the services above: it is checked only once loading has reached
  // 10, and its number must be higher than that of the last service.
  ASSERT_TRUE(runUntilProgress(10));
  ASSERT_TRUE(ORVCore::Responsive()) << "the design engine comes with the graphics movie";
  EXPECT_LT(madeAt(*ORVCore::Pixel()), madeAt(*ORVCore::Responsive()));
  EXPECT_EQ(ORVCore::Responsive()->PaperTools.as<kaLIpe::PaperTools>(), ORVCore::Paper());
  EXPECT_TRUE(ORVCore::Responsive()->isForced);
}

TEST_F(StartTest, TheRealApplicationStartsOnItsFirstScene) {
  struct Case {
    const char* storedLanguage;  // null: nothing stored
    const char* language;        // current once started
    const char* scene;
    bool footerOpen;
  };
  // Two languages offered: without a stored one the settings screen asks for it first,
  // the first listed language current (and stored only once chosen).
  const std::vector<Case> cases = {{nullptr, "fr", "setting", false}, {"uk", "uk", "home", true}};
  for (const Case& c : cases) {
    restartWithBoard();
    // Written after the restart and before start(), so that the language is already stored when
    // the guide chooses its first scene.
    if (c.storedLanguage)
      rt().get<platform::KeyValueStore>().write("actualLanguage",
                                                platform::Value(c.storedLanguage));
    start();
    ASSERT_TRUE(runUntilStarted()) << c.scene;
    ORVCore& core = this->core();
    // Together the two checks accept only 100 to 100 + 1e-9. A sum of progress steps that rounds
    // to just under 100 is within the tolerance but still fails the second.
    EXPECT_NEAR(core.actualLoad, 100, 1e-9);
    EXPECT_GE(core.actualLoad, 100);
    EXPECT_EQ(core.actualSceneName(), c.scene);
    EXPECT_EQ(ORVCore::actualLanguage(), c.language);
    // The current language and the stored one are separate: in the first case "fr" is current
    // while the stored value still reads as empty text.
    EXPECT_EQ(kaLIpe::textOf(ORVCore::Web()->GetShareVar("actualLanguage")),
              c.storedLanguage ? c.storedLanguage : "");
    EXPECT_FALSE(core.isPaused());
    EXPECT_FALSE(core.isLocked());
    EXPECT_FALSE(core.isOpening());
    EXPECT_EQ(core.listScene.size(), 7u);
    EXPECT_TRUE(ORVCore::sceneHome());
    EXPECT_EQ(core.actualSection(), platform::Value(core.actualScene()->section));
    EXPECT_EQ(orv::ORVFooter::isOpen(), c.footerOpen);
    EXPECT_EQ(guide().alerts().shown().size(), 0u) << "the shipped data holds every file";
    EXPECT_EQ(orv::Constants::HAS_BOOKMARK(), false);
    EXPECT_EQ(platform::Stage::current().quality(), "high");
  }
}

TEST_F(StartTest, ScreenMetricsFollowTheStageAndChooseTabletAndShortPhone) {
  struct Case {
    double width, height, dpi;
    bool pad, shortPhone;
  };
  // 4 inches exactly is a phone, 4.01 a tablet; 1000 pixels high is not short, 999 is.
  const std::vector<Case> cases = {
      {528, 1000, 132, false, false},
      {529.32, 999, 132, true, true},
      {1536, 2048, 264, true, false},
      {750, 1334, 326, false, false},
  };
  for (const Case& c : cases) {
    auto metrics = ORVCore::screenMetrics(c.width, c.height, c.width, c.height, c.dpi, 768);
    ASSERT_TRUE(metrics);
    // The metrics and the stage are put in place by hand, so isPad() and isPhoneShort() can be
    // asked without a running guide.
    ORVCore::screen() = metrics;
    platform::StageSettings stage;
    // The stage takes whole pixels, so 529.32 becomes 529 here, while the metrics keep the
    // fraction: 529.32 / 132 = 4.01 inches.
    stage.width = static_cast<int>(std::lround(c.width));
    stage.height = static_cast<int>(c.height);
    platform::Stage::install(rt(), stage);
    EXPECT_EQ(ORVCore::isPad(), c.pad) << c.width << " px at " << c.dpi;
    EXPECT_EQ(ORVCore::isPhoneShort(), c.shortPhone) << c.height;
    EXPECT_DOUBLE_EQ(metrics->at("stageWidth").toNumber(), 768);
    EXPECT_DOUBLE_EQ(metrics->at("inchesWide").toNumber(), c.width / c.dpi);
    // Density-independent width counts 160 to the inch: 528 pixels at 132 dpi are 4 inches, so
    // 640.
    EXPECT_DOUBLE_EQ(metrics->at("dpWide").toNumber(), c.width * 160 / c.dpi);
  }
  // 1536 pixels over a design width of 768 give the ratio 2, and the design height is 2048 / 2 =
  // 1024. heightInit keeps the height in pixels.
  auto doubled = ORVCore::screenMetrics(1536, 2048, 1536, 2048, 264, 768);
  EXPECT_EQ(doubled->at("ratio").toNumber(), 2);
  EXPECT_EQ(doubled->at("stageHeight").toNumber(), 1024);
  EXPECT_EQ(doubled->at("heightInit").toNumber(), 2048);

  // Each row sets one of width, height and design width to zero; the result must then be null, not
  // metrics holding infinite or NaN values.
  for (const auto& sizes :
       std::vector<std::array<double, 3>>{{0, 1024, 768}, {768, 0, 768}, {768, 1024, 0}})
    EXPECT_FALSE(ORVCore::screenMetrics(sizes[0], sizes[1], sizes[0], sizes[1], 132, sizes[2]))
        << "no division by a zero size";
}

TEST_F(StartTest, AMovieWithoutReferenceSizeStopsWithATraceInsteadOfDividingByZero) {
  copyPackage();
  std::string movie;
  {
    // The inner scope closes this stream before the movie is written back under the same name.
    std::ifstream in(packageFile("ORV/data/graphics/Scene.gmovie"));
    movie.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string reference = "<instance symbol=\"Screen\" name=\"_Screen\" alpha=\"0\"/>";
  // The search begins at the timeline, so an identical instance earlier in the file is left alone.
  // If either text is absent the result is npos and the ASSERT stops the test before the erase.
  const auto at = movie.find(reference, movie.find("<timeline>"));
  ASSERT_NE(at, std::string::npos);
  movie.erase(at, reference.size());
  writePackageFile("ORV/data/graphics/Scene.gmovie", movie);
  start();
  // A fixed count, because no progress will come to wait for: the init takes the 11th event, which
  // leaves 29 for loading to move if it were going to.
  guide().run(40);
  EXPECT_EQ(core().actualLoad, 0);
  EXPECT_FALSE(ORVCore::screen());
  const auto lines = traces();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ORVCore: the graphics movie has no _Scene with a _Screen; loading stops"),
            lines.end());
}

TEST_F(StartTest, PauseAndResumeReachTheSceneOnlyOnceTheScenesExist) {
  start();
  // 3 + 1 + 1 events stay below the 11 that the init needs, so both signals arrive while the core
  // is still counting down. The resume leaves the pause flag set, and it must be gone once the
  // guide has started.
  guide().run(3);
  platform::Stage::current().deactivateApplication();
  guide().run(1);
  platform::Stage::current().activateApplication();
  guide().run(1);
  EXPECT_FALSE(ORVCore::instance()) << "before the core's init";
  EXPECT_TRUE(orv::Constants::CORE()->isPaused()) << "no scene to pause or resume yet";

  ASSERT_TRUE(runUntilStarted());
  ORVCore& c = core();
  EXPECT_FALSE(c.isPaused());
  platform::Stage::current().deactivateApplication();
  guide().run(1);
  EXPECT_TRUE(c.isPaused());
  // Changed while paused, so that the 100 checked below can only come from the resume. Without
  // this line the check could pass on a volume that was never touched.
  ORVCore::Sound()->Volume = 40;
  platform::Stage::current().activateApplication();
  guide().run(1);
  EXPECT_FALSE(c.isPaused());
  EXPECT_EQ(ORVCore::Sound()->Volume, 100);
}

TEST_F(StartTest, PauseDuringLoadingClearsOnResumeWhileTheLockKeepsInputOff) {
  start();
  ASSERT_TRUE(runUntilProgress(20));
  ORVCore& c = core();
  // Called on the core directly, not through the stage, so the flag is checked without running a
  // frame. Pause and lock are separate flags: resume() clears the first, and the second lasts
  // until the start is over.
  c.pause();
  EXPECT_TRUE(c.isPaused());
  c.resume();
  EXPECT_FALSE(c.isPaused()) << "the scenes exist once the graphics movie is in";
  EXPECT_TRUE(c.isLocked());
  ASSERT_TRUE(runUntilStarted());
  EXPECT_FALSE(c.isLocked());
}

class SplashPicture : public app_test::GuideTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SplashPicture, ShowsTheProgressAtFortyPercent) {
  const auto [width, height] = GetParam();
  start(width, height);
  ASSERT_TRUE(runUntilProgress(40));
  EXPECT_EQ(core().actualLoad, 40);
  auto picture = guide().host().render();
  const std::string name = "splash_" + std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
  // Written before the comparison, so the picture just drawn is on disk even when it does not
  // match. The size is part of the name, as in splash_375x667.png, which keeps the two runs apart.
  guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + name + ".png");
  testing_support::matchesGolden(*picture,
                                 std::string(GUIDE_TEST_DATA) + "/golden/" + name + ".png");
}

// The shell's own splash, shown from the first frame until the graphics movie is in, is
// the splash that loading then fills: only the progress differs.
TEST_P(SplashPicture, TheFirstFrameIsTheFinishedSplash) {
  const auto [width, height] = GetParam();
  start(width, height);
  guide().run(1);
  // A copy, so the first picture stays as it is whatever the later render does with its bitmap.
  const auto first = guide().host().render()->clone();
  ASSERT_TRUE(runUntilProgress(40));
  const auto later = guide().host().render();
  auto* loader = orv::clipAt(kaLIpe::readMember(ORVCore::splash(), "contain"), {"_Loader"});
  ASSERT_TRUE(loader);
  // Measured in stage coordinates, to match the pixel positions compared below.
  platform::Rect progress = loader->getBounds(&platform::Stage::current());
  // Its edges are drawn antialiased.
  progress = {progress.x - 2, progress.y - 2, progress.width + 4, progress.height + 4};
  int off = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (progress.contains(x, y)) continue;
      const std::uint32_t a = first->getPixel32(x, y), b = later->getPixel32(x, y);
      // Compares the three low bytes one by one and leaves out the top one. A difference of 8
      // passes and 9 counts; the break makes a pixel count once even if several bytes differ.
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
          ++off;
          break;
        }
    }
  EXPECT_EQ(off, 0) << "pixels outside the progress differ between the first frame and 40 %";
}

TEST_P(SplashPicture, TheFirstSceneOnceTheSplashHasLeft) {
  const auto [width, height] = GetParam();
  // With a language stored the guide does not stop at the settings screen to ask for one, so the
  // picture shows the home scene.
  rt().get<platform::KeyValueStore>().write("actualLanguage", platform::Value("fr"));
  start(width, height);
  ASSERT_TRUE(runUntilStarted());
  guide().run(24);  // the footer's buttons slide in once the bars are set up
  auto picture = guide().host().render();
  const std::string name = "first_scene_" + std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
  guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + name + ".png");
  testing_support::matchesGolden(*picture,
                                 std::string(GUIDE_TEST_DATA) + "/golden/" + name + ".png");
}

// Every SplashPicture test runs once for each size. A new size also needs its own golden pictures,
// since their names are built from the width and height.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SplashPicture,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace

namespace {

// Reads from the source tree, so each case edits the shipped text and not the result of the case
// before. A file that cannot be opened gives an empty string, which replaceOnce then reports.
std::string readShipped(const std::string& relative) {
  std::ifstream in(std::string(GUIDE_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes the first occurrence only. A failed ASSERT leaves this helper but not the calling test,
// which goes on with the text unchanged.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

}  // namespace

// The data file names a start jingle: one that plays ends the start when it ends; one that
// cannot play (missing, not loaded, a sound that plays once at a time and plays already)
// is traced and the start goes on without it.
TEST_F(StartTest, AJingleThatCannotPlayLetsTheStartGoOn) {
  struct Case {
    const char* name;
    const char* jingle;
    bool playsAlready;  // the same sound is playing when loading ends
    bool plays;
  };
  const std::vector<Case> cases = {
      {"plays", "sounds , chime", false, true},
      {"missing", "sounds , fanfare", false, false},
      {"not loaded", "sounds , ghost", false, false},
      {"playing already", "sounds , once", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWithBoard();
    std::string data = readShipped("ORV/data/build/data.xml");
    replaceOnce(data, "hasBookmark=\"0\"",
                std::string("hasBookmark=\"0\" audioJingle=\"") + c.jingle + "\"");
    writePackageFile("ORV/data/build/data.xml", data);
    std::string audio = readShipped("ORV/data/build/audio.xml");
    // The new "once" entry shares the chime's link but has additive="0", which makes it the sound
    // that plays once at a time. "ghost" is declared under a link of its own, while "fanfare" gets
    // no entry here.
    replaceOnce(audio, "<chime link=\"chime\"/>",
                "<chime link=\"chime\"/>\n\t\t<ghost link=\"ghost\"/>\n\t\t<once link=\"chime\" "
                "additive=\"0\"/>");
    writePackageFile("ORV/data/build/audio.xml", audio);
    rt().get<platform::KeyValueStore>().write("actualLanguage", platform::Value("fr"));
    traces();
    start();
    ASSERT_TRUE(runUntilProgress(40));
    // Started at 40, before loading ends, so the sound is still playing when the start asks for it
    // as its jingle.
    if (c.playsAlready) ORVCore::Sound()->PlaySound("sounds", "once");
    ASSERT_TRUE(runUntilStarted(600));
    const auto lines = traces();
    const std::string cannot = std::string("ORVCore.start: the start jingle \"") + c.jingle +
                               "\" cannot play; the start goes on without it";
    // The whole line must match, with the jingle's text exactly as the data file gives it, and it
    // must appear once: a repeated trace fails as well as a missing one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), cannot), c.plays ? 0 : 1);
    EXPECT_FALSE(core().isLocked());
  }
}
