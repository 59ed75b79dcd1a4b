#include "platform/xml/XmlParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/xml/XmlDocument.h"

namespace platform {

namespace {

constexpr unsigned kOptions = pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment;

// Where an element starts (the library answers where its name does).
std::ptrdiff_t elementStart(const pugi::xml_node& n) {
  return n.offset_debug() - 1;
}

bool isXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isXmlBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isXmlBlank(s.back())) s.remove_suffix(1);
  return s;
}

XmlParseResult failure(std::string_view text, std::string message, std::ptrdiff_t at) {
  XmlParseResult r;
  const std::size_t offset = at < 0 ? 0 : std::min(static_cast<std::size_t>(at), text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  r.error = {std::move(message), offset, line, static_cast<int>(offset - lineStart + 1)};
  return r;
}

bool hasDuplicateAttribute(const pugi::xml_node& e, std::vector<std::string_view>& names) {
  // A few attributes are compared pairwise; many sorted (configuration entries carry
  // hundreds).
  names.clear();
  for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
    names.emplace_back(a.name());
  if (names.size() <= 16) {
    for (std::size_t i = 0; i < names.size(); ++i)
      for (std::size_t j = i + 1; j < names.size(); ++j)
        if (names[i] == names[j]) return true;
    return false;
  }
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

}  // namespace

std::string XmlParseError::describe() const {
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

XmlParseResult XmlParser::parse(std::string_view text) {
  if (text.size() >= XmlDocument::kNone) return failure(text, "Document too large", 0);
  pugi::xml_document source;
  const pugi::xml_parse_result parsed =
      source.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_auto);
  if (!parsed) return failure(text, parsed.description(), parsed.offset);

  pugi::xml_node top;
  for (pugi::xml_node n = source.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) {
      if (top) return failure(text, "Multiple root elements", elementStart(n));
      top = n;
    } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
               !trimmed(n.value()).empty()) {
      return failure(text, "Text outside the root element", n.offset_debug());
    }
  }
  if (!top)
    return failure(text, "No document element found", static_cast<std::ptrdiff_t>(text.size()));

  // One walk in document order copies every element and text into the flat document;
  // CDATA is trimmed like any text.
  auto doc = std::make_shared<XmlDocument>();
  doc->pool.reserve(text.size());
  using Node = XmlDocument::Node;
  constexpr std::uint32_t kNone = XmlDocument::kNone;
  std::vector<std::uint32_t> ancestors;  // the open elements, outermost first
  std::vector<std::uint32_t> lastChild;  // the last child added to each of them
  std::vector<std::string_view> names;   // an element's attribute names
  pugi::xml_node n = top;
  for (;;) {
    const pugi::xml_node_type type = n.type();
    const bool element = type == pugi::node_element;
    std::string_view value;
    if (type == pugi::node_pcdata) value = n.value();
    if (type == pugi::node_cdata) value = trimmed(n.value());
    const bool kept = element || !value.empty();
    std::uint32_t index = kNone;
    if (kept) {
      if (element && ancestors.size() >= kMaxDepth)
        return failure(text, "Elements nested deeper than " + std::to_string(kMaxDepth),
                       elementStart(n));
      if (element && hasDuplicateAttribute(n, names))
        return failure(text, "Duplicate attribute", elementStart(n));
      index = static_cast<std::uint32_t>(doc->nodes.size());
      Node node;
      node.element = element;
      if (element) {
        node.name = doc->add(n.name());
        node.firstAttribute = static_cast<std::uint32_t>(doc->attributes.size());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          doc->attributes.push_back({doc->add(a.name()), doc->add(a.value()), index});
          ++node.attributeCount;
        }
      } else {
        node.value = doc->add(value);
      }
      if (!ancestors.empty()) {
        node.parent = ancestors.back();
        std::uint32_t& last = lastChild.back();
        (last == kNone ? doc->nodes[node.parent].firstChild : doc->nodes[last].nextSibling) = index;
        last = index;
      }
      doc->nodes.push_back(node);
    }
    if (element && n.first_child()) {
      ancestors.push_back(index);
      lastChild.push_back(kNone);
      n = n.first_child();
      continue;
    }
    while (n != top && !n.next_sibling()) {
      n = n.parent();
      ancestors.pop_back();
      lastChild.pop_back();
    }
    if (n == top) break;
    n = n.next_sibling();
  }

  XmlParseResult r;
  r.root = doc->node(0);
  return r;
}

}  // namespace platform
