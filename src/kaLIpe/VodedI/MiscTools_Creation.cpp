// Display elements: creation from a class, a class name, a descriptor text or a tree
// record, and the copying of settings with relative values.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/value/ClassRegistry.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

// The options of SetAll, read once per call.
struct SetAllOptions {
  // When set, members that already have a value are kept and only missing ones are filled in;
  // records on both sides are still merged, under the same rule.
  bool unicite = false;
  // Makes a record that is written whole pass through CloneObject, rather than being handed to the
  // target itself.
  bool clone = false;
  bool aspiration = true;
  // Lets MathOperator combine a given value with the number already in the target; when off, the
  // given value replaces that number.
  bool math = true;
  bool stringOrNumber = false;
  // Stays nothing when no scaling is wanted; otherwise each handled member that reads as a number
  // is multiplied by it.
  Value multiplier;
};

// The defaults are written into the caller's options record; without the option `math`
// numbers always take the relative forms.
SetAllOptions readSetAllOptions(Record& options, bool mathOption) {
  // Only options that are missing get a default, so an explicit false survives.
  for (const auto& [key, value] : {std::pair<const char*, bool>{"Unicite", false},
                                   {"Clone", false},
                                   {"Aspiration", true},
                                   {"math", true},
                                   {"StringOrNumber", false}})
    if (options.at(key).isNothing() && (mathOption || std::string_view(key) != "math"))
      options.put(key, value);
  SetAllOptions o;
  o.unicite = options.at("Unicite").toBool();
  o.clone = options.at("Clone").toBool();
  o.aspiration = options.at("Aspiration").toBool();
  // Without mathOption the record's own "math" entry is ignored, even if it says false.
  o.math = !mathOption || options.at("math").toBool();
  o.stringOrNumber = options.at("StringOrNumber").toBool();
  o.multiplier = options.at("Multiplicateur");
  return o;
}

// Used when the target member is already a boolean, so that it stays one. Only 1, "1", "true" and
// true count: the number 2 and the text "yes" give false.
bool readsAsTrue(const Value& v) {
  if (v.isBool()) return v.asBool();
  if (v.isNumber()) return v.asNumber() == 1;
  if (v.isText()) return v.asText() == "true" || v.asText() == "1";
  return false;
}

// Decides whether the multiplier applies. Texts such as "5" qualify, while booleans, records and
// empty texts are left alone.
bool readsAsNumber(const Value& v) {
  if (v.isNumber()) return true;
  return v.isText() && !v.asText().empty() && !std::isnan(platform::textToNumber(v.asText()));
}

}  // namespace

void MiscTools::registerCreationOperations(Table& t) {
  t.add("NewElement", 0, 5, [](MiscTools& m, const Args& a) {
    return m.NewElement(opt(a, 0, Value::null()), opt(a, 1, Value::null()), arg(a, 2),
                        opt(a, 3, Value::null()), opt(a, 4, Value::null()));
  });
  t.add("SetAll", 2, 4, [](MiscTools& m, const Args& a) {
    m.SetAll(arg(a, 0), arg(a, 1), opt(a, 2, Value::null()), opt(a, 3, Value::null()));
    return Value();
  });
  t.add("SetDefault", 1, 2,
        [](MiscTools& m, const Args& a) { return m.SetDefault(arg(a, 0), arg(a, 1)); });
}

// ---- SetAll ----

void MiscTools::SetAll(const Value& target, const Value& values, const Value& rejected,
                       const Value& options) {
  Value given = options, refused = rejected;
  // A plain record in third place is taken as the options, and the fourth argument is then not
  // used. This lets callers leave out the rejected keys.
  if (isPlainRecord(rejected)) {
    given = rejected;
    refused = Value::null();
  }
  // A record given by the caller is used directly, so the defaults filled in by readSetAllOptions
  // show up in it; a fresh one serves when none was given.
  auto record = given.as<Record>();
  if (!record) record = std::make_shared<Record>();
  std::vector<std::string> keys;
  if (refused.isText())
    keys.push_back(refused.asText());
  else
    for (const Value& k : itemsOf(refused)) keys.push_back(textOf(k));
  setAllInto(target, values, keys, *record);
}

