// The movie loader on movies written into the package folder: the calling forms and the
// order of the completion, the root handed down, values, a second load of the same link,
// completion switched off, nested unloading with timelines, registrations and sounds
// stopped, failed and refused movies, automatic unloading, library loads, and the file
// groups.
#include <filesystem>
#include <fstream>

#include "ToolkitTest.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "platform/display/Loader.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/movie/MovieRoot.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::FileProcess;
using kaLIpe::readMember;
using kaLIpe::WeakLink;
using platform::Args;
using platform::makeRecord;
using platform::Value;

namespace {

// A scene with a text field between clips, a two-frame clip, an empty holder and a symbol.
const char* kScene = R"(<movie format="1">
  <library>
    <clip class="DesignTile"><frame><shape><beginFill color="#FF0000"/>
      <drawRect x="0" y="0" width="4" height="4"/></shape></frame></clip>
    <sprite class="DesignBoard"/>
  </library>
  <timeline><frame>
    <clip name="_Scene"><frame>
      <text name="_Label">Hi</text>
      <clip name="_After"><span><sprite name="_Deep"/></span><frame/><frame/></clip>
      <sprite name="_Nest"/>
    </frame></clip>
    <instance symbol="DesignTile" name="_Tile"/>
  </frame></timeline>
</movie>)";

// Loaded into a clip of the scene for the nested case. The two frames of _Box give it a timeline
// that can be seen playing and then stopped.
const char* kInner = R"(<movie format="1">
  <library><sprite class="InnerPiece"/></library>
  <timeline><frame><clip name="_Box"><frame/><frame/></clip></frame></timeline>
</movie>)";

// Well formed, but its generation makes the loader refuse it with a message of its own, even when
// an error callback is given.
const char* kLegacy = R"(<movie format="1" generation="1"/>)";

// The form the loader keeps in SceneChargee: forward slashes, folder joined and extension present,
// whichever way the link was written.
const char* kSceneLink = "ORV/data/graphics/Scene.gmovie";

}  // namespace

// Puts the movies on disk, a root clip on the stage and a container inside it, and lets the tests
// load into that container. Callbacks made by mark write to the shared log, so one vector shows
// the order in which loader, movies and sounds called back.
class FileProcessMovieTest : public testing_support::RuntimeTest {
 protected:
  FileProcessMovieTest() : file(FileProcess::create()) {
    platform::Stage::of(rt());
    put("ORV/data/graphics/Scene.gmovie", kScene);
    put("ORV/data/graphics/Inner.gmovie", kInner);
    put("ORV/data/graphics/Legacy.gmovie", kLegacy);
    put("ORV/data/graphics/Broken.gmovie", "<movie format=\"1\"><nothing/></movie>");
    host = std::make_shared<platform::MovieClip>();
    // The container's Root and the FileProcessScene list are both expected to lead to this clip,
    // so it has to count as a root.
    host->setIsRoot(true);
    host->setName("host");
    platform::Stage::current().addChild(host);
    container = file->NewElement(Value::null(), Value(host), "_Container");
    // Reading the traces empties them, so the tests see only what they cause themselves.
    traces();
  }
  // The stage holds the host as a child, so it is taken off here; a host without a parent is left
  // alone.
  ~FileProcessMovieTest() override {
    if (host->parent()) host->parent()->removeChild(host);
  }

