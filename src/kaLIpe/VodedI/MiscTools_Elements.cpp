// Display objects named by their path from the root, their descriptor texts and frame
// labels, linked members, and classes found by name.
#include <algorithm>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/value/ClassRegistry.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// The element's width and height measured unrotated (its rotation is put back).
std::pair<Value, Value> unrotatedSize(const Value& element) {
  const Value rotation = readMember(element, "rotation");
  // Width and height measure the box around the turned shape: at 90 degrees the two sides would
  // come out swapped. The rotation is therefore 0 just for these two reads, and an element that is
  // not turned is never written to.
  const bool turned = rotation.isNumber() && rotation.asNumber() != 0;
  if (turned) writeMember(element, "rotation", 0);
  std::pair<Value, Value> size{readMember(element, "width"), readMember(element, "height")};
  if (turned) writeMember(element, "rotation", rotation);
  return size;
}

}  // namespace

void MiscTools::registerElementOperations(Table& t) {
  t.add("ElementToArray", 1, 2, [](MiscTools& m, const Args& a) {
    return m.ElementToArray(arg(a, 0), opt(a, 1, Value::null()));
  });
  t.add("ElementToString", 1, 2, [](MiscTools& m, const Args& a) {
    return m.ElementToString(arg(a, 0), opt(a, 1, Value::null()));
  });
  t.add("ElementToData", 1, 4, [](MiscTools& m, const Args& a) {
    return m.ElementToData(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, "&"), opt(a, 3, "="));
  });
  t.add("ElementToElement", 1, 1,
        [](MiscTools& m, const Args& a) { return m.ElementToElement(arg(a, 0)); });
  t.add("ValueOrElement", 1, 2,
        [](MiscTools& m, const Args& a) { return m.ValueOrElement(arg(a, 0), opt(a, 1, "")); });
  t.add("LabelsToArray", 1, 3, [](MiscTools& m, const Args& a) {
    return m.LabelsToArray(arg(a, 0), opt(a, 1, "name"), opt(a, 2, false));
  });
  t.add("StringToClass", 1, 2,
        [](MiscTools& m, const Args& a) { return m.StringToClass(arg(a, 0), opt(a, 1, true)); });
  t.add("ElementToClass", 1, 2,
        [](MiscTools& m, const Args& a) { return m.ElementToClass(arg(a, 0), opt(a, 1, true)); });
}

// A root given by the caller wins over RootLink. With neither, the search has no end point, so the
// answer is null after a warning.
Value MiscTools::ElementToArray(const Value& object, const Value& root) {
  const Value top = root.isNothing() ? RootLink.value() : root;
  if (top.isNothing()) {
    TraceError(edition_.classWord, "ElementToArray",
               Value(platform::makeList(
                   {"Vous ne pouvez pas faire un appel de recherche sans indiquer la racine "
                    "( Second argument )",
                    "si le script n'a pas établie sa connexion avec RootLink."})));
    return Value::null();
  }
  return elementNames(object, top);
}

// Collects names from the object upwards and then reverses them, so the outermost comes first. For
// "button" inside "menu" inside "root1", with "root1" as top, the walk takes "button" and "menu"
// and stops there, giving menu, button. With "menu" as top the result is the same, because a root
// that is reached is itself included.
Value MiscTools::elementNames(const Value& object, const Value& top) {
  if (!object.isObject()) return Value::null();
  const std::string rootName = textOf(readMember(top, "name"));
  std::vector<std::string> names;
  Value cursor = object;
  // The walk stops at the root (by name when it has one), or below the main root "root1".
  for (std::size_t guard = 0; guard < 10000 && cursor.isObject(); ++guard) {
    const std::string name = textOf(readMember(cursor, "name"));
    names.push_back(name);
    // The comparison by name means that the first object on the way up that shares the root's name
    // ends the path, even if it is another object.
    if (cursor.object() == top.object() || (!rootName.empty() && name == rootName)) break;
    const Value parent = readMember(cursor, "parent");
    if (!parent.isObject() || textOf(readMember(parent, "name")) == "root1") break;
    cursor = parent;
  }
  std::reverse(names.begin(), names.end());
  auto out = std::make_shared<List>();
  for (auto& n : names) out->push(Value(std::move(n)));
  return Value(out);
}

