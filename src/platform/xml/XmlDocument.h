#pragma once
// Inside the XML model only: a parsed document, kept flat (nodes and attributes in
// document order, their names and texts as spans of one pool), and the node objects
// handed out on it. Node objects live in the document's own storage, made on first use;
// a handle shares the document's count, so it keeps the whole document alive and the
// same node is always the same object.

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

  XmlDocument() = default;
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  std::string_view view(Span s) const { return {pool.data() + s.offset, s.size}; }

  // The object of a node or attribute, made on first use; valid while the document lives.
  XmlNode* nodeObject(std::uint32_t index) { return object(index, false); }
  XmlNode* attributeObject(std::uint32_t index) {
    return object(static_cast<std::uint32_t>(nodes.size()) + index, true);
  }
  // The objects of an element's attributes, made at once (they stand side by side).
  XmlNode* attributeObjects(std::uint32_t first, std::uint32_t count);
  // A handle on it, which keeps the document alive.
  XmlNode::Ptr node(std::uint32_t index) { return handle(nodeObject(index)); }
  XmlNode::Ptr attribute(std::uint32_t index) { return handle(attributeObject(index)); }
  XmlNode::Ptr handle(XmlNode* object) { return XmlNode::Ptr(shared_from_this(), object); }
  // A node is about to be held through a pointer to itself (a method taken as a function
  // keeps one): its object now owns something and must be destroyed with the document.
  void objectOwns() noexcept { objectsOwn_ = true; }

  // The text the names and values point into (written in place by the parser).
  std::string pool;
  std::vector<Node> nodes;
  std::vector<Attribute> attributes;

 private:
  struct alignas(XmlNode) Slot {
    unsigned char bytes[sizeof(XmlNode)];
  };
  static_assert(sizeof(Slot) == sizeof(XmlNode), "objects side by side, as in an array");
  XmlNode* object(std::uint32_t slot, bool attribute);

  // Room for every object, nodes first, then attributes: taken once, written only where
  // an object is made (untouched room costs no memory).
  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<bool[]> made_;
  std::size_t count_ = 0;
  // Node objects own nothing (no members, no bound methods) until objectOwns(): until
  // then their destruction does nothing and is left out.
  bool objectsOwn_ = false;
};

}  // namespace platform
