/*
 * Drives the core's pop-up windows, and the external quiz module it can host, through a headless
 * stage stepped by hand. The fixture builds a small display tree, a movie holding the window
 * clips, and three registered sounds, then lets the core prepare its windows from them. The tests
 * open and close those windows, step frames, and read the results back from the clips' positions
 * and parents, the sounds under way, the recorded callbacks and the trace lines. Timing counts
 * throughout: a window's state changes at once, while its slide and its removal from the layer
 * take further frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizMovie.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "support/TestRuntime.h"

using orv::ORVCore;
using platform::MovieClip;
using platform::Value;

namespace {

// Names matter here because the core looks clips up by name, so a misspelt one shows up as a
// missing part and not as a compile error.
std::shared_ptr<MovieClip> clipNamed(const std::string& name) {
  auto clip = std::make_shared<MovieClip>();
  clip->setName(name);
  return clip;
}

// A window clip of the graphics movie: a 600-unit reference size, a text block with its
// authored text, a picture holder and the close and audio buttons.
std::shared_ptr<MovieClip> windowClip(const std::string& name) {
  // The reference shape is 600 wide on a screen of 768, so a centred window lands at x = (768 -
  // 600) / 2 = 84, the value the first test expects.
  auto window = clipNamed(name);
  auto reference = std::make_shared<platform::Shape>();
  reference->setName("_Screen");
  reference->graphics().beginFill(0);
  reference->graphics().drawRect(0, 0, 600, 400);
  window->addChild(reference);
  // Block and field share the name "_Text", one inside the other: the block is what gets shown or
  // hidden, the field is what holds the words. Tests reach the field through
  // get("_Text").get("_Text").
  auto block = clipNamed("_Text");
  auto field = std::make_shared<platform::TextField>();
  field->setName("_Text");
  field->setText("authored");
  block->addChild(field);
  window->addChild(block);
  window->addChild(clipNamed("_Image"));
  for (const char* name : {"_ButtonClose", "_ButtonAudio"}) {
    auto button = clipNamed(name);
    button->addChild(clipNamed("_Up"));
    button->addChild(clipNamed("_Down"));
    window->addChild(button);
  }
  return window;
}

// Fixture with one core and its surroundings. Most of what it fills in are static accessors of
// ORVCore and ORVFooter, not members of the core, so a test that restarts the runtime has to call
// setUp again to fill them anew.
class CoreWindowTest : public testing_support::RuntimeTest {
 protected:
  // 1334 is above the 1000 limit, so tests get the slide of several frames unless they ask for a
  // shorter stage.
  CoreWindowTest() { setUp(1334); }

  // A stage whose full screen is `fullHeight` pixels high (below 1000: a short phone).
  void setUp(int fullHeight) {
    platform::StageSettings settings;
    settings.width = 768;
    settings.height = fullHeight;
    platform::Stage::install(rt(), settings);
    core = ORVCore::create();
    auto main = clipNamed("Main");
    main->setIsRoot(true);
    platform::Stage::current().addChild(main);
    ORVCore::dataParams() = Value(platform::makeRecord({{"root", Value(main)}}));
    ORVCore::defineValuesFirst();
    copySounds();

    // Layout works from this record and not from the stage's full height: windows are centred in
    // 768, and 1024 is also the distance a window slides.
    ORVCore::screen() =
        platform::makeRecord({{"stageWidth", 768}, {"stageHeight", 1024}, {"ratio", 1}});
    // The two ends of the slide: an open window rests at y 0, a closed one sits at -1024, a whole
    // screen height above.
    core->statesSceneDefault = platform::makeRecord({
        {"openY", Value(platform::makeRecord({{"y", 0}}))},
        {"upClose", Value(platform::makeRecord({{"y", -1024}}))},
        {"transition", "Natural"},
    });
    auto movieRoot = clipNamed("root");
    for (const char* name :
         {"WindowDefault", "WindowPicture", "WindowLogProfil", "WindowLogSub", "WindowScore"})
      movieRoot->addChild(windowClip(name));
    ORVCore::sceneRoot() = Value(movieRoot);
    windowsLayer = clipNamed("_Windows");
    // The overlay lives in the windows' own layer as a permanent child, so a layer without windows
    // still has one child. It starts hidden, as no window is open.
    overlay = clipNamed("_Hide");
    overlay->setVisible(false);
    windowsLayer->addChild(overlay);
    ORVCore::windows() = Value(windowsLayer);
    sectionsLayer = clipNamed("_Sections");
    ORVCore::sections() = Value(sectionsLayer);
    platform::Stage::current().addChild(sectionsLayer);
    platform::Stage::current().addChild(windowsLayer);

    home = std::make_shared<orv::ORVHome>();
    home->section = clipNamed("SectionHome");
    sectionsLayer->addChild(home->section);
    // Registered as "home" so that openScene("home") has a scene to aim at, and so that a window
    // that hides the scene under it has a section to take off.
    core->listSceneByName->put("home", Value(home));
    // Two clips with the same name: the outer one stays put, and the inner bar is the one that
    // leaves its parent when the footer is hidden.
    footerClip = clipNamed("_Footer");
    footerBar = clipNamed("_Footer");
    footerClip->addChild(footerBar);
    orv::ORVFooter::parent() = Value(footerClip);
    orv::ORVFooter::footer() = Value(footerBar);

    // Has to follow the assignment of sceneRoot, since the windows are taken out of that movie.
    // The traces() call after it drops the lines gathered so far, so that tests can compare the
    // full list of their own.
    core->prepareWindows();
    traces();
  }

  // The same short tone stands for all three sounds, each in a group of its own, so a test can
  // tell which groups were stopped. Overwriting lets setUp run a second time when the files are
  // already there.
  void copySounds() {
    const auto folder = rt().settings().packageDir / "ORV" / "data" / "audio" / "sounds";
    std::filesystem::create_directories(folder);
    for (const char* name : {"comment.mp3", "noise.mp3", "theme.mp3"})
      std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3",
                                 folder / name, std::filesystem::copy_options::overwrite_existing);
    auto& sound = *ORVCore::Sound();
    sound.rootLink = "ORV";
    const Value folderOption(platform::makeRecord({{"folder", "data/audio/sounds"}}));
    for (const auto& [group, name] : std::vector<std::pair<const char*, const char*>>{
             {"sounds", "comment"}, {"noises", "noise"}, {"musics", "theme"}}) {
      sound.NewSoundGroup(group, folderOption);
      sound.NewSound(group, name, name, Value::null());
    }
    loop().stepFrame();
  }
  // "group/sound" of every play under way.
  std::vector<std::string> playing() {
    std::vector<std::string> out;
    const auto& sounds = ORVCore::Sound()->Sounds;
    for (const auto& g : sounds->keys())
      for (const auto& s : kaLIpe::keysOf(sounds->at(g))) {
        if (s == "Parametres") continue;
        const Value plays = sounds->at(g).get(s).get("Playing");
        if (!kaLIpe::itemsOf(plays).empty()) out.push_back(g + "/" + s);
      }
    return out;
  }

  // Makes a callback that appends its word to calls, so one list shows both how often and in what
  // order callbacks ran. It captures the fixture, which must outlive any window that still holds
  // it.
  Value note(const std::string& word) {
    return Value(platform::Function::make0([this, word] { calls.push_back(word); }));
  }
  static double y(const Value& window) { return kaLIpe::displayOf(window)->y(); }
  // Tells whether the window is still on display; a closed window stays in the layer until its
  // slide ends.
  bool inLayer(const Value& window) {
    return kaLIpe::displayOf(window)->parent() == windowsLayer.get();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop().stepFrame();
  }

  std::shared_ptr<ORVCore> core;
  std::shared_ptr<MovieClip> windowsLayer, overlay, sectionsLayer, footerClip, footerBar;
  std::shared_ptr<orv::ORVHome> home;
  // Words left by the note callbacks. setUp does not empty it, so a test that reuses a window
  // across cases clears it itself.
  std::vector<std::string> calls;
};

TEST_F(CoreWindowTest, WindowsArePreparedFromTheMovie) {
  for (const Value& w :
       {ORVCore::windowDefault(), ORVCore::windowPicture(), ORVCore::windowLogProfil(),
        ORVCore::windowLogSub(), ORVCore::windowScore()}) {
    ASSERT_TRUE(w.isObject());
    EXPECT_FALSE(kaLIpe::displayOf(w)->parent()) << "taken out of the movie's root";
    EXPECT_EQ(kaLIpe::displayOf(w)->x(), 84) << "centred";
    EXPECT_FALSE(w.get("isOpen").toBool());
    EXPECT_EQ(w.get("group").toText(), "sounds");
    // Its buttons look pressed and released.
    EXPECT_FALSE(w.get("_ButtonClose").get("idButtonEffect").isEmpty());
    EXPECT_FALSE(w.get("_ButtonAudio").get("idButtonEffect").isEmpty());
  }
  const Value picture = ORVCore::windowPicture();
  EXPECT_TRUE(picture.get("hideScene").toBool());
  EXPECT_TRUE(picture.get("params").get("noTransition").toBool());
  EXPECT_TRUE(picture.get("params").get("autoHeader").toBool());
  EXPECT_TRUE(picture.get("params").get("noFooter").toBool());
  // The score window is the counterpart: the parameters checked above belong to the picture window
  // and are not given to every window.
  EXPECT_FALSE(ORVCore::windowScore().get("params").get("noFooter").toBool());
  // A movie without the clip: traced, no window.
  EXPECT_TRUE(core->newWindow("WindowMissing").isNull());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "ORVCore.newWindow: the graphics movie has no window \"WindowMissing\""});
}

TEST_F(CoreWindowTest, OpeningAndClosingSlideAndBlockSceneChanges) {
  const Value w = ORVCore::windowLogSub();
  // The arguments after the open flag are the text, the sound, the picture, the open and close
  // functions, and last an optional record of options. "same" keeps the text as it is, and an
  // empty sound or picture means none.
  core->openWindow(w, true, "same", "", "", note("open"), note("close"));
  EXPECT_TRUE(w.get("isOpen").toBool());
  EXPECT_FALSE(core->sectionEnable());
  EXPECT_TRUE(core->isWindowLocked());
  EXPECT_EQ(core->actualWindow, w);
  EXPECT_TRUE(inLayer(w));
  EXPECT_EQ(y(w), -1024);
  EXPECT_EQ(calls, std::vector<std::string>{"open"}) << "shown at once: nothing to load";
  EXPECT_TRUE(overlay->visible());
  EXPECT_FALSE(kaLIpe::displayOf(w.get("_ButtonAudio"))->visible()) << "no audio";
  frames(5);
  EXPECT_GT(y(w), -1024);
  EXPECT_LT(y(w), 0);
  // The slide takes 11 frames on a tall stage: after 5 it is somewhere between -1024 and 0, and
  // these 6 more bring it to rest. Later tests use frames(11) for a full slide either way.
  frames(6);
  EXPECT_EQ(y(w), 0);
  // Asking for the state it has does nothing.
  core->openWindow(w);
  EXPECT_EQ(calls.size(), 1u);
  // A scene change is refused meanwhile.
  core->openScene("home");
  EXPECT_EQ(core->actualWindow, w);

  core->openWindow(w, false);
  // State and lock are released as soon as closing is asked for, so a scene change need not wait
  // for the slide; the clip itself leaves the layer later.
  EXPECT_FALSE(w.get("isOpen").toBool());
  EXPECT_TRUE(core->sectionEnable());
  EXPECT_FALSE(core->isWindowLocked());
  EXPECT_TRUE(core->actualWindow.isNull());
  EXPECT_TRUE(inLayer(w)) << "still sliding up";
  frames(11);
  EXPECT_EQ(y(w), -1024);
  EXPECT_FALSE(inLayer(w));
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_FALSE(overlay->visible()) << "only the overlay was left";
  core->openWindow(w, false);
  EXPECT_EQ(calls.size(), 2u);
  // The functions given stay for later openings.
  core->openWindow(w);
  EXPECT_EQ(calls.back(), "open");
  EXPECT_TRUE(traces().empty());
}

// Opening b closes a on the way. The risk is that a's closing, which goes on for 11 frames,
// releases the lock or hides the overlay that b now needs, so both are checked while b is open.
TEST_F(CoreWindowTest, AWindowReplacesTheOneOpenAndScenesStayBlocked) {
  const Value a = ORVCore::windowLogProfil();
  const Value b = ORVCore::windowScore();
  core->openWindow(a, true, "same", "", "", Value(), note("a closed"));
  frames(11);
  core->openWindow(b, true, "same", "", "", Value(), note("b closed"));
  EXPECT_FALSE(a.get("isOpen").toBool());
  EXPECT_EQ(core->actualWindow, b);
  EXPECT_FALSE(core->sectionEnable());
  EXPECT_TRUE(core->isWindowLocked());
  frames(11);
  EXPECT_FALSE(inLayer(a));
  EXPECT_EQ(y(b), 0);
  EXPECT_EQ(calls, std::vector<std::string>{"a closed"}) << "a's close function";
  EXPECT_TRUE(overlay->visible()) << "b is still there";
  core->openWindow(b, false);
  EXPECT_TRUE(core->sectionEnable());
  frames(11);
  EXPECT_EQ(calls, (std::vector<std::string>{"a closed", "b closed"}));
  EXPECT_FALSE(overlay->visible());
}

TEST_F(CoreWindowTest, TheShowStepWaitsForTheWindowsPictureAndRunsOnce) {
  // The picture is stored below the "ORV" folder but asked for as "data/bitmap/score.png", without
  // that folder.
  const auto bitmaps = rt().settings().packageDir / "ORV" / "data" / "bitmap";
  std::filesystem::create_directories(bitmaps);
  std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / "pictures" / "rgba_4x3.png",
                             bitmaps / "score.png");
  struct Case {
    const char* name;
    std::string image;
  };
  // The missing picture must lead to the open function too; otherwise a window whose picture fails
  // to load would never finish its opening.
  for (const Case& c : std::vector<Case>{{"a picture", "data/bitmap/score.png"},
                                         {"a missing picture", "data/bitmap/none.png"}}) {
    calls.clear();
    const Value w = ORVCore::windowScore();
    core->openWindow(w, true, "same", "", c.image, note("open"));
    EXPECT_TRUE(calls.empty()) << c.name;
    // Stands at 1 while the picture is awaited, which goes with the open function not having run
    // yet.
    EXPECT_EQ(w.get("valueLoadDesignAtOpening").toNumber(), 1) << c.name;
    loop().pumpUntil([&] { return !calls.empty(); }, 3000);
    // Long enough to finish the slide of 11 frames, and also to expose a second call of the open
    // function, since the list must still hold a single word.
    frames(12);
    EXPECT_EQ(calls, std::vector<std::string>{"open"}) << c.name;
    EXPECT_EQ(y(w), 0) << c.name;
    core->openWindow(w, false);
    frames(11);
  }
  const auto lines = traces();
  EXPECT_FALSE(lines.empty()) << "the missing picture is traced";
}

TEST_F(CoreWindowTest, TextBlockFollowsTheTextGiven) {
  const Value w = ORVCore::windowScore();
  auto* block = kaLIpe::displayOf(w.get("_Text"));
  auto* field = dynamic_cast<platform::TextField*>(kaLIpe::displayOf(w.get("_Text").get("_Text")));
  struct Case {
    std::string text;
    bool shown;
    std::string shows;
  };
  // The order of the cases is part of the test. Hiding the block for "" or "null" leaves the
  // field's words alone, and the last "same" shows "Vos points", not "authored": it means the
  // words now in the field, not those of the movie.
  for (const Case& c : std::vector<Case>{{"same", true, "authored"},
                                         {"", false, "authored"},
                                         {"null", false, "authored"},
                                         {"Vos points", true, "Vos points"},
                                         {"same", true, "Vos points"}}) {
    core->openWindow(w, true, c.text);
    EXPECT_EQ(block->visible(), c.shown) << c.text;
    EXPECT_EQ(field->text(), c.shows) << c.text;
    core->openWindow(w, false);
    // Lets the window leave completely, so the next case starts from a closed window.
    frames(11);
  }
}

TEST_F(CoreWindowTest, PictureWindowJumpsHidesTheSceneTheHeaderAndTheFooter) {
  const Value w = ORVCore::windowPicture();
  core->openWindow(w);
  // This window is prepared with noTransition, so it is in place before any frame has passed.
  EXPECT_EQ(y(w), 0) << "no slide";
  EXPECT_FALSE(home->section->parent()) << "the scene under it left the display";
  EXPECT_TRUE(orv::ORVHeader::isHiding());
  EXPECT_FALSE(orv::ORVFooter::isOpen());
  // The footer reports itself closed at once, but its bar slides out and needs these frames before
  // it is taken off.
  frames(12);
  EXPECT_FALSE(footerBar->parent()) << "the footer slid out and left the display";
  core->openWindow(w, false);
  EXPECT_FALSE(inLayer(w)) << "gone at once";
  EXPECT_EQ(home->section->parent(), sectionsLayer.get());
  EXPECT_FALSE(orv::ORVHeader::isHiding());
  EXPECT_TRUE(orv::ORVFooter::isOpen());
  // hasFooter keeps the footer.
  core->openWindow(w, true, "same", "", "", Value(), Value(),
                   Value(platform::makeRecord({{"hasFooter", true}})));
  EXPECT_TRUE(orv::ORVFooter::isOpen());
}

TEST_F(CoreWindowTest, OnAShortPhoneWindowsSlideInOneFrame) {
  // The constructor has already set up a tall stage, so the runtime is started afresh before a
  // short one of 960, below the 1000 limit, is installed. Two frames then do what takes 11 on the
  // tall stage.
  restart();
  setUp(960);
  const Value w = ORVCore::windowScore();
  core->openWindow(w);
  frames(2);
  EXPECT_EQ(y(w), 0);
}

TEST_F(CoreWindowTest, CommentarySoundsAndButtons) {
  ORVCore::Sound()->PlaySound("musics", "theme");
  ORVCore::Sound()->PlaySound("noises", "noise");
  frames(1);
  // The theme was started first but is listed second, as playing() goes by group.
  ASSERT_EQ(playing(), (std::vector<std::string>{"noises/noise", "musics/theme"}));
  const Value w = ORVCore::windowLogProfil();
  core->openWindow(w, true, "same", "comment");
  frames(1);
  // Every sound but the music stops; the commentary plays in the window's group.
  EXPECT_EQ(playing(), (std::vector<std::string>{"sounds/comment", "musics/theme"}));
  EXPECT_TRUE(kaLIpe::displayOf(w.get("_ButtonAudio"))->visible());
  // The audio button plays it again from the start; the close button closes.
  auto release = [](const Value& button) {
    kaLIpe::displayOf(button)->dispatchEvent(
        std::make_shared<platform::MouseEvent>("mouseUp", true, platform::Point{0, 0}));
  };
  release(w.get("_ButtonAudio"));
  frames(1);
  EXPECT_EQ(playing(), (std::vector<std::string>{"sounds/comment", "musics/theme"}));
  release(w.get("_ButtonClose"));
  EXPECT_FALSE(w.get("isOpen").toBool());
  frames(11);
  EXPECT_EQ(playing(), std::vector<std::string>{"musics/theme"}) << "its group stopped";

  // With audioEnd the window closes when its commentary ends.
  core->openWindow(w, true, "same", "comment", "", Value(), Value(),
                   Value(platform::makeRecord({{"audioEnd", true}})));
  // The slide is over and the window still open, so the closing that follows comes from the
  // sound's end. Advancing the clock by 2000 passes the end of the tone, and two frames let the
  // core react.
  frames(11);
  EXPECT_TRUE(w.get("isOpen").toBool());
  loop().advanceTime(2000);
  frames(2);
  EXPECT_FALSE(w.get("isOpen").toBool());
}

TEST_F(CoreWindowTest, ExternalModuleIsTheRealQuiz) {
  // The quiz's movie and its sample quiz in the package folder.
  const auto package = rt().settings().packageDir;
  const auto data = std::filesystem::path(GUIDE_TEST_DATA);
  std::filesystem::create_directories(package / "ORV" / "data" / "graphics");
  std::filesystem::copy_file(
      data / ".." / ".." / "data" / "ORV" / "data" / "graphics" / "Quiz.gmovie",
      package / "ORV" / "data" / "graphics" / "Quiz.gmovie");
  std::filesystem::create_directories(package / "ways" / "w1" / "quiz");
  std::filesystem::copy(data / "quiz" / "QZ001", package / "ways" / "w1" / "quiz",
                        std::filesystem::copy_options::recursive);
  bool loaded = false;
  // Loading ends through a callback, so the loop is pumped until it has run. The quiz is opened
  // after that, with its movie ready.
  qzz::QuizMovie::of(rt()).load([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(loop().pumpUntil([&] { return loaded; }, 5000));

  // The host's record, complete.
  std::vector<std::string> asked;
  Value start;
  auto hook = [&](std::string name) {
    return Value(platform::Function::make(
        [&asked, &start, name](const platform::Args& a) {
          asked.push_back(name);
          // The second argument of gameAlert is the function that starts the quiz. It is kept so
          // the test can start the first question when it chooses, as a page would once the alert
          // is dismissed.
          if (name == "gameAlert") start = platform::arg(a, 1);
          return Value();
        },
        0, -1));
  };
  // The record has no "time" entry. The module fills in a default of its own, and since it works
  // on this very record and not on a copy, the test can find it there later.
  auto record = platform::makeRecord({{"isPad", false}, {"hasUser", true}});
  record->put("textQuestion", Value(platform::makeRecord({{"text", ""}})));
  record->put("textTimer", Value(platform::makeRecord({{"text", ""}})));
  for (const char* name : {"openImage", "applyScroll", "removeScroll", "end", "addScore",
                           "showAlert", "gameAlert", "applyTime"})
    record->put(name, hook(name));

  auto holder = clipNamed("_Contain");
  platform::Stage::current().addChild(holder);
  const Value module =
      core->openExternal("QUIZ", Value(holder), Value(), Value(record), "ways/w1/quiz");
  auto quiz = module.as<qzz::QUIZMain>();
  ASSERT_TRUE(quiz);
  EXPECT_EQ(core->actualExternal, module);
  // The path was given without its final slash; the module adds it.
  EXPECT_EQ(quiz->path(), "ways/w1/quiz/");
  EXPECT_EQ(quiz->size()->at("stageWidth").toNumber(), 768) << "the screen's size";
  EXPECT_EQ(quiz->size()->at("stageHeight").toNumber(), 1024);
  EXPECT_EQ(quiz->callback(), record);
  // Putting the module on the display is left to the caller. The test then waits for the first
  // hook to be called, which has to be the alert.
  holder->addChild(quiz);
  loop().pumpUntil([&] { return !asked.empty(); }, 5000);
  loop().stepFrame();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "gameAlert");
  EXPECT_TRUE(record->at("time").isFunction()) << "the module's own default";
  start.call({Value(platform::makeRecord({{"index", "0"}}))});  // the first question starts
  // First lets the posted work drain, then moves the clock in steps of 50, at most 20 times or
  // 1000 in all, stopping as soon as a question is active. The pause below thus meets a running
  // question.
  loop().pumpUntil([&] { return loop().pendingPosts() == 0; }, 2000);
  for (int i = 0; i < 20 && !quiz->capsQuiz()->questionActive(); ++i) loop().advanceTime(50);
  ASSERT_TRUE(quiz->capsQuiz()->questionActive());

  // The core's pause and resume reach it.
  core->pause();
  EXPECT_TRUE(quiz->capsQuiz()->gPauseOn);
  core->resume();
  EXPECT_FALSE(quiz->capsQuiz()->gPauseOn);

  // Closed through the core, twice: the second time there is nothing to close.
  EXPECT_TRUE(core->closeExternal());
  EXPECT_FALSE(core->closeExternal());
  EXPECT_TRUE(core->actualExternal.isNull());

  // A module its page closes and takes off the display is never called again.
  auto other = core->openExternal("QUIZ", Value(holder), Value(), Value(platform::makeRecord()), "")
                   .as<qzz::QUIZMain>();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->path(), "data/QZ001/") << "given \"\": the module's own default";
  holder->addChild(other);
  holder->removeChild(other.get());
  other->close();
  EXPECT_TRUE(core->actualExternal.isNull());
  core->pause();
  core->resume();
  EXPECT_FALSE(core->closeExternal());

  // A class that makes nothing.
  traces();
  EXPECT_TRUE(core->openExternal("NoSuchModule", Value(holder)).isNull());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "ORVCore.openExternal: the class \"NoSuchModule\" makes no module"});
}

}  // namespace
