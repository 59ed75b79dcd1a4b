// Tracing: destinations, the framed error texts, the small trace operations.
#include <algorithm>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Built on first use and then shared; it opens and closes each framed error block.
const std::string& rule54() {
  static const std::string r = utf8::repeat("—", 54);
  return r;
}

// A text field, or anything else whose text can be written: a class property `text` that
// takes values (records carrying a member of that name are not destinations).
bool isTextField(const Value& v) {
  const auto* o = v.object();
  if (!o) return false;
  const auto* p = o->classInfo().findProperty("text");
  return p && p->set;
}

// Lets callers pass either a list, one line per item, or a single value, which becomes the only
// line.
std::vector<std::string> linesOf(const Value& lines) {
  std::vector<std::string> out;
  if (isKind(lines, "Array"))
    for (const Value& l : itemsOf(lines)) out.push_back(textOf(l));
  else
    out.push_back(textOf(lines));
  return out;
}

// The runtime language's kind word of a value that is not a plain object.
std::string primitiveKind(const Value& v) {
  if (v.isNumber()) return "number";
  if (v.isText()) return "string";
  if (v.isBool()) return "boolean";
  if (v.isFunction()) return "function";
  // Has to come before the fallback: traceObjectLevel goes down only into values whose word is
  // "object", so XML and functions are written on one line instead of being opened.
  if (isXmlValue(v)) return "xml";
  return "object";
}

}  // namespace

void MiscTools::registerTraceOperations(Table& t) {
  // The null default lets Trace fall back on TraceEffect when the script names no destination.
  t.add("Trace", 1, 3, [](MiscTools& m, const Args& a) {
    m.Trace(arg(a, 0), opt(a, 1, true), opt(a, 2, Value::null()));
    return Value();
  });
  t.add("T", 0, 0, [](MiscTools& m, const Args&) {
    m.T();
    return Value();
  });
  // The default of -1 is the value that Tn takes to mean carrying on from the current number.
  t.add("Tn", 0, 1, [](MiscTools& m, const Args& a) {
    m.Tn(opt(a, 0, -1));
    return Value();
  });
  t.add("Td", 0, 0, [](MiscTools& m, const Args&) {
    m.Td();
    return Value();
  });
  t.add("Tr", 0, 0, [](MiscTools& m, const Args&) {
    m.Tr();
    return Value();
  });
  t.add("TraceAll", 1, 1, [](MiscTools& m, const Args& a) {
    m.TraceAll(arg(a, 0));
    return Value();
  });
  t.add("TraceKeys", 1, 1, [](MiscTools& m, const Args& a) {
    m.TraceKeys(arg(a, 0));
    return Value();
  });
  t.add("TraceObject", 1, 4, [](MiscTools& m, const Args& a) {
    m.TraceObject(arg(a, 0), opt(a, 1, "\t"), opt(a, 2, true), opt(a, 3, 0));
    return Value();
  });
  t.add("TraceElement", 1, 2,
        [](MiscTools& m, const Args& a) { return m.TraceElement(arg(a, 0), opt(a, 1, false)); });
  t.add("TraceError", 3, 4, [](MiscTools& m, const Args& a) {
    return m.TraceError(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, true));
  });
  t.add("TraceSoftError", 3, 4, [](MiscTools& m, const Args& a) {
    return m.TraceSoftError(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, true));
  });
  t.add("TraceIfNotBe", 4, 5, [](MiscTools& m, const Args& a) {
    return m.TraceIfNotBe(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), opt(a, 4, ""));
  });
  t.add("TraceIfNotKey", 4, 5, [](MiscTools& m, const Args& a) {
    return m.TraceIfNotKey(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), opt(a, 4, ""));
  });
  t.add("Chut", 0, 1, [](MiscTools& m, const Args& a) {
    m.Chut(opt(a, 0, true));
    return Value();
  });
}

// Silence comes before everything, even a destination given in the call. After that the argument
// wins over TraceEffect, and with neither a text value is passed, which traceTo sends to the
// runtime trace.
void MiscTools::Trace(const Value& value, const Value& on, const Value& destination) {
  if (Silence || !on.toBool()) return;
  const Value dest = !destination.isNothing()   ? destination
                     : !TraceEffect.isNothing() ? TraceEffect
                                                : Value("");
  traceTo(value, dest);
}

