// The sound manager's registry: groups, sound records and their links, loading, the mean
// load with its end-of-load callback, lookups, the registry trace and the clean-up.
#include <fstream>

#include "SoundProcessTest.h"
#include "ToolkitTest.h"
#include "kaLIpe/Global/Utf8.h"
#include "platform/sound/Sound.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

// Adds nothing to the base but a suite name of its own. Times in the log follow the frames
// stepped: 33 after one, 100 after three, 133 after four.
class SoundRegistryTest : public SoundProcessTest {};

TEST_F(SoundRegistryTest, SoundRecordsAndTheirLinks) {
  struct Case {
    const char* what;
    Value groupOptions;
    Value soundOptions;
    const char* link;
    std::string recordLink;
  };
  // The recorded link is the sound's folder, the group's folder and the given link, joined in that
  // order: "data/audio" + "sounds" + "test". Folders that are not set add nothing, and backslashes
  // become slashes. The links load with or without ".mp3".
  const std::vector<Case> cases = {
      {"group folder", makeRecord({{"folder", "data/audio/sounds"}}), Value(), "test",
       "data/audio/sounds/test"},
      {"sound folder first, then the group's", makeRecord({{"folder", "sounds"}}),
       makeRecord({{"folder", "data/audio"}}), "test", "data/audio/sounds/test"},
      {"backslashes", Value(), Value(), "data\\audio\\sounds\\test.mp3",
       "data/audio/sounds/test.mp3"},
  };
  for (const auto& c : cases) {
    // Without this, group "g" would keep the options of the previous case, since registering an
    // existing group does not change them.
    sound->cleanAllSounds();
    sound->NewSoundGroup("g", c.groupOptions);
    sound->NewSound("g", "s", c.link, c.soundOptions);
    Value rec = sound->GetSound("g", "s");
    ASSERT_TRUE(rec.isRecord()) << c.what;
    EXPECT_EQ(rec.get("link").toText(), c.recordLink) << c.what;
    EXPECT_EQ(rec.get("type").toText(), "Extern");
    // The record exists as soon as NewSound returns, but its load stays at 0 until the next frame.
    EXPECT_EQ(rec.get("load").toNumber(), 0);
    loop().stepFrame();
    EXPECT_EQ(rec.get("load").toNumber(), 100) << c.what;
    EXPECT_EQ(rec.get("name").toText(), "s");
    EXPECT_EQ(rec.get("group").toText(), "g");
    EXPECT_EQ(rec.get("volume").toNumber(), 100);
    EXPECT_EQ(rec.get("additive"), Value(true));
    EXPECT_TRUE(rec.get("GroupObject") == sound->GetSound("g"));
    EXPECT_TRUE(rec.get("Sound").ptr<platform::Sound>()->loaded());
  }
  EXPECT_TRUE(traces().empty());

  // Sound options are a copy, completed; "0" turns additive off; volume 0 stays.
  auto options = makeRecord({{"additive", "0"}, {"volume", "0"}, {"loop", "2"}});
  // Without a group the sound is filed under "Sounds". Its volume of "0" is kept as given, whereas
  // a play's own volume of 0 counts as absent.
  sound->NewSound({"solo", "data/audio/sounds/test", Value(options)});
  Value rec = sound->GetSound("Sounds", "solo");
  EXPECT_EQ(rec.get("additive"), Value(false));
  EXPECT_EQ(rec.get("volume").toText(), "0");
  EXPECT_EQ(rec.get("loop").toText(), "2");
  EXPECT_EQ(options->size(), 3u);
  // An existing group keeps its options.
  sound->NewSoundGroup("g", makeRecord({{"folder", "other"}}));
  // "g" was last created by the backslash case, without options, so a folder found here would have
  // come from the second registration.
  EXPECT_TRUE(sound->GetSound("g").get("folder").isNothing());
}

