#pragma once
// Inside the XML model only: a parsed document, kept flat (nodes and attributes in
// document order, their names and texts in one pool), and the node handles made on it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlNode.h"

namespace platform {

class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct Node {
    bool element = true;
    Span name;   // elements
    Span value;  // texts
    std::uint32_t parent = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t nextSibling = kNone;
    std::uint32_t firstAttribute = 0;
    std::uint32_t attributeCount = 0;
  };
  struct Attribute {
    Span name;
    Span value;
    std::uint32_t element = kNone;
  };

  std::string_view view(Span s) const { return {pool.data() + s.offset, s.size}; }
  Span add(std::string_view s) {
    const Span span{static_cast<std::uint32_t>(pool.size()), static_cast<std::uint32_t>(s.size())};
    pool.append(s);
    return span;
  }

  // The handle of a node or attribute: the one already given out while it is held.
  XmlNode::Ptr node(std::uint32_t index);
  XmlNode::Ptr attribute(std::uint32_t index);

  std::string pool;
  std::vector<Node> nodes;
  std::vector<Attribute> attributes;

 private:
  XmlNode::Ptr handle(std::uint32_t slot, std::uint32_t index, bool attribute);
  // Nodes first, then attributes; made on the first handle.
  std::vector<std::weak_ptr<XmlNode>> handles_;
};

}  // namespace platform
