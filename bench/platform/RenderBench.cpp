// Rendering a full 768 x 1024 stage of 300 elements (230 shapes, 30 bitmaps, 40 text
// fields, nested three deep), with and without the pictures kept from the last frame
// (each beside the same frames drawn in one pass on one thread), and laying out one text
// field. Times are wall-clock: the bands of a frame are drawn on several threads.
//
// Two references, each measured in turns with the frame it stands for: the frame's drawing
// replayed straight on cairo (CairoReplay.h) for a frame drawn from scratch in one pass,
// and one cairo paint of a 768 x 1024 picture onto the stage surface for a frame of kept
// pictures.
#include <benchmark/benchmark.h>

#include "CairoReplay.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/Counted.h"
#include "support/Turns.h"

using namespace platform;
using bench_support::CairoReplay;

namespace {

void buildStage(Stage& stage) {
  auto picture = BitmapData::create(64, 48, true, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      picture->setPixel32(x, y, 0xFF000000u | (x * 4 << 16) | (y * 5 << 8) | 0x80);
  TextFormat f;
  f.font = "Arial";
  f.size = 14;
  f.color = 0x222222;
  int shapes = 0, bitmaps = 0, texts = 0;
  for (int row = 0; row < 10; ++row) {
    auto line = std::make_shared<Sprite>();
    line->setY(row * 100);
    stage.addChild(line);
    for (int col = 0; col < 3; ++col) {
      auto cell = std::make_shared<Sprite>();
      cell->setX(col * 256);
      line->addChild(cell);
      // Per cell: 7 or 8 shapes, one bitmap, one or two text fields: 300 in all.
      const int cellIndex = row * 3 + col;
      const int cellShapes = cellIndex < 20 ? 8 : 7;
      for (int i = 0; i < cellShapes && shapes < 230; ++i, ++shapes) {
        auto s = std::make_shared<Shape>();
        s->graphics().lineStyle(1, 0x333333, 1);
        s->graphics().beginFill(0x3E7CB1 + i * 0x101010, 0.8);
        if (i % 2)
          s->graphics().drawCircle(20 + i * 28, 20, 12);
        else
          s->graphics().drawRoundRect(i * 28, 4, 24, 30, 8);
        s->graphics().endFill();
        cell->addChild(s);
      }
      if (bitmaps < 30) {
        auto b = std::make_shared<Bitmap>(picture, "auto", cellIndex % 2 == 0);
        b->setX(8);
        b->setY(44);
        if (cellIndex % 3 == 0) b->setScaleX(1.5);
        cell->addChild(b);
        ++bitmaps;
      }
      for (int k = 0; k < (cellIndex < 10 ? 2 : 1) && texts < 40; ++k, ++texts) {
        auto t = std::make_shared<TextField>();
        t->box().setDefaultTextFormat(f);
        t->box().setWidth(160);
        t->box().setHeight(24);
        t->setText("Étape " + std::to_string(texts + 1) + " du circuit");
        t->setX(80);
        t->setY(44 + k * 24);
        cell->addChild(t);
      }
    }
  }
}

void BM_RenderStage300(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  host.render();  // first frame: layouts and font caches
  for (auto _ : state) {
    bench_support::Counted counted;
    benchmark::DoNotOptimize(host.render());
  }
}
BENCHMARK(BM_RenderStage300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The reference: the same frames in one pass, on one thread.
void BM_RenderStage300OnePass(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  Renderer::renderStage(host.stage(), *target, true, 1);
  for (auto _ : state) {
    bench_support::Counted counted;
    Renderer::renderStage(host.stage(), *target, true, 1);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_RenderStage300OnePass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Every frame drawn from scratch, background fill included: no picture of the last frame
// is reused (the texts are laid out once, before).
void BM_RenderStage300Uncached(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  Renderer::renderStage(host.stage(), *target, false, 1);
  for (auto _ : state) {
    bench_support::Counted counted;
    Renderer::renderStage(host.stage(), *target, false);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_RenderStage300Uncached)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The reference: the same frames from scratch in one pass, on one thread.
void BM_RenderStage300UncachedOnePass(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  Renderer::renderStage(host.stage(), *target, false, 1);
  for (auto _ : state) {
    bench_support::Counted counted;
    Renderer::renderStage(host.stage(), *target, false, 1);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_RenderStage300UncachedOnePass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The reference of a frame from scratch: the same frame's drawing replayed straight on
// cairo. Refused unless it gives the frame's pixels.
bool replayGivesTheFrame(benchmark::State& state, const Stage& stage, const CairoReplay& replay) {
  if (!replay.error().empty()) {
    state.SkipWithError(("the replay refused " + replay.error()).c_str());
    return false;
  }
  auto frame = BitmapData::create(768, 1024, false, 0xFFFFFF);
  auto replayed = BitmapData::create(768, 1024, false, 0xFFFFFF);
  Renderer::renderStage(stage, *frame, false, 1);
  replay.draw(*replayed);
  int differ = 0;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 768; ++x) differ += frame->getPixel32(x, y) != replayed->getPixel32(x, y);
  if (differ > 0) {
    state.SkipWithError(
        ("the replay differs from the frame in " + std::to_string(differ) + " pixels").c_str());
    return false;
  }
  return true;
}

void BM_Reference_CairoReplay_Stage300(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  const CairoReplay replay(host.stage(), 768, 1024);
  if (!replayGivesTheFrame(state, host.stage(), replay)) return;
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  for (auto _ : state) {
    bench_support::Counted counted;
    replay.draw(*target);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_Reference_CairoReplay_Stage300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The goal's measure: a frame from scratch in one pass over the replay, in turns.
void BM_RenderStage300UncachedOnePass_OverCairoReplay(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  const CairoReplay replay(host.stage(), 768, 1024);
  if (!replayGivesTheFrame(state, host.stage(), replay)) return;
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  bench_support::inTurns(state, 4,
                         {"frame",
                          [&] {
                            Renderer::renderStage(host.stage(), *target, false, 1);
                            benchmark::DoNotOptimize(target->data());
                          }},
                         {"replay", [&] {
                            replay.draw(*target);
                            benchmark::DoNotOptimize(target->data());
                          }});
}
BENCHMARK(BM_RenderStage300UncachedOnePass_OverCairoReplay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The reference of a frame of kept pictures: one cairo paint of a picture of the stage's
// size (the frame's leaves, on transparent) onto the stage surface.
struct OnePaint {
  explicit OnePaint(const Stage& stage)
      : picture(BitmapData::create(768, 1024, true, 0)),
        target(BitmapData::create(768, 1024, false, 0xFFFFFF)) {
    Renderer::draw(stage, *picture, Matrix{});
  }
  void operator()() const {
    cairo_surface_t* onto = Painter::surfaceOf(*target);
    cairo_surface_t* source = Painter::surfaceOf(*picture);
    cairo_t* cr = cairo_create(onto);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(onto);
    cairo_surface_destroy(source);
    cairo_surface_destroy(onto);
    benchmark::DoNotOptimize(target->data());
  }
  std::shared_ptr<BitmapData> picture, target;
};

void BM_Reference_CairoPaint_768x1024(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  const OnePaint paint(host.stage());
  for (auto _ : state) {
    bench_support::Counted counted;
    paint();
  }
}
BENCHMARK(BM_Reference_CairoPaint_768x1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The goal's measure: a frame of kept pictures in one pass over the one paint, in turns.
void BM_RenderStage300OnePass_OverCairoPaint(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  Renderer::renderStage(host.stage(), *target, true, 1);
  const OnePaint paint(host.stage());
  bench_support::inTurns(state, 8,
                         {"frame",
                          [&] {
                            Renderer::renderStage(host.stage(), *target, true, 1);
                            benchmark::DoNotOptimize(target->data());
                          }},
                         {"paint", [&] { paint(); }});
}
BENCHMARK(BM_RenderStage300OnePass_OverCairoPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_TextFieldLayout(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  TextField t;
  TextFormat f;
  f.font = "Arial";
  f.size = 16;
  t.box().setDefaultTextFormat(f);
  t.box().setWidth(300);
  t.box().setWordWrap(true);
  int i = 0;
  for (auto _ : state) {
    t.setText("Les remparts du treizième siècle entourent la vieille ville " + std::to_string(++i));
    benchmark::DoNotOptimize(t.box().textHeight());
  }
}
BENCHMARK(BM_TextFieldLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