  // Binary mode keeps the bytes as given, which the PNG of the file group test needs. The stream
  // is a temporary, closed at the end of its statement, so the file is complete before a load
  // reads it.
  void put(const std::string& relative, const std::string& text) {
    const auto path = rt().settings().packageDir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // The label is copied into the callback, but the log is reached through this, so the callback
  // must not run after the fixture has gone.
  Value mark(const std::string& label) {
    return Value(platform::Function::make([this, label](const Args&) {
      log.push_back(label);
      return Value();
    }));
  }
  // Gives the movie held by the container its own Start, Open, End and Close. The container
  // keeps the options, so the callback holds it weakly.
  Value installInterface(const Value& holder, const std::string& prefix) {
    std::weak_ptr<platform::Object> weak = holder.asObject();
    return Value(platform::Function::make([this, weak, prefix](const Args&) {
      log.push_back(prefix + "end");
      // Root is read when the callback runs, not when it is made: by then it names the loaded
      // movie. If the container has gone, only the end is logged.
      auto held = weak.lock();
      if (!held) return Value();
      const Value root = readMember(Value(held), "Root");
      for (const char* name : {"Start", "Open", "End", "Close"})
        root.set(name, mark(prefix + name));
      return Value();
    }));
  }
  // Local reads and their completions run on the next turns.
  void settle() { loop().stepFrames(3); }
  // Follows the names one after another; an empty path gives the starting value back.
  Value member(const Value& from, std::initializer_list<const char*> path) {
    Value v = from;
    for (const char* name : path) v = readMember(v, name);
    return v;
  }
  // The answer depends on the moment: a link to the host while a movie loads, the movie's root
  // once it has completed, and still that root after an unload.
  Value movieRoot() { return readMember(container, "Root"); }

  std::shared_ptr<FileProcess> file;
  std::shared_ptr<platform::MovieClip> host;
  Value container;
  std::vector<std::string> log;
};

TEST_F(FileProcessMovieTest, CallingFormsLoadTheLinkAndRunTheEndBeforeStartAndOpen) {
  struct Case {
    const char* what;
    std::string link;
    // Builds the third argument of MovieLoad around the end callback, so each case can hand it
    // over in its own form.
    std::function<Value(Value end)> options;
  };
  const std::vector<Case> cases = {
      {"options record", "ORV/data/graphics/Scene",
       [](Value end) {
         return Value(makeRecord({{"fonctionEnd", end}}));
       }},
      {"function in place of the options", "ORV/data/graphics/Scene",
       [](Value end) { return end; }},
      {"launch record in place of the options", "ORV/data/graphics/Scene",
       [](Value end) {
         return Value(makeRecord({{"Fonction", end}}));
       }},
      {"folder and an extension already there", "Scene.gmovie",
       [](Value end) {
         // The folder is put in front of the link, and the extension is not added a second time.
         return Value(makeRecord({{"fonctionEnd", end}, {"folder", "ORV/data/graphics"}}));
       }},
      {"backslashes", "ORV\\data\\graphics\\Scene", [](Value end) { return end; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases come to the same link, which a loaded container would ignore, so the movie before
    // has to go first. On the first pass there is none and the call changes nothing.
    file->MovieUnload(container);
    // Cleared after the unload, because that runs End and Close of the movie before.
    log.clear();
    file->MovieLoad(Value(c.link), container, c.options(installInterface(container, "")));
    // Link and loader are set by the call itself, before any turn of the loop.
    EXPECT_EQ(readMember(container, "SceneChargee").toText(), kSceneLink);
    auto loader = readMember(container, "Chargeur").as<platform::Loader>();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->parent(), container.ptr<platform::DisplayObject>());
    // While loading, Root names the container's root.
    EXPECT_EQ(WeakLink::unwrap(readMember(container, "Root")).object(), host.get());
    settle();
    // The end callback is what puts Start and Open on the movie, so they can be logged only if the
    // loader looks them up after it has run.
    EXPECT_EQ(log, (std::vector<std::string>{"end", "Start", "Open"}));
    EXPECT_TRUE(movieRoot().ptr<platform::MovieRoot>());
  }
  // The container joined its root's list once.
  EXPECT_EQ(kaLIpe::itemsOf(host->get("FileProcessScene")).size(), 1u);
  EXPECT_TRUE(traces().empty());
}

TEST_F(FileProcessMovieTest, TheHandedRootAndValuesReachEveryClipThatTakesThem) {
  // Differs from the host, so a match shows that the root option was used and not the container's
  // own root.
  auto other = std::make_shared<platform::MovieClip>();
  Value rootSeen, titleSeen;
  // Notes what the movie holds at the moment of the callback; the checks on the order need that
  // state, not the final one.
  auto end = Value(platform::Function::make([&](const Args&) {
    rootSeen = readMember(movieRoot(), "Root");
    titleSeen = readMember(movieRoot(), "title");
    return Value();
  }));
  // The plain title goes to the movie's root alone. The Absolut_ prefix is dropped and its value
  // spreads to the clips below: Absolut_skin is read back as skin, even on _Deep.
  file->MovieLoad(
      "ORV/data/graphics/Scene", container,
      Value(makeRecord(
          {{"fonctionEnd", end},
           {"root", Value(other)},
           {"value", Value(makeRecord({{"title", "Tour"}, {"Absolut_skin", "dark"}}))}})));
  settle();
  const Value root = movieRoot();
  // Values come after the end callback; the root before it.
  EXPECT_TRUE(titleSeen.isNothing());
  EXPECT_EQ(WeakLink::unwrap(rootSeen).object(), other.get());
  EXPECT_EQ(readMember(container, "Transmission").get("title").toText(), "Tour");

  struct Case {
    std::vector<const char*> path;
    bool everyClip;  // reached by a walk of every clip
  };
  // The text field takes no member; the clips after it are reached all the same.
  const std::vector<Case> cases = {
      {{}, true},
      {{"_Scene"}, true},
      {{"_Scene", "_After"}, true},
      {{"_Scene", "_After", "_Deep"}, true},
      {{"_Scene", "_Nest"}, true},
      {{"_Tile"}, true},
  };
  for (const auto& c : cases) {
    Value clip = root;
    std::string where = "root";
    for (const char* name : c.path) {
      clip = readMember(clip, name);
      where += std::string(".") + name;
    }
    SCOPED_TRACE(where);
    // A name that is not found leaves nothing to read from, so the test stops here.
    ASSERT_TRUE(clip.isObject());
    EXPECT_EQ(WeakLink::unwrap(readMember(clip, "Root")).object(), other.get());
    EXPECT_EQ(readMember(clip, "skin").toText(), "dark");
    EXPECT_EQ(readMember(clip, "title").isNothing(), !c.path.empty());
  }
  EXPECT_EQ(readMember(root, "title").toText(), "Tour");
  EXPECT_TRUE(traces().empty());
}

TEST_F(FileProcessMovieTest, ASecondLoadOfTheSameLinkDoesNothing) {
  file->MovieLoad("ORV/data/graphics/Scene", container, installInterface(container, ""));
  // Kept to show later that neither repeated load made a new loader.
  const Value loader = readMember(container, "Chargeur");
  // Loading...
  file->MovieLoad("ORV/data/graphics/Scene", container, mark("second"));
  settle();
  // ...and loaded.
  file->MovieLoad("ORV/data/graphics/Scene.gmovie", container, mark("third"));
  settle();
  // Neither second nor third appears: the callback of an ignored load is not run. The third link
  // carries its extension and still counts as the same.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "Start", "Open"}));
  EXPECT_TRUE(platform::strictEquals(readMember(container, "Chargeur"), loader));

  // Another link replaces the movie: the first one is unloaded first.
  file->MovieLoad("ORV/data/graphics/Inner", container, mark("inner"));
  // Checked before the loop turns: End and Close of the scene run inside the MovieLoad call that
  // replaces it.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "Start", "Open", "End", "Close"}));
  settle();
  EXPECT_EQ(log.back(), "inner");
  EXPECT_EQ(readMember(container, "SceneChargee").toText(), "ORV/data/graphics/Inner.gmovie");
}

TEST_F(FileProcessMovieTest, WithoutLinkNothingRunsAtCompletion) {
  // With link set to false, the end callback and the values given here are passed over, and so are
  // the handing down of the root and the list on the host.
  file->MovieLoad("ORV/data/graphics/Scene", container,
                  Value(makeRecord({{"link", false},
                                    {"fonctionEnd", mark("end")},
                                    {"value", Value(makeRecord({{"title", "Tour"}}))}})));
  settle();
  EXPECT_TRUE(log.empty());
  // The movie itself still arrives. It is taken from the loader, because the container's Root was
  // not moved to it.
  auto loader = readMember(container, "Chargeur").as<platform::Loader>();
  ASSERT_TRUE(loader && loader->content());
  const Value root(loader->content());
  EXPECT_TRUE(readMember(root, "title").isNothing());
  EXPECT_TRUE(readMember(root, "Root").isNothing());
  EXPECT_EQ(WeakLink::unwrap(readMember(container, "Root")).object(), host.get());
  EXPECT_TRUE(host->get("FileProcessScene").isNothing());
}

TEST_F(FileProcessMovieTest, AnEndCallbackThatUnloadsTheMovieEndsTheCompletion) {
  auto end = Value(platform::Function::make([&](const Args&) {
    const Value root = movieRoot();
    // All four are set so that the log can tell the outcomes apart: the unload runs End and Close,
    // and a completion that went on would add Start and Open.
    for (const char* name : {"Start", "Open", "End", "Close"}) root.set(name, mark(name));
    file->MovieUnload(container);
    return Value();
  }));
  file->MovieLoad(
      "ORV/data/graphics/Scene", container,
      Value(makeRecord({{"fonctionEnd", end}, {"value", Value(makeRecord({{"title", "Tour"}}))}})));
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"End", "Close"}));
  // Root still names the unloaded movie, so this shows that the values were not handed to it after
  // the callback.
  EXPECT_TRUE(readMember(movieRoot(), "title").isNothing());
  EXPECT_TRUE(readMember(container, "Chargeur").isNothing());
}