TEST_F(SoundRegistryTest, RegistrationForms) {
  // (name, link, options) files the sound in "Sounds"; (groups, options) registers them all.
  sound->callMethod("newSound", {"a", "data/audio/sounds/test"});
  // With three arguments the last one decides the form: a record makes it (name, link, options), a
  // link makes it (group, name, link).
  sound->callMethod("newSound", {"b", "data/audio/sounds/test", makeRecord({{"volume", 50}})});
  sound->callMethod("newSound", {"g", "c", "data/audio/sounds/test"});
  auto groups =
      makeRecord({{"x", makeRecord({{"d", makeRecord({{"link", "data/audio/sounds/tone"}})},
                                    {"e", makeRecord({{"link", "data/audio/sounds/test"}})}})},
                  {"y", makeRecord({{"f", makeRecord({{"link", "data/audio/sounds/test"}})}})}});
  // The callback belongs to the whole batch. It is logged once, at 33, though three sounds are
  // registered here and two frames are stepped.
  sound->callMethod("newSound", {groups, makeRecord({{"EndLoadFunction", mark("loaded")}})});
  loop().stepFrames(2);
  for (auto [g, s] : std::vector<std::pair<const char*, const char*>>{
           {"Sounds", "a"}, {"Sounds", "b"}, {"g", "c"}, {"x", "d"}, {"x", "e"}, {"y", "f"}})
    EXPECT_EQ(sound->GetSound(g, s).get("load").toNumber(), 100) << g << "/" << s;
  EXPECT_EQ(sound->GetSound("Sounds", "b").get("volume").toNumber(), 50);
  EXPECT_EQ(sound->GetSound("x", "d").get("link").toText(), "data/audio/sounds/tone");
  EXPECT_EQ(log, std::vector<std::string>{"loaded@33"});
  EXPECT_TRUE(traces().empty());

  // A sound class gives its sound at once.
  rt().classes().add("media.Bell", &platform::Sound::staticClassInfo(), [](const platform::Args&) {
    auto s = std::make_shared<platform::Sound>();
    std::ifstream in(std::string(GUIDE_TEST_DATA) + "/sound/tone.mp3", std::ios::binary);
    s->loadBytes({std::istreambuf_iterator<char>(in), {}});
    return s;
  });
  sound->NewSound("g", "bell", Value(rt().classes().find("media.Bell")), Value::null());
  Value bell = sound->GetSound("g", "bell");
  EXPECT_EQ(bell.get("type").toText(), "Intern");
  EXPECT_EQ(bell.get("load").toNumber(), 100);
  EXPECT_TRUE(sound->PlaySound("g", "bell").isRecord());
}

TEST_F(SoundRegistryTest, MeanLoadAndTheEndOfLoadCallback) {
  // Nothing registered yet: no mean, and the callback waits (the archive is still coming).
  sound->EndLoadLaunch(mark("end"));
  loop().stepFrames(3);
  EXPECT_EQ(sound->Load, 0);
  EXPECT_TRUE(log.empty());

  sound->NewSoundGroup("sounds", makeRecord({{"folder", "data/audio/sounds"}}));
  sound->NewSound("sounds", "test", "test", Value::null());
  sound->NewSound("sounds", "gone", "missing", Value::null());
  // The fourth frame, hence 133. "gone" is taken out before the mean is worked out: 100 / 1 = 100,
  // where counting it as 0 would give 50 and hold the callback back for good.
  loop().stepFrame();
  // The failed sound is traced and leaves its group; the mean is the loaded one's.
  EXPECT_EQ(traces(), soundError("NewSound", {"Impossible de charger le son nommé \"gone\" du "
                                              "groupe \"sounds\".",
                                              "Le son n'est pas accessible au lien : "
                                              "data/audio/sounds/missing"}));
  EXPECT_TRUE(sound->Sounds->at("sounds").get("gone").isNull());
  EXPECT_EQ(sound->Load, 100);
  EXPECT_EQ(log, std::vector<std::string>{"end@133"});
  loop().stepFrames(2);
  EXPECT_EQ(log.size(), 1u);  // run once, then cleared
  EXPECT_TRUE(sound->EndLoadFunction.isNull());

  // A later sound with a callback of its own options: run once that one is in.
  sound->NewSound("sounds", "later", "test", makeRecord({{"EndLoadFunction", mark("later")}}));
  EXPECT_EQ(sound->callMethod("getSound", {"sounds", "later"}).get("load").toNumber(), 0);
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"end@133", "later@233"}));
}

