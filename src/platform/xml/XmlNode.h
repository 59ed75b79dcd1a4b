#pragma once
// A node of an XML document: an element (name, attributes in document order, element
// and text children in order), a text, or an attribute. Nodes are runtime objects, so
// they travel in values; their text form is their text when their content is simple
// and their markup otherwise, and loose equality compares that text.
//
// A node owns its children; its parent is held weakly, so a node kept on its own (a
// leaf stored in a record) does not keep the rest of its document alive: its parent
// then reads as null.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"

namespace platform {

struct XmlAttribute {
  std::string name;
  std::string value;
};

class XmlNode : public Object {
  PLATFORM_OBJECT(XmlNode)
 public:
  enum class NodeKind : std::uint8_t { Element, Text, Attribute };
  using Ptr = std::shared_ptr<XmlNode>;

  static Ptr makeElement(std::string name);
  static Ptr makeText(std::string text);

  XmlNode(NodeKind kind, std::string name, std::string value)
      : kind_(kind), name_(std::move(name)), value_(std::move(value)) {}

  NodeKind nodeKind() const noexcept { return kind_; }
  // "element", "text" or "attribute".
  const char* nodeKindName() const noexcept;
  bool isElement() const noexcept { return kind_ == NodeKind::Element; }
  bool isText() const noexcept { return kind_ == NodeKind::Text; }
  bool isAttribute() const noexcept { return kind_ == NodeKind::Attribute; }

  // An element's or attribute's name; empty for a text.
  const std::string& name() const noexcept { return name_; }
  // A text's or attribute's value; empty for an element.
  const std::string& value() const noexcept { return value_; }

  // Elements only (empty for the other kinds).
  const std::vector<XmlAttribute>& attributes() const noexcept { return attributes_; }
  // Null when absent.
  const std::string* attributeValue(std::string_view name) const;
  // The attribute as a node (null when absent); the same node while someone holds it.
  Ptr attribute(std::string_view name);
  Ptr attributeAt(std::size_t index);
  const std::vector<Ptr>& children() const noexcept { return children_; }
  std::vector<Ptr> elementChildren() const;
  // Null for a root, or when the parent is gone.
  Ptr parent() const { return parent_.lock(); }

  // An element without element children, a text or an attribute.
  bool hasSimpleContent() const;
  // An element: its text children joined; a text or attribute: its value.
  std::string text() const;
  // Markup of the node: an element with its attributes and children (indented one
  // level per depth when `indent`), a text escaped, an attribute's value.
  std::string toMarkup(bool indent = true) const;

  std::string toText() const override;
  Value toPrimitive() const override { return Value(toText()); }

  // Building (the parser, tests).
  void addAttribute(std::string name, std::string value);
  void appendChild(Ptr child);
  // The same, for a caller that holds the parent already.
  static void append(const Ptr& parent, Ptr child);

 private:
  void writeMarkup(std::string& out, bool indent, int depth) const;

  NodeKind kind_;
  std::string name_;
  std::string value_;
  std::vector<XmlAttribute> attributes_;
  std::vector<Ptr> children_;
  std::weak_ptr<XmlNode> parent_;
  // Attribute nodes handed out, by attribute index.
  std::unique_ptr<std::vector<std::weak_ptr<XmlNode>>> attributeNodes_;
};

}  // namespace platform
