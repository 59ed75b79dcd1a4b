#include "platform/xml/XmlParser.h"

#include <pugixml.hpp>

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

// Copies the attributes; false when a name occurs twice.
bool copyAttributes(const pugi::xml_node& from, XmlNode& to) {
  for (pugi::xml_attribute a = from.first_attribute(); a; a = a.next_attribute()) {
    for (const auto& seen : to.attributes())
      if (seen.name == a.name()) return false;
    to.addAttribute(a.name(), a.value());
  }
  return true;
}

}  // namespace

std::string XmlParseError::describe() const {
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

XmlParseResult XmlParser::parse(std::string_view text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_auto);
  if (!parsed) return failure(text, parsed.description(), parsed.offset);

  pugi::xml_node top;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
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

  struct Pending {
    pugi::xml_node from;
    XmlNode* to;
    std::size_t depth;
  };
  XmlNode::Ptr root = XmlNode::makeElement(top.name());
  if (!copyAttributes(top, *root)) return failure(text, "Duplicate attribute", elementStart(top));
  std::vector<Pending> pending{{top, root.get(), 1}};
  while (!pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    // The parent as a shared pointer without going through shared_from_this each time.
    const XmlNode::Ptr parent = std::static_pointer_cast<XmlNode>(p.to->shared_from_this());
    for (pugi::xml_node c = p.from.first_child(); c; c = c.next_sibling()) {
      switch (c.type()) {
        case pugi::node_element: {
          if (p.depth + 1 > kMaxDepth)
            return failure(text, "Elements nested deeper than " + std::to_string(kMaxDepth),
                           elementStart(c));
          XmlNode::Ptr e = XmlNode::makeElement(c.name());
          if (!copyAttributes(c, *e)) return failure(text, "Duplicate attribute", elementStart(c));
          if (c.first_child()) pending.push_back({c, e.get(), p.depth + 1});
          XmlNode::append(parent, std::move(e));
          break;
        }
        case pugi::node_pcdata:
          XmlNode::append(parent, XmlNode::makeText(c.value()));
          break;
        case pugi::node_cdata: {
          const std::string_view t = trimmed(c.value());
          if (!t.empty()) XmlNode::append(parent, XmlNode::makeText(std::string(t)));
          break;
        }
        default:
          break;
      }
    }
  }
  XmlParseResult r;
  r.root = std::move(root);
  return r;
}

}  // namespace platform
