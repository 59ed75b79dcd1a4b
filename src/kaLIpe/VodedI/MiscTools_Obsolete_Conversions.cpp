// Former conversions of the legacy layer: records made from class lists and ordered into
// lists, element paths, hexadecimal digits, letters, name-safe tokens, field texts read as
// numbers, key paths and classes. Each counts its use with the owner first, and the former
// operations it runs too.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/value/ClassRegistry.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Value;

namespace {

// The values of a record or list in key order.
std::vector<Value> valuesOf(const Value& holder) {
  std::vector<Value> out;
  for (const std::string& key : keysOf(holder)) out.push_back(readMember(holder, key));
  return out;
}

// A list gives one name per item, so a name that holds a dot stays whole; anything else is read as
// text and cut at its dots, "a.b" giving a and b.
std::vector<std::string> pathNames(const Value& path) {
  std::vector<std::string> names;
  if (isKind(path, "Array")) {
    for (const Value& v : itemsOf(path)) names.push_back(textOf(v));
    return names;
  }
  return utf8::split(textOf(path), ".");
}

// Replaces, pair after pair in table order, every text of `from` by the text at the same
// place of `to`.
std::string replacePairs(std::string text, const List& from, const List& to) {
  // Each pair works on the result of the pairs before it, so a text just put in can be replaced
  // again: with a, b in `from` and b, c in `to`, "a" ends as "c". Entries beyond the shorter table
  // are ignored, and an empty search text is passed over.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    const std::string f = textOf(from.at(i));
    if (!f.empty()) text = utf8::replaceAll(text, f, textOf(to.at(i)));
  }
  return text;
}

}  // namespace

