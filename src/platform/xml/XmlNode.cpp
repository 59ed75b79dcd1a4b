/*
 * Answers questions about a parsed document by following indices through its flat node and
 * attribute arrays, and writes parts of it back as text or markup. An XmlNode holds little more
 * than its document, its kind and an index, and which array the index refers to depends on the
 * kind. Node objects are built in the document's slots when first asked for, and handles to them
 * share the document's count. Both arrays must be complete before the first object is made,
 * because the slots are sized and numbered from them.
 */
#include "platform/xml/XmlNode.h"

#include "platform/value/List.h"
#include "platform/xml/XmlDocument.h"

namespace platform {

namespace {

using Doc = XmlDocument;
constexpr std::uint32_t kNone = XmlDocument::kNone;

// Looks at direct children only and stops at the first element.
bool hasElementChild(const Doc& d, std::uint32_t i) {
  for (std::uint32_t c = d.nodes[i].firstChild; c != kNone; c = d.nodes[c].nextSibling)
    if (d.nodes[c].element) return true;
  return false;
}

// Joins the direct text children in order; text inside nested elements is left out.
std::string joinedText(const Doc& d, std::uint32_t i) {
  std::string out;
  for (std::uint32_t c = d.nodes[i].firstChild; c != kNone; c = d.nodes[c].nextSibling)
    if (!d.nodes[c].element) out += d.view(d.nodes[c].value);
  return out;
}

// Copies unescaped stretches whole: for a&b it appends a, then the replacement, and start moves to
// 2 so that b follows at the end. Quotes, tabs and newlines are replaced only in attributes, where
// a quote would end the value and a parser would turn the blanks into spaces. A carriage return is
// replaced everywhere, because parsers turn a raw one into a newline.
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
  // Adds what follows the last replacement, or the whole text if there was none.
  out.append(s.data() + start, s.size() - start);
}

// Writes the node and everything below it, calling itself once per nesting level. With indent,
// each level starts two spaces further in, and the caller supplies the line break before each
// child.
void writeMarkup(std::string& out, const Doc& d, std::uint32_t i, bool indent, std::size_t depth) {
  const Doc::Node& n = d.nodes[i];
  if (indent) out.append(depth * 2, ' ');
  if (!n.element) {
    appendEscaped(out, d.view(n.value), false);
    return;
  }
  out += '<';
  out += d.view(n.name);
  for (std::uint32_t a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a) {
    out += ' ';
    out += d.view(d.attributes[a].name);
    out += "=\"";
    appendEscaped(out, d.view(d.attributes[a].value), true);
    out += '"';
  }
  if (n.firstChild == kNone) {
    out += "/>";
    return;
  }
  out += '>';
  // Content that is only text stays on the tag's line, so indenting adds no blanks to it.
  if (!hasElementChild(d, i)) {
    appendEscaped(out, joinedText(d, i), false);
  } else {
    for (std::uint32_t c = n.firstChild; c != kNone; c = d.nodes[c].nextSibling) {
      if (indent) out += '\n';
      writeMarkup(out, d, c, indent, depth + 1);
    }
    if (indent) {
      out += '\n';
      out.append(depth * 2, ' ');
    }
  }
  out += "</";
  out += d.view(n.name);
  out += '>';
}

// A null handle would become the null value, so absence is turned into undefined here.
Value nodeOrUndefined(XmlNode::Ptr n) {
  return n ? Value(std::move(n)) : Value();
}

Value listOf(const std::vector<XmlNode::Ptr>& nodes) {
  auto l = std::make_shared<List>();
  l->items().reserve(nodes.size());
  for (const auto& n : nodes) l->push(Value(n));
  return Value(l);
}

}  // namespace

