// The configurators on archives written into the package folder: the shipped sound archive,
// the forms of sound archives (repeated group names, noise groups, skipped elements), an
// archive of no sound, failures, records, class libraries (only from the application's
// folders), intelligences, texts, subtitles and chains of archives.
#include <filesystem>
#include <fstream>

#include "SoundProcessTest.h"
#include "ToolkitTest.h"
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::AssistFactory;
using kaLIpe::readMember;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

namespace {

// The smallest movie that declares a class: a library of one sprite. The name goes into the text
// unescaped, so it must be valid inside an attribute. Tests give each movie its own class name, so
// that the class registry shows which movies were loaded.
std::string library(const std::string& cls) {
  return "<movie format=\"1\"><library><sprite class=\"" + cls + "\"/></library></movie>";
}

}  // namespace

// Joins the inherited sound manager, log and frame loop with a factory and with helpers that write
// archives into the runtime's package folder. The usual order in a test is to write the archive,
// call the factory, settle, then compare the labels, the traces and the target.
class AssistFactoryTest : public SoundProcessTest {
 protected:
  // Reading the traces also empties them, as the tests that read them twice rely on. The call here
  // drops what the setup left, so that each test sees only its own.
  AssistFactoryTest() : factory(AssistFactory::create()) { traces(); }

  void put(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as written. The temporary stream is closed at the end of the
    // statement, so the file is complete before anything loads it; an earlier file of that name is
    // replaced, which lets the cases reuse "audio".
    std::ofstream(path, std::ios::binary) << text;
  }
  // An archive of the build folder, by its link without ".xml".
  std::string archive(const std::string& name, const std::string& text) {
    // Archive "audio" is written to ORV/data/build/audio.xml below the package folder, and the
    // link handed back is "ORV/data/build/audio". The factory appends the extension itself, as the
    // trace for the missing archive shows.
    put(rt().settings().packageDir / "ORV" / "data" / "build" / (name + ".xml"), text);
    return "ORV/data/build/" + name;
  }
  // The loads, their completions and a frame of the sound manager.
  void settle() { loop().stepFrames(4); }
  // The labels of the log, without their times.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    // Cuts each entry at its '@'. An entry without one is kept whole, since substr then gets npos;
    // the lines of the chain's error callback rely on that.
    for (const auto& entry : log) out.push_back(entry.substr(0, entry.find('@')));
    return out;
  }
  // A module object whose operations log their arguments.
  Value recorder(std::initializer_list<const char*> operations) {
    // Stands in for a text or intelligence module. Each operation adds one line to calls, made of
    // its name and its described arguments, and returns an undefined value. The functions hold the
    // fixture's address, so they must not be called after the test has ended.
    auto module = makeRecord({});
    for (const char* op : operations)
      module->put(op, Value(platform::Function::make([this, op](const Args& a) {
                    std::string line = op;
                    for (const Value& v : a) line += " " + describe(v);
                    calls.push_back(line);
                    return Value();
                  })));
    return Value(module);
  }
  std::vector<std::string> groupKeys() { return sound->Sounds->keys(); }

  std::shared_ptr<AssistFactory> factory;
  // Filled by the recorder modules only; completion callbacks go to the inherited log. The order
  // between a module call and a callback is therefore not visible to the tests.
  std::vector<std::string> calls;
};

TEST_F(AssistFactoryTest, TheShippedSoundArchiveRegistersItsGroupAndSound) {
  const auto build = rt().settings().packageDir / "ORV" / "data" / "build";
  // copy_file does not create folders, so the target folder has to exist before the shipped
  // archive is copied in.
  std::filesystem::create_directories(build);
  std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / "build" / "audio.xml",
                             build / "audio.xml");
  sound->EndLoadLaunch(mark("loaded"));
  // Called by its lower-case name with a list of values, the way a script would, which also covers
  // the method's registration. Most other tests call the C++ method directly.
  factory->callMethod("archiveSound", {Value(sound), "ORV/data/build/audio", mark("applied")});
  settle();
  // The callback does not wait for the sounds; the manager's end-of-load callback does.
  EXPECT_EQ(labels(), (std::vector<std::string>{"applied", "loaded"}));
  EXPECT_EQ(groupKeys(), std::vector<std::string>{"sounds"});
  EXPECT_EQ(sound->GetSound("sounds").get("folder").toText(), "data/audio/sounds");
  const Value test = sound->GetSound("sounds", "test");
  ASSERT_TRUE(test.isRecord());
  // The link is put together from the group's folder and the sound's own link attribute:
  // "data/audio/sounds" and "test".
  EXPECT_EQ(test.get("link").toText(), "data/audio/sounds/test");
  EXPECT_EQ(test.get("load").toNumber(), 100);
  EXPECT_TRUE(sound->PlaySound("sounds", "test").isRecord());
  EXPECT_TRUE(traces().empty());
}