// Copies the values member by member and calls itself for nested records. The same rejected keys
// and options hold at every depth, so a rejected name is skipped inside nested records too.
void MiscTools::setAllInto(const Value& target, const Value& values,
                           const std::vector<std::string>& rejected, Record& options) {
  if (!values.isObject() || target.isNothing()) return;
  const SetAllOptions o = readSetAllOptions(options, edition_.mathOption);
  // A size given with a rotation applies first: the rotation is held back (the caller's
  // record is left as it is) and set last, as a plain number.
  const Value rotation = readMember(values, "rotation");
  // Both a rotation and a width or height that read as true are needed. Otherwise the rotation
  // goes through the loop like any other key, relative forms included.
  const bool rotationLast = rotation.toBool() && (readMember(values, "width").toBool() ||
                                                  readMember(values, "height").toBool());
  for (const std::string& key : keysOf(values)) {
    if (rotationLast && key == "rotation") continue;
    const Value v = readMember(values, key);
    // A null or undefined value is skipped, so it cannot be used to clear a member of the target.
    if (v.isNothing() || std::find(rejected.begin(), rejected.end(), key) != rejected.end())
      continue;
    const Value current = readMember(target, key);
    if (current.isBool()) {
      if (!o.unicite) writeMember(target, key, readsAsTrue(v));
    } else if (isPlainRecord(v)) {
      // There are three cases for a given record: an empty member receives it whole, a member
      // holding something else is replaced unless Unicite is set, and a member that is itself a
      // plain record is merged key by key.
      if (!current.toBool() || (!o.unicite && !isPlainRecord(current)))
        writeMember(target, key, o.clone ? CloneObject(v) : v);
      else if (isPlainRecord(current))
        setAllInto(current, v, rejected, options);
    } else if (!o.unicite || current.isNothing()) {
      // Aspiration comes first, so that MathOperator works on its result and not on the raw value.
      Value next = o.aspiration ? Aspiration(v) : v;
      if (current.isNumber() && o.math) next = MathOperator(current, next);
      writeMember(target, key, next);
    }
    // The member is read back after the write, so the factor acts on the final value: a member
    // that ends at "5" with a factor of 2 becomes the number 10. A merged record does not read as
    // a number here; its members were scaled in the nested call.
    if (!o.multiplier.isNothing()) {
      const Value now = readMember(target, key);
      if (readsAsNumber(now)) writeMember(target, key, now.toNumber() * o.multiplier.toNumber());
    }
    if (o.stringOrNumber) writeMember(target, key, StringOrNumber(readMember(target, key)));
  }
  if (rotationLast) writeMember(target, "rotation", rotation.toNumber());
}

// Replaces null, undefined, false, an empty text and an object whose text is empty. The number 0
// is kept. A default that is undefined gives false, while a null default is returned as null.
Value MiscTools::SetDefault(const Value& value, const Value& byDefault) {
  const bool empty = value.isNothing() || (value.isBool() && !value.asBool()) ||
                     (value.isText() && value.asText().empty()) ||
                     (value.isObject() && value.toText().empty());
  if (!empty) return value;
  return byDefault.isUndefined() ? Value(false) : byDefault;
}

// ---- NewElement ----

Value MiscTools::NewElement(const Value& element, const Value& parent, const Value& name,
                            const Value& state, const Value& options) {
  // A tree record names its own class under "Classe" and its children under "Enfants". Either key
  // is enough: without "Classe" a plain MovieClip is made to hold the children.
  if (isPlainRecord(element) && (hasOwnKey(element, "Classe") || hasOwnKey(element, "Enfants"))) {
    const Value root = makeElement(readMember(element, "Classe"), parent, name, state);
    if (root.isNothing()) return root;
    // Each child is created inside the new root by the same method, so a child's "Element" may be
    // a tree record or a descriptor text as well. A child that fails does not stop the ones after
    // it.
    for (const Value& entry : itemsOf(readMember(element, "Enfants")))
      NewElement(readMember(entry, "Element"), root, readMember(entry, "Nom"),
                 readMember(entry, "Etat"));
    return root;
  }
  auto opts = options.as<Record>();
  if (!opts) opts = std::make_shared<Record>();
  const std::string pairSep = opts->at("Et").toBool() ? opts->at("Et").toText() : "&";
  const std::string keySep = opts->at("Egal").toBool() ? opts->at("Egal").toText() : "=";
  // Both separators must occur for a text to count as a descriptor. With the defaults,
  // "Class=Foo&x=10" is taken apart, while "Class=Foo" alone is treated as a class name.
  if (element.isText() && utf8::contains(element.asText(), pairSep) &&
      utf8::contains(element.asText(), keySep))
    return newElementFromDescriptor(element.asText(), parent, name, state, pairSep, keySep);
  return makeElement(element, parent, name, state);
}

// Turns the pairs of the text into a class, a name and settings, then hands them to makeElement. A
// text without "Class" leaves the class null, which makes a MovieClip; a class that cannot be
// found is reported and gives null.
Value MiscTools::newElementFromDescriptor(const std::string& text, const Value& parent,
                                          const Value& name, const Value& state,
                                          const std::string& pairSep, const std::string& keySep) {
  auto described = GetToObject(text, pairSep, keySep);
  if (!described) described = std::make_shared<Record>();
  const Value classText = described->at("Class");
  Value cls = Value::null();
  if (!classText.isNothing()) {
    cls = StringToClass(classText);
    if (cls.isNothing()) {
      reportUncreatable(classText, parent);
      return Value::null();
    }
  }
  const Value nom = described->at("Nom");
  // A name passed by the caller wins over "Nom" in the text.
  const Value chosen = textOf(name).empty() && !nom.isNothing() ? nom : name;
  // These keys are removed because whatever stays in the record is written onto the element as
  // members.
  for (const char* dropped : {"Element", "Cible", "Nom"}) described->erase(dropped);
  // The caller's state is laid over the described settings, so it must come after the text is
  // parsed and before the element is made.
  if (state.isObject()) SetAll(Value(described), state);
  return makeElement(cls, parent, chosen, Value(described));
}

