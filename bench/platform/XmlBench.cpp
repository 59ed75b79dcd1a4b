/*
 * Times XmlParser on a generated configuration document: the parse alone, the parse with a visit
 * of the whole tree, and the tree written back as markup. A direct pugixml parse of the same text
 * serves as the baseline. Each benchmark builds its document before its loop, so generating it is
 * not timed.
 */
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "platform/xml/XmlParser.h"

using namespace platform;

namespace {

// About 1 MB of configuration document: attributes and leaf texts.
std::string configurationDocument() {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATA>\n  <values quality=\"HIGH\" "
      "version=\"2.4\"/>\n";
  // The size is tested before each whole element, so the text passes 1000000 bytes by less than
  // one element, plus the closing tag.
  for (int w = 0; s.size() < 1000000; ++w) {
    const std::string n = std::to_string(w);
    s += "  <way" + n + " id=\"" + n + "\" numero=\"" + n +
         "\" date=\"1767225600000\" size=\"12.5\" image=\"https://board.example/img/way_" + n +
         ".jpg\" languages=\"FR , EN , DE\">\n";
    for (const char* lang : {"FR", "EN", "DE"})
      s += std::string("    <title") + lang + ">Circuit du patrimoine numéro " + n + "</title" +
           lang + ">\n    <share" + lang + ">Découvrez la ville à pied, étape par étape</share" +
           lang + ">\n";
    s += "  </way" + n + ">\n";
  }
  return s + "</DATA>\n";
}

void BM_XmlParse1MB(benchmark::State& state) {
  const std::string text = configurationDocument();
  for (auto _ : state) {
    auto r = XmlParser::parse(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlParse1MB)->Unit(benchmark::kMillisecond);

// What converting a whole document does: a handle on every node and attribute.
void BM_XmlParseAndVisitAll1MB(benchmark::State& state) {
  const std::string text = configurationDocument();
  for (auto _ : state) {
    auto r = XmlParser::parse(text);
    // An explicit stack walks the tree without recursion. Held keeps every handle alive until the
    // iteration ends, so releasing them is timed too.
    std::vector<XmlNode::Ptr> held, todo{r.root};
    while (!todo.empty()) {
      // Moved out before pop_back destroys the slot. The node goes into held only after its
      // attributes and children are read, since the move leaves n empty.
      XmlNode::Ptr n = std::move(todo.back());
      todo.pop_back();
      for (auto& a : n->attributeNodes()) held.push_back(std::move(a));
      for (auto& c : n->children()) todo.push_back(std::move(c));
      held.push_back(std::move(n));
    }
    benchmark::DoNotOptimize(held);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlParseAndVisitAll1MB)->Unit(benchmark::kMillisecond);

// Reference: the library's parse alone, same options.
void BM_ReferencePugixmlParse1MB(benchmark::State& state) {
  const std::string text = configurationDocument();
  for (auto _ : state) {
    // Declared inside the loop so that freeing the document is timed, as it is for the parser's
    // result above.
    pugi::xml_document doc;
    auto r = doc.load_buffer(text.data(), text.size(),
                             pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReferencePugixmlParse1MB)->Unit(benchmark::kMillisecond);

void BM_XmlMarkup1MB(benchmark::State& state) {
  const auto r = XmlParser::parse(configurationDocument());
  for (auto _ : state) {
    auto s = r.root->toMarkup();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_XmlMarkup1MB)->Unit(benchmark::kMillisecond);

}  // namespace