TEST_F(AssistFactoryTest, SoundArchiveForms) {
  struct Case {
    const char* what;
    std::string xml;
    // Returns void because gtest's ASSERT macros need that. A failed ASSERT inside ends this check
    // alone, and the loop still goes on to the traces and the next case.
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"two groups of one name are numbered",
       R"(<AUDIO><sounds folder="data/audio/sounds"><test link="test"/></sounds>
          <sounds folder="data/audio/sounds"><tone link="tone"/></sounds></AUDIO>)",
       [&] {
         // Both groups are renamed, the first one included: no key "sounds" remains beside
         // "sounds1" and "sounds2".
         EXPECT_EQ(groupKeys(), (std::vector<std::string>{"sounds1", "sounds2"}));
         EXPECT_EQ(sound->GetSound("sounds1", "test").get("link").toText(),
                   "data/audio/sounds/test");
         EXPECT_EQ(sound->GetSound("sounds2", "tone").get("link").toText(),
                   "data/audio/sounds/tone");
       }},
      {"a group with Noise \"0\" holds noises, each attribute a choice",
       R"(<AUDIO><sounds folder="data/audio/sounds"><test link="test"/></sounds>
          <steps Noise="0"><walk a="test" b="test,sounds"/></steps>
          <more Noise=""><rain name="rain" a="test,sounds"/></more></AUDIO>)",
       [&] {
         // Noise groups go to a registry of their own, so neither "steps" nor "more" appears among
         // the sound groups.
         EXPECT_EQ(groupKeys(), std::vector<std::string>{"sounds"});
         // The presence of the Noise attribute decides, whatever its value, as "0" and "" both
         // count. Each attribute of a noise is a choice: "test" stays a text, "test,sounds" is
         // split into sound and group, and even name="rain" is taken as one.
         EXPECT_EQ(describe(Value(sound->Noises)),
                   "{steps: {walk: [\"test\", [\"test\", \"sounds\"]]}, "
                   "more: {rain: [\"rain\", [\"test\", \"sounds\"]]}}");
         // Both choices play test of sounds.
         for (int i = 0; i < 6; ++i) {
           // One play uses one choice, so it is repeated. Whichever comes up, the bare "test" and
           // the pair of sound and group must lead to the same sound.
           const Value play = sound->PlayNoise("walk");
           ASSERT_TRUE(play.isRecord());
           EXPECT_EQ(play.get("SoundObject").get("name").toText(), "test");
           EXPECT_EQ(play.get("SoundObject").get("group").toText(), "sounds");
         }
       }},
      {"options stay texts; elements without attributes name nothing",
       R"(<AUDIO><musics folder="data/audio/sounds" fadeIn="10" fadeOut="10" alone="1"
          loop="infinite"><home link="test"/><silent/>text<sound name="bell" link="tone"
          volume="50" additive="0"/></musics></AUDIO>)",
       [&] {
         EXPECT_EQ(describe(sound->GetSound("musics")),
                   "{folder: \"data/audio/sounds\", fadeIn: \"10\", fadeOut: \"10\", alone: "
                   "\"1\", loop: \"infinite\"}");
         // The group's own options sit under "Parametres", before its sounds. The empty element
         // and the loose text leave no key, and the element called sound is filed under its name
         // attribute, "bell".
         EXPECT_EQ(sound->Sounds->at("musics").ptr<Record>()->keys(),
                   (std::vector<std::string>{"Parametres", "home", "bell"}));
         const Value bell = sound->GetSound("musics", "bell");
         EXPECT_EQ(bell.get("volume").toText(), "50");
         EXPECT_EQ(bell.get("additive"), Value(false));
         // The file comes from the link attribute and not from the key: bell plays "tone".
         EXPECT_EQ(bell.get("link").toText(), "data/audio/sounds/tone");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager for each case, or the groups of the previous one would still be listed; the
    // log is emptied for the same reason.
    newManager();
    log.clear();
    factory->archiveSound(Value(sound), Value(archive("audio", c.xml)), mark("applied"));
    settle();
    EXPECT_EQ(labels(), std::vector<std::string>{"applied"});
    c.check();
    EXPECT_EQ(traces(), std::vector<std::string>{});
  }
}

