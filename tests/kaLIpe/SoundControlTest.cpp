// Stopping and pausing plays by play, sound, group or all, fades over frames, and the
// volume of a play from its levels, on the virtual clock.
#include <algorithm>

#include "SoundProcessTest.h"
#include "ToolkitTest.h"
#include "platform/display/MovieClip.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/List.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

// Drives stopping, pausing, fading and volume of sounds, and watches the outcome from several
// sides: the play records still listed, the channels the output is really playing, the end
// callbacks logged with their time, and the traces. Plays are started through the fixture, and
// time passes just when a test advances the clock or steps frames, so positions, volumes and
// callback times can be given as exact numbers. For the addressing tables a helper sets up four
// plays in two groups, enough to tell a whole group, one sound and one play apart. A listed play
// and a sounding channel are separate things: a paused play keeps the first and loses the second.
class SoundControlTest : public SoundProcessTest {
 protected:
  // sounds/test: t1 and t2, sounds/tone: t3, musics/home: m1, each logging its end.
  void startFourPlays() {
    // This runs once per table row within one test, so the plays and groups of the previous row
    // have to go first.
    sound->cleanAllSounds();
    registerSounds({"test", "tone"});
    registerSounds({"home"}, "musics");
    for (auto [g, s, p] :
         std::vector<std::tuple<const char*, const char*, const char*>>{{"sounds", "test", "t1"},
                                                                        {"sounds", "test", "t2"},
                                                                        {"sounds", "tone", "t3"},
                                                                        {"musics", "home", "m1"}})
      play(g, s, Value(makeRecord({{"name", p}, {"fonctionEnd", mark(std::string("end ") + p)}})));
    // Emptied last, so that whatever cleaning, registering and starting logged or traced is not
    // counted against the row.
    log.clear();
    traces();
  }
  // Log entries read "end t1@time"; cutting at the @ lets the tables list callbacks without their
  // times.
  std::vector<std::string> ends() const {
    std::vector<std::string> out;
    for (const auto& l : log) out.push_back(l.substr(0, l.find('@')));
    return out;
  }
  std::vector<std::string> pausedPlays() const {
    std::vector<std::string> out;
    for (const auto& g : {"sounds", "musics"})
      for (const auto& s : {"test", "tone", "home"}) {
        // Six group and sound pairs are tried but three exist: sounds/home, musics/test and
        // musics/tone give no record and are skipped. The fixed loop order makes the result come
        // out as t1, t2, t3, m1.
        Value rec = sound->Sounds->at(g).get(s);
        if (!rec.isRecord()) continue;
        for (const Value& p : rec.get("Playing").ptr<platform::List>()->items())
          if (p.get("pause").toBool()) out.push_back(p.get("name").toText());
      }
    return out;
  }
};

TEST_F(SoundControlTest, StopAddressing) {
  const std::vector<std::string> all = {"sounds/test/t1", "sounds/test/t2", "sounds/tone/t3",
                                        "musics/home/m1"};
  struct Case {
    Args call;
    std::vector<std::string> left;
    std::vector<std::string> ended;  // callbacks that ran
  };
  const auto except = makeRecord({{"exception", makeList({"musics"})}});
  // Leading names narrow the target from group to sound to play; no name means all four. A false
  // among the arguments stops the plays without their end callbacks, whereas true or nothing lets
  // them run. An exception list spares whole groups, and an unknown name at any level changes
  // nothing and is not reported.
  const std::vector<Case> cases = {
      {{false, except}, {"musics/home/m1"}, {}},
      {{true}, {}, {"end t1", "end t2", "end t3", "end m1"}},
      {{}, {}, {"end t1", "end t2", "end t3", "end m1"}},
      {{"musics"}, {"sounds/test/t1", "sounds/test/t2", "sounds/tone/t3"}, {"end m1"}},
      {{"sounds", false}, {"musics/home/m1"}, {}},
      {{"sounds", "test"}, {"sounds/tone/t3", "musics/home/m1"}, {"end t1", "end t2"}},
      {{"sounds", "test", "t2"},
       {"sounds/test/t1", "sounds/tone/t3", "musics/home/m1"},
       {"end t2"}},
      {{"sounds", "test", "t2", false}, {"sounds/test/t1", "sounds/tone/t3", "musics/home/m1"}, {}},
      {{"nogroup"}, all, {}},
      {{"sounds", "nope"}, all, {}},
      {{"sounds", "test", "nope"}, all, {}},
  };
  for (const auto& c : cases) {
    startFourPlays();
    sound->callMethod("stopSound", c.call);
    std::string call;
    for (const auto& a : c.call) call += describe(a) + " ";
    EXPECT_EQ(listedPlays(), c.left) << call;
    EXPECT_EQ(ends(), c.ended) << call;
    // Channels are counted besides the list, so that a play taken off the list cannot go on
    // sounding unnoticed.
    EXPECT_EQ(output().playing().size(), c.left.size()) << call;
    EXPECT_TRUE(traces().empty()) << call;
  }
}

