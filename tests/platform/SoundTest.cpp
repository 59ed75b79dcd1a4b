/*
 * Loads, decodes and plays a short tone against a clock the tests drive, so that events, positions
 * and completions can be checked to the millisecond. The first fixture puts the tone into a
 * storage folder and gathers events as text lines in log. A load reports only once the loop is
 * stepped, which takes the clock to 33 ms, and the times expected later build on that. Channels
 * are handed out by the current SoundMixer, whose headless output shows what is playing and how
 * loud. The last test loads the same tone over HTTP.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "net/BoardFixture.h"
#include "platform/net/IoErrorEvent.h"
#include "platform/sound/HeadlessAudioOutput.h"
#include "platform/sound/MpegDecoder.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Function.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {
// 1.5 s of a 440 Hz tone, mono, 8 kHz, 24 kbit/s (frames large enough for the encoder's
// gapless header, so the length is exact), made with
//   sox -n -r 8000 -c 1 -b 16 tone.wav synth 1.5 sine 440 vol 0.5
//   lame --quiet -b 24 -m m --tt tone tone.wav tone.mp3
const std::filesystem::path kToneFile =
    std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3";
}  // namespace

class SoundTest : public RuntimeTest {
 protected:
  SoundTest() {
    // Circuit sounds live in the storage folder.
    std::filesystem::create_directories(audioDir());
    // copy_file makes no folders and fails when the target exists, so the folder comes first and
    // dir() must be new for each test.
    std::filesystem::copy_file(kToneFile, audioDir() / "tone.mp3");
    kTone = (audioDir() / "tone.mp3").string();
  }
  std::filesystem::path audioDir() const { return dir() / "storage" / "ways" / "w1" / "audio"; }
  // Steps the loop once because a load ends on a later turn, so a test that starts here already
  // has 33 ms on its clock.
  std::shared_ptr<Sound> loadedTone() {
    auto s = std::make_shared<Sound>();
    s->load(kTone);
    loop().stepFrame();
    EXPECT_TRUE(s->loaded());
    return s;
  }
  // Makes a listener that logs label@time, followed by the byte counts of a progress event or the
  // text of an error, as in "progress@33 5415/5415". It captures this, so it must not be called
  // after the fixture is gone.
  Value record(const std::string& label) {
    return Value(Function::make1([this, label](const Value& ev) {
      std::string line = label + "@" + std::to_string(rt().clock().getTimer());
      if (auto* p = ev.ptr<ProgressEvent>())
        line += " " + numberToText(p->bytesLoaded) + "/" + numberToText(p->bytesTotal);
      if (auto* e = ev.ptr<ErrorEvent>()) line += " " + e->text;
      log.push_back(line);
    }));
  }
  HeadlessAudioOutput& output() {
    // The cast is unchecked: it holds only while the mixer runs on the headless output.
    return static_cast<HeadlessAudioOutput&>(SoundMixer::current().output());
  }
  std::vector<std::string> log;
  std::string kTone;
};

TEST_F(SoundTest, LoadsAFileOnALaterTurn) {
  auto s = std::make_shared<Sound>();
  for (const char* type : {events::kOpen, events::kProgress, events::kComplete, events::kIoError})
    s->addEventListener(type, record(type));
  s->load(kTone);
  EXPECT_TRUE(log.empty());
  // Until the load has ended the length is 0 and play gives null instead of a channel.
  EXPECT_EQ(s->length(), 0);
  EXPECT_FALSE(s->play());
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"open@33", "progress@33 5415/5415", "complete@33"}));
  EXPECT_EQ(s->bytesLoaded(), 5415);
  EXPECT_EQ(s->bytesTotal(), 5415);
  EXPECT_EQ(s->length(), 1500);
  EXPECT_EQ(s->get("length").toNumber(), 1500);
  EXPECT_EQ(s->data()->rate, 8000);
  EXPECT_EQ(s->data()->channels, 1);
  EXPECT_FALSE(s->trySet("label", Value("x")));  // sounds and channels carry no members
  EXPECT_FALSE(s->play()->trySet("label", Value("x")));
}

TEST_F(SoundTest, LoadFailuresAreIoErrors) {
  // The stream is a temporary, so the file is flushed and closed before a load reads it.
  std::ofstream(audioDir() / "page.mp3") << "<html><body>Not Found</body></html>";
  const std::pair<std::string, std::string> cases[] = {
      {(audioDir() / "missing.mp3").string(),
       "file not found: " + (audioDir() / "missing.mp3").string()},
      {(audioDir() / "page.mp3").string(), "not an MP3 stream"},
  };
  for (const auto& [address, reason] : cases) {
    log.clear();
    auto s = std::make_shared<Sound>();
    s->addEventListener(events::kIoError, record("ioError"));
    s->addEventListener(events::kComplete, record("complete"));
    s->load(address);
    loop().stepFrame();
    ASSERT_EQ(log.size(), 1u) << address;
    // The line begins with label and time, as in "ioError@33 "; cutting after the first space
    // leaves the bare message.
    EXPECT_EQ(log[0].substr(log[0].find(' ') + 1), "Sound: cannot load " + address + ": " + reason);
    EXPECT_FALSE(s->loaded());
  }
  EXPECT_TRUE(traces().empty());  // handled errors are not traced
  auto unheard = std::make_shared<Sound>();
  const std::string missing = (audioDir() / "missing.mp3").string();
  // With no ioError listener the same message goes to the traces instead.
  unheard->load(missing);
  loop().stepFrame();
  EXPECT_EQ(traces(), std::vector<std::string>{"Sound: cannot load " + missing +
                                               ": file not found: " + missing});
  // A load dropped by close() reports nothing.
  auto closed = std::make_shared<Sound>();
  closed->addEventListener(events::kComplete, record("late"));
  closed->load(kTone);
  closed->close();
  loop().stepFrames(2);
  EXPECT_FALSE(closed->loaded());
  // rfind from position 0 matches only at the start of a line, so this counts what the closed
  // sound's listener logged.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("late", 0) == 0; }),
            0);
}

TEST_F(SoundTest, DecodesTheToneFromAnyPosition) {
  auto s = loadedTone();
  auto d = MpegDecoder::open(*s->data());
  ASSERT_TRUE(d);
  // Room for more than the whole tone, so the read stops at its end: 1.5 s at 8000 a second is
  // 12000 frames, of one sample each in mono.
  std::vector<std::int16_t> pcm(20000);
  const std::size_t frames = d->read(pcm.data(), pcm.size());
  EXPECT_EQ(frames, static_cast<std::size_t>(s->data()->frames));
  EXPECT_EQ(frames, 12000u);
  // 440 Hz: about 880 zero crossings a second, in the middle second.
  int crossings = 0;
  // Counts sign changes over 8000 samples, one second, from 0.25 s on; each of the 440 periods
  // crosses zero twice.
  for (std::size_t i = 2000; i < 2000 + 8000; ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
  EXPECT_NEAR(crossings, 880, 10);
  int peak = 0;
  for (std::size_t i = 2000; i < 3000; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  // The tone was made at half volume: 0.5 * 32768 = 16384, with some room for coding loss.
  EXPECT_NEAR(peak, 16384, 2000);
  ASSERT_TRUE(d->seekMs(1000));
  // From 1000 ms on, 500 ms are left, which is 4000 frames.
  EXPECT_NEAR(static_cast<double>(d->read(pcm.data(), pcm.size())), 4000, 2);
}

TEST_F(SoundTest, PositionRunsWithTheClockFromTheStart) {
  auto s = loadedTone();
  auto c = s->play(500);
  ASSERT_TRUE(c);
  // The position counts from the start of the sound, not from the call of play, so it begins at
  // the offset given.
  EXPECT_EQ(c->position(), 500);
  loop().stepFrames(15);  // 15 frames at 30 fps
  EXPECT_NEAR(c->position(), 1000, 1e-6);
  EXPECT_NEAR(c->get("position").toNumber(), 1000, 1e-6);
  EXPECT_EQ(SoundMixer::current().channelsInUse(), 1);
}

TEST_F(SoundTest, CompletesAtTheEndAndKeepsItsPosition) {
  auto s = loadedTone();
  loop().advanceTime(100);
  auto c = s->play();
  c->addEventListener(events::kSoundComplete, record("soundComplete"));
  // One millisecond short of the end, to show that completion does not come early.
  loop().advanceTime(1499);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(c->position(), 1499, 1e-6);
  loop().advanceTime(1);
  // 33 ms for the load, 100 before play and 1500 of sound make 1633.
  EXPECT_EQ(log, std::vector<std::string>{"soundComplete@1633"});
  EXPECT_FALSE(c->playing());
  loop().stepFrames(10);
  EXPECT_EQ(c->position(), 1500);  // stays at the end, frame after frame
  EXPECT_EQ(SoundMixer::current().channelsInUse(), 0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(SoundTest, LoopsGoBackToTheStartPosition) {
  auto s = loadedTone();
  auto c = s->play(1000, 2);  // three times the last 500 ms
  c->addEventListener(events::kSoundComplete, record("soundComplete"));
  loop().advanceTime(600);
  // 600 ms is one pass of 500 and 100 into the second: 1000 + 100.
  EXPECT_NEAR(c->position(), 1100, 1e-6);
  loop().advanceTime(400);
  // After 1000 ms two passes are done and the third is at its start.
  EXPECT_NEAR(c->position(), 1000, 1e-6);
  loop().advanceTime(499);
  EXPECT_TRUE(log.empty());
  loop().advanceTime(1);
  // Three passes of 500 ms after the 33 ms of the load; the passes in between report no
  // completion.
  EXPECT_EQ(log, std::vector<std::string>{"soundComplete@1533"});
  // A start past the end completes on a later turn at the end.
  auto late = s->play(5000);
  late->addEventListener(events::kSoundComplete, record("late"));
  // The start of 5000 is held to the length of the sound.
  EXPECT_EQ(late->position(), 1500);
  loop().stepFrame();
  EXPECT_EQ(log.back(), "late@1533");
}

TEST_F(SoundTest, StopKeepsThePositionAndReportsNothing) {
  auto s = loadedTone();
  auto c = s->play();
  c->addEventListener(events::kSoundComplete, record("soundComplete"));
  loop().advanceTime(400);
  c->callMethod("stop");
  // Longer than the 1100 ms that were left, so a completion still pending would show in the log.
  loop().advanceTime(2000);
  EXPECT_EQ(c->position(), 400);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SoundMixer::current().channelsInUse(), 0);
  EXPECT_TRUE(output().playing().empty());
}

TEST_F(SoundTest, ThirtyTwoChannelsThenNone) {
  auto s = loadedTone();
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < SoundMixer::kChannels; ++i) channels.push_back(s->play());
  EXPECT_EQ(std::count(channels.begin(), channels.end(), nullptr), 0);
  // With every channel taken play gives no channel, and the call by name turns that into a null
  // value.
  EXPECT_EQ(s->play(), nullptr);
  EXPECT_TRUE(s->callMethod("play").isNull());
  // One stop frees one place: the next play gets it and the one after finds none.
  channels[7]->stop();
  auto again = s->play();
  ASSERT_TRUE(again);
  EXPECT_EQ(s->play(), nullptr);
  // stopAll frees every channel; none reports its completion.
  for (auto& c : channels) c->addEventListener(events::kSoundComplete, record("soundComplete"));
  loop().advanceTime(200);
  SoundMixer::current().stopAll();
  EXPECT_EQ(SoundMixer::current().channelsInUse(), 0);
  loop().advanceTime(3000);
  EXPECT_TRUE(log.empty());
  // The channel had run 200 ms when stopAll came, and 3000 ms later it still says so.
  EXPECT_EQ(channels[0]->position(), 200);
  EXPECT_TRUE(s->play());
}

TEST_F(SoundTest, ChannelAndGlobalVolume) {
  auto s = loadedTone();
  SoundTransform quiet(0.4, -0.5);
  auto a = s->play(0, 0, &quiet);
  auto b = s->play();
  SoundMixer::current().setVolume(0.5);
  auto playing = output().playing();
  ASSERT_EQ(playing.size(), 2u);
  // The volume heard is the channel's times the mixer's, 0.4 * 0.5 = 0.2, while pan passes
  // unchanged. Entries stand in the order of the play calls.
  EXPECT_DOUBLE_EQ(playing[0].volume, 0.2);
  EXPECT_DOUBLE_EQ(playing[0].pan, -0.5);
  EXPECT_DOUBLE_EQ(playing[1].volume, 0.5);
  // Reading a transform gives a copy; setting it applies.
  auto t = b->soundTransform();
  t->volume = 0.1;
  EXPECT_DOUBLE_EQ(output().playing()[1].volume, 0.5);
  b->set("soundTransform", Value(t));
  // 0.1 * 0.5 = 0.05: the new transform reaches a channel that is already playing.
  EXPECT_DOUBLE_EQ(output().playing()[1].volume, 0.05);
  // The mixer's transform holds the global volume alone, whatever the channels were set to.
  EXPECT_DOUBLE_EQ(SoundMixer::current().soundTransform()->volume, 0.5);
}

class SoundHttpTest : public testing_support::BoardTest {};

TEST_F(SoundHttpTest, LoadsFromTheBoardAndReportsFaults) {
  std::ifstream in(kToneFile, std::ios::binary);
  writeFile(boardDir() / "ways" / "tone.mp3", std::string(std::istreambuf_iterator<char>(in), {}));
  auto s = std::make_shared<Sound>();
  testing_support::EventLog events(*s);
  s->load(url("/ways/tone.mp3"));
  // The answer comes over HTTP, so the loop is pumped until the load ends, not stepped a fixed
  // number of times.
  ASSERT_TRUE(pump([&] { return events.ended(); }));
  // How many progress events come is left open; only the last must carry the full count.
  EXPECT_EQ(events.without("progress"), (std::vector<std::string>{"open", "complete"}));
  EXPECT_EQ(events.only("progress").back(), "progress 5415/5415");
  EXPECT_EQ(s->length(), 1500);
  ASSERT_TRUE(s->play(1000));

  // The fault answers for this path, so no file is written for it.
  server().setFault("/ways/gone.mp3", board::Fault{.status = 404});
  auto gone = std::make_shared<Sound>();
  testing_support::EventLog goneEvents(*gone);
  gone->load(url("/ways/gone.mp3"));
  ASSERT_TRUE(pump([&] { return goneEvents.ended(); }));
  EXPECT_EQ(goneEvents.lines().back(), "ioError status 404");
  // Only the start of the message is fixed; the reason after the address is left open.
  EXPECT_EQ(goneEvents.lastError().rfind("Sound: cannot load " + url("/ways/gone.mp3") + ": ", 0),
            0u);
  EXPECT_FALSE(gone->loaded());
}
