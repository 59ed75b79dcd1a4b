// The XML object: records made of XML elements (attributes under `Parametres`, a leaf's
// node under `Contenu`, children under their names, repeated names numbered from 1), the
// XML list, and records written back as XML text.
#include <unordered_set>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/ObjectPool.h"
#include "platform/value/ScriptError.h"
#include "platform/value/SmallVector.h"
#include "platform/xml/XmlAttributeRecord.h"
#include "platform/xml/XmlParser.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;
using platform::XmlNode;

namespace {

// The element an XML operation works on: a node, or XML text parsed. A parse failure is
// reported into `error` when given, else raised.
XmlNode::Ptr elementOf(const Value& source, std::string* error) {
  if (auto node = source.as<XmlNode>()) return node;
  // A text is read where it stands (a configuration is a megabyte).
  auto parsed = source.isText() ? platform::XmlParser::parse(source.asText())
                                : platform::XmlParser::parse(textOf(source));
  if (parsed.ok()) return parsed.root;
  const std::string message = "XML parser failure: " + parsed.error.describe();
  if (!error) throw platform::ScriptError(message, platform::ScriptError::Type::TypeError);
  *error = message;
  return nullptr;
}

std::string_view keyOf(const XmlNode& child) {
  if (child.isText()) return "null";
  if (auto name = child.attributeValue("name")) return *name;
  return child.name();
}

// Walks one document: handles are made beside the one the walk started from, and the
// records of the walk come from one pool.
struct Walk {
  XmlNode::Ptr anchor;
  bool numbered;
  platform::ObjectPool& pool;
};

// The attributes' record is made of the element when first read. `fresh`: `out` holds no
// "Parametres" yet.
void putParameters(Record& out, XmlNode& element, const Walk& walk, bool fresh) {
  if (element.attributeCount() == 0) return;
  Value parameters(
      walk.pool.make<platform::XmlAttributeRecord>(XmlNode::handleBeside(walk.anchor, &element)));
  if (fresh)
    out.map().append("Parametres", std::move(parameters));
  else
    out.put("Parametres", std::move(parameters));
}

// The number each child's key takes: repeated keys numbered from 1 in document order, 0
// for a key met once (or when keys are not numbered: the later child takes the key).
using Names = platform::SmallVector<std::string_view, 16>;

void childNumbers(const Names& names, platform::SmallVector<int, 16>& numbers, bool numbered) {
  for (std::size_t i = 0; i < names.size(); ++i) numbers.emplace_back(0);
  if (!numbered) return;
  constexpr std::size_t kFew = 16;
  if (names.size() <= kFew) {
    // Each child joins the first earlier one with its key.
    int group[kFew], counts[kFew] = {};
    for (std::size_t i = 0; i < names.size(); ++i) {
      group[i] = static_cast<int>(i);
      for (std::size_t j = 0; j < i; ++j)
        if (names[j] == names[i]) {
          group[i] = group[j];
          break;
        }
      numbers[i] = ++counts[group[i]];
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      if (counts[group[i]] == 1) numbers[i] = 0;
    return;
  }
  // Many children (the entries of a configuration): an open table of the keys, each with
  // the first child that has it, how many have it and how many were numbered.
  struct Slot {
    int first = -1, count = 0, seen = 0;
  };
  std::size_t size = 32;
  while (size < names.size() * 2) size <<= 1;
  std::vector<Slot> table(size);
  std::vector<std::uint32_t> slotOf(names.size());
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t at = platform::OrderedMap::hashOf(names[i]) & mask;
    while (table[at].first >= 0 && names[static_cast<std::size_t>(table[at].first)] != names[i])
      at = (at + 1) & mask;
    if (table[at].first < 0) table[at].first = static_cast<int>(i);
    ++table[at].count;
    slotOf[i] = static_cast<std::uint32_t>(at);
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    if (Slot& slot = table[slotOf[i]]; slot.count > 1) numbers[i] = ++slot.seen;
}

// Whether the keys the children take are all different and none is already in `out`
// (then they are added without a search): numbered keys from names that end in no digit,
// none of them the attributes' key, into a record that holds no more than those.
bool keysAreNew(const Record& out, const Names& names, const Walk& walk) {
  if (!walk.numbered || out.size() > 1 || (out.size() == 1 && !out.contains("Parametres")))
    return false;
  for (const auto& n : names)
    if (n.empty() || (n.back() >= '0' && n.back() <= '9') || n == "Parametres") return false;
  return true;
}

void fill(Record& out, XmlNode& element, const Walk& walk) {
  putParameters(out, element, walk, out.size() == 0);
  platform::SmallVector<XmlNode*, 16> children;
  Names names;
  for (XmlNode* c = element.firstChildNode(); c; c = c->nextSiblingNode()) {
    children.emplace_back(c);
    names.emplace_back(keyOf(*c));
  }
  if (children.empty()) return;
  platform::SmallVector<int, 16> numbers;
  childNumbers(names, numbers, walk.numbered);
  const bool append = keysAreNew(out, names, walk);
  out.map().reserve(out.size() + children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto value = walk.pool.make<Record>();
    XmlNode* child = children[i];
    if (child->hasSimpleContent()) {
      value->map().reserve(child->attributeCount() ? 2 : 1);
      value->map().append("Contenu",
                          platform::ObjectPtr(XmlNode::handleBeside(walk.anchor, child)));
      putParameters(*value, *child, walk, true);
    } else {
      fill(*value, *child, walk);
    }
    std::string numbered;
    std::string_view key = names[i];
    if (numbers[i] != 0) {
      numbered.reserve(key.size() + 4);
      numbered.append(key);
      numbered += std::to_string(numbers[i]);
      key = numbered;
    }
    if (append)
      out.map().append(key, Value(std::move(value)));
    else
      out.put(key, Value(std::move(value)));
  }
}

Value listOf(const XmlNode& element) {
  auto list = std::make_shared<List>();
  for (const auto& child : element.children())
    list->push(child->hasSimpleContent() ? Value(child) : listOf(*child));
  return Value(list);
}

void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

void writeXml(std::string& out, const Value& record, const std::string& name,
              std::unordered_set<const platform::Object*>& open) {
  out += "<" + name + ">";
  open.insert(record.object());
  for (const std::string& key : keysOf(record)) {
    const Value v = readMember(record, key);
    if (v.isNothing()) continue;
    if (isPlainRecord(v)) {
      // A way back to a record being written is left out.
      if (!open.count(v.object())) writeXml(out, v, key, open);
      continue;
    }
    out += "<" + key + ">";
    appendEscaped(out, v.ptr<List>() ? v.ptr<List>()->join(",") : v.toText());
    out += "</" + key + ">";
  }
  open.erase(record.object());
  out += "</" + name + ">";
}

}  // namespace

void MiscTools::registerXmlOperations(Table& t) {
  t.add("XMLToObject", 1, 2,
        [](MiscTools& m, const Args& a) { return m.XMLToObject(arg(a, 0), opt(a, 1, "")); });
  t.add("XMLToArray", 1, 1, [](MiscTools& m, const Args& a) { return m.XMLToArray(arg(a, 0)); });
  t.internal("nodeNumber", 1, 1,
             [](MiscTools& m, const Args& a) { return m.NodeNumber(arg(a, 0)); });
  t.add("ObjectToXML", 1, 2,
        [](MiscTools& m, const Args& a) { return m.ObjectToXML(arg(a, 0), opt(a, 1, "XML")); });
}

Value MiscTools::XMLToObject(const Value& source, const Value& target, std::string* parseError) {
  const XmlNode::Ptr element = elementOf(source, parseError);
  if (!element) return Value::null();
  platform::ObjectPool pool;
  auto out = target.as<Record>();
  if (!out) out = pool.make<Record>();
  fill(*out, *element, Walk{element, edition_.numberedXmlKeys, pool});
  return Value(out);
}

Value MiscTools::XMLToArray(const Value& source, std::string* parseError) {
  const XmlNode::Ptr element = elementOf(source, parseError);
  if (!element) return Value::null();
  return listOf(*element);
}

double MiscTools::NodeNumber(const Value& node) {
  auto* n = node.ptr<XmlNode>();
  if (!n || n->hasSimpleContent()) return 0;
  return static_cast<double>(n->childCount());
}

std::string MiscTools::ObjectToXML(const Value& record, const Value& name) {
  std::string out;
  std::unordered_set<const platform::Object*> open;
  writeXml(out, record, textOf(name), open);
  return out;
}

}  // namespace kaLIpe
