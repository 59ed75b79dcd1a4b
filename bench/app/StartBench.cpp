// The guide's start on the headless host from a stored configuration (frames back to back
// on the virtual clock; the board's server does not answer, so the stored copy is used),
// beside the load of the graphics movie alone; and one frame of a slide between two full
// scenes drawn at 768 x 1024, beside a frame of one of them at rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "HeadlessGuide.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "plug/SceneInterface.h"
#include "support/Counted.h"
#include "support/Turns.h"

using orv::ORVCore;

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(GUIDE_SOURCE_DIR) / "data" / "ORV";
// A loopback port nothing listens on: the configuration request is refused at once.
const char* kNoBoard = "http://127.0.0.1:9";

struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("guide-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(path / "package");
    fs::create_directory_symlink(kData, path / "package" / "ORV");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

bool started() {
  auto core = ORVCore::instance();
  return core && ORVCore::isOpenAndActivated() && !kaLIpe::displayOf(ORVCore::splash())->parent();
}

std::unique_ptr<orv::HeadlessGuide> startGuide(platform::Runtime& rt, int width, int height) {
  orv::HeadlessGuide::Options options;
  options.width = width;
  options.height = height;
  options.board = kNoBoard;
  auto guide = std::make_unique<orv::HeadlessGuide>(rt, options);
  guide->start();
  guide->runUntil(started, 600);
  return guide;
}

void BM_StartToFirstScene_StoredConfiguration(benchmark::State& state) {
  Folder folder;
  const auto settings = platform::RuntimeSettings::forTests(folder.path);
  {
    platform::Runtime first(settings);
    first.get<platform::KeyValueStore>().write("actualLanguage", platform::Value("fr"));
    auto guide = startGuide(first, 375, 667);
    if (!started()) state.SkipWithError("the first start did not end");
  }
  int frames = 0;
  for (auto _ : state) {
    platform::Runtime rt(settings);
    auto guide = startGuide(rt, 375, 667);
    if (!started()) state.SkipWithError("the start did not end");
    frames = guide->host().frame();
    guide.reset();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstScene_StoredConfiguration)->Unit(benchmark::kMillisecond);

void BM_GraphicsMovieLoadAlone(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    platform::Runtime rt(platform::RuntimeSettings::forTests(folder.path));
    auto movie = platform::MovieFile::read(kData / "data" / "graphics" / "Scene.gmovie");
    if (!movie.ok()) state.SkipWithError("the graphics movie cannot be read");
    benchmark::DoNotOptimize(platform::MovieDomain::of(rt).admit(movie.library, rt));
  }
}
BENCHMARK(BM_GraphicsMovieLoadAlone)->Unit(benchmark::kMillisecond);

// A scene's content: 60 cards (a shape, a title and a line of text each).
void fill(platform::DisplayObjectContainer& holder, std::uint32_t colour) {
  for (int i = 0; i < 60; ++i) {
    auto card = std::make_shared<platform::Sprite>();
    card->setX(24 + (i % 2) * 304);
    card->setY(130 + (i / 2) * 80);
    auto back = std::make_shared<platform::Shape>();
    back->graphics().beginFill(colour);
    back->graphics().drawRoundRect(0, 0, 288, 72, 16);
    card->addChild(back);
    for (int line = 0; line < 2; ++line) {
      auto text = std::make_shared<platform::TextField>();
      text->setText(line ? "Étape " + std::to_string(i + 1) : "La porte Saint-Jean");
      text->setX(12);
      text->setY(6 + line * 32);
      text->setWidth(260);
      card->addChild(text);
    }
    holder.addChild(card);
  }
}

// The guide at 768 x 1024 on its home scene, the home and circuit scenes each filled with
// 60 cards, every frame rendered as on a device. Slides go from one scene to the other and
// back, each from rest (the bars' own slides ended); a few are made first, so that what is
// measured is the usual frame.
struct TwoFullScenes {
  explicit TwoFullScenes(benchmark::State& state)
      : rt(platform::RuntimeSettings::forTests(folder.path)) {
    rt.get<platform::KeyValueStore>().write("actualLanguage", platform::Value("fr"));
    guide = startGuide(rt, 768, 1024);
    if (!started()) {
      state.SkipWithError("the guide did not start");
      return;
    }
    core = ORVCore::instance();
    for (const char* name : {"home", "way"}) {
      auto section = core->listSceneByName->at(name).as<plug::SceneInterface>()->section;
      auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
          section->getChildByName("_Scene"));
      fill(*holder, name[0] == 'h' ? 0xFFFFFF : 0xE3DBCD);
    }
    settle();
    for (int i = 0; i < 4; ++i) {
      open();
      frame();
      end();
    }
    ready = true;
  }
  void frame() {
    guide->host().run(1);
    benchmark::DoNotOptimize(guide->host().render());
  }
  // The next slide starts; its first frame draws both sections.
  void open() {
    core->openScene(toWay ? "way" : "home", toWay ? "left" : "right");
    toWay = !toWay;
  }
  // The slide's end, then the bars' slides.
  void end() { settle(); }
  void settle() {
    for (int i = 0; i < 40; ++i) frame();
  }

  Folder folder;
  platform::Runtime rt;
  std::unique_ptr<orv::HeadlessGuide> guide;
  std::shared_ptr<ORVCore> core;
  bool toWay = true;
  bool ready = false;
};

void BM_SlideFrame_TwoFullScenes_768x1024(benchmark::State& state) {
  TwoFullScenes scenes(state);
  if (!scenes.ready) return;
  for (auto _ : state) {
    state.PauseTiming();
    scenes.open();
    state.ResumeTiming();
    {
      bench_support::Counted counted;
      scenes.frame();
    }
    state.PauseTiming();
    scenes.end();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SlideFrame_TwoFullScenes_768x1024)->Unit(benchmark::kMillisecond);

// The reference: a frame of one full scene at rest, its pictures kept.
void BM_RestFrame_OneFullScene_768x1024(benchmark::State& state) {
  TwoFullScenes scenes(state);
  if (!scenes.ready) return;
  for (auto _ : state) {
    bench_support::Counted counted;
    scenes.frame();
  }
}
BENCHMARK(BM_RestFrame_OneFullScene_768x1024)->Unit(benchmark::kMillisecond);

// The goal's measure: a slide frame over a frame of one scene at rest, in turns.
void BM_SlideFrame_OverRestFrame_768x1024(benchmark::State& state) {
  TwoFullScenes scenes(state);
  if (!scenes.ready) return;
  bench_support::inTurns(
      state, 4, {"slide", [&] { scenes.frame(); }, [&] { scenes.open(); }, [&] { scenes.end(); }},
      {"rest", [&] { scenes.frame(); }});
}
BENCHMARK(BM_SlideFrame_OverRestFrame_768x1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
