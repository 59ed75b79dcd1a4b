/*
 * Times lookups in a Record of 1000 keys and shallow copies of it.
 */
#include <benchmark/benchmark.h>

#include "platform/value/Record.h"

using namespace platform;

namespace {

std::shared_ptr<Record> thousandKeys() {
  auto r = makeRecord();
  // Every third key holds a text: key0 and key3 do, key1 and key2 hold numbers.
  for (int i = 0; i < 1000; ++i)
    r->put("key" + std::to_string(i), i % 3 ? Value(i) : Value("text" + std::to_string(i)));
  return r;
}

void BM_RecordLookup1000(benchmark::State& state) {
  auto r = thousandKeys();
  std::vector<std::string> keys = r->keys();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r->at(keys[i]));
    // 7 shares no factor with 1000, so all keys come up before one repeats: 0, 7, up to 994, then
    // 1.
    i = (i + 7) % keys.size();
  }
}
BENCHMARK(BM_RecordLookup1000);

void BM_RecordCopy1000(benchmark::State& state) {
  auto r = thousandKeys();
  for (auto _ : state) benchmark::DoNotOptimize(r->shallowCopy());
}
BENCHMARK(BM_RecordCopy1000);

}  // namespace
