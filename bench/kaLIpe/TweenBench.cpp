// The frame tween: 200 clips each moved by one tween of 30 frames on two properties; the
// cost of one frame of the loop while they all run (the tweens are started outside the
// timing, again after each round of 30 frames), and the cost of starting them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Record.h"

namespace {

using platform::Value;

constexpr int kTweens = 200;
constexpr int kFrames = 30;

// A runtime, a toolkit object and the clips on the stage.
struct Scene {
  Scene()
      : rt(platform::RuntimeSettings::forTests(std::filesystem::temp_directory_path() /
                                               "guide-bench-tween")),
        root(std::make_shared<platform::MovieClip>()) {
    auto& stage = platform::Stage::of(rt);
    root->setIsRoot(true);
    stage.addChild(root);
    misc = kaLIpe::MiscTools::create(Value(root));
    for (int i = 0; i < kTweens; ++i) {
      auto c = std::make_shared<platform::MovieClip>();
      root->addChild(c);
      clips.push_back(c);
    }
  }
  // Every clip goes to the other side and back along alternating curves.
  void startAll(const char* curve = nullptr) {
    for (int i = 0; i < kTweens; ++i) {
      const double to = clips[i]->x() > 0 ? 0 : 300;
      misc->Next("slide", Value(clips[i]),
                 Value(platform::makeRecord({{"x", to}, {"alpha", to > 0 ? 0.5 : 1}})), kFrames,
                 curve ? curve : (i % 2 ? "Natural" : "Deceleration"));
    }
  }

  platform::Runtime rt;
  std::shared_ptr<platform::MovieClip> root;
  std::shared_ptr<kaLIpe::MiscTools> misc;
  std::vector<std::shared_ptr<platform::MovieClip>> clips;
};

void BM_TweenFrame200(benchmark::State& state) {
  Scene scene;
  int frame = kFrames + 1;
  for (auto _ : state) {
    if (frame > kFrames) {
      state.PauseTiming();
      scene.startAll();
      frame = 0;
      state.ResumeTiming();
    }
    scene.rt.loop().stepFrame();
    ++frame;
  }
  state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_TweenFrame200)->Unit(benchmark::kMicrosecond);

void BM_TweenStart200(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.startAll("Natural");
}
BENCHMARK(BM_TweenStart200)->Unit(benchmark::kMicrosecond);

}  // namespace
