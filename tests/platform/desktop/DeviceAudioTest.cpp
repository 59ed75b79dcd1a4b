/*
 * Plays a short tone through the GStreamer output against the real clock and checks how long it
 * takes, how its position moves and that its end is reported. The fixture puts the tone in a
 * temporary package folder and builds a runtime on it. A test opens an output and hands it to the
 * SoundMixer before it plays, then pumps the runtime's loop until the completion event arrives.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/desktop/DeviceAudioOutput.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Function.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {
// 1.5 s of a 440 Hz tone generated with sox and encoded with lame (see SoundTest).
const std::filesystem::path kTone = std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3";
}  // namespace

// The GStreamer output on its silent sink, which plays in real time as a device would.
class DeviceAudioTest : public ::testing::Test {
 protected:
  DeviceAudioTest() {
    RuntimeSettings s = RuntimeSettings::forTests(temp.path());
    // The sink plays in real time and the test measures how long that takes, so the runtime needs
    // the real clock.
    s.virtualClock = false;
    std::filesystem::create_directories(s.packageDir);
    std::filesystem::copy_file(kTone, s.packageDir / "tone.mp3");
    rt = std::make_unique<Runtime>(s);
    rt->trace().startCapture();
  }
  // Loading may end on a later turn of the loop, so the loop is pumped until the sound is ready to
  // play.
  std::shared_ptr<Sound> tone() {
    auto s = std::make_shared<Sound>();
    s->load("tone.mp3");
    EXPECT_TRUE(rt->loop().pumpUntil([&] { return s->loaded(); }));
    return s;
  }
  // Declared before the runtime and so destroyed after it: the folder is still there while the
  // runtime shuts down.
  testing_support::TempDir temp;
  std::unique_ptr<Runtime> rt;
};

TEST_F(DeviceAudioTest, ToneIsPlayedInRealTimeWithItsPositionAdvancing) {
  auto output = DeviceAudioOutput::open("null");
  auto* device = dynamic_cast<DeviceAudioOutput*>(output.get());
  ASSERT_TRUE(device) << "GStreamer is there";
  EXPECT_EQ(device->playing(), "null");
  rt->get<SoundMixer>().setOutput(output);
  auto sound = tone();
  auto channel = sound->play();
  ASSERT_TRUE(channel);
  bool complete = false;
  channel->addEventListener(events::kSoundComplete,
                            Value(Function::make1([&](const Value&) { complete = true; })));
  const double started = rt->clock().now();
  std::vector<double> positions;
  ASSERT_TRUE(rt->loop().pumpUntil(
      [&] {
        // A position is noted when it differs from the last one, so the length of the list counts
        // steps forward and not turns of the loop.
        if (positions.empty() || positions.back() != channel->position())
          positions.push_back(channel->position());
        return complete;
      },
      10000));
  // The tone lasts 1500 ms; the lower bound of 1450 allows 50 ms of slack in the timing.
  const double took = rt->clock().now() - started;
  // Heard to the end, no sooner than the tone lasts, and not long after.
  EXPECT_GE(took, 1450);
  EXPECT_LT(took, 4000);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_GT(positions.size(), 10u) << "the position follows the playing, not only its end";
  EXPECT_DOUBLE_EQ(channel->position(), 1500);
  EXPECT_EQ(rt->get<SoundMixer>().channelsInUse(), 0);
  // Once the sound has ended, both the mixer's channel and the device's voice must have been given
  // back.
  EXPECT_EQ(device->mixer().voiceCount(), 0u);
}

TEST_F(DeviceAudioTest, WithoutADeviceSoundPlaysSilentlyWithATrace) {
  auto output = DeviceAudioOutput::open("auto");
  auto* device = dynamic_cast<DeviceAudioOutput*>(output.get());
  ASSERT_TRUE(device);
  // Taken right after open(), so that a line found here comes from choosing the sink and not from
  // loading or playing.
  const auto lines = rt->trace().takeCapturedAndRestart();
  if (device->playing() == "device") {
    EXPECT_TRUE(lines.empty());
    GTEST_SKIP() << "this machine has an audio device";
  }
  EXPECT_EQ(device->playing(), "null");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("sound: no audio device (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("); sounds play silently"), std::string::npos) << lines[0];
  // Silent, but a channel still runs to its end.
  rt->get<SoundMixer>().setOutput(output);
  // Starting at 1200 ms of a 1500 ms tone leaves about 300 ms to play, well within the 5000 ms
  // allowed.
  auto channel = tone()->play(1200);
  ASSERT_TRUE(channel);
  bool complete = false;
  channel->addEventListener(events::kSoundComplete,
                            Value(Function::make1([&](const Value&) { complete = true; })));
  EXPECT_TRUE(rt->loop().pumpUntil([&] { return complete; }, 5000));
}