TEST_F(AssistFactoryTest, AnArchiveOfNoSoundStillEndsTheLoad) {
  for (const char* xml :
       {"<AUDIO/>", R"(<AUDIO><steps Noise="1"><walk a="test"/></steps></AUDIO>)"}) {
    SCOPED_TRACE(xml);
    newManager();
    log.clear();
    // Registered before the archive is requested, because the point is what happens while the
    // registry is still empty.
    sound->EndLoadLaunch(mark("loaded"));
    loop().stepFrames(2);
    // Before the archive is applied, the empty registry is not loaded yet.
    EXPECT_TRUE(log.empty());
    factory->archiveSound(Value(sound), Value(archive("audio", xml)));
    settle();
    // The archive call gets no callback of its own, so the one label must come from the manager. A
    // group of noises registers no sound, hence the second archive has to end the load just like
    // the empty one.
    EXPECT_EQ(labels(), std::vector<std::string>{"loaded"});
  }
}

TEST_F(AssistFactoryTest, MissingArchivesAndWrongTargetsConfigureNothing) {
  // Two loads fail, but one trace block is expected below. This one has a fonctionError, which is
  // called in place of "applied" and of the trace; the data archive after it has none and is
  // traced.
  factory->archiveSound(Value(sound), "ORV/data/build/missing", mark("applied"),
                        Value(makeRecord({{"fonctionError", mark("error")}})));
  factory->archiveData(Value(makeRecord({{"Cible", Value(makeRecord({}))}, {"Nom", "x"}})),
                       "ORV/data/build/missing", mark("stored"));
  settle();
  EXPECT_EQ(labels(), std::vector<std::string>{"error"});
  EXPECT_EQ(traces(), errorBlock("PaperTools", "XMLLoad",
                                 {"Impossible de charger le fichier XML au lien : ",
                                  "ORV/data/build/missing.xml"},
                                 "PaperTools"));
  EXPECT_TRUE(groupKeys().empty());

  factory->archiveSound(Value(makeRecord({})), Value(archive("audio", "<AUDIO/>")));
  // Compared without settling first, so the wrong target has to be refused during the call itself.
  // The archive exists, which rules out a failed load as the cause.
  EXPECT_EQ(traces(), errorBlock("AssistFactory", "archiveSound",
                                 {"L'archive de sons «ORV/data/build/audio» doit être donnée à un "
                                  "SoundProcess, et non à [object Object]."},
                                 "AssistFactory"));
  // A target without its keys: one trace per key, nothing loaded.
  factory->archiveData(Value(makeRecord({})), Value(archive("data", "<DATA/>")), mark("stored"));
  settle();
  // Both missing keys are reported, first Cible and then Nom, and not just the first one found.
  // The lines of the two blocks are joined into one list to compare the whole log.
  std::vector<std::string> expected =
      errorBlock("AssistFactory", "ArchiveData",
                 {"La clé «Cible» n'a pas été trouvé sur l'objet LienObjet."}, "AssistFactory");
  const auto second =
      errorBlock("AssistFactory", "ArchiveData",
                 {"La clé «Nom» n'a pas été trouvé sur l'objet LienObjet."}, "AssistFactory");
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(traces(), expected);
  // Unchanged since the first check: "stored" was called neither for the missing archive nor for
  // the target without keys.
  EXPECT_EQ(labels(), std::vector<std::string>{"error"});
}

