// Plays of the sound manager on the virtual clock: loops and their callbacks, countdowns,
// start and end points, chains, the refusals (additive, limit, alone), the traces of a
// sound still loading and of a full mixer, and noises.
#include <set>

#include "SoundProcessTest.h"
#include "ToolkitTest.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

// Expected times here rest on three figures: the clock starts at 0, each registerSounds steps one
// frame (33 ms, then 66 after two), and the tone lasts 1500 ms. A play launched after one
// registration thus ends at 1533 and its first repeat at 3033. An extra registration or frame in a
// test shifts the times it logs from there on.
class SoundPlayTest : public SoundProcessTest {
 protected:
  // The four callbacks, logging under their short names.
  std::shared_ptr<Record> callbacks(
      std::initializer_list<std::pair<std::string_view, Value>> more = {}) {
    // The caller's options and the four callbacks share one record, because PlaySound takes both
    // from the same argument.
    auto r = makeRecord(more);
    r->put("fonctionStart", mark("start"));
    r->put("fonctionLoopStart", mark("loopStart"));
    r->put("fonctionLoopEnd", mark("loopEnd"));
    r->put("fonctionEnd", mark("end"));
    return r;
  }
};

// The log checks the order of the callbacks as well as the number of turns: loopStart comes before
// start on the first turn and loopEnd before end on the last, while start and end are logged once
// however many turns there are.
TEST_F(SoundPlayTest, LoopsWhereverTheyAreSet) {
  // loop n plays n + 1 times; the play options win over the sound, the sound over the group.
  struct Case {
    const char* what;
    // In these three fields Value() means the level does not set loop at all. That differs from 0,
    // which is a set value and hides the level below it.
    Value groupLoop;
    Value soundLoop;
    Value playLoop;
    std::vector<std::string> log;
  };
  // With loop 2 the turns end at 33 + 1500 = 1533, 3033 and 4533. A repeat starts in the same
  // millisecond as the turn before it ends, so loopEnd and loopStart carry equal times.
  const std::vector<std::string> three = {"loopStart@33",   "start@33",     "loopEnd@1533",
                                          "loopStart@1533", "loopEnd@3033", "loopStart@3033",
                                          "loopEnd@4533",   "end@4533"};
  const std::vector<std::string> once = {"loopStart@33", "start@33", "loopEnd@1533", "end@1533"};
  const std::vector<Case> cases = {
      {"play options", Value(), Value(), 2, three},
      {"sound (archive text)", Value(), "2", Value(), three},
      {"group", "2", Value(), Value(), three},
      {"play 0 over sound 2", Value(), 2, 0, once},
      {"sound 0 over group 2 (a set attribute counts)", "2", "0", Value(), once},
  };
  for (const auto& c : cases) {
    // The old manager and root are dropped before the restart, so newManager() finds no earlier
    // root to detach. The clock is back at its start too, which lets every case expect its first
    // callbacks at 33.
    sound.reset();
    root.reset();
    restart();
    newManager();
    log.clear();
    auto group = makeRecord({{"folder", "data/audio/sounds"}});
    // The key is written only when the case sets it, since an attribute that is present counts
    // even when it is "0".
    if (!c.groupLoop.isNothing()) group->put("loop", c.groupLoop);
    sound->NewSoundGroup("sounds", Value(group));
    auto options = makeRecord({});
    if (!c.soundLoop.isNothing()) options->put("loop", c.soundLoop);
    sound->NewSound("sounds", "test", "test", Value(options));
    // The sound loads on this frame. Without it the play would be refused as still loading.
    loop().stepFrame();
    auto play = callbacks();
    if (!c.playLoop.isNothing()) play->put("loop", c.playLoop);
    ASSERT_TRUE(sound->PlaySound("sounds", "test", Value(play)).isRecord()) << c.what;
    // 5000 ms runs past the longest case, which ends at 4533, so one repeat too many would show up
    // as a loopStart@4533.
    loop().advanceTime(5000);
    EXPECT_EQ(log, c.log) << c.what;
    EXPECT_TRUE(listedPlays().empty()) << c.what;
  }
}

