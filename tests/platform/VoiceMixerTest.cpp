/*
 * Drives VoiceMixer without a sound device: voices are started, blocks are mixed into a plain
 * buffer, and the number of frames already heard is set by hand through setPlayed. Mixed and
 * played frames are two separate clocks, so position and takeEnded answer for what was heard while
 * the samples show what was mixed. Frames have to be mixed before setPlayed can move a position
 * over them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sound/MpegDecoder.h"
#include "platform/sound/VoiceMixer.h"

using namespace platform;

namespace {
// 1.5 s of a 440 Hz tone at half scale, mono, 8 kHz (see SoundTest).
std::shared_ptr<const SoundData> tone() {
  std::ifstream in(std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3", std::ios::binary);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
  auto data = MpegDecoder::probe(bytes);
  EXPECT_TRUE(data);
  return data ? std::make_shared<const SoundData>(*data) : nullptr;
}

AudioOutput::Voice voice(double startMs = 0, int loops = 0, double volume = 1, double pan = 0) {
  AudioOutput::Voice v;
  v.data = tone();
  v.startMs = startMs;
  v.loops = loops;
  v.volume = volume;
  v.pan = pan;
  return v;
}

// Mixes `frames` output frames in device-sized blocks; answers the stereo samples.
std::vector<std::int16_t> mixFrames(VoiceMixer& m, std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  // The last block is cut to what is left: 20000 frames are 19 blocks of 1024 and one of 544. Left
  // and right samples alternate, hence the factor of two in the offset.
  for (std::size_t at = 0; at < frames; at += 1024)
    m.mix(out.data() + at * 2, std::min<std::size_t>(1024, frames - at));
  return out;
}

// Largest magnitude on one side, 0 for left and 1 for right, with the frame `to` left out.
// Widening to int first makes room for 32768, the magnitude of the lowest 16-bit sample.
int peak(const std::vector<std::int16_t>& s, int side, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < to; ++i)
    p = std::max(p, std::abs(static_cast<int>(s[i * 2 + static_cast<std::size_t>(side)])));
  return p;
}
}  // namespace

// At the sound's own rate one output frame is one sound frame: 8 frames a millisecond.
TEST(VoiceMixerTest, PositionsAndEndsFollowThePlayedFrames) {
  struct Case {
    double startMs;
    int loops;
    std::vector<std::pair<std::int64_t, double>> playedToPosition;
    std::int64_t endFrame;  // output frames after the last one heard
  };
  // The tone has 12000 frames. Starting at 500 ms skips 4000 of them, so 8000 are left and frame
  // 2000 is heard at 500 + 2000 / 8 = 750 ms. A loop goes back to startMs and not to zero: with
  // one loop, position 500 returns at frame 8000 and the end moves to 16000.
  const Case cases[] = {
      {0, 0, {{0, 0}, {4000, 500}, {11999, 1499.875}}, 12000},
      {500, 0, {{0, 500}, {2000, 750}}, 8000},
      {500, 1, {{2000, 750}, {8000, 500}, {10000, 750}}, 16000},
  };
  for (const Case& c : cases) {
    VoiceMixer m(8000);
    ASSERT_TRUE(m.start(3, voice(c.startMs, c.loops)));
    mixFrames(m, 20000);
    for (const auto& [played, position] : c.playedToPosition) {
      m.setPlayed(played);
      EXPECT_DOUBLE_EQ(m.position(3), position) << c.startMs << "/" << c.loops << " @" << played;
    }
    m.setPlayed(c.endFrame - 1);
    EXPECT_TRUE(m.takeEnded().empty()) << "mixed to the end is not yet heard to the end";
    m.setPlayed(c.endFrame);
    EXPECT_DOUBLE_EQ(m.position(3), 1500);
    EXPECT_EQ(m.takeEnded(), std::vector<int>{3});
    EXPECT_FALSE(m.has(3));
  }
}

TEST(VoiceMixerTest, AVoiceStartsAtTheNextBlockAndPlayedNeverRunsAheadOfMixed) {
  VoiceMixer m(8000);
  mixFrames(m, 3000);
  m.setPlayed(1000);
  ASSERT_TRUE(m.start(1, voice()));
  EXPECT_EQ(m.position(1), 0) << "not heard before the frames mixed so far are played";
  m.setPlayed(3000);
  EXPECT_EQ(m.position(1), 0);
  mixFrames(m, 800);
  // Only 3800 frames are mixed, so the count is held there. The voice began at frame 3000 and has
  // been heard for 800 frames, or 100 ms.
  m.setPlayed(100000);
  EXPECT_EQ(m.mixed(), 3800);
  EXPECT_DOUBLE_EQ(m.position(1), 100);
  m.setPlayed(10);
  EXPECT_DOUBLE_EQ(m.position(1), 100) << "played frames never go back";
}

TEST(VoiceMixerTest, VolumePanAndMasterScaleEachSide) {
  struct Case {
    double volume, pan, master;
    double left, right;  // peak as a share of the tone's own
  };
  // Pan lowers the side it moves away from and leaves the other at full level: -0.5 keeps left at
  // 1 and halves right.
  const Case cases[] = {
      {1, 0, 1, 1, 1},      {0.5, 0, 1, 0.5, 0.5},    {1, 1, 1, 0, 1},
      {1, -0.5, 1, 1, 0.5}, {1, 0, 0.25, 0.25, 0.25}, {0, 0, 1, 0, 0},
  };
  int own = 0;
  for (const Case& c : cases) {
    VoiceMixer m(44100);
    m.setMasterVolume(c.master);
    ASSERT_TRUE(m.start(0, voice(0, 0, c.volume, c.pan)));
    const auto s = mixFrames(m, 22050);
    // The first case plays at full gain and gives the reference for the later ones.
    if (own == 0) own = peak(s, 0, 4410, 22050);
    EXPECT_NEAR(peak(s, 0, 4410, 22050), own * c.left, 2) << c.volume << " " << c.pan;
    EXPECT_NEAR(peak(s, 1, 4410, 22050), own * c.right, 2) << c.volume << " " << c.pan;
  }
  EXPECT_NEAR(own, 16384, 2000) << "the tone is at half scale";
  // Resampled to 44.1 kHz the tone keeps its pitch: about 880 zero crossings a second.
  VoiceMixer m(44100);
  ASSERT_TRUE(m.start(0, voice()));
  const auto s = mixFrames(m, 66150);
  int crossings = 0;
  // Looks at one second of sound from frame 11025 on; 440 periods with two crossings each make
  // 880.
  for (std::size_t i = 11025 + 1; i < 11025 + 44100; ++i)
    crossings += (s[(i - 1) * 2] < 0) != (s[i * 2] < 0);
  EXPECT_NEAR(crossings, 880, 10);
  // A gain change reaches a running voice; a stopped voice leaves silence.
  m.setGain(0, 1, 1);
  EXPECT_EQ(peak(mixFrames(m, 2048), 0, 0, 2048), 0);
  m.stop(0);
  EXPECT_EQ(peak(mixFrames(m, 2048), 1, 0, 2048), 0);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(VoiceMixerTest, VoicesAddAndClipInsteadOfWrapping) {
  VoiceMixer m(8000);
  for (int id = 0; id < 3; ++id) ASSERT_TRUE(m.start(id, voice()));
  const auto s = mixFrames(m, 8000);
  // Three half-scale tones stay beyond full scale for almost half of each period.
  const auto clipped =
      std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v == 32767 || v == -32768; });
  EXPECT_GT(clipped, static_cast<long>(s.size() * 4 / 10));
  std::string error;
  AudioOutput::Voice broken;
  broken.data = std::make_shared<const SoundData>();
  EXPECT_FALSE(m.start(9, broken, &error));
  EXPECT_FALSE(error.empty());
}