TEST_F(AssistFactoryTest, DataArchivesAreStoredOnTheTarget) {
  // The record is shared with the target below, Cible being the object to write on and Nom the key
  // to write under. What the factory stores is thus visible through this pointer.
  auto holder = makeRecord({});
  factory->callMethod(
      "archiveData",
      {Value(makeRecord({{"Cible", Value(holder)}, {"Nom", "config"}})),
       Value(archive("data", R"(<DATA version="2"><path>ways</path></DATA>)")), mark("stored")});
  settle();
  EXPECT_EQ(labels(), std::vector<std::string>{"stored"});
  // The root's attributes land under "Parametres", and "2" is printed without quotes: here it
  // became a number, unlike the options of a sound group, which stay texts. The text of an element
  // is found under "Contenu".
  EXPECT_EQ(describe(holder->at("config").get("Parametres")), "{version: 2}");
  EXPECT_EQ(holder->at("config").get("path").get("Contenu").toText(), "ways");
}

TEST_F(AssistFactoryTest, ClassArchivesLoadOnlyTheApplicationsMovies) {
  const auto package = rt().settings().packageDir;
  const auto storage = rt().settings().storageDir;
  put(package / "ORV/data/graphics/Lib.gmovie", library("LibPiece"));
  put(storage / "movies/Stored.gmovie", library("StoredPiece"));
  // This movie really exists, beside the package folder. Its class can therefore be absent only
  // because the link was refused, not because the file was missing.
  put(package / "../outside/Evil.gmovie", library("EvilPiece"));
  // An absolute path without the extension: the storage folder counts as one of the application's
  // folders although it is not the package.
  const std::string stored = (storage / "movies/Stored").string();
  // One element for each outcome: a movie of the package, a network address, a way out of the
  // package, an element without Lien that is passed over without a trace, a movie that does not
  // exist, and a stored one.
  const std::string link = archive("classes", R"(<CLASSES>
      <scene Lien="ORV/data/graphics/Lib"/>
      <far Lien="http://127.0.0.1:9/Evil"/>
      <up Lien="../outside/Evil"/>
      <nothing other="x"/>
      <gone Lien="ORV/data/graphics/Gone"/>
      <stored Lien=")" + stored + R"("/>
    </CLASSES>)");
  factory->archiveClass(Value(link), mark("classes"));
  // The movies to load are known only once the archive has been read, so a second settle gives
  // them their own frames.
  settle();
  settle();
  // The callback comes once for the whole archive, even though two movies were refused and one
  // failed.
  EXPECT_EQ(labels(), std::vector<std::string>{"classes"});
  EXPECT_TRUE(rt().classes().contains("LibPiece"));
  EXPECT_TRUE(rt().classes().contains("StoredPiece"));
  EXPECT_FALSE(rt().classes().contains("EvilPiece"));
  auto refused = [](const std::string& movie) {
    return errorBlock("AssistFactory", "archiveClass",
                      {"L'animation «" + movie +
                       "» n'est pas un fichier de l'application : elle n'est pas chargée."},
                      "AssistFactory");
  };
  // Refused links and the failed load have different messages: "Gone" lies inside the package and
  // is tried, and the other two are turned away before that. The order of the blocks is part of
  // the check.
  std::vector<std::string> expected = refused("http://127.0.0.1:9/Evil");
  for (const auto& block :
       {refused("../outside/Evil"),
        errorBlock("AssistFactory", "archiveClass",
                   {"La bibliothèque «ORV/data/graphics/Gone» n'a pas pu être chargée."},
                   "AssistFactory")})
    expected.insert(expected.end(), block.begin(), block.end());
  EXPECT_EQ(traces(), expected);

  // An archive that names no movie calls back at once.
  log.clear();
  factory->archiveClass(Value(archive("none", "<CLASSES><a b=\"c\"/></CLASSES>")), mark("none"));
  settle();
  EXPECT_EQ(labels(), std::vector<std::string>{"none"});
}

