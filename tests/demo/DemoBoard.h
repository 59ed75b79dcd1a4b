#pragma once
// The demo board as built into the build tree: its circuit packages, each opened with the
// runtime's ZIP reader, and their way descriptions read with the runtime's XML model.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml/XmlNode.h"
#include "platform/zip/ZipArchive.h"

namespace demo_test {

std::filesystem::path boardDir();

struct Package {
  std::string file;  // "remparts_fr.zip"
  std::string id;    // "remparts"
  std::string language;
  std::unique_ptr<platform::ZipArchive> zip;
  std::map<std::string, platform::ZipEntry> entries;  // by name

  bool has(const std::string& name) const { return entries.count(name) > 0; }
  std::string bytes(const std::string& name) const;
  // build/way.xml, parsed (a failure is reported by the test that asks).
  platform::XmlNode::Ptr way(std::string* error = nullptr) const;
};

// Every package of the board's ways/ folder, in name order.
std::vector<Package> packages();

// The element children of a node with that element name.
std::vector<platform::XmlNode::Ptr> children(const platform::XmlNode::Ptr& node,
                                             const std::string& name);
std::string attribute(const platform::XmlNode::Ptr& node, const std::string& name);

std::string readFile(const std::filesystem::path& file);

}  // namespace demo_test
