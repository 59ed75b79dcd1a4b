/*
 * Reads the built demo board for the tests: packages() opens the archives of its ways folder and
 * indexes their entries by name, and a Package then gives an entry's bytes or its parsed way
 * description. The helpers for XML nodes accept null and answer with nothing, so a chain of
 * lookups needs no checks between its steps.
 */
#include "DemoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/xml/XmlParser.h"

namespace demo_test {

namespace fs = std::filesystem;

fs::path boardDir() {
  return GUIDE_DEMO_BOARD_DIR;
}

std::string Package::bytes(const std::string& name) const {
  auto it = entries.find(name);
  // A missing entry, an unreadable one and an empty one all give an empty string; has() tells the
  // first apart.
  if (it == entries.end()) return {};
  auto data = zip->bytes(it->second);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

platform::XmlNode::Ptr Package::way(std::string* error) const {
  auto parsed = platform::XmlParser::parse(bytes("build/way.xml"));
  // The error is written on failure alone, so the caller's string keeps its value when parsing
  // succeeds.
  if (!parsed.ok() && error) *error = parsed.error.describe();
  return parsed.root;
}

std::vector<Package> packages() {
  std::vector<Package> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(boardDir() / "ways")) files.push_back(e.path());
  // A directory is listed in no set order; sorting keeps the packages in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    Package p;
    p.file = path.filename().string();
    const std::string stem = path.stem().string();
    // Split at the last underscore: "remparts_fr" gives "remparts" and "fr", and an id may hold
    // underscores itself.
    p.id = stem.substr(0, stem.rfind('_'));
    p.language = stem.substr(stem.rfind('_') + 1);
    std::string error;
    p.zip = platform::ZipArchive::open(path, &error);
    EXPECT_TRUE(p.zip) << p.file << ": " << error;
    // The failure is already recorded, so the other packages are still read.
    if (!p.zip) continue;
    for (const auto& entry : p.zip->entries()) p.entries[entry.name] = entry;
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<platform::XmlNode::Ptr> children(const platform::XmlNode::Ptr& node,
                                             const std::string& name) {
  std::vector<platform::XmlNode::Ptr> out;
  if (!node) return out;
  for (auto& c : node->elementChildren())
    if (c->name() == name) out.push_back(c);
  return out;
}

std::string attribute(const platform::XmlNode::Ptr& node, const std::string& name) {
  auto v = node ? node->attributeValue(name) : std::nullopt;
  return v ? std::string(*v) : std::string();
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace demo_test
