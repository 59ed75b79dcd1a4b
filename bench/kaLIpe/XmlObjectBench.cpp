// XMLToObject of a 1 MB configuration document shaped like the tourism board's (global
// values, values and texts per language, languages, about a hundred ways with their
// per-language attributes and steps), beside a bare pugixml parse of the same text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/xml/XmlParser.h"
#include "support/Counted.h"
#include "support/Turns.h"

using platform::Value;

namespace {

// Each language adds an element of values, one of texts and one describing it, and three
// attributes to each way, so the list shapes the document as well as its size.
const char* const kLanguages[] = {"FR", "EN", "DE", "ES", "IT", "NL", "PT", "UK"};

// The value is written as it is, without escaping, so callers must pass text free of double
// quotes, ampersands and "<".
std::string attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + value + "\"";
}

std::string configurationDocument() {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DEFAULT>\n  <values";
  // Odd indexes give numbers and even ones text: value3 is "9" and value4 is "réglage 4".
  for (int i = 0; i < 40; ++i)
    s += attribute("value" + std::to_string(i),
                   i % 2 ? std::to_string(i * 3) : "réglage " + std::to_string(i));
  s += "/>\n";
  for (const char* lang : kLanguages) {
    s += std::string("  <values") + lang + attribute("advert", "https://board.example/advert") +
         attribute("url", "https://board.example/") + attribute("mail", "contact@board.example") +
         "/>\n";
    s += std::string("  <text") + lang;
    for (int i = 0; i < 160; ++i)
      s += attribute(
          "text" + std::to_string(i),
          "[t]Titre " + std::to_string(i) +
              "[/t] Découvrez le patrimoine de la ville , étape par étape , Annuler , OK");
    s += "/>\n";
    s += std::string("  <lan") + lang + attribute("language", lang) +
         attribute("name", std::string("lan") + lang) + "/>\n";
  }
  // The number of ways follows from the size: ways are added until the text reaches 1,000,000
  // bytes. The test comes between ways, so the document ends a little above that and no way is
  // cut. size() counts UTF-8 bytes, so an accented letter counts as two.
  for (int w = 0; s.size() < 1000000; ++w) {
    const std::string n = std::to_string(w);
    s += "  <way" + attribute("name", "way" + n) + attribute("id", n) + attribute("numero", n) +
         attribute("date", "1767225600000") + attribute("size", "12.5") +
         attribute("image", "default/way_" + n + ".jpg") + attribute("isContest", "1");
    for (const char* lang : kLanguages)
      s += attribute(std::string("title") + lang, "Circuit du patrimoine numéro " + n) +
           attribute(std::string("share") + lang,
                     "Découvrez la ville à pied, étape par étape, avec le guide du circuit " + n) +
           attribute(std::string("zip") + lang,
                     "https://board.example/ways/" + n + "/" + lang + ".zip");
    s += ">\n";
    // The steps are child elements with text of their own, so the conversion meets nested nodes
    // and not only attributes.
    for (int step = 0; step < 6; ++step)
      s += "    <step" + attribute("id", std::to_string(step)) + ">Étape " + std::to_string(step) +
           "</step>\n";
    s += "  </way>\n";
  }
  return s + "</DEFAULT>\n";
}