// Chooses the way to write from the kind of the destination. It does not test Silence itself,
// because Trace has done so before calling it.
void MiscTools::traceTo(const Value& value, const Value& dest) {
  // Any text as destination means the runtime trace; what the text says is not looked at.
  if (dest.isText()) {
    platform::Runtime::current().trace().write(value.toText());
  } else if (dest.isFunction()) {
    // A function gets the value as it is, not its text, so it can inspect it.
    dest.call({value});
  } else if (isTextField(dest)) {
    auto& field = *dest.asObject();
    // Tracing an empty value clears the field; any other value is added after a carriage return to
    // what the field already shows.
    if (value.isEmpty())
      field.set("text", Value(""));
    else
      field.set("text", Value(field.get("text").toText() + "\r" + value.toText()));
  } else if (!edition_.listDestinations) {
    // The older copy writes to no console and no list of destinations.
  } else if (dest.isObject() && dest.asObject()->className() == "ConsolePost") {
    dest.callMethod("trace", {value});
  } else if (auto* list = dest.ptr<List>()) {
    // The list is copied first, because writing to a destination may run a script function that
    // changes the list during the loop. Each entry goes through traceTo again, so a list may mix
    // kinds.
    const std::vector<Value> targets = list->items();
    for (const Value& d : targets) traceTo(value, d);
  }
}

void MiscTools::T() {
  Trace("!");
}

// Any number but -1 restarts the count: Tn(5) traces 5 and a following Tn() traces 6. The count
// moves on even under Silence, which only stops the writing.
void MiscTools::Tn(const Value& first) {
  if (first.toNumber() != -1) TraceNumber = first.toNumber();
  Trace(TraceNumber);
  TraceNumber += 1;
}

void MiscTools::Td() {
  Trace(RandomWord());
}

void MiscTools::Tr() {
  Trace(utf8::repeat("—", 60));
}

// Each item is traced on its own; a list inside the list is passed to Trace as one value and not
// opened.
void MiscTools::TraceAll(const Value& values) {
  if (isKind(values, "Array"))
    for (const Value& v : itemsOf(values)) Trace(v);
  else
    Trace(values);
}

void MiscTools::TraceKeys(const Value& holder) {
  for (const std::string& key : keysOf(holder)) Trace(key);
}

void MiscTools::TraceObject(const Value& record, const Value& indent, const Value& kinds,
                            const Value& level) {
  auto* o = record.object();
  // A value that is not an object is passed over without a trace.
  if (!o) return;
  std::vector<const platform::Object*> open;
  traceObjectLevel(*o, textOf(indent), kinds.toBool(), static_cast<int>(level.toInteger()), open);
}

// The records being dumped are known by identity, so a way back to one of them is told
// without marking it (a mark would be left on the record).
void MiscTools::traceObjectLevel(platform::Object& holder, const std::string& indent, bool kinds,
                                 int level, std::vector<const platform::Object*>& open) {
  // The vector holds just the path from the first record down to this one, since each level
  // removes itself at the end. A record reached through two sibling members is therefore dumped
  // twice, and only a way back to one still open is cut short.
  open.push_back(&holder);
  const std::string prefix = utf8::repeat(indent, level > 0 ? static_cast<std::size_t>(level) : 0);
  // With kinds on and a tab as indent, a record with a = 5 and b holding c = "x" gives "a : [
  // number ]5", then "[ object ]b", then a tab and "c : [ string ]x".
  for (const std::string& key : holder.memberKeys()) {
    const Value v = holder.tryGet(key);
    if (v.isNothing()) continue;
    if (v.isObject() && primitiveKind(v) == "object") {
      // Without this test, a record that leads back to itself would make the recursion endless.
      if (std::find(open.begin(), open.end(), v.object()) != open.end()) {
        Trace(Value(prefix + key + " : [ object ] ——►( Retour sur lui-même )"));
        continue;
      }
      std::string head;
      if (kinds) head = readMember(v, "0").toBool() ? "[ array ]" : "[ object ]";
      Trace(Value(prefix + head + key));
      // The value v stays alive until this call returns, so the bare pointer kept in open remains
      // valid for the whole descent.
      traceObjectLevel(*v.asObject(), indent, kinds, level + 1, open);
    } else {
      Trace(
          Value(prefix + key + " : " + (kinds ? "[ " + primitiveKind(v) + " ]" : "") + v.toText()));
    }
  }
  open.pop_back();
}

