// The sound manager's per-frame work: a frame with a registry of 40 sounds in 4 groups and
// every channel of the mixer taken by a fading, looping play, against a bare frame of the
// same runtime; and one play started and stopped.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kaLIpe/Media/SoundProcess.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Record.h"

using platform::makeRecord;
using platform::Value;

namespace {

// Puts a root clip on the stage of a fresh runtime. The sound manager is created by fill() only,
// so the bare reference frame runs with the same runtime and clip but without a manager.
struct Fixture {
  Fixture() {
    auto settings = platform::RuntimeSettings::forTests(folder);
    const auto sounds = settings.packageDir / "ORV" / "data" / "audio" / "sounds";
    std::filesystem::create_directories(sounds);
    // The folder has a fixed name, so a run that was cut short may have left the file behind;
    // overwriting keeps the copy from failing then.
    std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3",
                               sounds / "tone.mp3",
                               std::filesystem::copy_options::overwrite_existing);
    runtime = std::make_unique<platform::Runtime>(settings);
    root->setIsRoot(true);
    platform::Stage::current().addChild(root);
  }
  ~Fixture() {
    // The order matters: the manager is released first, the clip leaves the stage while a runtime
    // still provides one, and the folder is deleted once the runtime is gone.
    manager.reset();
    platform::Stage::current().removeChild(root);
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // 40 sounds in 4 groups, loaded.
  void fill() {
    manager = kaLIpe::SoundProcess::create(Value(root));
    manager->rootLink = "ORV";
    for (int g = 0; g < 4; ++g) {
      const std::string group = "group" + std::to_string(g);
      manager->NewSoundGroup(
          group, Value(makeRecord(
                     {{"folder", "data/audio/sounds"}, {"fadeIn", "10"}, {"loop", "infinite"}})));
      // The names s0 to s9 repeat in each group, so a sound is identified by group and name
      // together. All 40 use the same tone file.
      for (int s = 0; s < 10; ++s)
        manager->NewSound(group, "s" + std::to_string(s), "tone", Value::null());
    }
    // One frame passes here, so callers begin to measure after the frame that follows the
    // registration.
    runtime->loop().stepFrame();
  }
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "sound-bench";
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  std::shared_ptr<kaLIpe::SoundProcess> manager;
};

void BM_Frame_ThirtyTwoFadingPlays(benchmark::State& state) {
  Fixture f;
  f.fill();
  // Channel 13 gets group1 and s3. The pairs repeat every 20 channels, so channel 20 asks for
  // group0 and s0 again.
  for (int i = 0; i < platform::SoundMixer::kChannels; ++i)
    f.manager->PlaySound("group" + std::to_string(i % 4), "s" + std::to_string(i % 10));
  for (auto _ : state) f.runtime->loop().stepFrame();
  // Read after the loop, so the report shows how many channels were still taken at the end.
  state.counters["plays"] = platform::SoundMixer::current().channelsInUse();
}
BENCHMARK(BM_Frame_ThirtyTwoFadingPlays)->Unit(benchmark::kMicrosecond);

void BM_Frame_Bare_Reference(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.runtime->loop().stepFrame();
}
BENCHMARK(BM_Frame_Bare_Reference)->Unit(benchmark::kMicrosecond);

void BM_PlayAndStop(benchmark::State& state) {
  Fixture f;
  f.fill();
  // The name "p" given here is the one StopSound uses below to pick out this play.
  const Value options = Value(makeRecord({{"name", "p"}}));
  for (auto _ : state) {
    Value play = f.manager->PlaySound("group0", "s0", options);
    f.manager->StopSound({"group0", "s0", "p", false});
    benchmark::DoNotOptimize(play);
  }
}
BENCHMARK(BM_PlayAndStop)->Unit(benchmark::kMicrosecond);

}  // namespace