// Holds the two tools and the document for the whole set of benchmarks. The text is a constant
// member built once, so the parsers compared here read the same bytes.
struct Fixture {
  Fixture() {
    // A runtime that is already current is used as it is; the fixture then owns none, and
    // resetting the empty pointer in the destructor does nothing.
    if (!platform::Runtime::currentOrNull())
      runtime = std::make_unique<platform::Runtime>(platform::RuntimeSettings::forTests(folder));
    misc = kaLIpe::MiscTools::create();
    paper = kaLIpe::PaperTools::create();
  }
  ~Fixture() {
    // Both tools are released before the runtime this fixture may own, and the folder is removed
    // after it.
    misc.reset();
    paper.reset();
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "xml-object-bench";
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<kaLIpe::MiscTools> misc;
  std::shared_ptr<kaLIpe::PaperTools> paper;
  const std::string text = configurationDocument();
};

// Created at the first call and shared until the program ends, so generating the document falls
// outside the timed loops.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_XMLToObject_Configuration1MB(benchmark::State& state) {
  auto& f = fixture();
  // Wrapped before the loop, so making a Value from the string is not timed.
  const Value text(f.text);
  for (auto _ : state) {
    bench_support::Counted counted;
    benchmark::DoNotOptimize(f.misc->XMLToObject(text));
  }
  // The total over all iterations, from which the library derives bytes per second; this makes the
  // figures comparable with the bare parse.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_XMLToObject_Configuration1MB)->Unit(benchmark::kMillisecond);

// The same, the result's release left out of the time (a configuration is kept for the
// program's life).
void BM_XMLToObject_Configuration1MB_Kept(benchmark::State& state) {
  auto& f = fixture();
  const Value text(f.text);
  for (auto _ : state) {
    Value object;
    {
      // The inner block ends the Counted scope right after the conversion, before the timer is
      // paused. The object is declared outside the block so that it outlives it.
      bench_support::Counted counted;
      object = f.misc->XMLToObject(text);
    }
    state.PauseTiming();
    // Assigning an empty Value lets go of the result here, while the timer is stopped; left to the
    // end of the round, the release would be timed.
    object = Value();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_XMLToObject_Configuration1MB_Kept)->Unit(benchmark::kMillisecond);

// What the XML loader hands its callers: the object with its attributes lifted.
void BM_XMLToObjectAndSmooth_Configuration1MB(benchmark::State& state) {
  auto& f = fixture();
  const Value text(f.text);
  // This goes through the paper tools' own XMLToObject, not the one of MiscTools measured above,
  // and passes its result straight to XMLSmooth.
  for (auto _ : state) benchmark::DoNotOptimize(f.paper->XMLSmooth(f.paper->XMLToObject(text)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_XMLToObjectAndSmooth_Configuration1MB)->Unit(benchmark::kMillisecond);

// The platform's parse alone, for the share of the conversion.
void BM_PlatformParse_Configuration1MB(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    bench_support::Counted counted;
    // Takes the same text as the full conversion, so the difference between the two times is
    // roughly what building the object costs.
    benchmark::DoNotOptimize(platform::XmlParser::parse(f.text));
  }
}
BENCHMARK(BM_PlatformParse_Configuration1MB)->Unit(benchmark::kMillisecond);

// The conversion alone, on a document parsed once.
void BM_XMLToObject_ParsedConfiguration1MB(benchmark::State& state) {
  auto& f = fixture();
  // Only the root is kept from the parse result. XMLToObject is given this node instead of text,
  // so no parsing happens in the loop.
  const Value root(platform::XmlParser::parse(f.text).root);
  for (auto _ : state) {
    bench_support::Counted counted;
    benchmark::DoNotOptimize(f.misc->XMLToObject(root));
  }
}
BENCHMARK(BM_XMLToObject_ParsedConfiguration1MB)->Unit(benchmark::kMillisecond);

// Reference: the library's parse alone, with the options of the platform's parser.
void pugixmlParse(const std::string& text) {
  // Local to the function, so the tree is freed on return and its release is timed, like that of
  // the object it is compared with.
  pugi::xml_document doc;
  // load_buffer parses a private copy of the text and leaves the shared string untouched for the
  // next round. The options count in the comparison: trimming changes the text nodes produced, so
  // they must stay equal to those of the platform's parser.
  auto r = doc.load_buffer(text.data(), text.size(),
                           pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment);
  benchmark::DoNotOptimize(r);
}

void BM_Reference_PugixmlParse_Configuration1MB(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    bench_support::Counted counted;
    pugixmlParse(f.text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_Reference_PugixmlParse_Configuration1MB)->Unit(benchmark::kMillisecond);

// The goal's measure: XMLToObject (parse included, result released) over the bare parse,
// taken in turns.
void BM_XMLToObject_OverPugixmlParse(benchmark::State& state) {
  auto& f = fixture();
  const Value text(f.text);
  // Both bodies read the same document. The converted object is a temporary of the first body, so
  // it is released there, before the other body's turn.
  bench_support::inTurns(state, 8,
                         {"ours", [&] { benchmark::DoNotOptimize(f.misc->XMLToObject(text)); }},
                         {"pugixml", [&] { pugixmlParse(f.text); }});
}
// The whole measure is repeated nine times and only the aggregates, such as mean and median, are
// printed, so one disturbed repetition weighs less.
BENCHMARK(BM_XMLToObject_OverPugixmlParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