TEST_F(AssistFactoryTest, BrainTextAndSubtitleArchivesCallTheirModules) {
  // Plain records are enough here, since the factory calls the modules' operations by name. Only
  // the sound archive insists on a real SoundProcess.
  const Value player = recorder({"NouvelleIntelligence"});
  const Value texts = recorder({"NewTextGroup", "NewText", "NewSubTitle"});
  // Found through the text "Racine:hero" in the archive: "Racine" is a key of the record passed as
  // last argument, and "hero" a key below it. The recorded call then shows {life: 3} in place of
  // the text.
  const Value hero = Value(makeRecord({{"life", 3}}));
  factory->archiveBrain(player, Value(archive("brain", R"(<BRAIN Groupe="Monsters">
      <wolf>
        <move speed="12" mode="run" target="Racine:hero">
          <path loop="1"><step x="10" y="20"/><far x="30"/></path>
        </move>
      </wolf>
      <bat/>
    </BRAIN>)")),
                        mark("brain"),
                        Value(makeRecord({{"Racine", Value(makeRecord({{"hero", hero}}))}})));
  // Without a Groupe attribute the group falls back to "IA".
  factory->archiveBrain(player, Value(archive("plain", "<BRAIN><owl/></BRAIN>")), mark("plain"));
  settle();
  // The attributes of a behaviour and of its path become numbers where they can, such as speed 12
  // and loop 1, but those of the points stay texts, such as x "10". An element without behaviours
  // is still announced, with an empty record.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "NouvelleIntelligence \"Monsters\" \"wolf\" {move: {speed: 12, mode: "
                       "\"run\", target: {life: 3}, path: {step: {x: \"10\", y: \"20\"}, far: "
                       "{x: \"30\"}, loop: 1}}}",
                       "NouvelleIntelligence \"Monsters\" \"bat\" {}",
                       "NouvelleIntelligence \"IA\" \"owl\" {}"}));

  calls.clear();
  // Attributes of a group hold style declarations, and the final semicolon adds no empty entry.
  // Square-bracket tags become angle ones, and the line break with its tabs is removed, leaving
  // "</b>sur". The group "bare" has no attributes and brings no call, not even for its child.
  factory->archiveText(texts,
                       Value(archive("texts",
                                     "<TEXTS>\n"
                                     "  <home title=\"font-size:20;color:#FF0000;\" "
                                     "body=\"font-family:Sans\">\n"
                                     "    <welcome>[b]Bienvenue[/b]\n"
                                     "\t\tsur le [i]circuit[/i]</welcome>\n"
                                     "  </home>\n"
                                     "  <bare><ignored>x</ignored></bare>\n"
                                     "</TEXTS>")),
                       mark("texts"));
  settle();
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "NewTextGroup \"home\" {CSS: {title: {font-size: \"20\", color: "
                       "\"#FF0000\"}, body: {font-family: \"Sans\"}}}",
                       "NewText \"home\" \"welcome\" \"<b>Bienvenue</b>sur le <i>circuit</i>\""}));

  calls.clear();
  const Value clip(kaLIpe::newBareClip());
  // A subtitle is written either as plain text or as the elements Text, Timing and Next. The plain
  // form still passes all the arguments, with the timing and the next subtitle undefined.
  factory->archiveSubTitle(texts, Value(archive("subtitles", R"(<SUBS><intro>
      <hello>Bonjour</hello>
      <bye><Text>Au revoir</Text><Timing>1500</Timing><Next>hello</Next></bye>
    </intro></SUBS>)")),
                           mark("subtitles"), Value(makeRecord({{"container", clip}})));
  settle();
  // The container's textual form is taken from the clip itself, so the expected lines do not
  // depend on how clips are named.
  const std::string shown = clip.toText();
  EXPECT_EQ(
      calls,
      (std::vector<std::string>{
          "NewSubTitle \"intro\" \"hello\" \"Bonjour\" " + shown + " undefined {next: undefined}",
          "NewSubTitle \"intro\" \"bye\" \"Au revoir\" " + shown + " \"1500\" {next: \"hello\"}"}));
  EXPECT_EQ(labels(), (std::vector<std::string>{"brain", "plain", "texts", "subtitles"}));
  EXPECT_TRUE(traces().empty());
}

