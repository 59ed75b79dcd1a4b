// CloneObject and Find on a record of the size of a stored default configuration (about
// 2,000 entries: values, texts per language, languages and ways), with a bare recursive
// copy of the same records as the reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

using platform::List;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

namespace {

// Counts an entry that holds a record as one, plus what is inside it: {a: 1, b: {c: 2}} gives 3. A
// list counts as one entry, its items not at all.
std::size_t countEntries(const Record& r) {
  std::size_t n = 0;
  r.map().forEach([&](const std::string&, const Value& v) {
    ++n;
    if (auto* sub = v.ptr<Record>()) n += countEntries(*sub);
  });
  return n;
}

// values, text and values per language, languages, ways with their per-language fields.
std::shared_ptr<Record> defaultConfiguration() {
  // By countEntries the whole comes to 2,043: 61 for the values, 212 for the texts and values of
  // each of the five languages, 21 for the languages and 901 for the ways.
  const char* languages[] = {"FR", "EN", "DE", "ES", "IT"};
  auto cfg = makeRecord();
  auto values = makeRecord();
  for (int i = 0; i < 60; ++i) values->put("value" + std::to_string(i), Value(i * 1.5));
  cfg->put("values", Value(values));
  for (const char* lang : languages) {
    auto text = makeRecord();
    // With five languages this gives 900 text entries, numbered 0 to 179 in each; the path
    // benchmarks rely on these names.
    for (int i = 0; i < 180; ++i)
      text->put("text" + std::to_string(i),
                Value("Texte numéro " + std::to_string(i) + " , suite"));
    cfg->put(std::string("text") + lang, Value(text));
    auto perLanguage = makeRecord();
    for (int i = 0; i < 30; ++i) perLanguage->put("v" + std::to_string(i), Value(i));
    cfg->put(std::string("values") + lang, Value(perLanguage));
  }
  auto langs = makeRecord();
  for (const char* lang : languages)
    langs->put(
        lang,
        Value(makeRecord({{"Parametres", Value(makeRecord({{"code", lang}, {"name", lang}}))}})));
  cfg->put("languages", Value(langs));
  auto ways = makeRecord();
  // Each way adds 18 entries: its own, three plain fields, a title and a zip for each of five
  // languages, the language list, and Parametres with its two fields.
  for (int w = 0; w < 50; ++w) {
    auto way = makeRecord({{"id", Value(w)}, {"date", Value("2024-01-01")}, {"size", Value(1e6)}});
    for (const char* lang : languages) {
      way->put(std::string("title") + lang, Value("Circuit " + std::to_string(w)));
      way->put(std::string("zip") + lang, Value("https://example.org/way" + std::to_string(w)));
    }
    way->put("languages", Value(makeList({"FR", "EN"})));
    way->put("Parametres",
             Value(makeRecord({{"contest", Value(w % 2 == 0)}, {"picture", Value("p.png")}})));
    ways->put("way" + std::to_string(w), Value(way));
  }
  cfg->put("ways", Value(ways));
  return cfg;
}

// A copy as deep as CloneObject's: records and lists are copied, other values shared.
Value bareCopy(const Value& v);

// Works in turn with the overload for a Value: this one rebuilds the record, the other decides for
// each value whether to go deeper. Reserving first avoids regrowing the map during the copy.
std::shared_ptr<Record> bareCopy(const Record& r) {
  auto out = std::make_shared<Record>();
  out->map().reserve(r.size());
  r.map().forEach([&](const std::string& k, const Value& v) { out->put(k, bareCopy(v)); });
  return out;
}

// Nothing guards against a record that contains itself, which would recurse without end; the
// configuration built above is a plain tree.
Value bareCopy(const Value& v) {
  if (auto* sub = v.ptr<Record>()) return Value(bareCopy(*sub));
  if (auto* list = v.ptr<List>()) {
    auto out = std::make_shared<List>();
    out->items().reserve(list->size());
    for (const Value& item : list->items()) out->push(bareCopy(item));
    return Value(out);
  }
  return v;
}

// The configuration is built by its member initialiser, so it exists when the constructor body
// hangs it on the root as dataDefault. Paths that begin with "dataDefault." are resolved from that
// root.
struct Fixture {
  Fixture() {
    auto settings = platform::RuntimeSettings::forTests(folder);
    runtime = std::make_unique<platform::Runtime>(settings);
    root->setIsRoot(true);
    platform::Stage::current().addChild(root);
    root->set("dataDefault", Value(cfg));
    misc = kaLIpe::MiscTools::create(Value(root));
  }
  ~Fixture() {
    // The toolkit object is released and the clip taken off the stage while the runtime still
    // exists; the folder is removed last.
    misc.reset();
    platform::Stage::current().removeChild(root);
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "toolkit-bench";
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  std::shared_ptr<Record> cfg = defaultConfiguration();
  std::shared_ptr<kaLIpe::MiscTools> misc;
};

// Built on the first call and kept until the program ends, so the benchmarks share one
// configuration and must leave it unchanged for one another.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_CloneObject_DefaultConfiguration(benchmark::State& state) {
  auto& f = fixture();
  const Value cfg(f.cfg);
  // The copy is a temporary, so its release counts in the time, as it does in the reference below.
  for (auto _ : state) benchmark::DoNotOptimize(f.misc->CloneObject(cfg));
  state.counters["entries"] = static_cast<double>(countEntries(*f.cfg));
}
BENCHMARK(BM_CloneObject_DefaultConfiguration)->Unit(benchmark::kMicrosecond);

void BM_BareRecursiveCopy_Reference(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(bareCopy(*f.cfg));
}
BENCHMARK(BM_BareRecursiveCopy_Reference)->Unit(benchmark::kMicrosecond);

void BM_Find_RecordPath(benchmark::State& state) {
  auto& f = fixture();
  // The target makes the path start at the configuration instead of the root. It leads to the
  // English title of way 37, "Circuit 37".
  const Value what(makeRecord({{"link", "ways.way37.titleEN"}, {"target", Value(f.cfg)}}));
  for (auto _ : state) benchmark::DoNotOptimize(f.misc->Find(what));
}
BENCHMARK(BM_Find_RecordPath);

void BM_Find_TextPathFromRoot(benchmark::State& state) {
  auto& f = fixture();
  // Without a target the search starts at the root the toolkit was created with, and passes
  // through dataDefault and textDE to "Texte numéro 149 , suite".
  const Value path("dataDefault.textDE.text149");
  for (auto _ : state) benchmark::DoNotOptimize(f.misc->Find(path));
}
BENCHMARK(BM_Find_TextPathFromRoot);

// Every text entry of the configuration, resolved in one call (a list of 750 paths).
void BM_Find_ListOfAllTextPaths(benchmark::State& state) {
  auto& f = fixture();
  auto paths = std::make_shared<List>();
  f.cfg->map().forEach([&](const std::string& k, const Value& v) {
    // rfind with position 0 tests for a prefix, so textFR passes while valuesFR and ways are
    // skipped. Each key that passes must hold a record, because the pointer below is used without
    // a check.
    if (k.rfind("text", 0) != 0) return;
    v.ptr<Record>()->map().forEach([&](const std::string& t, const Value&) {
      paths->push(Value("dataDefault." + k + "." + t));
    });
  });
  const Value list(paths);
  for (auto _ : state) benchmark::DoNotOptimize(f.misc->Find(list));
  state.counters["paths"] = static_cast<double>(paths->size());
}
BENCHMARK(BM_Find_ListOfAllTextPaths)->Unit(benchmark::kMicrosecond);

// A toolkit object with its tables, carrier clips and legacy layer, linked to the root.
void BM_MiscToolsConstruction(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto m = kaLIpe::MiscTools::create(Value(f.root));
    benchmark::DoNotOptimize(m.get());
    state.PauseTiming();
    // Done with the timer stopped, so that the next construction does not start from the list left
    // on the shared root. The toolkit object itself is released at the end of the round, after
    // timing resumes.
    f.root->set("kaLIpeScriptList", Value::null());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MiscToolsConstruction)->Unit(benchmark::kMicrosecond);

}  // namespace