TEST_F(SoundPlayTest, CountdownDelaysEveryStartOnce) {
  registerSounds({"test"});
  // A delayed play answers null although it is accepted, and it is not listed until it starts. A
  // caller can't tell it from a refusal by the result alone.
  EXPECT_TRUE(play("sounds", "test", Value(callbacks({{"countdown", 500}, {"loop", 1}}))).isNull());
  EXPECT_TRUE(listedPlays().empty());
  // This brings the clock to 532, one millisecond before the start is due.
  loop().advanceTime(499);
  EXPECT_TRUE(log.empty());
  // The delay applies to the repeat as well: 33 + 500 = 533, the turn ends at 2033, the repeat
  // waits until 2533 and ends at 4033.
  loop().advanceTime(6000);
  // Each start is served after its delay, then the play goes on (never delayed again).
  EXPECT_EQ(log, (std::vector<std::string>{"loopStart@533", "start@533", "loopEnd@2033",
                                           "loopStart@2533", "loopEnd@4033", "end@4033"}));
  EXPECT_EQ(output().startCount(), 2);
  // A repeat stopped while it waits for its delay stays stopped.
  log.clear();
  // Here the countdown comes from the group, and as text.
  registerSounds({"tone"}, "waits",
                 Value(makeRecord({{"folder", "data/audio/sounds"}, {"countdown", "300"}})));
  play("waits", "tone", Value(callbacks({{"loop", "infinite"}, {"name", "w"}})));
  // The first turn starts after 300 ms and ends at 1800, and its repeat is due at 2100. At 1900
  // the play is therefore waiting with 200 ms to go, and it must still be listed for the stop to
  // find it.
  loop().advanceTime(300 + 1500 + 100);
  EXPECT_EQ(listedPlays(), std::vector<std::string>{"waits/tone/w"});
  sound->StopSound({"waits", false});
  loop().advanceTime(1000);
  EXPECT_TRUE(listedPlays().empty());
  // Two starts come from the first half of the test and one from this play. A repeat that escaped
  // the stop would have been the fourth, 200 ms into the last advance.
  EXPECT_EQ(output().startCount(), 3);
}

TEST_F(SoundPlayTest, StartAndEndPoints) {
  registerSounds({"test"});
  // The points cut each turn to 700 - 200 = 500 ms, so the two turns end at 533 and 1033.
  Value p = play("sounds", "test", Value(callbacks({{"start", 200}, {"end", 700}, {"loop", 1}})));
  ASSERT_TRUE(p.isRecord());
  // The position counts from the beginning of the sound, not from the start point: 200 at launch,
  // 450 after another 250 ms.
  EXPECT_EQ(channelPosition(p), 200);
  loop().advanceTime(250);
  EXPECT_EQ(channelPosition(p), 450);
  loop().advanceTime(2000);
  EXPECT_EQ(log, (std::vector<std::string>{"loopStart@33", "start@33", "loopEnd@533",
                                           "loopStart@533", "loopEnd@1033", "end@1033"}));
  EXPECT_TRUE(output().playing().empty());
}

TEST_F(SoundPlayTest, ChainsPlayTheirSoundsAfterThePlay) {
  registerSounds({"test", "tone"});
  auto chain = makeList({makeRecord({{"group", "sounds"}, {"name", "test"}})});
  Value p = play("sounds", "tone", Value(callbacks({{"amalgam", chain}, {"name", "c"}})));
  ASSERT_TRUE(p.isRecord());
  EXPECT_EQ(listedPlays(), std::vector<std::string>{"sounds/tone/c"});
  // The clock goes to 1633, past the end of the first sound at 1533, so the chained one is already
  // playing.
  loop().advanceTime(1600);
  // The same record now plays the chained sound, with the same settings and callbacks.
  EXPECT_EQ(listedPlays(), std::vector<std::string>{"sounds/test/c"});
  EXPECT_EQ(p.get("SoundObject").get("name").toText(), "test");
  loop().advanceTime(2000);
  // The chained sound counts as another turn of the same play. It gets its own loopStart and
  // loopEnd, but start is not logged again and end waits for the last sound, at 3033.
  EXPECT_EQ(log, (std::vector<std::string>{"loopStart@33", "start@33", "loopEnd@1533",
                                           "loopStart@1533", "loopEnd@3033", "end@3033"}));
  EXPECT_EQ(chain->size(), 1u);  // the caller's chain is left whole
  EXPECT_TRUE(listedPlays().empty());
}

