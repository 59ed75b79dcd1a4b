// Launch elements: running them, the shortcut words, the launch words of the frame tween,
// launching over a clip tree, and the number reading of loose values.
#include <unordered_set>

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// The limit applies to the merged list of leading, own and trailing arguments: 12 still pass, 13
// are refused. The error text in Launch spells the number out, so both must change together.
constexpr std::size_t kMaxArguments = 12;

// Leading and trailing arguments: a list, or one value; an empty value is none.
void appendArguments(std::vector<Value>& out, const Value& given) {
  if (given.isEmpty()) return;
  if (auto* list = given.ptr<List>()) {
    // Only the outer list is spread: [1, [2, 3]] adds two values, the second being the inner list.
    // To hand over one list as a single argument, wrap it in another list.
    out.insert(out.end(), list->items().begin(), list->items().end());
    return;
  }
  out.push_back(given);
}

// No conversion takes place: a number, a text or a function is not true here, only the boolean
// itself.
bool isTrue(const Value& v) {
  return v.isBool() && v.asBool();
}

// The text form of a value in the launch error texts.
std::string launchText(const Value& v) {
  if (auto* fn = v.ptr<platform::Function>())
    return "function " + (fn->name().empty() ? std::string("anonymous") : fn->name()) + "()";
  return v.toText();
}

std::string withoutBlanks(const std::string& word) {
  std::string out;
  for (char c : word)
    if (c != ' ') out += c;
  return out;
}

// The record a two-argument shortcut works on: the second argument, given the first as its
// target under `key`; else the first argument.
Value shortcutRecord(const Value& first, const Value& second, const char* key) {
  // The key is written into the passed record itself and replaces a value already held there. The
  // order suits Launch, which places a leading value before the element's own argument.
  if (auto* r = second.ptr<Record>()) {
    r->put(key, first);
    return second;
  }
  return first;
}

}  // namespace

