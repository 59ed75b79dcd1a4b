#include "platform/xml/XmlNode.h"

#include "platform/value/List.h"

namespace platform {

namespace {

Value nodeOrUndefined(XmlNode::Ptr n) {
  return n ? Value(std::move(n)) : Value();
}

Value listOf(const std::vector<XmlNode::Ptr>& nodes) {
  auto l = std::make_shared<List>();
  l->items().reserve(nodes.size());
  for (const auto& n : nodes) l->push(Value(n));
  return Value(l);
}

void appendEscaped(std::string& out, std::string_view s, bool attribute) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char* rep = nullptr;
    switch (s[i]) {
      case '&':
        rep = "&amp;";
        break;
      case '<':
        rep = "&lt;";
        break;
      case '>':
        rep = attribute ? nullptr : "&gt;";
        break;
      case '"':
        rep = attribute ? "&quot;" : nullptr;
        break;
      case '\n':
        rep = attribute ? "&#xA;" : nullptr;
        break;
      case '\r':
        rep = "&#xD;";
        break;
      case '\t':
        rep = attribute ? "&#x9;" : nullptr;
        break;
      default:
        break;
    }
    if (!rep) continue;
    out.append(s.data() + start, i - start);
    out += rep;
    start = i + 1;
  }
  out.append(s.data() + start, s.size() - start);
}

}  // namespace

const ClassInfo& XmlNode::staticClassInfo() {
  static ClassInfo info("XML", &Object::staticClassInfo(), "", false);
  static const bool built = [] {
    info.def<XmlNode>(
        {"name", "localName"},
        [](XmlNode& n, const Args&) { return n.isText() ? Value(nullptr) : Value(n.name()); }, 0,
        0);
    info.def<XmlNode>(
        {"nodeKind"}, [](XmlNode& n, const Args&) { return std::string(n.nodeKindName()); }, 0, 0);
    info.def<XmlNode>(
        {"parent"}, [](XmlNode& n, const Args&) { return nodeOrUndefined(n.parent()); }, 0, 0);
    info.def<XmlNode>(
        {"children"}, [](XmlNode& n, const Args&) { return listOf(n.children()); }, 0, 0);
    info.def<XmlNode>(
        {"elements"}, [](XmlNode& n, const Args&) { return listOf(n.elementChildren()); }, 0, 0);
    info.def<XmlNode>(
        {"attributes"},
        [](XmlNode& n, const Args&) {
          std::vector<Ptr> nodes;
          for (std::size_t i = 0; i < n.attributes().size(); ++i) nodes.push_back(n.attributeAt(i));
          return listOf(nodes);
        },
        0, 0);
    info.def<XmlNode>(
        {"attribute"},
        [](XmlNode& n, const Args& a) { return nodeOrUndefined(n.attribute(arg(a, 0).toText())); },
        1, 1);
    info.def<XmlNode>(
        {"text"}, [](XmlNode& n, const Args&) { return n.text(); }, 0, 0);
    info.def<XmlNode>(
        {"hasSimpleContent"}, [](XmlNode& n, const Args&) { return n.hasSimpleContent(); }, 0, 0);
    info.def<XmlNode>(
        {"hasComplexContent"}, [](XmlNode& n, const Args&) { return !n.hasSimpleContent(); }, 0, 0);
    info.def<XmlNode>(
        {"toString"}, [](XmlNode& n, const Args&) { return n.toText(); }, 0, 0);
    info.def<XmlNode>(
        {"toXMLString"}, [](XmlNode& n, const Args&) { return n.toMarkup(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

XmlNode::Ptr XmlNode::makeElement(std::string name) {
  return std::make_shared<XmlNode>(NodeKind::Element, std::move(name), std::string());
}

XmlNode::Ptr XmlNode::makeText(std::string text) {
  return std::make_shared<XmlNode>(NodeKind::Text, std::string(), std::move(text));
}

const char* XmlNode::nodeKindName() const noexcept {
  switch (kind_) {
    case NodeKind::Element:
      return "element";
    case NodeKind::Text:
      return "text";
    case NodeKind::Attribute:
      return "attribute";
  }
  return "element";
}

const std::string* XmlNode::attributeValue(std::string_view name) const {
  for (const auto& a : attributes_)
    if (a.name == name) return &a.value;
  return nullptr;
}

XmlNode::Ptr XmlNode::attribute(std::string_view name) {
  for (std::size_t i = 0; i < attributes_.size(); ++i)
    if (attributes_[i].name == name) return attributeAt(i);
  return nullptr;
}

XmlNode::Ptr XmlNode::attributeAt(std::size_t index) {
  if (index >= attributes_.size()) return nullptr;
  if (!attributeNodes_) attributeNodes_ = std::make_unique<std::vector<std::weak_ptr<XmlNode>>>();
  auto& cache = *attributeNodes_;
  if (cache.size() < attributes_.size()) cache.resize(attributes_.size());
  if (auto held = cache[index].lock()) return held;
  auto node = std::make_shared<XmlNode>(NodeKind::Attribute, attributes_[index].name,
                                        attributes_[index].value);
  node->parent_ = std::static_pointer_cast<XmlNode>(shared_from_this());
  cache[index] = node;
  return node;
}

std::vector<XmlNode::Ptr> XmlNode::elementChildren() const {
  std::vector<Ptr> out;
  for (const auto& c : children_)
    if (c->isElement()) out.push_back(c);
  return out;
}

bool XmlNode::hasSimpleContent() const {
  for (const auto& c : children_)
    if (c->isElement()) return false;
  return true;
}

std::string XmlNode::text() const {
  if (!isElement()) return value_;
  if (children_.size() == 1 && children_[0]->isText()) return children_[0]->value_;
  std::string out;
  for (const auto& c : children_)
    if (c->isText()) out += c->value_;
  return out;
}

std::string XmlNode::toText() const {
  return hasSimpleContent() ? text() : toMarkup();
}

std::string XmlNode::toMarkup(bool indent) const {
  std::string out;
  writeMarkup(out, indent, 0);
  return out;
}

void XmlNode::writeMarkup(std::string& out, bool indent, int depth) const {
  if (indent) out.append(static_cast<std::size_t>(depth) * 2, ' ');
  if (isAttribute()) {
    out += value_;
    return;
  }
  if (isText()) {
    appendEscaped(out, value_, false);
    return;
  }
  out += '<';
  out += name_;
  for (const auto& a : attributes_) {
    out += ' ';
    out += a.name;
    out += "=\"";
    appendEscaped(out, a.value, true);
    out += '"';
  }
  if (children_.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  if (hasSimpleContent()) {
    for (const auto& c : children_) appendEscaped(out, c->value_, false);
  } else {
    for (const auto& c : children_) {
      if (indent) out += '\n';
      c->writeMarkup(out, indent, depth + 1);
    }
    if (indent) {
      out += '\n';
      out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
  }
  out += "</";
  out += name_;
  out += '>';
}

void XmlNode::addAttribute(std::string name, std::string value) {
  attributes_.push_back({std::move(name), std::move(value)});
}

void XmlNode::appendChild(Ptr child) {
  append(std::static_pointer_cast<XmlNode>(shared_from_this()), std::move(child));
}

void XmlNode::append(const Ptr& parent, Ptr child) {
  child->parent_ = parent;
  parent->children_.push_back(std::move(child));
}

}  // namespace platform
