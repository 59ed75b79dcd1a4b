// The XML object: records made of XML elements (attributes under `Parametres`, a leaf's
// node under `Contenu`, children under their names, repeated names numbered from 1), the
// XML list, and records written back as XML text.
#include <unordered_map>
#include <unordered_set>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/ScriptError.h"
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
  auto parsed = platform::XmlParser::parse(textOf(source));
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

void putParameters(Record& out, const XmlNode& element) {
  auto attributes = element.attributeNodes();
  if (attributes.empty()) return;
  auto parameters = std::make_shared<Record>();
  parameters->map().reserve(attributes.size());
  for (auto& a : attributes) {
    const std::string_view name = a->name();
    parameters->put(name, Value(std::move(a)));
  }
  out.put("Parametres", Value(std::move(parameters)));
}

// The key of each child: repeated keys numbered from 1 in document order, or (`numbered`
// false) left as they are, the later child taking the key.
std::vector<std::string> childKeys(const std::vector<XmlNode::Ptr>& children, bool numbered) {
  std::vector<std::string_view> names;
  names.reserve(children.size());
  for (const auto& child : children) names.push_back(keyOf(*child));
  std::vector<std::string> keys;
  keys.reserve(children.size());
  if (!numbered) {
    for (const auto& n : names) keys.emplace_back(n);
    return keys;
  }
  constexpr std::size_t kFew = 16;
  if (children.size() <= kFew) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      int before = 0, count = 0;
      for (std::size_t j = 0; j < names.size(); ++j)
        if (names[j] == names[i]) {
          ++count;
          if (j < i) ++before;
        }
      keys.emplace_back(names[i]);
      if (count > 1) keys.back() += std::to_string(before + 1);
    }
    return keys;
  }
  std::unordered_map<std::string_view, int> counts, numbers;
  for (const auto& n : names) ++counts[n];
  for (const auto& n : names) {
    keys.emplace_back(n);
    if (counts[n] > 1) keys.back() += std::to_string(++numbers[n]);
  }
  return keys;
}

void fill(Record& out, const XmlNode& element, bool numbered) {
  putParameters(out, element);
  const auto children = element.children();
  if (children.empty()) return;
  const std::vector<std::string> keys = childKeys(children, numbered);
  out.map().reserve(out.size() + children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto value = std::make_shared<Record>();
    const XmlNode& child = *children[i];
    if (child.hasSimpleContent()) {
      value->put("Contenu", Value(children[i]));
      putParameters(*value, child);
    } else {
      fill(*value, child, numbered);
    }
    out.put(keys[i], Value(std::move(value)));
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
  auto out = target.as<Record>();
  if (!out) out = std::make_shared<Record>();
  fill(*out, *element, edition_.numberedXmlKeys);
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
