#pragma once
// Instructions of the timed parts of a benchmark, counted by valgrind's callgrind (the same
// count on any load, where wall-clock times are too noisy to decide):
//   valgrind --tool=callgrind --collect-atstart=no BENCH_BINARY --benchmark_filter=NAME
//       --benchmark_min_time=0.001
// counts only the scopes marked with a Counted; under valgrind, the binary tells at its
// end how many were counted (divide the total by that). Outside valgrind a Counted does
// nothing.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>

#include <cstdio>
#define BENCH_UNDER_VALGRIND() RUNNING_ON_VALGRIND
#define BENCH_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_UNDER_VALGRIND() 0
#define BENCH_COUNT_TOGGLE() \
  do {                       \
  } while (0)
#endif

namespace bench_support {

struct Counted {
  Counted() {
    BENCH_COUNT_TOGGLE();
    if (BENCH_UNDER_VALGRIND()) ++tally().scopes;
  }
  ~Counted() { BENCH_COUNT_TOGGLE(); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  struct Tally {
    long scopes = 0;
    ~Tally() {
#if __has_include(<valgrind/callgrind.h>)
      if (scopes > 0) std::fprintf(stderr, "instructions counted in %ld scopes\n", scopes);
#endif
    }
  };
  static Tally& tally() {
    static Tally t;
    return t;
  }
};

}  // namespace bench_support