TEST_F(SoundControlTest, PauseAddressing) {
  struct Case {
    std::vector<Args> calls;
    std::vector<std::string> paused;
  };
  // Arguments address as in stopping, with true, false or "switch" as the state and pausing as the
  // default. In the sixth row t1 and t2 are paused first, then the whole group is flipped: those
  // two resume and t3 alone ends up paused.
  const std::vector<Case> cases = {
      {{{true}}, {"t1", "t2", "t3", "m1"}},
      {{{}}, {"t1", "t2", "t3", "m1"}},
      {{{"switch"}, {"switch"}}, {}},
      {{{"sounds"}}, {"t1", "t2", "t3"}},
      {{{"sounds", "test", "t1", true}}, {"t1"}},
      {{{"sounds", "test", true}, {"sounds", "switch"}}, {"t3"}},
      {{{true}, {"musics", false}}, {"t1", "t2", "t3"}},
      {{{"musics", false}}, {}},
  };
  for (const auto& c : cases) {
    startFourPlays();
    for (const auto& call : c.calls) sound->callMethod("pauseSound", call);
    EXPECT_EQ(pausedPlays(), c.paused) << c.calls.size();
    // A paused play gives up its channel but stays listed, and since pausing is not an end, no
    // callback may run.
    EXPECT_EQ(output().playing().size(), 4 - c.paused.size());
    EXPECT_EQ(listedPlays().size(), 4u);
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(SoundControlTest, PausedPlaysResumeWhereTheyStopped) {
  registerSounds({"test"});
  Value whole = play("sounds", "test", Value(makeRecord({{"fonctionEnd", mark("whole")}})));
  Value cut =
      play("sounds", "test", Value(makeRecord({{"end", 700}, {"fonctionEnd", mark("cut")}})));
  loop().advanceTime(300);
  sound->PauseSound({true});
  EXPECT_EQ(whole.get("position").toNumber(), 300);
  EXPECT_TRUE(output().playing().empty());
  // Neither the sound's end nor the end point falls while paused.
  loop().advanceTime(2000);
  EXPECT_TRUE(log.empty());
  sound->PauseSound({false});
  // The resumed channel starts from the stored position: the 2000 ms spent in pause do not count.
  EXPECT_EQ(channelPosition(whole), 300);
  // This goes well past the end point at 700, which the resumed play would have met after 400 ms,
  // and still no callback has run.
  loop().advanceTime(1100);
  EXPECT_EQ(channelPosition(whole), 1400);
  EXPECT_TRUE(log.empty());
  // The resumed play with an end point is not cut again: both play to the sound's end.
  loop().advanceTime(200);
  // The advances add up to 3600 and the last stamp of this test is 3633, so the plays began at 33.
  // Position 1400 was read at 3433, which puts both ends 100 ms later, at position 1500.
  EXPECT_EQ(log, (std::vector<std::string>{"whole@3533", "cut@3533"}));
  // A paused play can be stopped.
  Value p = play("sounds", "test", Value(makeRecord({{"fonctionEnd", mark("stopped")}})));
  p.callMethod("Pause");
  EXPECT_EQ(p.get("pause"), Value(true));
  sound->StopSound({});
  EXPECT_TRUE(listedPlays().empty());
  EXPECT_EQ(log.back(), "stopped@3633");
}

TEST_F(SoundControlTest, FadesOverFrames) {
  registerSounds({"test"});
  // fadeIn "10": from silence to full in 100 frames.
  Value in = play("sounds", "test", Value(makeRecord({{"fadeIn", "10"}, {"repetition", 4}})));
  // The first step is already applied when the play starts, so the volume at frame n is (n + 1) /
  // 100: 0.5 at frame 49, full at 99, then held there.
  const std::vector<std::pair<int, double>> rise = {
      {0, 0.01}, {1, 0.02}, {49, 0.5}, {99, 1}, {110, 1}};
  int frame = 0;
  for (auto [at, volume] : rise) {
    // The table gives frames counted from the start, so just the difference to the previous row is
    // stepped.
    loop().stepFrames(at - frame);
    frame = at;
    EXPECT_NEAR(channelVolume(in), volume, 1e-9) << "frame " << at;
  }
  // fadeOut "10": a stopped play sounds on, one point lower per frame, then ends with its
  // callbacks.
  Value out = play(
      "sounds", "test",
      Value(makeRecord({{"fadeOut", "10"}, {"repetition", 4}, {"fonctionEnd", mark("faded")}})));
  const double stoppedAt = now();
  // Stop answers false while the fade-out still has to run; close marks the play as on its way
  // out.
  EXPECT_EQ(out.callMethod("Stop"), Value(false));
  EXPECT_EQ(out.get("close"), Value(true));
  // Unlike the rise, the fall has not begun at frame 0: the volume at frame n is 1 - n / 100, so
  // the hundredth frame, stepped after the loop, reaches silence and ends the play.
  const std::vector<std::pair<int, double>> fall = {{0, 1}, {1, 0.99}, {50, 0.5}, {99, 0.01}};
  frame = 0;
  for (auto [at, volume] : fall) {
    loop().stepFrames(at - frame);
    frame = at;
    EXPECT_NEAR(channelVolume(out), volume, 1e-9) << "frame " << at;
  }
  EXPECT_TRUE(log.empty());
  loop().stepFrame();
  // A hundred frames at 30 per second last 3333.33 ms. The sum is made before cutting to whole
  // milliseconds, since cutting the parts separately could come out one lower.
  EXPECT_EQ(log, std::vector<std::string>{
                     "faded@" + std::to_string(static_cast<int>(stoppedAt + 100 * 1000.0 / 30))});
  EXPECT_TRUE(out.get("fadeOut").isNothing());
  // The play left is the one that faded in; ending its neighbour did not touch it.
  EXPECT_EQ(listedPlays().size(), 1u);
}

TEST_F(SoundControlTest, MusicsCrossFade) {
  // The scene music: a group that fades in and out, plays alone and loops for ever.
  registerSounds({"home", "play"}, "musics",
                 Value(makeRecord({{"folder", "data/audio/sounds"},
                                   {"fadeIn", "10"},
                                   {"fadeOut", "10"},
                                   {"alone", "1"},
                                   {"loop", "infinite"}})));
  Value home = play("musics", "home");
  loop().stepFrames(100);
  EXPECT_NEAR(channelVolume(home), 1, 1e-9);
  Value next = play("musics", "play");
  // Starting the second music closes the first because the group plays alone; with a fade-out set
  // it is not cut but fades while the new one rises.
  EXPECT_EQ(home.get("close"), Value(true));
  loop().stepFrames(50);
  // The two fades are a step apart, as the rise takes its first step at the start, so the middle
  // is checked with some tolerance.
  EXPECT_NEAR(channelVolume(home), 0.5, 0.03);
  EXPECT_NEAR(channelVolume(next), 0.5, 0.03);
  loop().stepFrames(50);
  EXPECT_EQ(listedPlays(), std::vector<std::string>{"musics/play/" + next.get("name").toText()});
  EXPECT_NEAR(channelVolume(next), 1, 1e-9);
  // Stopping it by its sound: the music stays listed while it fades out, then ends.
  sound->StopSound({"musics", "play"});
  loop().stepFrames(50);
  EXPECT_EQ(listedPlays().size(), 1u);
  EXPECT_NEAR(channelVolume(next), 0.5, 1e-9);
  // With the 50 frames before, this makes 101, one more than the fade needs.
  loop().stepFrames(51);
  EXPECT_TRUE(listedPlays().empty());
  EXPECT_TRUE(output().playing().empty());
}

TEST_F(SoundControlTest, VolumeTable) {
  struct Case {
    Value soundVolume;
    Value groupVolume;
    Value playVolume;
    double global;
    double expected;
  };
  // Levels do not multiply: each adds its distance from 100, and the sum is held between 0 and
  // 100. So 80, 90 and 90 give 100 - 20 - 10 - 10 = 60, where a product would give 64.8; 50 with a
  // play at 150 gives 100 again, and 30 with 50 gives -20, held at silence.
  const std::vector<Case> cases = {
      {Value(), Value(), Value(), 100, 1},
      {"50", Value(), Value(), 100, 0.5},
      {0, Value(), Value(), 100, 0},  // a sound volume of 0 silences it
      {Value(), 0, 0, 100, 1},        // group and play 0 count as 100
      {Value(), "50", Value(), 100, 0.5},
      {Value(), Value(), 150, 100, 1},  // held at full
      {"50", Value(), 150, 100, 1},
      {Value(), Value(), Value(), 50, 0.5},
      {"80", "90", "90", 100, 0.6},
      {"30", "50", Value(), 100, 0},  // held at silence
  };
  int n = 0;
  for (const auto& c : cases) {
    // Sound and group levels are set when they are declared, so each row gets a group of its own.
    // A level without a value is left out of the options rather than written empty.
    const std::string group = "g" + std::to_string(n++);
    auto groupOptions = makeRecord({{"folder", "data/audio/sounds"}});
    if (!c.groupVolume.isNothing()) groupOptions->put("volume", c.groupVolume);
    sound->NewSoundGroup(group, Value(groupOptions));
    auto soundOptions = makeRecord({});
    if (!c.soundVolume.isNothing()) soundOptions->put("volume", c.soundVolume);
    sound->NewSound(group, "test", "test", Value(soundOptions));
    loop().stepFrame();
    sound->Volume = c.global;
    auto playOptions = makeRecord({});
    if (!c.playVolume.isNothing()) playOptions->put("volume", c.playVolume);
    Value p = play(group, "test", Value(playOptions));
    EXPECT_NEAR(channelVolume(p), c.expected, 1e-9) << group;
    // Every frame: a change of the global level reaches running plays.
    sound->Volume = 100;
    loop().stepFrame();
    // Rows already at 100 must not move. In the one row at 50 the other levels are unset, so
    // raising the global level brings it to full.
    EXPECT_NEAR(channelVolume(p), c.global == 100 ? c.expected : 1, 1e-9) << group;
    sound->StopSound({false});
  }
}

TEST_F(SoundControlTest, VolumeByDistance) {
  registerSounds({"test"});
  auto listener = std::make_shared<platform::MovieClip>();
  auto source = std::make_shared<platform::MovieClip>();
  struct Case {
    double d;
    Value min;
    Value max;
    double expected;
  };
  // The expected values follow 1 - (d + min) / (max + min), held at 0, with 50 and 500 when no
  // limits are given: at 225 that is 1 - 275 / 550 = 0.5, and at 40 with limits 10 and 90 it is 1
  // - 50 / 100 = 0.5.
  const std::vector<Case> cases = {
      {0, Value(), Value(), 1 - 50.0 / 550},  // 90.9 %
      {225, Value(), Value(), 0.5},
      {500, Value(), Value(), 0},
      {1000, Value(), Value(), 0},
      {40, 10, 90, 0.5},
      {0, 0, 0, 1 - 50.0 / 550},  // 0 falls back to the defaults
  };
  for (const auto& c : cases) {
    // Just the source moves, and along x alone, so its x is the distance.
    source->setX(c.d);
    auto distance = makeRecord({{"Element1", listener}, {"Element2", source}});
    if (!c.min.isNothing()) distance->put("min", c.min);
    if (!c.max.isNothing()) distance->put("max", c.max);
    Value p = play("sounds", "test", Value(makeRecord({{"volumeDistance", distance}})));
    EXPECT_NEAR(channelVolume(p), c.expected, 1e-9) << c.d;
    sound->StopSound({false});
  }
  // The volume follows the elements at every frame; one element alone gives silence.
  source->setX(0);
  Value p = play("sounds", "test",
                 Value(makeRecord({{"volumeDistance",
                                    makeRecord({{"Element1", listener}, {"Element2", source}})}})));
  source->setX(225);
  loop().stepFrame();
  EXPECT_NEAR(channelVolume(p), 0.5, 1e-9);
  Value alone = play("sounds", "test",
                     Value(makeRecord({{"volumeDistance", makeRecord({{"Element1", listener}})}})));
  EXPECT_EQ(channelVolume(alone), 0);
}

TEST_F(SoundControlTest, MixerVolumeAndStopAll) {
  registerSounds({"test"});
  Value p = play("sounds", "test");
  // This level is a fraction set on the platform's mixer, not the 0 to 100 level of Volume used
  // above; called without an argument it goes back to 1.
  sound->callMethod("setAllVolume", {0.25});
  EXPECT_EQ(platform::SoundMixer::current().volume(), 0.25);
  sound->SetAllVolume();
  EXPECT_EQ(platform::SoundMixer::current().volume(), 1);
  // The platform stops every channel; the play records are not told.
  sound->StopAllSounds();
  EXPECT_TRUE(output().playing().empty());
  // The list alone therefore does not prove that anything is sounding: here it still holds the
  // play while no channel is left.
  EXPECT_EQ(listedPlays().size(), 1u);
}
