// The display tree: bounds of a 300-element tree, and a pointer hit test through it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerHitTest.h"

using namespace platform;

namespace {

// 10 turned and scaled groups of 3 rows; each row a sprite with 8 drawn items (shapes,
// drawn sprites, circles): 10 + 30 + 240 + some nesting ≈ 300 elements.
struct Scene {
  Scene()
      : rt(RuntimeSettings::forTests(std::filesystem::temp_directory_path() /
                                     "guide-bench-display")) {
    Stage& stage = Stage::of(rt);
    root = std::make_shared<MovieClip>();
    stage.addChild(root);
    for (int g = 0; g < 10; ++g) {
      auto group = std::make_shared<Sprite>();
      group->setX(40 + 70 * g);
      group->setY(30 + 90 * g);
      // Group 0 stays straight and unscaled, while group 9 is turned by 63 degrees and stretched
      // 1.45 times along x only, so bounds and hit tests have to go through differing matrices.
      group->setRotation(g * 7.0);
      group->setScaleX(1 + g * 0.05);
      root->addChild(group);
      for (int r = 0; r < 3; ++r) {
        auto row = std::make_shared<Sprite>();
        row->setY(r * 25);
        group->addChild(row);
        for (int i = 0; i < 8; ++i) {
          std::shared_ptr<DisplayObject> item;
          // Of each eight items, 0, 3 and 6 are shapes, 1, 4 and 7 outlined circles, and 2 and 5
          // sprites that hold a further shape.
          if (i % 3 == 0) {
            auto s = std::make_shared<Shape>();
            s->graphics().beginFill(0x336699);
            s->graphics().drawRoundRect(0, 0, 20, 15, 6);
            item = s;
          } else if (i % 3 == 1) {
            auto s = std::make_shared<Sprite>();
            s->graphics().lineStyle(2, 0);
            s->graphics().beginFill(0x993366);
            s->graphics().drawCircle(8, 8, 8);
            item = s;
          } else {
            auto s = std::make_shared<Sprite>();
            auto inner = std::make_shared<Shape>();
            inner->graphics().beginFill(0x669933, 0.5);
            inner->graphics().drawRect(0, 0, 18, 12);
            s->addChild(inner);
            item = s;
          }
          item->setX(i * 24);
          row->addChild(item);
        }
      }
    }
  }
  // Declared before root so that root is destroyed first, while the runtime still exists.
  Runtime rt;
  std::shared_ptr<MovieClip> root;
};

// Counts the object itself and everything below it; one that is no container counts as 1. The
// scene gives 1 + 10 + 30 + 240 + 60 = 341, the 60 being the shapes inside sprites.
int countElements(const DisplayObject& d) {
  int n = 1;
  if (auto* c = d.asContainer())
    for (const auto& k : c->children()) n += countElements(*k);
  return n;
}

void BM_BoundsOfA300ElementTree(benchmark::State& state) {
  Scene scene;
  Stage& stage = Stage::of(scene.rt);
  // The tree doesn't change between passes, so this times repeated questions to a settled tree.
  for (auto _ : state) benchmark::DoNotOptimize(scene.root->getBounds(&stage));
  state.counters["elements"] = countElements(*scene.root);
}
BENCHMARK(BM_BoundsOfA300ElementTree);

void BM_WidthOfA300ElementTree(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.root->width());
}
BENCHMARK(BM_WidthOfA300ElementTree);

void BM_PointerHitThroughA300ElementTree(benchmark::State& state) {
  Scene scene;
  Stage& stage = Stage::of(scene.rt);
  // A point under the first group: every later group is tested on the way down.
  const Point p{45, 35};
  // The point lies 5 right of and 5 below the first group's origin at (40, 30), inside the first
  // rounded rectangle of its first row.
  for (auto _ : state) benchmark::DoNotOptimize(PointerHitTest::find(stage, p));
}
BENCHMARK(BM_PointerHitThroughA300ElementTree);

void BM_PointerMissThroughA300ElementTree(benchmark::State& state) {
  Scene scene;
  Stage& stage = Stage::of(scene.rt);
  // No group starts above y = 30 and the turns only lead the rows downwards, so nothing drawn
  // reaches y = 10.
  const Point p{760, 10};
  for (auto _ : state) benchmark::DoNotOptimize(PointerHitTest::find(stage, p));
}
BENCHMARK(BM_PointerMissThroughA300ElementTree);

}  // namespace
