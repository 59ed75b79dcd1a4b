// The merge of a board's configuration of 500 circuits in two languages into the stored
// copy of the previous one (pictures unchanged and present, so nothing is downloaded), from
// the parsed document to the stored copy; beside the parse of the same document (a bare
// pugixml parse, and the XML object the merge starts from).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <pugixml.hpp>
#include <random>
#include <string>

#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileStorage.h"
#include "platform/value/Function.h"

using orv::Constants;
using orv::ORVCore;
using platform::Value;

namespace {

// The document, the picture files put in storage and the reported counter all take the number of
// circuits from here, so they stay in step when it changes.
constexpr int kWays = 500;
const char* const kLanguages[] = {"FR", "UK"};

// The leading space lets calls be chained straight after an element name: attribute("id", "w7")
// gives a space, then id="w7". The value goes in unescaped, so it must hold no double quote,
// ampersand or "<"; the apostrophe in the alert texts is fine between double quotes.
std::string attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + value + "\"";
}

// With `local`, pictures are already the local paths a merge would have stored.
std::string document(bool local) {
  auto picture = [local](const std::string& name, bool deferred) {
    if (local) return "default/" + name;
    return "http://board.example/pictures/" + name + (deferred ? " -afterLoad" : "");
  };
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DEFAULT>\n  <values" +
                  attribute("date", "1767225600000") + attribute("versionUpload", "1.2") +
                  attribute("homeBannerPhone", "ORV/data/bitmap/banner.png") +
                  attribute("colorMapPath", "#AA3300") + attribute("weightMapPath", "4") +
                  attribute("facebookImage", "http://board.example/share.jpg -distant") + "/>\n";
  // Incremented before use, so FR gets 1 and UK gets 2.
  int numero = 0;
  for (const char* lang : kLanguages) {
    s += std::string("  <values") + lang + attribute("advert", "") +
         attribute("url", "https://board.example/") + attribute("scoreURL", "intern") +
         attribute("mail", "contact@board.example") + "/>\n";
    s += std::string("  <text") + lang;
    // Indexes divisible by 3 (0, 3, ... 87) take the three-part "title , message , button" form,
    // which makes 30 of the 90 texts; the others are a single sentence.
    for (int i = 0; i < 90; ++i)
      s += attribute("text" + std::to_string(i),
                     i % 3 ? "Découvrez la ville étape par étape, texte " + std::to_string(i)
                           : "Titre , Le message de l'alerte " + std::to_string(i) + " , Ok");
    s += "/>\n";
    s += "  <lan" + attribute("language", lang) + attribute("numero", std::to_string(++numero)) +
         attribute("title", lang) + attribute("image", picture(std::string(lang) + ".png", false)) +
         "/>\n";
  }
  // The remainders vary the circuits: every tenth one is "static" (50 of 500), every fourth has
  // score 1 (125 of 500), and only circuit 0 has auto set.
  for (int w = 0; w < kWays; ++w) {
    const std::string n = std::to_string(w);
    // title, facebookDescription and path each hold two parts separated by " , ", in the order of
    // the language attribute: French first, then English.
    s += "  <way" + attribute("id", "w" + n) + attribute("language", "fr , uk") +
         attribute("title", "Circuit " + n + " , Tour " + n) +
         attribute("facebookDescription", "Le circuit " + n + " , The tour " + n) +
         attribute("path", "https://board.example/ways/w" + n +
                               "/fr.zip , https://board.example/"
                               "ways/w" +
                               n + "/uk.zip") +
         attribute("size", "12.5 Mo") + attribute("mode", w % 10 ? "scroll" : "static") +
         attribute("numero", n) + attribute("image", picture("way" + n + ".jpg", false)) +
         attribute("picto", picture("picto" + n + ".png", true)) +
         attribute("auto", w == 0 ? "1" : "0") + attribute("date", "1767225600000") +
         attribute("score", w % 4 ? "0" : "1") + attribute("scoreNumber", "3") +
         attribute("scoreDay", "7") + attribute("scoreWeeklyDay", "2 , 10") +
         attribute("scoreRefresh", "tag" + n) +
         attribute("facebookImage", "http://board.example/share" + n + ".jpg -distant") + "/>\n";
  }
  return s + "</DEFAULT>\n";
}