TEST_F(SoundPlayTest, RefusedPlays) {
  // A refused play answers null, traces nothing and calls none of its callbacks.
  struct Case {
    const char* what;
    Value soundOptions;
    // How many of the four attempts below must answer a record.
    int accepted;
  };
  const std::vector<Case> cases = {
      {"additive \"0\"", makeRecord({{"additive", "0"}}), 1},
      {"additive false", makeRecord({{"additive", false}}), 1},
      {"limit 2", makeRecord({{"limit", "2"}}), 2},
      {"additive (default)", Value(), 4},
  };
  for (const auto& c : cases) {
    // The clean-up ends the plays of the previous case and lets "solo" be registered afresh with
    // this case's options. The traces and the log are emptied afterwards so that nothing of it
    // reaches the checks.
    sound->cleanAllSounds();
    sound->NewSound({"solo", "data/audio/sounds/test", c.soundOptions});
    loop().stepFrame();
    traces();
    log.clear();
    int accepted = 0;
    // Time stands still in this loop, so accepted plays overlap. With limit "2" the first two
    // attempts answer records and the last two null, which makes accepted 2.
    for (int i = 0; i < 4; ++i)
      accepted +=
          sound->PlaySound("solo", Value(makeRecord({{"fonctionStart", mark("s")}}))).isRecord();
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(log.size(), static_cast<std::size_t>(c.accepted)) << c.what;
    EXPECT_TRUE(traces().empty()) << c.what;
  }
}

TEST_F(SoundPlayTest, AloneStopsTheGroupFirst) {
  registerSounds({"test", "tone"});
  registerSounds({"home"}, "musics");
  play("sounds", "test", Value(makeRecord({{"name", "a"}, {"fonctionEnd", mark("end a")}})));
  play("sounds", "tone", Value(makeRecord({{"name", "b"}, {"fonctionEnd", mark("end b")}})));
  play("musics", "home", Value(makeRecord({{"name", "m"}, {"fonctionEnd", mark("end m")}})));
  // "alone" reaches the sound's own group and no further: a and b end while m, in "musics", plays
  // on. Their end callbacks run before the new play's start callback, all at 66 because two
  // registrations took two frames.
  play("sounds", "test",
       Value(makeRecord({{"name", "c"}, {"alone", "1"}, {"fonctionStart", mark("start c")}})));
  EXPECT_EQ(log, (std::vector<std::string>{"end a@66", "end b@66", "start c@66"}));
  EXPECT_EQ(listedPlays(), (std::vector<std::string>{"sounds/test/c", "musics/home/m"}));
  // alone with loops: the play's own repeats do not stop it.
  log.clear();
  // The turns run from 66 to 1566 and from 1566 to 3066. If the repeat went through the "alone"
  // stop again, "end n" would be logged at 1566.
  play("musics", "home",
       Value(makeRecord(
           {{"name", "n"}, {"alone", true}, {"loop", 1}, {"fonctionEnd", mark("end n")}})));
  loop().advanceTime(3100);
  EXPECT_EQ(log, (std::vector<std::string>{"end m@66", "end n@3066"}));
}

TEST_F(SoundPlayTest, PlayRecordsAndTheCallersOptions) {
  registerSounds({"test"});
  auto options = makeRecord({{"volume", 0}, {"custom", "kept"}});
  Value p = play("sounds", "test", Value(options));
  ASSERT_TRUE(p.isRecord());
  EXPECT_EQ(options->size(), 2u);                // never written to
  EXPECT_FALSE(p.get("name").toText().empty());  // a random word
  EXPECT_EQ(p.get("custom").toText(), "kept");
  EXPECT_EQ(p.get("volume").toNumber(), 100);  // 0 counts as absent
  EXPECT_EQ(p.get("same"), Value(true));
  EXPECT_EQ(p.get("loop").toNumber(), 0);
  // Play and sound lead to each other: SoundObject goes from the play to its sound, and the
  // sound's PlayingList holds the play under its name.
  EXPECT_TRUE(p.get("SoundObject") == sound->GetSound("sounds", "test"));
  EXPECT_TRUE(sound->GetSound("sounds", "test").get("PlayingList").get(p.get("name").toText()) ==
              p);
  // The channel's completion is registered on the record as "End" while it plays.
  EXPECT_TRUE(p.get("EventsObject").get("End").isObject());
  // The record's own operations.
  EXPECT_EQ(p.callMethod("Stop", {false}), Value(true));
  EXPECT_TRUE(p.get("EventsObject").get("End").isNothing());
  EXPECT_TRUE(listedPlays().empty());
  EXPECT_TRUE(output().playing().empty());
}