// Joins the names with dots, as in "menu.button"; a null from ElementToArray stays null and does
// not become an empty text.
Value MiscTools::ElementToString(const Value& object, const Value& root) {
  const Value names = ElementToArray(object, root);
  auto* list = names.ptr<List>();
  return list ? Value(list->join(".")) : Value::null();
}

// Writes one pair per wanted name, in the given order, and always ends with Class and Nom. Asking
// for "x" alone on an element at 10 with "&" and "=" gives "x=10", followed by the Class pair and
// the Nom pair.
std::string MiscTools::ElementToData(const Value& object, const Value& names,
                                     const Value& pairSeparator, const Value& valueSeparator) {
  std::vector<std::string> wanted;
  if (names.isNothing())
    wanted = {"x", "y", "width", "height", "rotation", "alpha"};
  else
    for (const Value& n : itemsOf(CapsuleArray(names))) wanted.push_back(textOf(n));
  wanted.insert(wanted.end(), {"Class", "Nom"});
  // Measured once before the loop, whether or not the sizes are wanted. The rotation is back in
  // place by the time the loop reads it, so the "rotation" pair shows the real angle.
  const auto [width, height] = unrotatedSize(object);
  std::vector<std::string> pairs;
  for (const std::string& name : wanted) {
    Value v;
    if (name == "Class")
      v = TypeOf(object);
    else if (name == "Nom")
      v = readMember(object, "name");
    else if (name == "width")
      v = width;
    else if (name == "height")
      v = height;
    else
      v = readMember(object, name);
    pairs.push_back(name + textOf(valueSeparator) + v.toText());
  }
  return utf8::join(pairs, textOf(pairSeparator));
}

Value MiscTools::ElementToElement(const Value& value) {
  return referenceOf(value, false);
}

// Only a Record is read as a reference; other values come back unchanged. A record with "Cible"
// set to a clip and "Name" set to "ball" gives the clip's member "ball", and "Name" is preferred
// to "Nom".
Value MiscTools::referenceOf(const Value& value, bool unnamedGivesItself) {
  if (!value.ptr<Record>()) return value;
  const Value target = readMember(value, "Cible");
  for (const char* key : {"Name", "Nom"}) {
    const Value name = readMember(value, key);
    if (!name.isNothing()) return readMember(target, textOf(name));
  }
  // A record without a name is an ordinary value if it has no "Cible" either. With a "Cible" it is
  // an incomplete reference and gives an empty Value, unless the caller asked for the record
  // itself.
  return target.isNothing() || unnamedGivesItself ? value : Value();
}

// Gives the named member only when it exists and holds something. In the other cases, such as a
// plain value, XML or a missing key, the value itself comes back, so a caller can use the result
// without checking which case applied.
Value MiscTools::ValueOrElement(const Value& value, const Value& name) {
  auto* o = value.object();
  if (!o || isXmlValue(value)) return value;
  const std::string key = textOf(name);
  if (!o->has(key)) return value;
  const Value member = readMember(value, key);
  return member.isNothing() ? value : member;
}

// A value that is not a MovieClip gives an empty list, not null. Only the field "frame" selects
// the frame numbers; another field gives the names, and nameCase matters for names alone.
MiscTools::ListPtr MiscTools::LabelsToArray(const Value& clip, const Value& field,
                                            const Value& nameCase) {
  auto out = std::make_shared<List>();
  auto* c = clip.ptr<platform::MovieClip>();
  if (!c) return out;
  const bool frames = textOf(field) == "frame";
  const bool cased = nameCase.toBool();
  const auto labels = c->currentLabels();
  out->resize(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (frames)
      out->items()[i] = static_cast<double>(labels[i].frame);
    else
      out->items()[i] = cased ? NameCase(labels[i].name) : labels[i].name;
  }
  return out;
}

// An unknown class gives null in both cases; warn only decides whether it is also reported.
Value MiscTools::StringToClass(const Value& name, const Value& warn) {
  const std::string qualified = textOf(name);
  if (auto cls = platform::Runtime::current().classes().find(qualified)) return Value(cls);
  if (warn.toBool())
    TraceError(edition_.classWord, "ClasseIs", Value("La classe " + qualified + " n'existe pas."));
  return Value::null();
}

Value MiscTools::ElementToClass(const Value& object, const Value& warn) {
  const auto kind = typeOf(object);
  // A value without a type ends here silently, whatever warn says, since the warning belongs to
  // StringToClass.
  if (!kind) return Value::null();
  return StringToClass(*kind, warn);
}

}  // namespace kaLIpe
