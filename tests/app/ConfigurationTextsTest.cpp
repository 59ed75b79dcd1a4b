// The texts of the shipped configuration and of the demo board's: every French text has an
// English one of the same form (as many alert parts, the same placeholders), so that the
// guide in English never falls back on French nor shows a broken alert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/xml/XmlParser.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t parts(const std::string& text) {
  std::size_t n = 1;
  for (auto at = text.find(" , "); at != std::string::npos; at = text.find(" , ", at + 3)) ++n;
  return n;
}

// "*name*", "*x*", "*MS*"... and, for the page mark, each capital X.
std::multiset<std::string> placeholders(const std::string& key, const std::string& text) {
  std::multiset<std::string> found;
  static const std::regex marker(R"(\*[A-Za-z]+\*)");
  for (std::sregex_iterator it(text.begin(), text.end(), marker), end; it != end; ++it)
    found.insert(it->str());
  if (key == "markPage")
    for (char c : text)
      if (c == 'X') found.insert("X");
  return found;
}

struct Configuration {
  const char* name;
  fs::path file;
};
void PrintTo(const Configuration& c, std::ostream* out) {
  *out << c.name;
}

class ConfigurationTexts : public ::testing::TestWithParam<Configuration> {};

TEST_P(ConfigurationTexts, EveryFrenchTextHasAnEnglishOneOfTheSameForm) {
  const auto parsed = platform::XmlParser::parse(readFile(GetParam().file));
  ASSERT_TRUE(parsed.ok()) << GetParam().file << ": " << parsed.error.describe();
  std::map<std::string, std::map<std::string, std::string>> texts;
  for (const auto& entry : parsed.root->elementChildren())
    if (entry->name() == "textFR" || entry->name() == "textUK")
      for (const auto& [key, value] : entry->attributes())
        texts[std::string(entry->name())][std::string(key)] = std::string(value);
  ASSERT_GT(texts["textFR"].size(), 80u);
  const auto& english = texts["textUK"];
  for (const auto& [key, french] : texts["textFR"]) {
    const auto found = english.find(key);
    if (found == english.end() || found->second.empty()) {
      ADD_FAILURE() << key << " has no English text";
      continue;
    }
    const std::string& text = found->second;
    EXPECT_EQ(parts(text), parts(french)) << key << ": " << text;
    EXPECT_EQ(placeholders(key, text), placeholders(key, french)) << key << ": " << text;
  }
  for (const auto& [key, text] : english)
    EXPECT_TRUE(texts["textFR"].count(key)) << key << " is English only";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedAndDemo, ConfigurationTexts,
    ::testing::Values(Configuration{"Shipped", fs::path(GUIDE_SOURCE_DIR) /
                                                   "data/ORV/data/build/define/default.xml"},
                      Configuration{"DemoBoard", fs::path(GUIDE_DEMO_BOARD_DIR) / "config.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
