// Extraction of a 50 MB circuit package of 200 entries (half compressible text, half
// incompressible bytes like pictures and sounds) into a storage folder, measured against
// `unzip -o -q` on the same file in the same run. The ratio is unzip's time over ours.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"

extern char** environ;

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Builds the archive in the constructor and removes its folder in the destructor. The 199
// generated files are 100 texts of about 150000 bytes and 99 random blocks of 350000, so 15 MB and
// 34.65 MB; with build/way.xml that makes 200 entries.
struct Package {
  fs::path root;
  fs::path archive;
  Package() {
    root = fs::temp_directory_path() / ("guide-zipbench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    archive = root / "zipFile.zip";
    // A fixed seed gives the same sequence on every run, so the contents packed do not vary
    // between measurements.
    std::mt19937 gen(42);
    const char* words[] = {"circuit", "étape",    "musée", "chapelle", "rivière",
                           "place",   "fontaine", "the",   "old",      "town"};
    ZipWriter w(archive);
    w.add("build/way.xml", std::string("<way id=\"bench\"/>"));
    for (int i = 0; i < 199; ++i) {
      std::string content;
      if (i % 2 == 0) {
        content.reserve(150000);
        while (content.size() < 150000) {
          content += words[gen() % 10];
          content += gen() % 12 ? ' ' : '\n';
        }
        w.add("text/page" + std::to_string(i) + ".xml", content);
      } else {
        content.resize(350000);
        for (auto& c : content) c = static_cast<char>(gen());
        // Odd indexes alternate between two folders: 1 gives image/pic1.jpg, 3 gives
        // audio/snd3.mp3, 5 gives image/pic5.jpg.
        w.add((i % 4 == 1 ? "image/pic" : "audio/snd") + std::to_string(i) +
                  (i % 4 == 1 ? ".jpg" : ".mp3"),
              content);
      }
    }
    // Without a complete archive no benchmark here has anything to measure, so the process stops
    // at once.
    if (!w.close()) std::abort();
  }
  ~Package() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Built on the first call and then shared by the benchmarks in this process, so the archive is
// written once, outside their timed loops. The folder goes when static objects are destroyed at
// exit.
Package& package() {
  static Package p;
  return p;
}

// Empties the target so that each extraction creates its files anew instead of overwriting. A
// failed removal is ignored, while create_directories throws when the folder cannot be made.
// Callers run this before starting their clock.
void freshFolder(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p);
}

using Ms = std::chrono::duration<double, std::milli>;

// One extraction by us with that many workers (0: the default number), timed.
double extractOurs(Runtime& rt, const fs::path& archive, const fs::path& target, int threads,
                   benchmark::State& state) {
  freshFolder(target);
  const auto t0 = std::chrono::steady_clock::now();
  auto x = ZipExtraction::start(archive, target, {.skipEmpty = true, .threads = threads});
  // The extraction is awaited by running the loop on this thread until it reports its end; the
  // last argument bounds the wait.
  rt.loop().pumpUntil([&] { return x->finished(); }, 60000);
  // 200 is build/way.xml plus the 199 generated files. None of them is empty, so skipEmpty leaves
  // none out of the count.
  if (x->failed() || x->writtenFiles().size() != 200) state.SkipWithError("extraction failed");
  return Ms(std::chrono::steady_clock::now() - t0).count();
}

// One extraction by `unzip -o -q`, timed.
double extractUnzip(const fs::path& archive, const fs::path& target, benchmark::State& state) {
  freshFolder(target);
  // These strings own the characters that argv points to, so they must live until the process is
  // spawned. The array ends with a null pointer, as posix_spawnp requires.
  std::string a = archive.string(), d = target.string();
  char* argv[] = {const_cast<char*>("unzip"),
                  const_cast<char*>("-o"),
                  const_cast<char*>("-q"),
                  a.data(),
                  const_cast<char*>("-d"),
                  d.data(),
                  nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  int status = 0;
  // The order matters: pid is set only when the spawn succeeds, and the exit status has a meaning
  // only after a normal exit. The time therefore includes starting the process as well as its
  // work.
  if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv, environ) != 0 ||
      waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    state.SkipWithError("unzip failed");
  return Ms(std::chrono::steady_clock::now() - t0).count();
}

// Sorts its own copy, so the caller's list keeps its order. An even count averages the two middle
// values: for 10 turns, v[4] and v[5]. An empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The time handed over is in milliseconds and SetIterationTime takes seconds, hence the division
// by 1000. With manual time, emptying the target folder stays out of the result.
void BM_ExtractPackageZipExtraction(benchmark::State& state) {
  Package& pkg = package();
  Runtime rt(RuntimeSettings::forTests(pkg.root / "rt"));
  const fs::path target = pkg.root / "storage" / "ways" / "ours";
  for (auto _ : state)
    state.SetIterationTime(
        extractOurs(rt, pkg.archive, target, static_cast<int>(state.range(0)), state) / 1000);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 50 * 1000 * 1000);
}
// Argument: worker threads (0: the default number, 1: one worker).
BENCHMARK(BM_ExtractPackageZipExtraction)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_ExtractPackageUnzip(benchmark::State& state) {
  Package& pkg = package();
  const fs::path target = pkg.root / "storage" / "ways" / "unzip";
  for (auto _ : state) state.SetIterationTime(extractUnzip(pkg.archive, target, state) / 1000);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 50 * 1000 * 1000);
}
BENCHMARK(BM_ExtractPackageUnzip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// unzip's time over ours (above 1: the extraction is faster than unzip). The three
// extractions take turns in every iteration, so they meet the same load; the counters
// are the medians of the turns.
void BM_ExtractPackageRatio(benchmark::State& state) {
  Package& pkg = package();
  Runtime rt(RuntimeSettings::forTests(pkg.root / "rt"));
  const fs::path ours = pkg.root / "storage" / "ways" / "ours";
  const fs::path unzip = pkg.root / "storage" / "ways" / "unzip";
  std::vector<double> byDefault, byOne, byUnzip;
  for (auto _ : state) {
    byDefault.push_back(extractOurs(rt, pkg.archive, ours, 0, state));
    byOne.push_back(extractOurs(rt, pkg.archive, ours, 1, state));
    byUnzip.push_back(extractUnzip(pkg.archive, unzip, state));
  }
  state.counters["ours_ms"] = median(byDefault);
  state.counters["one_worker_ms"] = median(byOne);
  state.counters["unzip_ms"] = median(byUnzip);
  // A ratio of medians, so one slow turn hardly moves it: medians of 300 ms for unzip and 200 ms
  // for ours give 1.5.
  state.counters["unzip_over_ours"] = median(byUnzip) / median(byDefault);
  state.counters["unzip_over_one_worker"] = median(byUnzip) / median(byOne);
}
// Without manual time, the duration reported for an iteration covers all three extractions and the
// emptying of their folders. The counters carry the comparison.
BENCHMARK(BM_ExtractPackageRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