void MiscTools_Obsolete::registerFormerConversionOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  // Members [name, class, argument, children]; children lists on an explicit stack, a list
  // met again inside itself passed over.
  addFormer(info, "Array2Object", 1, 2, [](T&, const Args& a) {
    // An object given as second argument is filled in place and returned; otherwise a new record
    // is made.
    const Value out = arg(a, 1).isObject() ? arg(a, 1) : Value(platform::makeRecord());
    struct Level {
      std::vector<Value> members;
      std::size_t at;
      Value target;
      const platform::Object* list;
    };
    std::vector<Level> stack{{valuesOf(arg(a, 0)), 0, out, arg(a, 0).object()}};
    while (!stack.empty()) {
      if (stack.back().at >= stack.back().members.size()) {
        stack.pop_back();
        continue;
      }
      // The entry and target are copied out because the push at the end may move the stack's
      // levels and leave `top` dangling. The position advances before any `continue`, so a member
      // passed over is not read again.
      Level& top = stack.back();
      const Value entry = top.members[top.at++];
      const Value target = top.target;
      const auto items = itemsOf(entry);
      // Items beyond the end read as undefined, so a member may stop after its class: [name,
      // class] is enough.
      auto item = [&](std::size_t i) { return i < items.size() ? items[i] : Value(); };
      auto* cls = item(1).ptr<platform::ClassObject>();
      if (!cls) continue;
      const Value argument = item(2);
      // Without an argument the constructor is called with an empty argument list, not with one
      // undefined argument.
      const platform::ObjectPtr made =
          cls->construct(argument.isNothing() ? Args{} : Args{argument});
      writeMember(target, textOf(item(0)), made ? Value(made) : Value::null());
      const Value children = item(3);
      // Lists are compared by identity with the levels still open. A list shared by two neighbours
      // is therefore expanded for both, since the first one's level is popped before the second is
      // read.
      const bool again = std::any_of(stack.begin(), stack.end(), [&](const Level& l) {
        return children.object() && l.list == children.object();
      });
      if (made && !children.isNothing() && !again)
        stack.push_back({valuesOf(children), 0, Value(made), children.object()});
    }
    return out;
  });

  addFormer(info, "Object2Array", 1, 2, [](T& layer, const Args& a) {
    const Value key = opt(a, 1, "Numero");
    std::vector<std::pair<double, Value>> ranked;
    std::vector<Value> unranked;
    for (const Value& v : valuesOf(arg(a, 0))) {
      // The key may be a dotted path into the value. Reporting is off, so a value without a rank
      // leaves no trace.
      const Value rank = layer.callMethod("String2Element", {key, v, false});
      const double n = rank.isNothing() ? NAN : rank.toNumber();
      // A rank that is 0, absent or not numeric puts the value after all the ranked ones, in its
      // original order: ranks 2, none, 1, 0 come out as 1, 2, none, 0. NaN must stay out of the
      // sort, where it would break the ordering the comparison relies on.
      if (n != 0 && !std::isnan(n))
        ranked.emplace_back(n, v);
      else
        unranked.push_back(v);
    }
    // Stable, so values of equal rank keep their key order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    auto out = std::make_shared<List>();
    for (auto& [n, v] : ranked) out->push(v);
    for (auto& v : unranked) out->push(v);
    return Value(out);
  });

  addFormer(info, "Number2Hexa", 1, 1, [](T& layer, const Args& a) {
    // The number becomes one digit, its fraction dropped and its range held to 0 to 15: 15.9 reads
    // entry 15 of the table, and 20 gives "F".
    const double n = std::trunc(arg(a, 0).toNumber());
    if (n > 15) return Value("F");
    // Written as a negation so that NaN is caught along with negative numbers; neither may reach
    // the cast to an index.
    if (!(n >= 0)) return Value("0");
    return Value(textOf(layer.TableauHexadecimal->at(static_cast<std::size_t>(n))));
  });
  addFormer(info, "Hexa2Number", 1, 1, [](T& layer, const Args& a) {
    // The digit's value is its place in the table. The comparison is strict, so letter case
    // counts, and a number such as 5 is not taken for the text "5": it gives -1, as does an
    // unknown digit.
    const auto& digits = layer.TableauHexadecimal->items();
    for (std::size_t i = 0; i < digits.size(); ++i)
      if (arg(a, 0).isText() && platform::strictEquals(digits[i], arg(a, 0)))
        return Value(static_cast<double>(i));
    return Value(-1);
  });

  addFormer(info, "Array2Element", 1, 3, [](T& layer, const Args& a) {
    const Value start = arg(a, 1);
    const bool report = opt(a, 2, true).toBool();
    const std::vector<std::string> names = pathNames(arg(a, 0));
    const std::string path = utf8::join(names, ".");
    Value cursor = start;
    for (const std::string& name : names) {
      // The test comes before the read, so the name reported is the one after the missing element:
      // for a.b.c with b missing, the walk stops at c. This exit gives undefined.
      if (cursor.isNothing()) {
        if (report)
          layer.traceErreur(
              "Array2Element",
              Value(makeList({Value("L'élément " + path + " n'existe pas."),
                              Value("Le pointeur s'est stoppé à " + name +
                                    " sur la racine initiale " + start.toText() + ".")})));
        return Value();
      }
      cursor = readMember(cursor, name);
    }
    // Reached when the last name of the path reads nothing, or when the path has no names and the
    // start is nothing. The value is returned as read, so a null stays null.
    if (cursor.isNothing() && report)
      layer.traceErreur(
          "Array2Element",
          Value(makeList({Value("L'élément " + path + " n'existe pas."),
                          "La Racine n'a pas été trouvée, elle est null ou indéfinie."})));
    return cursor;
  });

  // Climbs the parents; an element met again (a loop of `parent` members) ends the climb.
  addFormer(info, "Element2Array", 1, 2, [](T&, const Args& a) {
    const Value clip = arg(a, 0), root = arg(a, 1);
    if (!clip.isObject()) return Value::null();
    const Value rootName = root.isNothing() ? Value() : readMember(root, "name");
    // Each parent's name is inserted at the front, so the list runs from the highest element down
    // to the clip: under root1 > menu > bouton, bouton gives [menu, bouton].
    auto names = makeList({readMember(clip, "name")});
    std::unordered_set<const platform::Object*> seen{clip.object()};
    for (Value at = clip;;) {
      // The root is recognised by its name, not its identity, and the climb stops once it has been
      // added. The root's own name is therefore the first of the list, which is why AnimaMimetisme
      // drops the first name before looking up the same place in another clip. An element named
      // "root1" is never added as a parent.
      const Value parent = readMember(at, "parent");
      if (!parent.isObject() || textOf(readMember(parent, "name")) == "root1" ||
          platform::strictEquals(readMember(at, "name"), rootName) ||
          !seen.insert(parent.object()).second)
        break;
      at = parent;
      names->insert(0, readMember(at, "name"));
    }
    return Value(names);
  });

  addFormer(info, "String2Element", 1, 4, [](T& layer, const Args& a) {
    Value report = opt(a, 2, true);
    std::string separator = textOf(opt(a, 3, ""));
    // A text in third place is the separator itself: it replaces the fourth argument and turns
    // reporting on. With "/" there, "a/b" is read as the path a, b.
    if (report.isText()) {
      separator = report.asText();
      report = true;
    }
    std::string path = textOf(arg(a, 0));
    // Dots already in the path still cut it, whatever separator is given.
    if (!separator.empty()) path = layer.copy_->CharacterConversion(path, separator, ".");
    auto names = std::make_shared<List>();
    for (auto& n : utf8::split(path, ".")) names->push(Value(std::move(n)));
    return layer.callMethod("Array2Element", {Value(names), arg(a, 1), report});
  });

  addFormer(info, "Element2String", 1, 2, [](T& layer, const Args& a) {
    // Element2Array gives null for a clip that is not an object, and that null is passed on in
    // place of a text.
    const Value names = layer.callMethod("Element2Array", {arg(a, 0), arg(a, 1)});
    const auto* list = names.ptr<List>();
    return list ? Value(list->join(".")) : Value::null();
  });

  // The names given are followed by "Class" and "Nom", added to the caller's list itself.
  addFormer(info, "DataElement", 1, 4, [](T& layer, const Args& a) {
    const Value element = arg(a, 0);
    // Without a list of names, a fresh one of six is made for this call, so the names pushed below
    // do not pile up between calls.
    auto names = arg(a, 1).as<List>();
    if (!names) names = makeList({"x", "y", "width", "height", "rotation", "alpha"});
    names->push("Class");
    names->push("Nom");
    std::vector<std::string> pairs;
    const std::string equal = textOf(opt(a, 3, "="));
    // The loop walks a copy of the names, so a change to the list while members are read cannot
    // disturb it. Each name gives one pair, as in "x=10&y=20" with the default signs.
    for (const Value& n : std::vector<Value>(names->items())) {
      const std::string name = textOf(n);
      Value v;
      if (name == "Class")
        v = layer.copy_->TypeOf(element);
      else if (name == "Nom")
        v = readMember(element, "name");
      else if (name == "width" || name == "height")
        v = layer.callMethod("RealScale", {element, Value(name)});
      else
        v = readMember(element, name);
      pairs.push_back(name + equal + v.toText());
    }
    return Value(utf8::join(pairs, textOf(opt(a, 2, "&"))));
  });

  addFormer(info, "ChainString", 1, 2, [](T& layer, const Args& a) {
    const Value value = arg(a, 0);
    const Value table = arg(a, 1).isNothing() ? Value(layer.Alphabet) : arg(a, 1);
    // A number needs a table to write it with, and an end to its digits.
    const bool number =
        value.isNumber() && std::isfinite(value.asNumber()) && !itemsOf(table).empty();
    // A text goes through whatever the table holds. NaN, an infinity, a number with an empty table
    // and every other type are traced and give undefined.
    if (!number && !value.isText()) {
      layer.traceErreur(
          "ChainString",
          Value("Le premier argument doit être un nombre entier ou une chaine de caractere."));
      return Value();
    }
    return layer.copy_->NumberToLetter(value, table);
  });

  // Counts itself, though no row names it.
  addFormer(info, "FullStringOrNumber", 1, 1, [](T& layer, const Args& a) {
    // The object is changed in place and returned. Only its direct text members are converted;
    // records inside it are left as they are.
    const Value object = arg(a, 0);
    for (const std::string& key : keysOf(object)) {
      const Value v = readMember(object, key);
      if (v.isText()) writeMember(object, key, layer.copy_->StringOrNumber(v));
    }
    return object;
  });

  addFormer(info, "GetChemin", 1, 3, [](T& layer, const Args& a) {
    const Value element = arg(a, 0), path = arg(a, 1);
    if (path.isNothing()) return element;
    const std::vector<std::string> names = pathNames(path);
    Value cursor = element;
    for (const std::string& name : names) {
      // Unlike Array2Element, the test follows the read, so the walk ends at the first name that
      // yields nothing, the last one included. The result then tells the two modes apart:
      // undefined when reporting is off, an empty text once the failure is traced.
      cursor = readMember(cursor, name);
      if (!cursor.isNothing()) continue;
      if (!opt(a, 2, true).toBool()) return Value();
      layer.traceErreur("GetChemin", Value("Le chemin d'accés : \"" + utf8::join(names, ",") +
                                           "\" est introuvable sur " + element.toText()));
      return Value("");
    }
    return cursor;
  });

  addFormer(info, "String2Name", 1, 1, [](T& layer, const Args& a) {
    return Value(
        replacePairs(textOf(arg(a, 0)), *layer.ObjectConversionOn, *layer.ObjectConversionOff));
  });
  // The two tables change places, but the pairs still run in table order.
  addFormer(info, "Name2String", 1, 1, [](T& layer, const Args& a) {
    return Value(
        replacePairs(textOf(arg(a, 0)), *layer.ObjectConversionOff, *layer.ObjectConversionOn));
  });

  addFormer(info, "ClasseIs", 1, 2, [](T& layer, const Args& a) {
    const Value found = layer.copy_->StringToClass(arg(a, 0), false);
    // The absence is traced here, under this operation's name, and the empty result is returned
    // either way.
    if (found.isNothing() && opt(a, 1, true).toBool())
      layer.traceErreur("ClasseIs", Value("La classe " + textOf(arg(a, 0)) + " n'existe pas."));
    return found;
  });
  addFormer(info, "ClasseTo", 1, 2, [](T& layer, const Args& a) {
    const auto kind = typeOf(arg(a, 0));
    // A value without a type gives null with no lookup and no trace; Duplicate takes such an empty
    // result as its signal to give up.
    if (!kind) return Value::null();
    return layer.callMethod("ClasseIs", {Value(*kind), opt(a, 1, true)});
  });
}

}  // namespace kaLIpe
