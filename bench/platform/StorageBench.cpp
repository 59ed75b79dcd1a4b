/*
 * Times a KeyValueStore on real files: writing and reading back one large configuration value,
 * then writing a single boolean. Each benchmark builds its own TempStore, so it starts from an
 * empty folder and leaves nothing for the next.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "BenchData.h"
#include "platform/storage/KeyValueStore.h"

using namespace platform;

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct TempStore {
  TempStore()
      : folder(std::filesystem::temp_directory_path() /
               ("guide-bench-" + std::to_string(std::random_device{}()))),
        store(folder) {}
  ~TempStore() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Declared before the store because members are initialised in this order and the store is built
  // from the folder's path.
  std::filesystem::path folder;
  KeyValueStore store;
};

void BM_KeyValueWrite1MB(benchmark::State& state) {
  TempStore t;
  const Value config(bench_data::configurationOneMegabyte());
  for (auto _ : state) benchmark::DoNotOptimize(t.store.write("dataDefault", config));
  state.counters["fileBytes"] =
      static_cast<double>(std::filesystem::file_size(t.store.fileFor("dataDefault")));
}
BENCHMARK(BM_KeyValueWrite1MB)->Unit(benchmark::kMillisecond);

void BM_KeyValueRead1MB(benchmark::State& state) {
  TempStore t;
  // Written once before the loop, so the timed reads find the key already there.
  t.store.write("dataDefault", Value(bench_data::configurationOneMegabyte()));
  for (auto _ : state) benchmark::DoNotOptimize(t.store.read("dataDefault"));
}
BENCHMARK(BM_KeyValueRead1MB)->Unit(benchmark::kMillisecond);

void BM_KeyValueWriteSmall(benchmark::State& state) {
  TempStore t;
  for (auto _ : state) benchmark::DoNotOptimize(t.store.write("isFirstOpen", Value(false)));
}
BENCHMARK(BM_KeyValueWriteSmall)->Unit(benchmark::kMicrosecond);

}  // namespace