TEST_F(FileProcessMovieTest, UnloadingStopsNestedMoviesTimelinesRegistrationsAndSounds) {
  // A sound manager on a clip of each movie, each playing the tone.
  const auto sounds = rt().settings().packageDir / "ORV" / "data" / "audio" / "sounds";
  std::filesystem::create_directories(sounds);
  // Without options this copy fails if the target exists, so it relies on the package folder not
  // holding the sound yet.
  std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3",
                             sounds / "test.mp3");
  // Each movie gets a manager of its own, so that stopping one cannot pass for stopping the other.
  // Both play the same file.
  auto newManager = [&] {
    auto sound = kaLIpe::SoundProcess::create();
    sound->rootLink = "ORV";
    sound->NewSoundGroup("sounds", Value(makeRecord({{"folder", "data/audio/sounds"}})));
    sound->NewSound("sounds", "test", "test", Value::null());
    return sound;
  };
  auto outerSound = newManager(), innerSound = newManager();
  loop().stepFrame();
  traces();  // unlinked managers say so

  // The callbacks below fill these through references, so they have to live until the loop has run
  // them.
  Value inner;
  std::shared_ptr<kaLIpe::MiscTools> innerTools;
  int ticks = 0;
  // Runs at the completion of the scene and starts the second load from there, into _Nest. That
  // makes the inner container part of the outer movie, so unloading the outer one has to reach it.
  auto outerEnd = Value(platform::Function::make([&](const Args&) {
    const Value root = movieRoot();
    for (const char* name : {"End", "Close"}) root.set(name, mark(std::string("outer ") + name));
    member(root, {"_Scene", "_After"}).set("Sound", Value(outerSound));
    inner = member(root, {"_Scene", "_Nest"});
    file->MovieLoad("ORV/data/graphics/Inner", inner,
                    Value(platform::Function::make([&](const Args&) {
                      const Value innerRoot = readMember(inner, "Root");
                      for (const char* name : {"End", "Close"})
                        innerRoot.set(name, mark(std::string("inner ") + name));
                      const Value box = readMember(innerRoot, "_Box");
                      box.set("Sound", Value(innerSound));
                      // A toolkit object connected through the inner movie's root.
                      innerTools = kaLIpe::MiscTools::create(box);
                      // Counts frames through a listener on the inner box. The unload has to
                      // remove it, since the test keeps innerTools alive past that point.
                      innerTools->AddEvents(box, Value(platform::Function::make([&](const Args&) {
                                              ++ticks;
                                              return Value();
                                            })),
                                            "ENTER_FRAME", "tick");
                      return Value();
                    })));
    return Value();
  }));
  file->MovieLoad("ORV/data/graphics/Scene", container, outerEnd);
  // The inner load begins only when the outer one completes, so these turns have to cover both.
  settle();
  // Set only by the inner end callback, so this shows that both completions ran.
  ASSERT_TRUE(innerTools);
  const Value outerRoot = movieRoot(), innerRoot = readMember(inner, "Root");
  ASSERT_TRUE(innerRoot.ptr<platform::MovieRoot>());
  // The inner container is listed on the outer movie's root.
  ASSERT_EQ(kaLIpe::itemsOf(outerRoot.get("FileProcessScene")).size(), 1u);
  EXPECT_EQ(kaLIpe::itemsOf(outerRoot.get("FileProcessScene"))[0].object(), inner.object());
  // Started after both loads, so that the sounds are running when the unload comes. Their end
  // callbacks are expected when the unload stops them.
  const Value outerPlay = outerSound->PlaySound(
      "sounds", "test", Value(makeRecord({{"fonctionEnd", mark("outer sound end")}})));
  const Value innerPlay = innerSound->PlaySound(
      "sounds", "test", Value(makeRecord({{"fonctionEnd", mark("inner sound end")}})));
  ASSERT_TRUE(outerPlay.isRecord() && innerPlay.isRecord());
  // One frame lets the listener count; without it, ticks standing still later would show nothing.
  loop().stepFrame();
  EXPECT_GT(ticks, 0);
  // Plain pointers, looked at again after the unload while the test still holds both movie roots.
  auto* after = member(outerRoot, {"_Scene", "_After"}).ptr<platform::MovieClip>();
  auto* box = readMember(innerRoot, "_Box").ptr<platform::MovieClip>();
  ASSERT_TRUE(after && box);
  EXPECT_TRUE(after->isPlaying() && box->isPlaying());
  log.clear();

  file->MovieUnload(container);
  // Inside first: the inner movie's lines all come before the outer one's. Within each movie the
  // sound stops before End and Close are called.
  EXPECT_EQ(log, (std::vector<std::string>{"inner sound end", "inner End", "inner Close",
                                           "outer sound end", "outer End", "outer Close"}));
  for (const Value& holder : {container, inner}) {
    EXPECT_TRUE(readMember(holder, "Chargeur").isNothing());
    EXPECT_TRUE(readMember(holder, "SceneChargee").isNothing());
  }
  EXPECT_FALSE(after->isPlaying());
  EXPECT_FALSE(box->isPlaying());
  EXPECT_FALSE(outerRoot.ptr<platform::DisplayObject>()->visible());
  EXPECT_FALSE(innerRoot.ptr<platform::DisplayObject>()->visible());
  // The managers outlive the unload here, and their lists of running sounds must be empty all the
  // same.
  EXPECT_TRUE(kaLIpe::itemsOf(outerSound->GetSound("sounds", "test").get("Playing")).empty());
  EXPECT_TRUE(kaLIpe::itemsOf(innerSound->GetSound("sounds", "test").get("Playing")).empty());
  // Taken after the unload; two more frames would raise the count if the listener were still
  // there.
  const int before = ticks;
  loop().stepFrames(2);
  EXPECT_EQ(ticks, before);
  // Root keeps its last value; the container stays listed on its root.
  EXPECT_EQ(movieRoot().object(), outerRoot.object());
  EXPECT_EQ(kaLIpe::itemsOf(host->get("FileProcessScene")).size(), 1u);
  // A container without a movie is left as it is.
  file->MovieUnload(container);
  // Still six lines: a second unload does not call End and Close again.
  EXPECT_EQ(log.size(), 6u);
  EXPECT_TRUE(traces().empty());
}

