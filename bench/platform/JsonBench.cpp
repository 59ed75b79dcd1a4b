/*
 * Times writing and reading the stored form of the one-megabyte configuration, beside nlohmann's
 * ordered_json parsing and dumping the same text. The configuration, and the text or document a
 * pass starts from, are made before the timed loop, so only the conversion counts. Both readers
 * get text from Json::toStored, which makes their rates comparable.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "BenchData.h"
#include "platform/value/Json.h"

using namespace platform;

namespace {

void BM_JsonStoredWrite1MB(benchmark::State& state) {
  auto config = bench_data::configurationOneMegabyte();
  // Carries the text's size out of the loop, where each result is dropped, for the counters below.
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto w = Json::toStored(config);
    bytes = w.text.size();
    benchmark::DoNotOptimize(w);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonStoredWrite1MB)->Unit(benchmark::kMillisecond);

void BM_JsonStoredRead1MB(benchmark::State& state) {
  const std::string text = Json::toStored(bench_data::configurationOneMegabyte()).text;
  for (auto _ : state) {
    auto p = Json::fromStored(text);
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonStoredRead1MB)->Unit(benchmark::kMillisecond);

// Reference: the library's own ordered document, parsed and written.
void BM_ReferenceOrderedJsonParse1MB(benchmark::State& state) {
  const std::string text = Json::toStored(bench_data::configurationOneMegabyte()).text;
  for (auto _ : state) {
    auto j = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReferenceOrderedJsonParse1MB)->Unit(benchmark::kMillisecond);

void BM_ReferenceOrderedJsonDump1MB(benchmark::State& state) {
  const std::string text = Json::toStored(bench_data::configurationOneMegabyte()).text;
  // Parsed once, outside the loop, so that only dump() is timed. The rate below counts the bytes
  // of the stored text, not of what dump() returns.
  const auto j = nlohmann::ordered_json::parse(text);
  for (auto _ : state) {
    auto s = j.dump();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReferenceOrderedJsonDump1MB)->Unit(benchmark::kMillisecond);

}  // namespace