void MiscTools::reportUncreatable(const Value& cls, const Value& parent) {
  TraceError(edition_.classWord, "NewElement",
             Value("L'élément '" + cls.toText() + "' n'éxiste pas ou ne peut pas être placé dans " +
                   parent.toText() + "."));
}

// Builds the record that makeElement passes to SetAll, resolving "Position" and "Taille" into the
// members they stand for.
MiscTools::RecordPtr MiscTools::newElementState(const Value& state) {
  Value given = state.isNothing() ? Value(std::make_shared<Record>()) : state;
  if (!isPlainRecord(given)) {
    // Any object with a position: only its position is used.
    auto at = std::make_shared<Record>();
    // The capitalised members are preferred, and the lower-case ones are read only where those are
    // missing, for each axis separately.
    const Value x = readMember(given, "X"), y = readMember(given, "Y");
    at->put("x", x.isNothing() ? readMember(given, "x") : x);
    at->put("y", y.isNothing() ? readMember(given, "y") : y);
    return at;
  }
  // This is written before the copy is taken, so the caller's own state carries the mark too. A
  // value already present is kept.
  if (readMember(given, "IsNode").isNothing()) writeMember(given, "IsNode", true);
  RecordPtr out;
  // The settings are changed below, so a copy keeps "Position" and the scale values of the
  // caller's record as they were.
  if (auto* r = given.ptr<Record>())
    out = r->shallowCopy();
  else {
    out = std::make_shared<Record>();
    for (const std::string& k : keysOf(given)) out->put(k, readMember(given, k));
  }
  const Value position = out->at("Position");
  if (!position.isNothing()) {
    const Value x = readMember(position, "x"), y = readMember(position, "y");
    // Both coordinates are required. A position that lacks one is traced as an error, and creation
    // still goes on.
    if (position.isObject() && !x.isNothing() && !y.isNothing()) {
      out->put("x", x);
      out->put("y", y);
      out->erase("Position");
    } else {
      TraceError(edition_.classWord, "NewElement",
                 Value("La position ne peut être issue de '" + position.toText() + "'"));
    }
  }
  const Value size = out->at("Taille");
  // One size sets both scales and overrides any given separately; a size of 0 leaves them as they
  // are.
  if (size.toBool()) {
    out->put("scaleX", size);
    out->put("scaleY", size);
  }
  return out;
}

Value MiscTools::makeElement(const Value& cls, const Value& parent, const Value& name,
                             const Value& state) {
  Value where = parent, kind = cls;
  // With no parent given, the first argument is taken as the container and a MovieClip is created
  // in it.
  if (where.isNothing()) {
    where = cls;
    kind = Value::null();
  }
  platform::ObjectPtr made;
  if (kind.isNothing()) {
    made = std::make_shared<platform::MovieClip>();
  } else if (auto* c = kind.ptr<platform::ClassObject>()) {
    made = c->construct();
  } else if (kind.isText()) {
    // A name that resolves to no class leaves nothing made, which the check below reports.
    const Value found = StringToClass(kind);
    if (auto* c = found.ptr<platform::ClassObject>()) made = c->construct();
  }
  auto element = std::dynamic_pointer_cast<platform::DisplayObject>(made);
  auto* container = containerOf(where);
  // Besides a wrong kind of element or parent, this refuses an element that is the container or
  // already holds it, since adding it would close a loop in the display tree. The refusal comes
  // before any member is written.
  if (!element || !container || element.get() == container || element->isAncestorOf(*container)) {
    reportUncreatable(kind, where);
    return Value::null();
  }
  const RecordPtr settings = newElementState(state);
  // The name must not match an existing member of the parent, or the write below would replace it.
  // PasteString is applied again and again until a free one is found.
  std::string free = textOf(name).empty() ? "myElement" : textOf(name);
  while (!readMember(where, free).isNothing()) free = PasteString(free);
  const Value made_(element);
  writeMember(where, free, made_);
  element->setName(free);
  // The parent already holds the element, so a plain reference back would let the two keep each
  // other alive.
  if (edition_.originalParent) writeMember(made_, "OriginalParent", WeakLink::wrap(where));
  container->addChild(element);
  SetAll(made_, Value(settings));
  // Read from the element rather than from the settings, so a colour set by the class itself is
  // applied too.
  const Value colour = readMember(made_, "color");
  if (colour.toBool()) SetColor(made_, colour);
  if (edition_.destroyMember)
    writeMember(made_, "Destroy",
                elementCall(
                    made_, [](MiscTools& m, const Value& el) { m.DestroyElement(el); }, "Destroy"));
  return made_;
}

}  // namespace kaLIpe