TEST_F(FileProcessMovieTest, FailedAndRefusedMovies) {
  struct Case {
    const char* what;
    const char* link;
    bool withError;
    std::vector<std::string> log;
    std::vector<std::string> traces;
  };
  // Builds the message expected for a missing or malformed file. It names the link with its
  // extension, although the cases ask without one.
  auto missing = [](const std::string& link) {
    return errorBlock(
        "FileProcesse", "MovieLoad",
        {"L'animation «" + link + "» est introuvable ou n'est pas compatible avec le FileProcess."},
        "FileProcess");
  };
  // For a missing file an error callback takes the place of the message. A movie of an earlier
  // generation is different: its message is written and the callback is not run.
  const std::vector<Case> cases = {
      {"missing, with an error callback", "ORV/data/graphics/Missing", true, {"error"}, {}},
      {"missing, without",
       "ORV/data/graphics/Missing",
       false,
       {},
       missing("ORV/data/graphics/Missing.gmovie")},
      {"malformed",
       "ORV/data/graphics/Broken",
       false,
       {},
       missing("ORV/data/graphics/Broken.gmovie")},
      {"earlier generation",
       "ORV/data/graphics/Legacy",
       true,
       {},
       errorBlock("FileProcess", "MovieLoad",
                  {"L'animation «ORV/data/graphics/Legacy.gmovie» est d'une génération de scripts "
                   "antérieure à celle du FileProcess.",
                   "Le FileProcess est conçu pour charger et adapter des scènes de la génération "
                   "actuelle,",
                   "ses avantages ne sont pas disponibles pour une génération antérieure."},
                  "FileProcess")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    // The end callback is in the options of every case but in no expected log, since a failed load
    // has no completion.
    auto options = makeRecord({{"fonctionEnd", mark("end")}});
    if (c.withError) options->put("fonctionError", mark("error"));
    file->MovieLoad(c.link, container, Value(options));
    settle();
    EXPECT_EQ(log, c.log);
    std::vector<std::string> written = traces();
    // The runtime's own report of a malformed movie is not the loader's.
    std::erase_if(written, [](const std::string& t) { return t.rfind("Graphics movie", 0) == 0; });
    EXPECT_EQ(written, c.traces);
    // The container stays loading: the same link again does nothing; unloading clears it.
    EXPECT_FALSE(readMember(container, "Chargeur").isNothing());
    file->MovieLoad(c.link, container, Value(options));
    settle();
    // The unchanged log also shows that the repeated load does not report the error a second time.
    EXPECT_EQ(log, c.log);
    // The second case uses the link of the first, which would be ignored if the container were
    // still loading it.
    file->MovieUnload(container);
    EXPECT_TRUE(readMember(container, "Chargeur").isNothing());
    EXPECT_TRUE(readMember(container, "SceneChargee").isNothing());
    traces();
  }
}

TEST_F(FileProcessMovieTest, AutoKillUnloadsAtCompletionAndLibraryLoadsKeepTheClasses) {
  file->MovieLoad(
      "ORV/data/graphics/Inner", container,
      Value(makeRecord({{"autoKill", true}, {"fonctionEnd", installInterface(container, "")}})));
  settle();
  // Start and Open are set by then but not run: with autoKill the movie goes from its end callback
  // straight to End and Close.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "End", "Close"}));
  EXPECT_TRUE(readMember(container, "Chargeur").isNothing());

  struct Case {
    const char* what;
    // Takes the library record too, though only the first case passes it on; the others show that
    // the load works without one.
    std::function<Value(Value end, Value library)> options;
    bool fillsLibrary;
  };
  const std::vector<Case> cases = {
      {"options with a library",
       [](Value end, Value library) {
         return Value(makeRecord({{"fonction", end}, {"library", library}}));
       },
       true},
      {"fonctionEnd",
       [](Value end, Value) {
         return Value(makeRecord({{"fonctionEnd", end}}));
       },
       false},
      {"a function in place of the options", [](Value end, Value) { return end; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    auto library = makeRecord({});
    file->MovieLibraryLoad("ORV/data/graphics/Scene", c.options(mark("loaded"), Value(library)));
    settle();
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});
    if (c.fillsLibrary) {
      // The keys follow the order of the movie's library, and the value stored for DesignTile is
      // the class registered with the runtime.
      EXPECT_EQ(library->keys(), (std::vector<std::string>{"DesignTile", "DesignBoard"}));
      EXPECT_TRUE(library->at("DesignTile") == Value(rt().classes().find("DesignTile")));
    }
  }
  // The classes stay after the movie has gone.
  EXPECT_TRUE(rt().classes().create("DesignTile"));
  EXPECT_TRUE(traces().empty());
}

TEST_F(FileProcessMovieTest, ProgressIsShownOnTheLoadClip) {
  std::vector<double> percents;
  auto shown = Value(platform::Function::make([&](const Args& a) {
    percents.push_back(platform::arg(a, 0).toNumber());
    return Value();
  }));
  // The clip is needed even in function mode, where the callback does the showing: without one the
  // display reports nothing.
  file->MovieLoad("ORV/data/graphics/Scene", container,
                  Value(makeRecord({{"loadClip", Value(kaLIpe::newBareClip())},
                                    {"loadMode", "function"},
                                    {"loadFonction", shown}})));
  ASSERT_FALSE(percents.empty());
  // No turn has run yet, so the first 0 comes from the MovieLoad call itself.
  EXPECT_EQ(percents.front(), 0);
  settle();
  EXPECT_EQ(percents.back(), 100);

  // The same link follows, and it would be ignored while the movie is there.
  file->MovieUnload(container);
  file->MovieLoad("ORV/data/graphics/Scene", container,
                  Value(makeRecord({{"loadMode", "vertical"}})));
  // Read without a turn of the loop: the message is written during the call.
  EXPECT_EQ(traces(), errorBlock("FileProcess", "MovieLoad",
                                 {"Vous devez indiquer un loadClip si vous donnez un loadMode."},
                                 "FileProcess"));
}

TEST_F(FileProcessMovieTest, FileGroupsLoadAndUnloadByName) {
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(platform::PictureCodec::encodePng(
      *platform::BitmapData::create(6, 4, true, 0xFF336699u), png, error));
  // Encoded bytes can include zeros, so the string is built from the range and not from a C
  // string.
  put("ORV/data/bitmap/banner.png", std::string(png.begin(), png.end()));
  const Value holder = file->NewElement(Value::null(), Value(host), "_Holder");

  // An entry keeps type, link, container and options under a group and a name, and its callback
  // runs only once LoadFile has named it. The methods are used both directly and by name.
  file->NewFileGroup("screens");
  file->callMethod("newFile", {"screens", "scene", "Movie", "ORV/data/graphics/Scene", container,
                               Value(makeRecord({{"fonctionEnd", mark("movie")}}))});
  file->NewFile("screens", "banner", "Bitmap", "ORV/data/bitmap/banner", holder,
                Value(makeRecord({{"fonction", mark("picture")}, {"name", "_Banner"}})));
  // A group made again keeps its entries.
  file->callMethod("newFileGroup", {"screens"});
  file->callMethod("loadFile", {"screens", "scene"});
  file->LoadFile("screens", "banner");
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"movie", "picture"}));
  EXPECT_TRUE(movieRoot().ptr<platform::MovieRoot>());
  // The picture is found by the name from its options, not by its name in the group.
  EXPECT_TRUE(holder.ptr<platform::DisplayObject>()->asContainer()->getChildByName("_Banner"));
  file->callMethod("unloadFile", {"screens", "scene"});
  EXPECT_TRUE(readMember(container, "Chargeur").isNothing());
  EXPECT_TRUE(traces().empty());

  // No NewFileGroup call was made for this group. The case below expects the message about the
  // type, not the group, so NewFile makes a missing group itself. The unknown type is reported
  // only on loading.
  file->NewFile("other", "odd", "Sound", "x", holder);
  struct Case {
    const char* op;
    const char* group;
    const char* name;
    std::string line;
  };
  // The first check that fails gives the only message: in the first case neither the group nor a
  // file in it exists, and just the group is reported.
  const std::vector<Case> cases = {
      {"LoadFile", "none", "scene", "Le groupe \"none\" n'existe pas."},
      {"UnloadFile", "screens", "none",
       "Le fichier \"none\" n'existe pas dans le groupe \"screens\"."},
      {"LoadFile", "other", "odd",
       "Le type \"Sound\" du fichier \"odd\" n'existe pas où n'est pas compris par cette "
       "fonction."},
      // Pictures have no unload operation of that form.
      {"UnloadFile", "screens", "banner",
       "Le type \"Bitmap\" du fichier \"banner\" n'existe pas où n'est pas compris par cette "
       "fonction."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The method called by name is also the one the message has to name.
    file->callMethod(c.op, {c.group, c.name});
    EXPECT_EQ(traces(), errorBlock("FileProcess", c.op, {c.line}, "FileProcess"));
  }
}
