// Marking and laying out a screen of 200 clips: the marking walk at start, then the first
// opening that lays every marked clip out (sizes, positions, states, conditionals, text).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "plug/ResponsiveTools.h"

using platform::MovieClip;
using platform::Value;

namespace {

// 20 lines of 10 clips: each line has a background, a title with a text field, an icon
// with two states and seven cells, each kind matching its own entry.
const char* kDesign = R"x(<scene>
    <line width="100%" height="60" position="0,10%" align="left-top"/>
    <back width="100%" height="100%" gyzmo="center-center" align="center-center" position="0,0"/>
    <title textSize="18" textStyle="bold" textColor="203040" position="20,10" target="parent"/>
    <icon size="40" align="right-center" position="10,0" target="parent" state="open">
      <stateopen size="40" align="right-center" position="10,0"/>
      <stateclose size="0" align="right-center" position="-40,0"/>
    </icon>
    <cell width="9%" height="40" position="5%,10">
      <wide conditional="1000)" width="8%"/>
      <narrow conditional="(600" width="12%"/>
    </cell>
  </scene>)x";

// The filled rectangle gives the clip drawn content of w by h before it joins its parent.
std::shared_ptr<MovieClip> box(const std::string& name, double w, double h,
                               const std::shared_ptr<MovieClip>& parent) {
  auto clip = std::make_shared<MovieClip>();
  clip->setName(name);
  clip->graphics().beginFill(0x808080);
  clip->graphics().drawRect(0, 0, w, h);
  clip->graphics().endFill();
  parent->addChild(clip);
  return clip;
}

// Each of the 20 lines adds ten clips: the line itself, a background, a title, an icon and six
// cells, so 200 in all. The section and the text fields come on top of that number.
std::shared_ptr<MovieClip> screenOf200(const std::shared_ptr<MovieClip>& parent) {
  auto section = std::make_shared<MovieClip>();
  section->setName("SectionHome");
  parent->addChild(section);
  for (int l = 0; l < 20; ++l) {
    auto line = box("_Line", 600, 60, section);
    box("_Back", 600, 60, line);
    auto title = box("_Title", 200, 30, line);
    auto field = std::make_shared<platform::TextField>();
    field->setText("Circuit " + std::to_string(l));
    title->addChild(field);
    box("_Icon", 64, 64, line);
    // Even c gives "_Cell_" and odd c gives "_Cell", so each line holds three clips of either
    // name.
    for (int c = 0; c < 6; ++c) box("_Cell" + std::string(c % 2 ? "" : "_"), 50, 40, line);
  }
  return section;
}

// Sets up what both benchmarks share: a runtime, a root clip on the stage, a scene under it and an
// engine with the design loaded. The runtime comes first because the stage and the clips are used
// after it exists.
struct Fixture {
  Fixture() {
    folder = std::filesystem::temp_directory_path() / "plug-bench";
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeSettings::forTests(folder));
    root = std::make_shared<MovieClip>();
    root->setIsRoot(true);
    platform::Stage::current().addChild(root);
    scene = std::make_shared<MovieClip>();
    root->addChild(scene);
    engine = plug::ResponsiveTools::create(Value(scene));
    engine->isForced = true;
    engine->setScreenSize(640, 960, 1, true);
    // The last argument is the scale against the first size: 1280 / 640 and 1920 / 960 both give
    // 2.
    engine->setScreenSize(1280, 1920, 2);
    // Stored under "home", the name that the benchmarks pass as "design" when they call
    // buildDesign.
    engine->setDesign_load(engine->XMLToObject(Value(kDesign)), Value::null(), "home");
  }
  ~Fixture() {
    // Reset by hand because members are otherwise destroyed after this body, when the folder would
    // already be removed. The engine and clips go before the runtime, and the runtime before its
    // folder.
    engine.reset();
    root.reset();
    scene.reset();
    runtime.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<MovieClip> root, scene;
  std::shared_ptr<plug::ResponsiveTools> engine;
};

void BM_MarkAndLayOut200Clips(benchmark::State& state) {
  Fixture f;
  double handled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new section for each iteration, so marking and layout meet clips they have not handled
    // before. Building it falls in the paused part.
    auto section = screenOf200(f.scene);
    state.ResumeTiming();
    f.engine->buildDesign(Value(section),
                          Value(platform::makeRecord({{"design", "home"}, {"calibrate", true}})));
    // Overwritten each time, so the "clips" counter shows what the last iteration returned.
    handled = f.engine->totalApplyDesign(Value(section), true);
    state.PauseTiming();
    // Takes the section off the scene and empties the engine's list, so that clips do not pile up
    // from one iteration to the next.
    f.scene->removeChild(section);
    f.engine->listElement->clear();
    f.runtime->loop().stepFrames(3);  // the layouts' ends
    state.ResumeTiming();
  }
  state.counters["clips"] = handled;
}
BENCHMARK(BM_MarkAndLayOut200Clips)->Unit(benchmark::kMillisecond);

// The marking walk alone, as it runs for every screen at start.
void BM_Mark200Clips(benchmark::State& state) {
  Fixture f;
  // One section serves the whole loop, so iterations after the first walk clips that were already
  // marked.
  auto section = screenOf200(f.scene);
  for (auto _ : state)
    f.engine->buildDesign(Value(section),
                          Value(platform::makeRecord({{"design", "home"}, {"calibrate", true}})));
}
BENCHMARK(BM_Mark200Clips)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main for the benchmark program. The BENCHMARK lines register themselves through static
// objects, so one such line serves every file linked in; a second would define main twice.
BENCHMARK_MAIN();
