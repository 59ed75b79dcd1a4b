#pragma once
// Two measures taken in turns of a few runs each, so that both meet the same machine load
// while each runs as it does alone (a turn of one run would measure the other's traces in
// the caches). Reports each one's mean per run and their ratio as counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/Counted.h"

namespace bench_support {

// One side of the comparison: `run` is timed; `before` and `after` run untimed around
// each of its runs.
struct Side {
  std::string name;
  std::function<void()> run;
  std::function<void()> before = [] {};
  std::function<void()> after = [] {};
};

// Counters "<ours>_ms", "<reference>_ms" and "ratio" (ours over the reference). The
// instructions counted (see Counted.h) are those of `ours` alone.
inline void inTurns(benchmark::State& state, int runsPerTurn, const Side& ours,
                    const Side& reference) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, referenceTime{};
  auto turn = [&](const Side& side, Clock::duration& total, bool counted) {
    for (int i = 0; i < runsPerTurn; ++i) {
      side.before();
      const auto t0 = Clock::now();
      if (counted) {
        Counted count;
        side.run();
      } else {
        side.run();
      }
      total += Clock::now() - t0;
      side.after();
    }
  };
  for (auto _ : state) {
    turn(ours, oursTime, true);
    turn(reference, referenceTime, false);
  }
  using Ms = std::chrono::duration<double, std::milli>;
  const double runs = static_cast<double>(state.iterations()) * runsPerTurn;
  state.counters[ours.name + "_ms"] = Ms(oursTime).count() / runs;
  state.counters[reference.name + "_ms"] = Ms(referenceTime).count() / runs;
  state.counters["ratio"] = Ms(oursTime).count() / Ms(referenceTime).count();
}

}  // namespace bench_support
