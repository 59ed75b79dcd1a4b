// Rendering a full 768 x 1024 stage of 300 elements (230 shapes, 30 bitmaps, 40 text
// fields, nested three deep), with and without the pictures kept from the last frame
// (each beside the same frames drawn in one pass on one thread), and laying out one text
// field. Times are wall-clock: the bands of a frame are drawn on several threads.
#include <benchmark/benchmark.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;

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
  for (auto _ : state) benchmark::DoNotOptimize(host.render());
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
    Renderer::renderStage(host.stage(), *target, true, 1);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_RenderStage300OnePass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Every frame drawn from scratch, background fill included: no picture of the last frame
// is reused.
void BM_RenderStage300Uncached(benchmark::State& state) {
  HeadlessHost host(HeadlessOptions{});
  buildStage(host.stage());
  auto target = BitmapData::create(768, 1024, false, 0xFFFFFF);
  for (auto _ : state) {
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
  for (auto _ : state) {
    Renderer::renderStage(host.stage(), *target, false, 1);
    benchmark::DoNotOptimize(target->data());
  }
}
BENCHMARK(BM_RenderStage300UncachedOnePass)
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