TEST_F(SoundPlayTest, CallbacksAreLaunchElements) {
  registerSounds({"test"});
  std::vector<std::string> hooked;
  sound->PlayLaunch(Value(makeRecord(
      {{"Fonction", platform::Function::make(
                        [&](const platform::Args& a) {
                          hooked.push_back(a.at(0).toText() + " " + a.at(1).get("name").toText());
                          return Value();
                        },
                        2, 2)},
       {"Arguments", makeList({"own"})}})));
  // A callback need not be a function. A record gives a method name with its argument, and a plain
  // string gives the name alone; Trace without an argument writes "!".
  play("sounds", "test",
       Value(makeRecord(
           {{"name", "p"},
            {"fonctionStart", makeRecord({{"Fonction", "Trace"}, {"Argument", "début"}})},
            {"fonctionEnd", "Trace"}})));
  EXPECT_EQ(hooked, std::vector<std::string>{"own p"});  // the record after the element's own
  EXPECT_EQ(traces(), std::vector<std::string>{"début"});
  // Exactly the length of the tone, which is enough for the end callback to run.
  loop().advanceTime(1500);
  EXPECT_EQ(traces(), std::vector<std::string>{"!"});
  // The manager joined its root's list and listens to the frame on itself.
  EXPECT_TRUE(root->get("kaLIpeScriptList").get(0) == Value(sound));
  EXPECT_TRUE(sound->get("EventsObject").get("GlobalLoop").isObject());
}

TEST_F(SoundPlayTest, CallbacksMayStopSounds) {
  registerSounds({"test", "tone"});
  registerSounds({"home"}, "musics");
  // An end callback that stops every group but "musics", as a window opening does.
  auto except = makeRecord({{"exception", makeList({"musics"})}});
  Value stopOthers = Value(platform::Function::make(
      [&](const platform::Args&) {
        log.push_back("stop others");
        // The first call names no group and gives an exception; the second names a group the first
        // has just emptied, so it must cope with finding nothing to stop.
        sound->StopSound({false, Value(except)});
        sound->StopSound({"sounds"});
        return Value();
      },
      0, 0));
  // a, b and m all start at 66, so their first turns finish together at 1566 and the callback
  // stops b in the middle of that same moment. "repetition" gives b and m another turn: m goes on
  // with it, b does not. "end b" is missing from the log because this stop runs no end callback.
  play("sounds", "test", Value(makeRecord({{"name", "a"}, {"fonctionEnd", stopOthers}})));
  play("sounds", "tone",
       Value(makeRecord({{"name", "b"}, {"repetition", 1}, {"fonctionEnd", mark("end b")}})));
  play("musics", "home", Value(makeRecord({{"name", "m"}, {"repetition", 1}})));
  loop().advanceTime(1500);
  EXPECT_EQ(log, std::vector<std::string>{"stop others"});
  EXPECT_EQ(listedPlays(), std::vector<std::string>{"musics/home/m"});
  // A loop end callback that stops its own play: no repeat follows.
  log.clear();
  // Declared before the call because the callback captures it by reference. It is filled when play
  // returns, well before the first loop end runs the callback.
  Value c;
  c = play("sounds", "test",
           Value(makeRecord({{"loop", 3},
                             {"fonctionLoopEnd", platform::Function::make(
                                                     [&](const platform::Args&) {
                                                       log.push_back("loop end");
                                                       c.callMethod("Stop");
                                                       return Value();
                                                     },
                                                     0, 0)},
                             {"fonctionEnd", mark("end c")}})));
  // The count covers the whole output, and m's repeat is already in it. With loop 3, c would start
  // again after 1500, 3000 and 4500 ms, all within the next advance, so an equal count shows that
  // none of these happened.
  const int starts = output().startCount();
  loop().advanceTime(5000);
  // "end c" is missing too: Stop without an argument does not run the end callback.
  EXPECT_EQ(log, std::vector<std::string>{"loop end"});
  EXPECT_EQ(output().startCount(), starts);
  EXPECT_TRUE(listedPlays().empty());
}

TEST_F(SoundPlayTest, ARepeatPausedWhileItWaitsGoesOnWhenResumed) {
  registerSounds({"test"});
  play("sounds", "test",
       Value(makeRecord({{"countdown", 300}, {"loop", 1}, {"fonctionEnd", mark("end")}})));
  // The first turn runs from 333 to 1833 and the repeat is due at 2133. The clock now reads 1933.
  loop().advanceTime(1900);  // the first play is over, its repeat waits
  EXPECT_EQ(output().startCount(), 1);
  sound->PauseSound({true});
  // The clock passes 2133 and reaches 2933, but the pause holds the repeat back.
  loop().advanceTime(1000);
  EXPECT_EQ(output().startCount(), 1);
  sound->PauseSound({false});  // its delay is over: the repeat starts at once
  EXPECT_EQ(output().startCount(), 2);
  // Resumed at 2933, the repeat lasts 1500 ms and ends at 4433. The time spent paused is not
  // followed by a fresh countdown.
  loop().advanceTime(3000);
  EXPECT_EQ(log, std::vector<std::string>{"end@4433"});
}