TEST_F(AssistFactoryTest, ChainsRunArchivesInTurnAndStopAtAFailure) {
  // Both targets write on this one record under different keys, so the keys present afterwards
  // tell which steps ran.
  auto holder = makeRecord({});
  const Value target(makeRecord({{"Cible", Value(holder)}, {"Nom", "first"}}));
  const Value second(makeRecord({{"Cible", Value(holder)}, {"Nom", "second"}}));
  const std::string data = archive("data", "<DATA/>");
  const std::string audio = archive("audio", R"(<AUDIO><sounds folder="data/audio/sounds">
      <test link="test"/></sounds></AUDIO>)");
  put(rt().settings().packageDir / "ORV/data/graphics/Lib.gmovie", library("LibPiece"));
  const std::string classes = archive("classes", R"(<C><lib Lien="ORV/data/graphics/Lib"/></C>)");
  // Logs its arguments, to show that the chain reports a failure with true and the link of the
  // archive that stopped it.
  auto errorLog = Value(platform::Function::make([this](const Args& a) {
    std::string line = "chain error";
    for (const Value& v : a) line += " " + describe(v);
    log.push_back(line);
    return Value();
  }));

  // Archivage picks the configurator, Script is its target and Lien the archive's link. Fonction
  // is a callback for that step alone. The class archive takes no Script, as classes go to the
  // runtime's registry.
  factory->multiArchive(
      Value(makeList(
          {Value(makeRecord({{"Archivage", "Data"},
                             {"Script", target},
                             {"Lien", Value(data)},
                             {"Fonction", mark("own step")}})),
           Value(makeRecord(
               {{"Archivage", "Sound"}, {"Script", Value(sound)}, {"Lien", Value(audio)}})),
           Value(makeRecord({{"Archivage", "Class"}, {"Lien", Value(classes)}}))})),
      mark("end"), mark("step"), errorLog);
  settle();
  settle();
  // Three archives, three step labels: the first description's own callback replaces the common
  // "step" and does not run beside it. The end comes once, after the last archive.
  EXPECT_EQ(labels(), (std::vector<std::string>{"own step", "step", "step", "end"}));
  EXPECT_TRUE(holder->at("first").isRecord());
  EXPECT_TRUE(sound->GetSound("sounds", "test").isRecord());
  EXPECT_TRUE(rt().classes().contains("LibPiece"));

  // One description alone; a missing archive stops the chain after its own error callback.
  log.clear();
  factory->multiArchive(
      Value(makeRecord({{"Archivage", "Data"}, {"Script", second}, {"Lien", Value(data)}})),
      mark("end"));
  settle();
  EXPECT_EQ(labels(), std::vector<std::string>{"end"});
  log.clear();
  // Removes what the run above stored, so that finding "second" again would prove that the chain
  // went on past its failure.
  holder->erase("second");
  factory->multiArchive(
      Value(makeList(
          {Value(makeRecord(
               {{"Archivage", "Data"},
                {"Script", target},
                {"Lien", "ORV/data/build/missing"},
                {"Parametres", Value(makeRecord({{"fonctionError", mark("own error")}}))}})),
           Value(makeRecord({{"Archivage", "Data"}, {"Script", second}, {"Lien", Value(data)}}))})),
      mark("end"), mark("step"), errorLog);
  // An unknown Archivage fails during the call, while the chain started just before is still
  // loading. That is why its line comes first in the log below.
  factory->multiArchive(Value(makeRecord({{"Archivage", "Unknown"}, {"Lien", "x"}})), mark("end"),
                        mark("step"), errorLog);
  settle();
  // For the missing archive the step's own error callback runs before the chain's. Neither "step"
  // nor "end" follows in either chain.
  EXPECT_EQ(labels(), (std::vector<std::string>{"chain error true \"x\"", "own error",
                                                "chain error true \"ORV/data/build/missing\""}));
  EXPECT_TRUE(holder->at("second").isNothing());
  // Only the unknown kind is traced; the missing archive was handed to its fonctionError and
  // leaves no trace.
  EXPECT_EQ(traces(),
            errorBlock("AssistFactory", "multiArchive",
                       {"L'archivage «Unknown» de l'archive «x» n'existe pas."}, "AssistFactory"));
}