// Sets up what a merge needs, in order: the runtime, the shared tools, the picture files, the
// stored copy, and last the document to merge. The tools and the stored copy live in statics of
// Constants and ORVCore, so two of these must not be alive at once.
struct MergeRun {
  MergeRun() {
    // The random suffix gives each run its own folder, so files left by another run cannot be
    // found by this one.
    root = std::filesystem::temp_directory_path() /
           ("guide-merge-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root);
    rt = std::make_unique<platform::Runtime>(platform::RuntimeSettings::forTests(root));
    Constants::WEB() = kaLIpe::WebLink::create();
    Constants::MISC() = kaLIpe::MiscTools::create();
    ORVCore::Paper() = kaLIpe::PaperTools::create();
    auto& files = rt->get<platform::FileStorage>();
    // One letter is enough as content, since the files only have to be present. Their names must
    // match those that document() writes, or the merge would find pictures missing.
    for (const char* lang : kLanguages) files.write(std::string("default/") + lang + ".png", "p");
    for (int w = 0; w < kWays; ++w) {
      files.write("default/way" + std::to_string(w) + ".jpg", "p");
      files.write("default/picto" + std::to_string(w) + ".png", "p");
    }
    // The stored copy of the previous start.
    ORVCore::dataDefault() = parse(document(true));
    // This first merge runs outside the timing and with an empty value in place of an end
    // callback. It leaves the stored state that the measured merges start from.
    ORVCore::defineDefaultValues(Value());
    // Parsed once here, with remote picture addresses, so that no parse falls inside the merge's
    // timing.
    fresh = parse(document(false));
  }
  // The runtime goes before its folder is deleted. The error_code form of remove_all reports a
  // failure without throwing, which a destructor must not do.
  ~MergeRun() {
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // Static, yet it depends on ORVCore::Paper(), which the constructor fills; call it only once a
  // MergeRun has been built.
  static Value parse(const std::string& text) {
    const auto& paper = ORVCore::Paper();
    return paper->XMLSmooth(paper->XMLToObject(Value(text)));
  }

  std::filesystem::path root;
  std::unique_ptr<platform::Runtime> rt;
  Value fresh;
};

void BM_MergeConfiguration500Ways(benchmark::State& state) {
  MergeRun run;
  int ended = 0;
  // Counts finished merges. It captures the counter by reference, so the counter is declared first
  // and outlives it.
  const Value end(platform::Function::make0([&ended] { ++ended; }));
  for (auto _ : state) {
    // The parsed document is put back before each merge, so each round starts from the same input.
    // The assignment is part of the measured time.
    ORVCore::dataDefault() = run.fresh;
    ORVCore::defineDefaultValues(end);
  }
  // A merge that ended within its call has counted itself: after 200 iterations the counter must
  // be 200 and no load may be pending. Otherwise the time would not cover whole merges, and the
  // result is reported as an error.
  if (ended != static_cast<int>(state.iterations()) || ORVCore::dataDefaultLoad().number != 0)
    state.SkipWithError("the merge waited for a download");
  state.counters["ways"] = kWays;
}
BENCHMARK(BM_MergeConfiguration500Ways)->Unit(benchmark::kMillisecond);

void BM_ParseConfiguration500WaysToXmlObject(benchmark::State& state) {
  // Needed only for the runtime and the paper tools that parse() uses; its own merge happens
  // before the loop.
  MergeRun run;
  const std::string text = document(false);
  for (auto _ : state) benchmark::DoNotOptimize(MergeRun::parse(text));
  state.counters["documentBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseConfiguration500WaysToXmlObject)->Unit(benchmark::kMillisecond);

void BM_BareParseConfiguration500Ways(benchmark::State& state) {
  const std::string text = document(false);
  for (auto _ : state) {
    // Declared inside the loop, so that building and freeing the tree are both timed.
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
  }
  state.counters["documentBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_BareParseConfiguration500Ways)->Unit(benchmark::kMillisecond);

}  // namespace