// The description is returned in both cases; onlyAnswer just keeps it from being traced.
std::string MiscTools::TraceElement(const Value& value, const Value& onlyAnswer) {
  const auto kind = typeOf(value);
  std::string desc = value.toText() + "( " + (kind ? *kind : std::string("null")) + " )";
  if (value.isObject() && value.asObject()->canCarryMembers())
    desc = "\"" + readMember(value, "name").toText() + "\" : " + desc;
  if (!onlyAnswer.toBool()) Trace(desc);
  return desc;
}

// Only builds the lines and writes nothing, so TraceError can return the block even when it is not
// to be shown.
std::vector<std::string> MiscTools::framedError(const Value& className, const Value& operation,
                                                const Value& lines) {
  const std::vector<std::string> given = linesOf(lines);
  std::vector<std::string> block;
  block.push_back(rule54());
  block.push_back("Erreur dans la fonction " + textOf(operation) + "() de " + textOf(className));
  // The method is called through this-> because the parameter className hides it. It is used only
  // when the edition names no writer.
  block.push_back("Erreur provoquée par " +
                  (edition_.writer.empty() ? this->className() : edition_.writer));
  block.insert(block.end(), given.begin(), given.end());
  block.push_back(rule54());
  return block;
}

// With TraceExplain the framed block is traced line by line; without it the bare lines go out as
// one trace joined by spaces. The returned text joins them with carriage returns whether shown or
// not, but Silence makes it empty.
std::string MiscTools::TraceError(const Value& className, const Value& operation,
                                  const Value& lines, const Value& show) {
  if (Silence) return "";
  std::vector<std::string> block;
  if (TraceExplain) {
    block = framedError(className, operation, lines);
    if (show.toBool())
      for (const auto& line : block) Trace(line);
  } else {
    block = linesOf(lines);
    if (show.toBool()) Trace(utf8::join(block, " "));
  }
  return utf8::join(block, "\r");
}

// The short form is a rule and a single line, and it does not depend on TraceExplain.
std::string MiscTools::TraceSoftError(const Value& className, const Value& operation,
                                      const Value& text, const Value& show) {
  if (Silence) return "";
  const std::vector<std::string> block = {
      utf8::repeat("—", 83), "Erreur dans la fonction " + textOf(operation) + "() de " +
                                 textOf(className) + " : " + textOf(text)};
  if (show.toBool())
    for (const auto& line : block) Trace(line);
  return utf8::join(block, "\r");
}

bool MiscTools::TraceIfNotBe(const Value& value, const Value& types, const Value& className,
                             const Value& operation, const Value& name) {
  // Only a real boolean true passes; an answer of another kind from TypeOf counts as a mismatch.
  if (TypeOf(value, types).isBool() && TypeOf(value, types).asBool()) return true;
  std::vector<std::string> names;
  for (const Value& t : itemsOf(CapsuleArray(types))) names.push_back(textOf(t));
  TraceError(
      className, operation,
      Value("L'élément " + textOf(name) + " doit être de type " + utf8::join(names, ",") + "."));
  // The verdict stands even under Silence, which only stops the message.
  return false;
}

// Goes on after a missing key, so each one gets its own error. A key whose value is nothing counts
// as missing, and an empty list of keys gives true.
bool MiscTools::TraceIfNotKey(const Value& record, const Value& keys, const Value& className,
                              const Value& operation, const Value& name) {
  bool complete = true;
  for (const Value& key : itemsOf(CapsuleArray(keys))) {
    if (!readMember(record, textOf(key)).isNothing()) continue;
    TraceError(
        className, operation,
        Value("La clé «" + textOf(key) + "» n'a pas été trouvé sur l'objet " + textOf(name) + "."));
    complete = false;
  }
  return complete;
}

// While this is on, Trace writes nothing and TraceError and TraceSoftError return an empty text,
// but TraceElement still returns its description.
void MiscTools::Chut(const Value& state) {
  Silence = state.toBool();
}

}  // namespace kaLIpe