// The callback waits while nothing has been registered, but it must not wait for ever once
// registration has taken place and left no sound to load. In each of these cases the load counts
// as 100.
TEST_F(SoundRegistryTest, EndOfLoadRunsWhenNoSoundIsLeft) {
  struct Case {
    const char* what;
    std::function<void(kaLIpe::SoundProcess&)> fill;
  };
  const std::vector<Case> cases = {
      {"every sound failed",
       [](kaLIpe::SoundProcess& s) {
         s.NewSoundGroup("sounds", makeRecord({{"folder", "data/audio/sounds"}}));
         s.NewSound("sounds", "a", "missing", Value::null());
         s.NewSound("sounds", "b", "nothing", Value::null());
       }},
      {"groups without sounds", [](kaLIpe::SoundProcess& s) { s.NewSoundGroup("sounds"); }},
      {"noises only", [](kaLIpe::SoundProcess& s) { s.NewNoiseGroup("noises"); }},
      {"an archive that named nothing", [](kaLIpe::SoundProcess& s) { s.endRegistration(); }},
  };
  for (const auto& c : cases) {
    // Each case has a new manager rather than the fixture's, so that groups left by an earlier
    // case don't count. The clock is not set back, which is why the log's size is checked and not
    // its times.
    auto manager = kaLIpe::SoundProcess::create(Value(root));
    manager->rootLink = "ORV";
    log.clear();
    // Set before the case registers anything, so the callback is already waiting when the load is
    // settled.
    manager->EndLoadLaunch(mark("end"));
    c.fill(*manager);
    loop().stepFrames(2);
    EXPECT_EQ(manager->Load, 100) << c.what;
    EXPECT_EQ(log.size(), 1u) << c.what;
  }
}

TEST_F(SoundRegistryTest, ASoundRegisteredAgainLeavesTheEarlierPlays) {
  registerSounds({"test"});
  Value earlier = play("sounds", "test", Value(makeRecord({{"fonctionEnd", mark("earlier")}})));
  // The new record starts again at load 0, but the play under way belongs to the old one and keeps
  // its channel. Started at 33, it still ends at 1533 and still calls its callback.
  sound->NewSound("sounds", "test", "tone", Value::null());
  EXPECT_EQ(sound->GetSound("sounds", "test").get("load").toNumber(), 0);
  EXPECT_EQ(output().playing().size(), 1u);
  loop().advanceTime(1500);
  EXPECT_EQ(log, std::vector<std::string>{"earlier@1533"});
  EXPECT_EQ(sound->GetSound("sounds", "test").get("load").toNumber(), 100);
}