TEST_F(SoundPlayTest, ASoundStillLoadingIsNotPlayed) {
  // No frame is stepped after the registration, so the load is still at the 0% quoted in the
  // trace.
  sound->NewSound({"sounds", "test", "data/audio/sounds/test"});
  EXPECT_TRUE(sound->callMethod("playSound", {"test", makeRecord({{"fonctionStart", mark("s")}})})
                  .isNull());
  EXPECT_EQ(traces(),
            soundError("PlaySound",
                       {"Le son \"test\" dans le groupe \"sounds\" n'a pas fini de se charger.",
                        "Il n'en est qu'à 0% pour le moment.",
                        "Il est recommandé de vérifier la variable \"Load\" ou d'utiliser la "
                        "méthode",
                        "EndLoadLaunch() pour contrôler la fin du chargement des sons."}));
  EXPECT_TRUE(log.empty());
}

TEST_F(SoundPlayTest, NoFreeChannel) {
  registerSounds({"test"});
  int hooked = 0;
  Value lastHooked;
  sound->PlayLaunch(Value(platform::Function::make(
      [&](const platform::Args& a) {
        ++hooked;
        lastHooked = platform::arg(a, 0);
        return Value();
      },
      1, 1)));
  // The clock does not move, so these plays hold every channel at once and the next one finds
  // none.
  for (int i = 0; i < platform::SoundMixer::kChannels; ++i)
    ASSERT_TRUE(play("sounds", "test").isRecord()) << i;
  traces();
  Value refused =
      play("sounds", "test", Value(makeRecord({{"name", "x"}, {"fonctionStart", mark("s")}})));
  EXPECT_TRUE(refused.isNull());
  EXPECT_EQ(traces(),
            soundError("PlaySound",
                       {"Le son test du groupe sounds n'a pas pus être lancé.",
                        "Il se peut que trop de sons sature votre canal audio à ce moment là.",
                        "NOTE : Si jamais vous n'etendez plus rien par la suite, il y a de forte "
                        "chance que ce soit car",
                        "votre canal audio est saturé de sons ayant de longs silences ( A la fin "
                        "par exemple ).",
                        "Utilisez un logiciel de son pour vous assurer que vos sons sont calibrés "
                        "correctement."}));
  // The hook saw the refused record too; it left the lists and called nothing.
  EXPECT_EQ(hooked, platform::SoundMixer::kChannels + 1);
  EXPECT_EQ(lastHooked.get("name").toText(), "x");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(listedPlays().size(), static_cast<std::size_t>(platform::SoundMixer::kChannels));
  // Channels come back when plays end.
  loop().advanceTime(1600);
  EXPECT_TRUE(play("sounds", "test").isRecord());
}

TEST_F(SoundPlayTest, NoisesPlayOneChoice) {
  registerSounds({"test", "tone"});
  // A choice can be a bare name, a list or a record. The list puts the name before the group, the
  // reverse of PlaySound's order.
  sound->NewNoise("noises", "bip",
                  makeList({"test", makeList({"tone", "sounds"}),
                            makeRecord({{"group", "sounds"}, {"name", "test"}})}));
  std::set<std::string> played;
  // Two of the three choices lead to "test". If each is equally likely, thirty draws miss "tone"
  // with a chance of (2/3)^30, about 1 in 190,000. Odd passes look the noise up by name alone,
  // even ones within its group.
  for (int i = 0; i < 30; ++i) {
    Value p = i % 2 ? sound->PlayNoise("bip") : sound->PlayNoise("noises", "bip");
    // Time stands still, so all these plays overlap. The number of passes must stay within
    // SoundMixer::kChannels, or a refused play would fail here.
    ASSERT_TRUE(p.isRecord());
    played.insert(p.get("SoundObject").get("name").toText());
  }
  EXPECT_EQ(played, (std::set<std::string>{"test", "tone"}));
  // Replacing a noise; its group made when needed.
  sound->NewNoise("other", "one", makeList({"tone"}));
  EXPECT_EQ(sound->PlayNoise("one").get("SoundObject").get("name").toText(), "tone");
  traces();
  struct Case {
    Value first;
    Value second;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"noises", "nope", "Le son \"nope\" est introuvable dans le groupe \"noises\""},
      {"nogroup", "bip", "Le groupe \"nogroup\" n'existe pas."},
      {"nope", Value(), "Impossible de trouver le noise \"nope\" parmis les groupes."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(sound->PlayNoise(c.first, c.second).isNull());
    EXPECT_EQ(traces(), soundError("PlayNoise", {c.line}));
  }
}