const ClassInfo& XmlNode::staticClassInfo() {
  // Both statics are set up on the first call only, and the members are added once info exists.
  static ClassInfo info("XML", &Object::staticClassInfo(), "", false);
  static const bool built = [] {
    // Both names share one function. A text node has no name and answers null.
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
        {"attributes"}, [](XmlNode& n, const Args&) { return listOf(n.attributeNodes()); }, 0, 0);
    // The argument is converted to text first, and a name the element lacks gives undefined.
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

// ---- the document's node objects ----

XmlDocument::~XmlDocument() {
  // The objects were built in raw slots, so freeing the slots runs no destructors; they are called
  // by hand when objects own something.
  if (!objectsOwn_) return;
  for (std::size_t i = 0; i < count_; ++i)
    if (made_[i]) reinterpret_cast<XmlNode*>(&slots_[i])->~XmlNode();
}

XmlNode* XmlDocument::attributeObjects(std::uint32_t first, std::uint32_t count) {
  // Without this, first could point past the last slot when there are no attributes.
  if (count == 0) return nullptr;
  // Counts down without wrapping below zero: for a count of 3, i is 2, 1, 0. The call after the
  // loop finds its object already made.
  for (std::uint32_t i = count; i-- > 0;) attributeObject(first + i);
  return attributeObject(first);
}

XmlNode* XmlDocument::object(std::uint32_t slot, bool attribute) {
  if (!slots_) {
    // The size is fixed here, so nodes or attributes added later would have no slot.
    count_ = nodes.size() + attributes.size();
    // The slots stay unwritten while the made_ flags start as false, so a slot must not be read
    // before its flag is set.
    slots_ = std::make_unique_for_overwrite<Slot[]>(count_);
    made_ = std::make_unique<bool[]>(count_);
  }
  auto* place = reinterpret_cast<XmlNode*>(&slots_[slot]);
  if (made_[slot]) return place;
  // Attribute slots follow the node slots: with 5 nodes, attribute 2 has slot 7 and gets index 2
  // back.
  const std::uint32_t index = attribute ? slot - static_cast<std::uint32_t>(nodes.size()) : slot;
  const auto kind = attribute              ? XmlNode::NodeKind::Attribute
                    : nodes[index].element ? XmlNode::NodeKind::Element
                                           : XmlNode::NodeKind::Text;
  new (place) XmlNode(this, index, kind);
  made_[slot] = true;
  return place;
}

// ---- XmlNode ----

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

// The view points into the document's pool, so it must not outlive the document.
std::string_view XmlNode::name() const noexcept {
  if (isAttribute()) return doc_->view(doc_->attributes[index_].name);
  return doc_->view(doc_->nodes[index_].name);
}

std::string_view XmlNode::value() const noexcept {
  if (isAttribute()) return doc_->view(doc_->attributes[index_].value);
  return doc_->view(doc_->nodes[index_].value);
}

std::vector<std::pair<std::string_view, std::string_view>> XmlNode::attributes() const {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  if (!isElement()) return out;
  const auto& n = doc_->nodes[index_];
  out.reserve(n.attributeCount);
  for (std::uint32_t a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a)
    out.emplace_back(doc_->view(doc_->attributes[a].name), doc_->view(doc_->attributes[a].value));
  return out;
}

// Returns the first match in document order. An absent attribute gives no value, which differs
// from an attribute with empty text.
std::optional<std::string_view> XmlNode::attributeValue(std::string_view name) const {
  if (!isElement()) return std::nullopt;
  const auto& n = doc_->nodes[index_];
  for (std::uint32_t a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a)
    if (doc_->view(doc_->attributes[a].name) == name) return doc_->view(doc_->attributes[a].value);
  return std::nullopt;
}

// Compares names in the flat array, so only the matching attribute gets a node object.
XmlNode::Ptr XmlNode::attribute(std::string_view name) const {
  if (!isElement()) return nullptr;
  const auto& n = doc_->nodes[index_];
  for (std::uint32_t a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a)
    if (doc_->view(doc_->attributes[a].name) == name) return doc_->attribute(a);
  return nullptr;
}

std::vector<XmlNode::Ptr> XmlNode::attributeNodes() const {
  std::vector<Ptr> out;
  if (!isElement()) return out;
  const auto& n = doc_->nodes[index_];
  out.reserve(n.attributeCount);
  for (std::uint32_t a = n.firstAttribute; a < n.firstAttribute + n.attributeCount; ++a)
    out.push_back(doc_->attribute(a));
  return out;
}

std::vector<XmlNode::Ptr> XmlNode::children() const {
  std::vector<Ptr> out;
  if (!isElement()) return out;
  // Counting walks the siblings once more but spares the list from growing step by step.
  out.reserve(childCount());
  for (std::uint32_t c = doc_->nodes[index_].firstChild; c != kNone; c = doc_->nodes[c].nextSibling)
    out.push_back(doc_->node(c));
  return out;
}

std::vector<XmlNode::Ptr> XmlNode::elementChildren() const {
  std::vector<Ptr> out;
  if (!isElement()) return out;
  for (std::uint32_t c = doc_->nodes[index_].firstChild; c != kNone; c = doc_->nodes[c].nextSibling)
    if (doc_->nodes[c].element) out.push_back(doc_->node(c));
  return out;
}

// No count is stored, so the cost grows with the number of children; avoid calling it on each turn
// of a loop.
std::size_t XmlNode::childCount() const noexcept {
  if (!isElement()) return 0;
  std::size_t count = 0;
  for (std::uint32_t c = doc_->nodes[index_].firstChild; c != kNone; c = doc_->nodes[c].nextSibling)
    ++count;
  return count;
}

// Returns a plain pointer that does not keep the document alive; the caller must hold a handle
// meanwhile.
XmlNode* XmlNode::firstChildNode() const noexcept {
  if (!isElement()) return nullptr;
  const std::uint32_t c = doc_->nodes[index_].firstChild;
  return c == kNone ? nullptr : doc_->nodeObject(c);
}

XmlNode* XmlNode::nextSiblingNode() const noexcept {
  // An attribute's index refers to the attribute array, so it must not be used on nodes.
  if (isAttribute()) return nullptr;
  const std::uint32_t c = doc_->nodes[index_].nextSibling;
  return c == kNone ? nullptr : doc_->nodeObject(c);
}

std::size_t XmlNode::attributeCount() const noexcept {
  return isElement() ? doc_->nodes[index_].attributeCount : 0;
}

XmlNode* XmlNode::attributeRun() const noexcept {
  if (!isElement()) return nullptr;
  const auto& n = doc_->nodes[index_];
  return doc_->attributeObjects(n.firstAttribute, n.attributeCount);
}

XmlNode* XmlNode::attributeNodeAt(std::size_t i) const noexcept {
  // The count is 0 for texts and attributes, so this test also turns those away.
  if (i >= attributeCount()) return nullptr;
  return doc_->attributeObject(doc_->nodes[index_].firstAttribute + static_cast<std::uint32_t>(i));
}

XmlNode::Ptr XmlNode::handle() const {
  return doc_->handle(const_cast<XmlNode*>(this));
}

ObjectPtr XmlNode::sharedSelf() {
  // Bound methods are kept on the object from here on.
  doc_->objectOwns();
  return handle();
}

XmlNode::Ptr XmlNode::parent() const {
  // An attribute's parent is the element that carries it.
  const std::uint32_t p =
      isAttribute() ? doc_->attributes[index_].element : doc_->nodes[index_].parent;
  return p == kNone ? nullptr : doc_->node(p);
}

// Texts, attributes and elements without element children are simple, including empty elements.
bool XmlNode::hasSimpleContent() const noexcept {
  return !isElement() || !hasElementChild(*doc_, index_);
}

std::string XmlNode::text() const {
  if (!isElement()) return std::string(value());
  return joinedText(*doc_, index_);
}

// Simple content comes back as plain unescaped text; anything with element children comes back as
// markup.
std::string XmlNode::toText() const {
  return hasSimpleContent() ? text() : toMarkup();
}

std::string XmlNode::toMarkup(bool indent) const {
  // An attribute gives its raw value, while a text node goes through writeMarkup and is escaped.
  if (isAttribute()) return std::string(value());
  std::string out;
  writeMarkup(out, *doc_, index_, indent, 0);
  return out;
}

}  // namespace platform
