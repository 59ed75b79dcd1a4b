// Extraction of a 50 MB circuit package of 200 entries (half compressible text, half
// incompressible bytes like pictures and sounds) into a storage folder, measured against
// `unzip -o -q` on the same file in the same run. The ratio is unzip's time over ours.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/core/Runtime.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"

extern char** environ;

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Package {
  fs::path root;
  fs::path archive;
  Package() {
    root = fs::temp_directory_path() / ("guide-zipbench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    archive = root / "zipFile.zip";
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
        w.add((i % 4 == 1 ? "image/pic" : "audio/snd") + std::to_string(i) +
                  (i % 4 == 1 ? ".jpg" : ".mp3"),
              content);
      }
    }
    if (!w.close()) std::abort();
  }
  ~Package() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Package& package() {
  static Package p;
  return p;
}

double g_oursMs = 0;
double g_unzipMs = 0;

void freshFolder(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p);
}

void BM_ExtractPackageZipExtraction(benchmark::State& state) {
  Package& pkg = package();
  RuntimeSettings settings = RuntimeSettings::forTests(pkg.root / "rt");
  Runtime rt(settings);
  const fs::path target = pkg.root / "storage" / "ways" / "ours";
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshFolder(target);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto x = ZipExtraction::start(pkg.archive, target,
                                  {.skipEmpty = true, .threads = static_cast<int>(state.range(0))});
    rt.loop().pumpUntil([&] { return x->finished(); }, 60000);
    if (x->failed() || x->writtenFiles().size() != 200) state.SkipWithError("extraction failed");
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  if (state.range(0) == 0) g_oursMs = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 50 * 1000 * 1000);
}
// Argument: worker threads (0: the default number, 1: one worker).
BENCHMARK(BM_ExtractPackageZipExtraction)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_ExtractPackageUnzip(benchmark::State& state) {
  Package& pkg = package();
  const fs::path target = pkg.root / "storage" / "ways" / "unzip";
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshFolder(target);
    std::string a = pkg.archive.string(), d = target.string();
    char* argv[] = {const_cast<char*>("unzip"),
                    const_cast<char*>("-o"),
                    const_cast<char*>("-q"),
                    a.data(),
                    const_cast<char*>("-d"),
                    d.data(),
                    nullptr};
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("unzip failed");
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  g_unzipMs = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 50 * 1000 * 1000);
}
BENCHMARK(BM_ExtractPackageUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// unzip's time over ours: above 1 means the extraction is faster than unzip.
void BM_ExtractPackageRatio(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_oursMs);
  state.counters["ours_ms"] = g_oursMs;
  state.counters["unzip_ms"] = g_unzipMs;
  state.counters["unzip_over_ours"] = g_oursMs > 0 ? g_unzipMs / g_oursMs : 0;
}
BENCHMARK(BM_ExtractPackageRatio)->Iterations(1);

}  // namespace