TEST_F(SoundRegistryTest, LookupsAndTheirTraces) {
  registerSounds({"test"});
  registerSounds({"home"}, "musics");
  // A null group searches all the groups for the name; a group without a name gives the group
  // itself.
  EXPECT_EQ(sound->GetSound(Value::null(), "home").get("group").toText(), "musics");
  EXPECT_EQ(sound->GetSound("sounds").get("folder").toText(), "data/audio/sounds");
  EXPECT_TRUE(traces().empty());
  struct Case {
    Value group;
    Value name;
    std::string line;
  };
  const std::vector<Case> cases = {
      {Value::null(), "nope", "Le son \"nope\" est introuvable parmis les sons déjà enregistrés."},
      {"nogroup", "test", "Le groupe \"nogroup\" n'existe pas."},
      {"nogroup", Value::null(), "Le groupe \"nogroup\" n'existe pas."},
      {"sounds", "home",
       "Le son \"home\" n'existe pas ou n'a pas été trouvé dans le groupe \"sounds\"."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(sound->GetSound(c.group, c.name).isNull()) << c.line;
    // GetSound reports its errors under "PlaySound", so the two operations give the same block.
    // Reading the traces empties them, which keeps the two checks apart.
    EXPECT_EQ(traces(), soundError("PlaySound", {c.line}));
    // PlaySound traces the same and answers null.
    if (!c.name.isNothing()) {
      EXPECT_TRUE(sound->PlaySound(c.group, c.name).isNull());
      EXPECT_EQ(traces(), soundError("PlaySound", {c.line}));
    }
  }
}

TEST_F(SoundRegistryTest, TellMeTracesTheRegistry) {
  sound->NewSoundGroup("sounds", makeRecord({{"folder", "data/audio/sounds"}, {"volume", 80}}));
  sound->NewSound("sounds", "test", "test", Value::null());
  sound->NewSoundGroup("empty");
  loop().stepFrame();
  traces();
  const std::string rule60 = kaLIpe::utf8::repeat("—", 60);
  const std::string rule18 = kaLIpe::utf8::repeat("—", 18);
  // Without an argument the trace gives names alone. With true it adds the group's options and the
  // fields of each sound, indented one step deeper than the name they belong to.
  sound->callMethod("tellMe");
  EXPECT_EQ(traces(),
            (std::vector<std::string>{rule60, rule18, "sounds", "\t\ttest", rule18, "empty"}));
  sound->TellMe(true);
  const auto lines = traces();
  const std::vector<std::string> head = {
      rule60,          rule18,     "sounds",           "\tfolder : data/audio/sounds",
      "\tvolume : 80", "\t\ttest", "\t\t\tname : test"};
  // Guards the iterator sums below, which would run past the end on a shorter trace. The fields
  // after the head are not compared line by line, only searched for the load.
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\t\t\tload : 100"), lines.end());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{rule18, "empty"}));
  // An emptied group has its rule only.
  sound->cleanAllSounds();
  sound->TellMe();
  // Both groups still give their short rule, but neither name follows it.
  EXPECT_EQ(traces(), (std::vector<std::string>{rule60, rule18, rule18}));
}

TEST_F(SoundRegistryTest, CleanAllStopsAndForgetsEverySound) {
  registerSounds({"test"});
  sound->NewNoise("n", "bip", makeList({"test"}));
  Value p = play("sounds", "test", makeRecord({{"fonctionEnd", mark("end")}}));
  ASSERT_TRUE(p.isRecord());
  sound->cleanAllSounds();
  // Unlike the StopSound calls that leave end callbacks out, this clean-up runs them, at once: the
  // clock still reads 33.
  EXPECT_EQ(log, std::vector<std::string>{"end@33"});
  EXPECT_TRUE(output().playing().empty());
  // The group's sounds and options are gone. Registering the group again fills it anew.
  EXPECT_TRUE(sound->Sounds->at("sounds").isNull());
  EXPECT_TRUE(sound->Noises->at("n").isRecord());  // noises stay
  // The names can be registered again.
  registerSounds({"test"});
  EXPECT_TRUE(play("sounds", "test").isRecord());
}

TEST_F(SoundRegistryTest, OperationsByTheirAliases) {
  // Scripts reach operations through this table by exact name. Some are listed with both a small
  // and a capital initial, but cleanAllSounds has the small one alone.
  const auto& info = kaLIpe::SoundProcess::staticClassInfo();
  for (const char* name :
       {"endLoadLaunch", "playLaunch", "newSoundGroup", "newSound", "getSound", "playSound",
        "stopSound", "pauseSound", "newNoiseGroup", "newNoise", "playNoise", "setAllVolume",
        "stopAllSounds", "tellMe", "cleanAllSounds", "EndLoadLaunch", "PlaySound"})
    EXPECT_TRUE(info.findMethod(name)) << name;
  EXPECT_FALSE(info.findMethod("CleanAllSounds"));
  EXPECT_TRUE(sound->IsKaLIpe(Value(sound)));
  // Setting an attribute by name must reach the C++ member itself, not store a second value beside
  // it.
  sound->set("rootLink", "ORV/x");
  EXPECT_EQ(sound->rootLink, "ORV/x");
  sound->set("Volume", 50);
  EXPECT_EQ(sound->Volume, 50);
}