void MiscTools::registerLaunchOperations(Table& t) {
  fields::object<MiscTools>(t.info(), "ValueToLaunchList", &MiscTools::ValueToLaunchList);
  t.add("Launch", 1, 4, [](MiscTools& m, const Args& a) {
    return m.Launch(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3));
  });
  t.add("TotalLaunch", 2, 4, [](MiscTools& m, const Args& a) {
    m.TotalLaunch(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3));
    return Value();
  });
  // The part after "ShortLaunch_" is the word an element may hold under Fonction: prepareLaunch
  // builds the method name from it, so renaming a shortcut here changes the words that elements
  // can use.
  t.add("ShortLaunch_Trace", 0, 2, [](MiscTools& m, const Args& a) {
    m.ShortLaunch_Trace(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.add("ShortLaunch_Modifie", 0, 2, [](MiscTools& m, const Args& a) {
    m.ShortLaunch_Modifie(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.add("ShortLaunch_Calcul", 0, 2, [](MiscTools& m, const Args& a) {
    m.ShortLaunch_Calcul(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.add("StringOrNumber", 1, 1,
        [](MiscTools& m, const Args& a) { return m.StringOrNumber(arg(a, 0)); });
}

// Each entry is an element that Launch can run. It has no Cible, so "Modifie" is taken as a
// shortcut word, and its Argument lacks a target until ValueToLaunch puts one in.
MiscTools::RecordPtr MiscTools::valueToLaunchTable() {
  auto modify = [](const char* key, Value v) {
    return Value(platform::makeRecord(
        {{"Fonction", "Modifie"},
         {"Argument", Value(platform::makeRecord(
                          {{"value", Value(platform::makeRecord({{key, std::move(v)}}))}}))}}));
  };
  return platform::makeRecord({{"hide", modify("visible", false)},
                               {"show", modify("visible", true)},
                               {"rotation", modify("rotation", 45)}});
}

// ---- Launch ----

Value MiscTools::Launch(const Value& element, const Value& leading, const Value& trailing,
                        const Value& options) {
  // A boolean in options only switches the error texts. A record is read for Commentaire and
  // Return, but just in guardedLaunch editions; elsewhere it is ignored and the texts stay on.
  bool comment = true;
  auto optionRecord = edition_.guardedLaunch ? options.as<Record>() : nullptr;
  if (options.isBool())
    comment = options.asBool();
  else if (optionRecord && !optionRecord->at("Commentaire").isNothing())
    comment = optionRecord->at("Commentaire").toBool();
  if (element.isEmpty()) return false;

  if (auto* list = element.ptr<List>()) {
    // Every member runs, even after one failed.
    const std::vector<Value> members = list->items();
    bool all = true;
    // The loop walks a copy of the items, so a launched function may change the list meanwhile.
    // Members receive the comment flag in place of the options, so Return does not reach them.
    for (const Value& member : members)
      if (!isTrue(Launch(member, leading, trailing, comment))) all = false;
    // One boolean stands for the whole list: [f, empty, g] runs f and g and gives false. With
    // "GetFunction" the members answer with functions, which do not count as true.
    return all;
  }

  // This leading text is a request, not an argument: the resolved function is handed back without
  // being called. The countdown below is passed over too, so that asking schedules nothing.
  const bool getFunction = leading.isText() && leading.asText() == "GetFunction";
  if (auto* record = element.ptr<Record>(); record && !getFunction && edition_.launchCountdown) {
    const Value frames = record->at("Countdown");
    if (!frames.isEmpty()) {
      // The count is cleared on a clone, so the caller's element keeps its own Countdown and can
      // be launched with the same delay again. The answer is false by rule, which makes a list
      // holding such an element answer false as well.
      auto deferred = CloneObject(element).as<Record>();
      deferred->put("Countdown", 0);
      CountdownLaunch(Value(deferred), frames, "");
      return false;
    }
  }

  PreparedLaunch prepared;
  // A failed "GetFunction" request gives an empty value, so the caller can test the answer as a
  // function; an ordinary launch gives false.
  if (!prepareLaunch(element, comment, prepared)) return getFunction ? Value() : Value(false);
  if (getFunction) return prepared.function;

  // The order is leading, own, trailing: leading 1, Arguments [2, 3] and trailing [4, 5] end in a
  // call with 1, 2, 3, 4, 5.
  std::vector<Value> args;
  appendArguments(args, leading);
  args.insert(args.end(), prepared.arguments.begin(), prepared.arguments.end());
  appendArguments(args, trailing);
  if (args.size() > kMaxArguments) {
    if (comment)
      TraceError(edition_.classWord, "Launch",
                 Value(platform::makeList(
                     {"Vous avez demandé trop d'arguments pour la méthodes.",
                      Value("À savoir : " + std::to_string(args.size())),
                      "Launch ne peut lancer de méthodes allant au-delà de 12 arguments.",
                      "Souvenez-vous que ces arguments comprennent ceux intégrées à l'objet",
                      "Launch ainsi que les arguments supplantés et additifs."})));
    return false;
  }

  // In these editions an exception from the function goes through to the caller, and the
  // function's own result is dropped in favour of true.
  if (!edition_.guardedLaunch) {
    prepared.function.call(args);
    return true;
  }
  Value result;
  try {
    result = prepared.function.call(args);
  } catch (const platform::ScriptError&) {
    // The report depends on LaunchError_Argument and not on the comment flag, so a launch with its
    // texts switched off can still trace a failing function.
    if (LaunchError_Argument) traceLaunchFailure(element, prepared.function);
    return false;
  } catch (const std::exception&) {
    if (LaunchError_Argument) traceLaunchFailure(element, prepared.function);
    return false;
  }
  // With Return set, the caller gets the function's own result, so a function that returns false
  // looks the same as a launch that failed.
  if (optionRecord && optionRecord->at("Return").toBool()) return result;
  return true;
}

// Resolves an element to a function and its own arguments. Text without a Cible is a shortcut
// word, text with one names a member of that target, and anything else is used as it stands. `out`
// is written only after the lookups succeed, so a false return leaves it untouched.
bool MiscTools::prepareLaunch(const Value& element, bool comment, PreparedLaunch& out) {
  Value function = element, target, argument, arguments;
  if (auto* record = element.ptr<Record>()) {
    function = record->at("Fonction");
    target = record->at("Cible");
    argument = record->at("Argument");
    arguments = record->at("Arguments");
  }

  if (function.isText() && target.isEmpty()) {
    const std::string word = function.asText();
    // Blanks are dropped before the lookup, so "Modi fie" also finds ShortLaunch_Modifie. The name
    // must pass both offers and the class's method table.
    const std::string shortcut = "ShortLaunch_" + withoutBlanks(word);
    if (!offers(shortcut) || !classInfo().findMethod(shortcut)) {
      if (comment)
        TraceError(
            edition_.classWord, "Launch",
            Value(platform::makeList(
                {"Vous avez indiqué une fonction en String sans donner de cible.",
                 Value("Cette fonction est : «" + word + "»"),
                 "Soit c'est un oublie, soit vous avez tenté de faire appel à une fonction",
                 "ShortLaunch. Le cas échéant, vérifiez son orthographe pour vous assurez qu'elle",
                 "a été indiqué correctement."})));
      return false;
    }
    function = get(shortcut);
  }

  if (function.isText()) {
    // A member of the target, looked up now: replacing it changes what runs.
    bool failed = false;
    const Value member = readMember(target, function.asText(), &failed);
    if (failed || member.isEmpty()) {
      if (comment)
        TraceError(edition_.classWord, "Launch",
                   Value("Impossible de trouver la fonction \"" + function.asText() + "\" sur " +
                         TraceElement(target, true) + "."));
      return false;
    }
    function = member;
  }

  // The caller's element is never changed: records reach the function as copies, the
  // members of the argument list as they are.
  out.function = function;
  // Argument wins over Arguments when both are filled. Argument is one argument whatever it holds,
  // so [1, 2] arrives as a single list, while the same list under Arguments arrives as two values.
  out.arguments.clear();
  if (!argument.isEmpty()) {
    out.arguments.push_back(isPlainRecord(argument) ? CloneObject(argument) : argument);
  } else if (auto* list = arguments.ptr<List>()) {
    out.arguments = list->items();
  } else if (!arguments.isNothing()) {
    out.arguments.push_back(isPlainRecord(arguments) ? CloneObject(arguments) : arguments);
  }
  return true;
}

// Makes two traces: first the function that was actually called, then the element as the caller
// wrote it, so a word under Fonction can be compared with what it resolved to.
void MiscTools::traceLaunchFailure(const Value& element, const Value& function) {
  TraceError(edition_.classWord, "Launch",
             Value(platform::makeList(
                 {Value("Impossible de lancer la méthode par " + launchText(function) + "."),
                  "Il se peut que les arguments soient incorrect ou que son fonctionnement pose "
                  "problème."})));
  auto lines = platform::makeList({"——— - - Détails supplémentaires sur l'erreur - - ———"});
  if (auto* record = element.ptr<Record>()) {
    lines->push("La fonction transmise est de type Objet avec : ");
    for (const char* key : {"Fonction", "Cible", "Argument", "Arguments"})
      lines->push(Value(std::string(key) + " : " + launchText(record->at(key))));
  } else {
    const auto kind = typeOf(element);
    lines->push(Value("La fonction transmise est de type " + (kind ? *kind : std::string("null"))));
  }
  TraceError(edition_.classWord, "Launch", Value(lines));
}

// ---- TotalLaunch ----

void MiscTools::TotalLaunch(const Value& clip, const Value& element, const Value& leading,
                            const Value& trailing) {
  // A bare function or word is wrapped in a record, because totalLaunchOne needs somewhere to put
  // the Cible of each clip.
  RecordPtr base = element.as<Record>();
  if (!base) base = platform::makeRecord({{"Fonction", element}});
  // Depth first on an explicit stack; each clip's children are taken as they stand after
  // its own launch, which may change the tree.
  std::vector<Value> pending{clip};
  while (!pending.empty()) {
    const Value node = pending.back();
    pending.pop_back();
    totalLaunchOne(node, base, leading, trailing);
    auto* d = node.ptr<platform::DisplayObject>();
    if (!d || !d->asContainer()) continue;
    const auto children = d->asContainer()->children();
    // Children are pushed last to first because the stack gives back the newest entry. A root with
    // children a and b, where a holds a1, is launched as root, a, a1, b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it);
  }
}

// When the element has an Element entry, the launch goes to that member of the clip instead of the
// clip. A clip without the member is skipped, yet TotalLaunch still goes down to its children.
void MiscTools::totalLaunchOne(const Value& clip, const RecordPtr& element, const Value& leading,
                               const Value& trailing) {
  const Value member = element->at("Element");
  bool skip = false;
  Value target = clip;
  if (!member.isNothing()) target = readMember(clip, textOf(member), &skip);
  if (skip) return;
  // The same base record serves the whole tree, so Cible goes into a copy for each clip. The copy
  // is shallow: nested values stay shared with the base.
  auto launched = element->shallowCopy();
  launched->put("Cible", target);
  Launch(Value(launched), leading, trailing, false);
}

// ---- shortcut words ----

void MiscTools::ShortLaunch_Trace(const Value& first, const Value& second) {
  const Value value = shortcutRecord(first, second, "target");
  Trace(value.isEmpty() ? Value("!") : value);
}

// Takes either a target and a record, or one record that already has its target: a clip with
// {value: {visible: false}} sets visible to false on that clip.
void MiscTools::ShortLaunch_Modifie(const Value& first, const Value& second) {
  if (first.isNothing()) {
    TraceError(edition_.classWord, "ShortLaunch : Modification",
               Value("Les arguments n'ont pas été donnés."));
    return;
  }
  const Value record = shortcutRecord(first, second, "target");
  if (!TraceIfNotKey(record, platform::makeList({"target", "value"}), edition_.classWord,
                     "ShortLaunch : Modification"))
    return;
  const Value target = readMember(record, "target");
  const Value changes = readMember(record, "value");
  // A SetAll method on the class takes over the whole change; the loop below is the fallback that
  // writes the members one by one.
  if (classInfo().findMethod("SetAll")) {
    callMethod("SetAll", {target, changes});
    return;
  }
  for (const std::string& key : keysOf(changes)) writeMember(target, key, readMember(changes, key));
}

// Replaces a member of the target with the result of one operation on it: with x at 10, {Nom: "x",
// Valeur: 3, Operateur: "-"} writes 7.
void MiscTools::ShortLaunch_Calcul(const Value& first, const Value& second) {
  if (first.isNothing()) {
    TraceError(edition_.classWord, "ShortLaunch : Calcul",
               Value("Les arguments n'ont pas été donnés."));
    return;
  }
  const Value record = shortcutRecord(first, second, "Cible");
  if (!TraceIfNotKey(record, platform::makeList({"Cible", "Nom", "Valeur", "Operateur"}),
                     edition_.classWord, "ShortLaunch : Calcul"))
    return;
  const Value target = readMember(record, "Cible");
  const std::string name = textOf(readMember(record, "Nom"));
  const double amount = readMember(record, "Valeur").toNumber();
  const std::string op = textOf(readMember(record, "Operateur"));
  const double current = readMember(target, name).toNumber();
  // An operator other than these four leaves the method before the write, so the member keeps its
  // value.
  double next;
  if (op == "+")
    next = current + amount;
  else if (op == "-")
    next = current - amount;
  else if (op == "*")
    next = current * amount;
  else if (op == "/")
    next = current / amount;
  else
    return;
  writeMember(target, name, next);
}

// ---- launch words ----

Value MiscTools::ValueToLaunch(const Value& value, const Value& element) {
  // What Launch can already take is returned as it is, neither copied nor given `element` as its
  // target.
  if (value.isEmpty() || value.isFunction() || value.isList() || value.ptr<Record>()) return value;
  const std::string word = textOf(value);
  const Value known = ValueToLaunchList->at(word);
  if (!known.ptr<Record>()) {
    TraceError(edition_.classWord, "ValueToLaunch",
               Value(platform::makeList({Value("Le raccourcie «" + word + "» n'existe pas."),
                                         "Les raccourcies existants sont :"})));
    TraceKeys(Value(ValueToLaunchList));
    return Value::null();
  }
  // The table serves later calls too, and the target is written into the nested Argument record,
  // so the clone has to reach that depth. "hide" becomes a Modifie launch that sets visible to
  // false on `element`.
  auto launch = CloneObject(known).as<Record>();
  if (auto* argument = launch->at("Argument").ptr<Record>()) argument->put("target", element);
  return Value(launch);
}

// ---- StringOrNumber ----

namespace {

Value numberOrText(const Value& v) {
  if (v.isUndefined()) return "undefined";
  if (v.isNull()) return 0;
  if (v.isBool()) return v.asBool() ? 1 : 0;
  if (v.isNumber()) return v;
  const std::string text = v.toText();
  const double n = platform::textToNumber(text);
  // Only NaN differs from itself, so this test keeps the text when no number could be read: "12"
  // becomes 12, "abc" stays "abc".
  return n == n ? Value(n) : Value(text);
}

void convertInPlace(platform::Object& holder, std::unordered_set<const platform::Object*>& seen) {
  // A holder is marked before its members are visited, which ends the recursion on cycles and
  // converts a shared holder just once.
  if (!seen.insert(&holder).second) return;
  for (const std::string& key : holder.memberKeys()) {
    const Value v = holder.tryGet(key);
    // Inside a record or list only texts are converted: booleans and nulls stay, whereas
    // numberOrText turns a lone true into 1 and a lone null into 0.
    if (v.isText()) {
      holder.trySet(key, numberOrText(v));
    } else if (v.ptr<Record>() || v.ptr<List>()) {
      convertInPlace(*v.asObject(), seen);
    }
  }
}

}  // namespace

Value MiscTools::StringOrNumber(const Value& value) {
  if (!value.ptr<Record>() && !value.ptr<List>()) return numberOrText(value);
  std::unordered_set<const platform::Object*> seen;
  // Records and lists are changed in place and the same object is returned: {a: "5", b: ["x",
  // "7"]} becomes {a: 5, b: ["x", 7]} for everyone who holds it.
  convertInPlace(*value.asObject(), seen);
  return value;
}

}  // namespace kaLIpe
