#pragma once
// A node of a parsed XML document: an element (name, attributes in document order,
// element and text children in order), a text, or an attribute. Nodes are runtime
// objects, so they travel in values; their text form is their text when their content
// is simple and their markup otherwise, and loose equality compares that text.
//
// Nodes live in their document, made when first asked for: a node is always the same
// object, and a handle on a node keeps its whole document alive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Object.h"

namespace platform {

class XmlDocument;

class XmlNode : public Object {
  PLATFORM_OBJECT(XmlNode)
 public:
  enum class NodeKind : std::uint8_t { Element, Text, Attribute };
  using Ptr = std::shared_ptr<XmlNode>;

  // Made by the document only, in its own storage.
  XmlNode(XmlDocument* doc, std::uint32_t index, NodeKind kind)
      : doc_(doc), index_(index), kind_(kind) {}

  NodeKind nodeKind() const noexcept { return kind_; }
  // "element", "text" or "attribute".
  const char* nodeKindName() const noexcept;
  bool isElement() const noexcept { return kind_ == NodeKind::Element; }
  bool isText() const noexcept { return kind_ == NodeKind::Text; }
  bool isAttribute() const noexcept { return kind_ == NodeKind::Attribute; }

  // An element's or attribute's name; empty for a text.
  std::string_view name() const noexcept;
  // A text's or attribute's value; empty for an element.
  std::string_view value() const noexcept;

  // Elements only (nothing for the other kinds). Names and values stay valid while the
  // node lives.
  std::vector<std::pair<std::string_view, std::string_view>> attributes() const;
  std::optional<std::string_view> attributeValue(std::string_view name) const;
  // The attribute as a node, null when absent.
  Ptr attribute(std::string_view name) const;
  std::vector<Ptr> attributeNodes() const;
  std::vector<Ptr> children() const;
  std::vector<Ptr> elementChildren() const;
  std::size_t childCount() const noexcept;
  // An element's parent element, an attribute's element; null for the root.
  Ptr parent() const;

  // Walks without lists: the nodes stay valid while the document lives (while a handle
  // on any of its nodes is held). Null past the last.
  XmlNode* firstChildNode() const noexcept;
  XmlNode* nextSiblingNode() const noexcept;
  std::size_t attributeCount() const noexcept;
  XmlNode* attributeNodeAt(std::size_t i) const noexcept;
  // The attributes' nodes, made at once: they stand side by side, attributeCount() of
  // them from the one answered (null without attributes).
  XmlNode* attributeRun() const noexcept;
  // A handle on this node.
  Ptr handle() const;
  // A handle on `node`, made from a handle on any node of the same document (every
  // handle shares the document's count; this saves looking it up).
  static Ptr handleBeside(const Ptr& sameDocument, XmlNode* node) {
    return Ptr(sameDocument, node);
  }
  ObjectPtr sharedSelf() override;

  // An element without element children, a text or an attribute.
  bool hasSimpleContent() const noexcept;
  // An element: its text children joined; a text or attribute: its value.
  std::string text() const;
  // Markup of the node: an element with its attributes and children (indented by two
  // blanks per level when `indent`), a text escaped, an attribute's value.
  std::string toMarkup(bool indent = true) const;

  std::string toText() const override;
  Value toPrimitive() const override { return Value(toText()); }

 private:
  XmlDocument* doc_;
  std::uint32_t index_;  // in the document's nodes, or its attributes
  NodeKind kind_;
};

}  // namespace platform
