/*
 * Fills one record tree from loop counters alone, so the same count gives the same content on each
 * call. The root takes its parts in a fixed order: the general values, one record of texts per
 * language, then one record per circuit with its own nested contest record and language list. A
 * caller chooses only the number of circuits.
 */
#pragma once
// Test data shaped like the stored default configuration: global values, texts and
// values per language, and many circuit entries, nested records and lists of texts and
// numbers.

#include <string>

#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace bench_data {

inline std::shared_ptr<platform::Record> configuration(std::size_t ways) {
  using namespace platform;
  auto root = makeRecord();
  auto values = makeRecord();
  // Odd indexes hold numbers and even ones texts: value3 is 4.5 and value4 is "setting 4".
  for (int i = 0; i < 60; ++i)
    values->put("value" + std::to_string(i),
                i % 2 ? Value(i * 1.5) : Value("setting " + std::to_string(i)));
  root->put("values", values);
  for (const char* lang : {"FR", "EN", "DE"}) {
    auto texts = makeRecord();
    for (int i = 0; i < 120; ++i)
      texts->put("text" + std::to_string(i),
                 "Texte de l'écran numéro " + std::to_string(i) + " en " + lang);
    root->put(std::string("text") + lang, texts);
  }
  for (std::size_t w = 0; w < ways; ++w) {
    // Numbers are cast to double before they go in: w = 2 gives id 102, size 14.5 and isAuto
    // false.
    auto way = makeRecord({{"id", static_cast<double>(w + 100)},
                           {"numero", static_cast<double>(w)},
                           {"date", 1767225600000.0 + static_cast<double>(w)},
                           {"size", 12.5 + static_cast<double>(w)},
                           {"image", "default/way_" + std::to_string(w) + ".jpg"},
                           {"picto", "default/picto_" + std::to_string(w) + ".png"},
                           {"isAuto", w % 3 == 0},
                           {"languages", makeList({"FR", "EN", "DE"})}});
    for (const char* lang : {"FR", "EN", "DE"}) {
      way->put(std::string("title") + lang, "Circuit du patrimoine numéro " + std::to_string(w));
      way->put(std::string("share") + lang,
               "Découvrez la ville à pied, étape par étape, avec le guide " + std::to_string(w));
      way->put(std::string("path") + lang,
               "https://board.example/packages/way_" + std::to_string(w) + "_" + lang + ".zip");
    }
    way->put("contest",
             makeRecord({{"active", true}, {"plays", 3}, {"days", 7}, {"hour", "Monday 08:00"}}));
    root->put("way" + std::to_string(w), way);
  }
  return root;
}

// About 1 MB in the stored form.
inline std::shared_ptr<platform::Record> configurationOneMegabyte() {
  // The size follows from this count and from the texts above, so a longer text or a new field
  // there means measuring the count again.
  return configuration(1260);
}

}  // namespace bench_data
