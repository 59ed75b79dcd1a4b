// Graphics movies: a generated movie of 300 symbols holding 3,000 instances, read, built,
// its classes registered and every symbol made once by class name; the same through a
// Loader from the package folder; and a bare parse of the text as the reference.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/display/Loader.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieFile.h"
#include "platform/movie/MovieRoot.h"
#include "platform/value/ClassRegistry.h"

using namespace platform;

namespace {

constexpr int kLeaves = 50;
constexpr int kComposites = 250;
constexpr int kInstancesEach = 12;  // 250 × 12 = 3,000 instances

// Leaves: two-frame clips and sprites with a drawing and a text; composites: a drawing
// and twelve placed leaves each.
std::string generatedMovie() {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<movie format=\"1\" width=\"768\" "
      "height=\"1024\">\n<library>\n";
  for (int i = 0; i < kLeaves; ++i) {
    const std::string n = std::to_string(i);
    const std::string body =
        "<shape name=\"_Back\"><lineStyle thickness=\"1\" color=\"#333333\"/><beginFill "
        "color=\"#" +
        std::string(i % 2 ? "AACBFC" : "EB6A08") +
        "\"/><drawRoundRect x=\"0\" y=\"0\" width=\"120\" height=\"40\" "
        "ellipseWidth=\"8\"/></shape>\n"
        "<text name=\"_Text\" x=\"6\" y=\"6\" width=\"108\" height=\"28\" font=\"DejaVu Sans\" "
        "size=\"14\" color=\"#FFFFFF\">Ligne " +
        n + "</text>\n";
    if (i % 2)
      s += "<sprite class=\"DesignLeaf" + n + "\">\n" + body + "</sprite>\n";
    else
      s += "<clip class=\"DesignLeaf" + n + "\">\n<frame label=\"on\" stop=\"true\">\n" + body +
           "</frame>\n<frame label=\"off\"><shape name=\"_Back\"><beginFill color=\"#868E96\"/>"
           "<drawRect x=\"0\" y=\"0\" width=\"120\" height=\"40\"/></shape></frame>\n</clip>\n";
  }
  for (int c = 0; c < kComposites; ++c) {
    s += "<clip class=\"DesignScreen" + std::to_string(c) +
         "\">\n<frame>\n"
         "<shape name=\"_Back\"><beginFill color=\"#F4EFE6\"/><drawRect x=\"0\" y=\"0\" "
         "width=\"768\" height=\"600\"/></shape>\n";
    for (int k = 0; k < kInstancesEach; ++k)
      s += "<instance symbol=\"DesignLeaf" + std::to_string((c * 7 + k) % kLeaves) +
           "\" name=\"_Line" + std::to_string(k) + "\" x=\"10\" y=\"" +
           std::to_string(10 + 45 * k) + "\" alpha=\"0.9\"/>\n";
    s += "</frame>\n</clip>\n";
  }
  s += "</library>\n<timeline><frame><clip name=\"_Scene\"><frame>"
       "<instance symbol=\"DesignScreen0\" name=\"_Screen\"/></frame></clip></frame></timeline>\n"
       "</movie>\n";
  return s;
}

std::unique_ptr<Runtime> benchRuntime() {
  auto root = std::filesystem::temp_directory_path() / "guide-movie-bench";
  std::filesystem::create_directories(root);
  auto rt = std::make_unique<Runtime>(RuntimeSettings::forTests(root));
  Stage::of(*rt);
  return rt;
}

int createEverySymbol(const MovieLibrary& lib, ClassRegistry& registry) {
  int made = 0;
  for (const auto& s : lib.symbols()) made += registry.create(s->className()) != nullptr;
  return made;
}

void BM_MovieReadBuildAndCreateAll(benchmark::State& state) {
  auto rt = benchRuntime();
  const std::string text = generatedMovie();
  for (auto _ : state) {
    const MovieReadResult r = MovieFile::fromText(text, {}, "Scene.gmovie");
    ClassRegistry registry;
    r.library->registerClasses(registry);
    auto root = r.library->createRoot();
    benchmark::DoNotOptimize(root);
    if (createEverySymbol(*r.library, registry) != kLeaves + kComposites)
      state.SkipWithError("a symbol was not made");
  }
  state.counters["symbols"] = kLeaves + kComposites;
  state.counters["instances"] = kComposites * kInstancesEach;
}
BENCHMARK(BM_MovieReadBuildAndCreateAll)->Unit(benchmark::kMillisecond);

// The same movie through a Loader: a file of the package folder, read on a later turn.
void BM_MovieLoaderAndCreateAll(benchmark::State& state) {
  auto rt = benchRuntime();
  MovieDecoder::install(*rt);
  const auto file = rt->settings().packageDir / "ORV" / "Scene.gmovie";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << generatedMovie();
  for (auto _ : state) {
    auto loader = std::make_shared<Loader>();
    loader->load("ORV/Scene.gmovie");
    rt->loop().pumpUntil([&] { return !loader->loading(); });
    auto root = std::dynamic_pointer_cast<MovieRoot>(loader->content());
    if (!root) {
      state.SkipWithError("the movie did not load");
      break;
    }
    // Later loads keep the first classes; create from this movie's own library.
    ClassRegistry registry;
    root->library()->registerClasses(registry);
    if (createEverySymbol(*root->library(), registry) != kLeaves + kComposites)
      state.SkipWithError("a symbol was not made");
  }
}
BENCHMARK(BM_MovieLoaderAndCreateAll)->Unit(benchmark::kMillisecond);

// Reference: the XML library's parse of the same text, with the options of the XML
// benchmarks.
void BM_MovieBarePugixmlParse(benchmark::State& state) {
  const std::string text = generatedMovie();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(
        doc.load_buffer(text.data(), text.size(),
                        pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MovieBarePugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace
