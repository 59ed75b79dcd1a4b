// Record helpers: counts and keys, key searches, deep copies, slots, tree walks,
// path-driven changes and `Find`.
#include <algorithm>
#include <unordered_set>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

std::vector<std::string> textsOf(const std::vector<Value>& values) {
  std::vector<std::string> out;
  for (const Value& v : values) out.push_back(textOf(v));
  return out;
}

bool listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A member read where reading may fail: undefined for a holder that lacks it.
bool memberOf(const Value& holder, const std::string& name, Value& out) {
  // Returning false here leaves out untouched. A read that fails further down still overwrites
  // out, so callers must drop out when the result is false. FindInObject passes the same Value as
  // holder and out, which works because holder is not used again after the assignment.
  if (!holder.isObject() || !holder.asObject()->has(name)) return false;
  bool failed = false;
  out = readMember(holder, name, &failed);
  return !failed;
}

using Seen = std::unordered_set<const platform::Object*>;

// Works depth first: the members of a nested object are nulled before the key that holds it. With
// {a: {b: 1}}, b becomes null, then a, so other holders of the inner record see the change too.
// The seen set ends the recursion on cycles and visits a shared object once.
void nullAll(const Value& value, Seen& seen) {
  auto* o = value.object();
  if (!o || !seen.insert(o).second) return;
  for (const std::string& key : o->memberKeys()) {
    nullAll(o->tryGet(key), seen);
    o->trySet(key, Value::null());
  }
}

// Changes matching members in place, nested objects first. The member is read before the recursion
// and compared afterwards, so a member that matches is replaced even though its own content has
// just been walked. With byName the key is compared, otherwise the value, both by loose equality.
void modifyAll(const Value& value, const Value& reference, const Value& newValue, bool byName,
               Seen& seen) {
  auto* o = value.object();
  if (!o || !seen.insert(o).second) return;
  try {
    for (const std::string& key : o->memberKeys()) {
      const Value member = o->get(key);
      modifyAll(member, reference, newValue, byName, seen);
      const bool match = byName ? platform::looseEquals(Value(key), reference)
                                : platform::looseEquals(member, reference);
      if (match) o->set(key, newValue);
    }
  } catch (const platform::ScriptError&) {
    // A failure inside a nested value ends the walk of that value.
  }
}

}  // namespace

void MiscTools::registerRecordOperations(Table& t) {
  // Each entry unpacks the positional arguments for one method. The defaults for calls that come
  // through the table are set here, so a changed default must be changed in the entry. Methods
  // without a result return an empty Value.
  t.add("LengthObject", 1, 2,
        [](MiscTools& m, const Args& a) { return m.LengthObject(arg(a, 0), opt(a, 1, "Nombre")); });
  t.add("GetKeys", 1, 4, [](MiscTools& m, const Args& a) {
    return m.GetKeys(arg(a, 0), opt(a, 1, "Nombre"), opt(a, 2, Value::null()), opt(a, 3, true));
  });
  t.add("allKeys", 0, 2,
        [](MiscTools& m, const Args& a) { return m.allKeys(arg(a, 0), opt(a, 1, "name")); });
  t.add("IsKey", 2, 2, [](MiscTools& m, const Args& a) { return m.IsKey(arg(a, 0), arg(a, 1)); });
  t.add("GetOn", 1, 1, [](MiscTools& m, const Args& a) { return m.GetOn(arg(a, 0)); });
  t.add("KeyByValue", 2, 2,
        [](MiscTools& m, const Args& a) { return m.KeyByValue(arg(a, 0), arg(a, 1)); });
  t.add("KeyByName", 2, 2,
        [](MiscTools& m, const Args& a) { return m.KeyByName(arg(a, 0), arg(a, 1)); });
  t.add("ObjectByKey", 3, 3,
        [](MiscTools& m, const Args& a) { return m.ObjectByKey(arg(a, 0), arg(a, 1), arg(a, 2)); });
  t.add("FindInObject", 2, 4, [](MiscTools& m, const Args& a) {
    return m.FindInObject(arg(a, 0), arg(a, 1), opt(a, 2, ""), opt(a, 3, ""));
  });
  t.add("RandomKey", 1, 3, [](MiscTools& m, const Args& a) {
    return m.RandomKey(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, "object"));
  });
  t.add("CloneObject", 1, 3, [](MiscTools& m, const Args& a) {
    return m.CloneObject(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, Value::null()));
  });
  t.add("PushObject", 2, 3, [](MiscTools& m, const Args& a) {
    return m.PushObject(arg(a, 0), arg(a, 1), opt(a, 2, ""));
  });
  t.add("MultiPushObject", 2, 3, [](MiscTools& m, const Args& a) {
    return m.MultiPushObject(arg(a, 0), arg(a, 1), arg(a, 2));
  });
  t.add("TotalNull", 1, 1, [](MiscTools& m, const Args& a) { return m.TotalNull(arg(a, 0)); });
  t.add("TotalModif", 3, 4, [](MiscTools& m, const Args& a) {
    return m.TotalModif(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, "Nom"));
  });
  t.add("TotalChangeObject", 2, 2,
        [](MiscTools& m, const Args& a) { return m.TotalChangeObject(arg(a, 0), arg(a, 1)); });
  t.add("ForEachKey", 2, 3, [](MiscTools& m, const Args& a) {
    m.ForEachKey(arg(a, 0), arg(a, 1), opt(a, 2, ""));
    return Value();
  });
  t.add("Find", 1, 2,
        [](MiscTools& m, const Args& a) { return m.Find(arg(a, 0), opt(a, 1, Value::null())); });
}

// Keys whose value is null are left out, unlike in GetKeys: {a: 1, b: null} gives 1 here and 2
// there. The form "Tableau" returns the remaining keys as a list, and every other form gives their
// count.
Value MiscTools::LengthObject(const Value& record, const Value& form) {
  auto keys = std::make_shared<List>();
  for (const std::string& k : keysOf(record))
    if (!readMember(record, k).isNothing()) keys->push(Value(k));
  if (textOf(form) == "Tableau") return keys;
  return static_cast<double>(keys->size());
}

// Exclusions are compared with the keys as text, so the number 1 excludes the key "1". Members
// holding null still count. The exclusions apply to both the count and the list.
Value MiscTools::GetKeys(const Value& record, const Value& type, const Value& excluded,
                         const Value& report) {
  const std::vector<std::string> skip =
      excluded.isNothing() ? std::vector<std::string>{} : textsOf(itemsOf(CapsuleArray(excluded)));
  auto keys = std::make_shared<List>();
  for (const std::string& k : keysOf(record))
    if (!listed(skip, k)) keys->push(Value(k));
  const std::string kind = textOf(type);
  if (kind == "Nombre") return static_cast<double>(keys->size());
  if (kind == "Tableau") return keys;
  // An unknown kind has two outcomes: an undefined value and no trace when report is off, or a
  // trace and an empty string when it is on. The trace carries the name "GetClees", which is the
  // word to search for when it turns up in a log.
  if (!report.toBool()) return Value();
  TraceError(edition_.classWord, "GetClees", Value(unknownKeyKindLines(kind)));
  return "";
}

MiscTools::ListPtr MiscTools::unknownKeyKindLines(const std::string& kind) {
  return platform::makeList(
      {Value("\"" + kind +
             "\" a été mis comme second argument, à savoir le type de valeur renvoyée."),
       Value("Ce type de renvoie n'éxiste pas, seules sont pris en compte : \"Nombre\" et "
             "\"Tableau\".")});
}

// Lists the keys only when kind is "name"; with another kind it lists the member values in the
// same key order. Null values are kept, so both lists have the same length.
MiscTools::ListPtr MiscTools::allKeys(const Value& record, const Value& kind) {
  auto out = std::make_shared<List>();
  const bool names = textOf(kind) == "name";
  for (const std::string& k : keysOf(record)) out->push(names ? Value(k) : readMember(record, k));
  return out;
}

bool MiscTools::IsKey(const Value& record, const Value& key) {
  return hasOwnKey(record, textOf(key));
}

// Accepts two shapes: a list of holder and member name, or a record with "Cible" as holder and
// "Valeur" as member name. A list with fewer than two items gives undefined, and items after the
// second are ignored.
Value MiscTools::GetOn(const Value& pair) {
  if (isKind(pair, "Array")) {
    const auto items = itemsOf(pair);
    if (items.size() < 2) return Value();
    return readMember(items[0], textOf(items[1]));
  }
  return readMember(readMember(pair, "Cible"), textOf(readMember(pair, "Valeur")));
}

// The first match in key order wins, and equality is loose. Null means no match, so it stays
// distinct from an empty key.
Value MiscTools::KeyByValue(const Value& record, const Value& value) {
  for (const std::string& k : keysOf(record))
    if (platform::looseEquals(readMember(record, k), value)) return k;
  return Value::null();
}

// The name is looked for inside each member, not among the keys of the record itself. For {a: {x:
// null}, b: {x: 0}} and "x" the result is "b": a null member does not count, but 0 does. Members
// that cannot be read are passed over.
Value MiscTools::KeyByName(const Value& record, const Value& name) {
  const std::string n = textOf(name);
  for (const std::string& k : keysOf(record)) {
    bool failed = false;
    const Value member = readMember(readMember(record, k), n, &failed);
    if (!failed && !member.isNothing()) return k;
  }
  return Value::null();
}

// Returns the top-level member under which the path leads to the value, not the record at the end
// of the path. With "pos.x" and 5, {p: {pos: {x: 5}}} gives the record p. The path may be a list
// of names or a dotted text.
Value MiscTools::ObjectByKey(const Value& record, const Value& path, const Value& value) {
  const std::vector<std::string> names =
      isKind(path, "Array") ? textsOf(itemsOf(path)) : utf8::split(textOf(path), ".");
  for (const std::string& k : keysOf(record)) {
    const Value candidate = readMember(record, k);
    if (!isPlainRecord(candidate)) continue;
    Value cursor = candidate;
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (!isPlainRecord(cursor)) continue;
      const Value next = readMember(cursor, names[j]);
      // A name that is missing leaves the cursor where it is, and the next name is tried from
      // there. The value is compared only when the last name has been read, so a candidate without
      // that last name never matches.
      if (next.isNothing()) continue;
      cursor = next;
      if (j + 1 == names.size() && platform::looseEquals(cursor, value)) return candidate;
    }
  }
  return Value::null();
}

// Narrows each member by key, then by field, and counts those that end up loosely equal to value.
// An empty key or field skips its step. For {a: {t: 1}, b: {t: 2}, c: 5}, value 1 and key "t", the
// count is 1: b differs and c has no member to read.
double MiscTools::FindInObject(const Value& record, const Value& value, const Value& key,
                               const Value& field) {
  const std::string k = textOf(key), f = textOf(field);
  double count = 0;
  for (const std::string& name : keysOf(record)) {
    Value target = readMember(record, name);
    if (!k.empty() && !memberOf(target, k, target)) continue;
    if (!f.empty() && !memberOf(target, f, target)) continue;
    if (platform::looseEquals(target, value)) ++count;
  }
  return count;
}

// Ignored keys are compared by strict equality with text keys, so the number 1 does not exclude
// the key "1" here, although it does in GetKeys. Members holding null are never picked.
Value MiscTools::RandomKey(const Value& record, const Value& ignore, const Value& mode) {
  const std::vector<Value> skip =
      ignore.isNothing() ? std::vector<Value>{} : itemsOf(CapsuleArray(ignore));
  auto keys = std::make_shared<List>();
  for (const std::string& k : keysOf(record)) {
    if (readMember(record, k).isNothing()) continue;
    const Value key(k);
    if (std::none_of(skip.begin(), skip.end(),
                     [&](const Value& s) { return platform::strictEquals(s, key); }))
      keys->push(key);
  }
  const Value pick = RandomArray(Value(keys));
  // Mode "object" returns the member behind the picked key, and other modes return the key itself.
  // When nothing was picked, "object" mode gives undefined instead of reading a member.
  if (textOf(mode) != "object") return pick;
  return pick.isNothing() ? Value() : readMember(record, pick.toText());
}

// The records being copied are known by identity: a nested record that is one of them (a
// way back up the tree) is left out with its key. No mark is put on the records, so none
// is left on the source or the copy.
void MiscTools::cloneInto(platform::Object& source, Record& target,
                          const std::vector<std::string>& exclusions,
                          std::vector<const platform::Object*>& open) {
  // The list holds only the records on the way down to the current one, and each is popped when
  // its copy is done. A record found under two sibling keys is therefore copied twice, while one
  // that contains itself is cut off at the inner key.
  open.push_back(&source);
  auto copyMember = [&](const std::string& key, const Value& v) {
    // The same exclusions go down with the recursion, so an excluded name is dropped at every
    // depth and not just at the top.
    if (!exclusions.empty() && listed(exclusions, key)) return;
    if (v.isObject() && isPlainRecord(v)) {
      if (std::find(open.begin(), open.end(), v.object()) != open.end()) return;
      auto copy = std::make_shared<Record>();
      cloneInto(*v.asObject(), *copy, exclusions, open);
      target.put(key, Value(copy));
    } else {
      // Members that are not plain records, such as lists, are put in as they stand, with no
      // copying of their content here.
      target.put(key, v);
    }
  };
  // When the target is the source itself, the walk goes over its key list instead, so that put
  // does not write into the map forEach is going through. Sources that are not a Record take the
  // same route.
  auto* record = dynamic_cast<Record*>(&source);
  if (record && record != &target) {
    record->map().forEach(copyMember);
  } else {
    for (const std::string& key : source.memberKeys()) copyMember(key, source.tryGet(key));
  }
  open.pop_back();
}

// The second argument has two roles: a list is taken as the exclusions and replaces the third
// argument, while a record is the target to copy into. Keys the target already has and the source
// lacks remain. A nested record is replaced whole: {a: {y: 2}} copied onto {a: {x: 1}} leaves a as
// {y: 2}.
Value MiscTools::CloneObject(const Value& value, const Value& second, const Value& exclusions) {
  Value excluded = exclusions;
  std::shared_ptr<Record> target;
  if (isKind(second, "Array"))
    excluded = second;
  else
    target = second.as<Record>();
  // Lists return here with a shallow copy, before exclusions or target are used. A value that is
  // neither list nor record is handed back unchanged.
  if (auto* list = value.ptr<List>()) return list->shallowCopy();
  auto* source = value.ptr<Record>();
  if (!source) return value;
  const std::vector<std::string> skip =
      excluded.isNothing() ? std::vector<std::string>{} : textsOf(itemsOf(CapsuleArray(excluded)));
  if (!target) target = std::make_shared<Record>();
  std::vector<const platform::Object*> open;
  cloneInto(*source, *target, skip, open);
  return target;
}

// Stores the value under the first free numbered key, counting from 1, so gaps are filled: with e1
// and e3 taken, the stem "e" gives e2. A value loosely equal to "" stands for a new record, which
// is returned so that the caller can fill it. A refused write gives undefined.
Value MiscTools::PushObject(const Value& record, const Value& name, const Value& value) {
  if (!record.isObject()) return Value();
  const Value stored =
      platform::looseEquals(value, Value("")) ? Value(std::make_shared<Record>()) : value;
  const std::string stem = textOf(name);
  for (std::size_t i = 1;; ++i) {
    const std::string key = stem + std::to_string(i);
    if (!readMember(record, key).isEmpty()) continue;
    return writeMember(record, key, stored) ? stored : Value();
  }
}

// The new record for an empty value is made inside PushObject, so each member gets its own.
// Members that are not objects are passed over there.
Value MiscTools::MultiPushObject(const Value& record, const Value& name, const Value& value) {
  for (const std::string& k : keysOf(record)) PushObject(readMember(record, k), name, value);
  return record;
}

Value MiscTools::TotalNull(const Value& value) {
  Seen seen;
  nullAll(value, seen);
  return value;
}

// The change is made in place and the same value is returned. Only the type "Nom" compares keys;
// other types compare member values.
Value MiscTools::TotalModif(const Value& value, const Value& reference, const Value& newValue,
                            const Value& type) {
  Seen seen;
  modifyAll(value, reference, newValue, textOf(type) == "Nom", seen);
  return value;
}

// Supplies the two parts that changeObject leaves open: how a path is resolved to a holder, and
// how an operator combines the current value with the given one.
Value MiscTools::TotalChangeObject(const Value& target, const Value& changes) {
  return changeObject(
      target, changes, [&](const Value& path) { return StringToKey(path, target); },
      [this](const Value& current, const Value& given, const Value& op) {
        return MathOperator(current, given, op);
      });
}

Value MiscTools::changeObject(
    const Value& target, const Value& changes, const std::function<Value(const Value&)>& holderAt,
    const std::function<double(const Value&, const Value&, const Value&)>& apply) {
  // Changes are applied one after another and each reads the current value afresh, so a later
  // change to the same member starts from the earlier result. With hp at 10, {hp: {Modification:
  // "+", Valeur: 5}} calls apply(10, 5, "+") and writes its result to hp.
  for (const std::string& key : keysOf(changes)) {
    const Value change = readMember(changes, key);
    if (!TraceIfNotKey(change, Value("Modification"), edition_.classWord, "FullModificationObject",
                       "Modifications"))
      continue;
    Value holder = target;
    const Value path = readMember(change, "Chemin");
    // A path moves the change to another holder. If it does not lead to an object, this one change
    // is dropped and the next is tried.
    if (!path.isNothing()) {
      holder = holderAt(path);
      if (!holder.isObject()) continue;
    }
    // The key of the entry doubles as the member name unless "Nom" is given. "Nom" lets several
    // entries change the same member, since keys in one record cannot repeat.
    const Value nameValue = readMember(change, "Nom");
    const std::string name = nameValue.isNothing() ? key : textOf(nameValue);
    const Value modification = readMember(change, "Modification");
    const Value given = readMember(change, "Valeur");
    const Value current = readMember(holder, name);
    // The function gets the current value first. If that call throws, it is called again with no
    // arguments, so its side effects may happen twice. If both calls throw, the member keeps its
    // value.
    if (modification.isFunction()) {
      Value result;
      try {
        result = modification.call({current});
      } catch (const platform::ScriptError&) {
        try {
          result = modification.call({});
        } catch (const platform::ScriptError&) {
          continue;
        }
      }
      writeMember(holder, name, result);
    } else if (textOf(modification) == "=") {
      writeMember(holder, name, given);
    } else {
      writeMember(holder, name, apply(current, given, modification));
    }
  }
  return target;
}

Value MiscTools::Find(const Value& what, const Value& member) {
  Value found;
  if (what.isText()) {
    found = StringToElement(what, Value::null(), false);
    if (found.isNothing()) {
      const std::string& s = what.asText();
      // Unresolved text is returned as plain text unless it looks like a path, meaning it has a
      // dot and no space. "menu" and "Hello world." come back as they are, while "menu.title"
      // becomes null.
      found = !utf8::contains(s, ".") || utf8::contains(s, " ") ? what : Value::null();
    }
  } else if (isPlainRecord(what)) {
    const Value link = readMember(what, "link");
    // Without linkedObjects, link goes to StringToElement whatever its type. With it, a link that
    // is neither text nor a list is already the element, and "target" is not read.
    if (!edition_.linkedObjects) {
      found = StringToElement(link, readMember(what, "target"), false);
    } else if (!link.isText() && !isKind(link, "Array")) {
      found = link;
    } else {
      const Value root = readMember(what, "target");
      found =
          link.isText() ? StringToElement(link, root, false) : ArrayToElement(link, root, false);
    }
    const Value name = readMember(what, "value");
    if (!name.isNothing()) {
      bool failed = false;
      found = readMember(found, textOf(name), &failed);
      if (failed) found = Value::null();
    }
  } else if (isKind(what, "Array") && what.isList()) {
    // The member is handed to each nested call and the list returns at once, so the member step at
    // the end is not applied a second time to the list.
    auto out = std::make_shared<List>();
    for (const Value& item : itemsOf(what)) out->push(Find(item, member));
    return out;
  } else {
    found = what;
  }
  if (member.isNothing()) return found;
  bool failed = false;
  const Value out = readMember(found, textOf(member), &failed);
  return failed ? Value::null() : out;
}

void MiscTools::ForEachKey(const Value& value, const Value& element, const Value& name) {
  Seen walking;
  forEachKeyIn(value, element, name, walking);
}

void MiscTools::forEachKeyIn(const Value& value, const Value& element, const Value& name,
                             std::unordered_set<const platform::Object*>& walking) {
  // Launches the element for each value that is not a plain record. The name passed is the nearest
  // key, not the whole path: {a: {b: 1}} launches once with "Valeur" 1 and "Nom" "b". An empty
  // record launches nothing.
  if (!isPlainRecord(value)) {
    Launch(element, platform::makeList({platform::makeRecord({{"Valeur", value}, {"Nom", name}})}));
    return;
  }
  // A record met again on its own way down is a cycle: it is not walked a second time.
  const platform::Object* record = value.object();
  if (!walking.insert(record).second) return;
  for (const std::string& key : keysOf(value))
    forEachKeyIn(readMember(value, key), element, key, walking);
  // Taken out again on the way up, so a record held under two keys is walked for both. The sets in
  // nullAll and modifyAll keep their entries and visit such a record once.
  walking.erase(record);
}

}  // namespace kaLIpe
