// Former operations of the legacy layer on texts, numbers, lists and references that have
// a form of their own; each counts its use with the owner first.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Linear search that stops at the first element strictEquals accepts; an empty list gives false.
bool holds(const Value& list, const Value& element) {
  const auto items = itemsOf(list);
  return std::any_of(items.begin(), items.end(),
                     [&](const Value& v) { return platform::strictEquals(v, element); });
}

// Walks nested plain records depth first on an explicit stack; every other value is
// launched with a leading true and the record {Valeur, Nom}. A record met again on its own
// way down is a cycle: it is not walked a second time.
void treat(MiscTools_ObsoleteCopy& copy, const Value& value, const Value& element,
           const Value& name) {
  // One record on the way down: its key names as they stood when it was entered, and the index of
  // the next key to visit. Members added during the walk are therefore not visited.
  struct Level {
    Value record;
    std::vector<std::string> keys;
    std::size_t at;
  };
  // Holds just the path from the outermost record to the current one, because finished levels are
  // popped. A record reached through two separate branches is thus walked twice, while a cycle is
  // cut.
  std::vector<Level> open;
  auto visit = [&](const Value& v, const Value& key) {
    if (!isPlainRecord(v)) {
      copy.Launch(element, true,
                  platform::makeList({platform::makeRecord({{"Valeur", v}, {"Nom", key}})}));
      return;
    }
    // Compares object identity, so two distinct records with equal content do not count as a
    // cycle.
    const bool again = std::any_of(open.begin(), open.end(),
                                   [&](const Level& l) { return l.record.object() == v.object(); });
    // The push may move every Level in memory, so a reference into open must not be used after a
    // call to visit.
    if (!again) open.push_back({v, v.asObject()->memberKeys(), 0});
  };
  // A value that is no plain record is launched right here and leaves the stack empty, so the loop
  // below does not run.
  visit(value, name);
  while (!open.empty()) {
    Level& top = open.back();
    // No keys left: drop this level. The parent's index was moved on before its child was entered,
    // so it resumes at its next key.
    if (top.at >= top.keys.size()) {
      open.pop_back();
      continue;
    }
    // The key is copied and the index advanced before visit, which may push a level and leave top
    // dangling. With {a: 1, b: {c: 2}} the launches are 1 named "a", then 2 named "c".
    const std::string key = top.keys[top.at++];
    visit(readMember(top.record, key), Value(key));
  }
}

}  // namespace

// Each operation is registered with its minimum and maximum argument counts; optional arguments
// get their defaults inside the body, through opt.
void MiscTools_Obsolete::registerFormerValueOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;
  auto former = [&info](const char* name, int minArgs, int maxArgs,
                        std::function<Value(T&, const Args&)> body) {
    addFormer(info, name, minArgs, maxArgs, std::move(body));
  };

  former("ConversionCaractère", 2, 3, [](T&, const Args& a) {
    const std::string text = textOf(arg(a, 0)), from = textOf(arg(a, 1));
    // The default is an empty text, so a call with two arguments deletes every occurrence of the
    // second.
    const std::string to = textOf(opt(a, 2, ""));
    if (!from.empty()) return Value(utf8::replaceAll(text, from, to));
    // An empty character: the replacement between every two characters.
    const std::u32string chars = utf8::decode(text);
    // The text is cut by code points, so an accented letter of several bytes is not split. "abc"
    // with "-" gives "a-b-c", with nothing added at either end.
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (i > 0) out += to;
      out += utf8::encode(chars.substr(i, 1));
    }
    return Value(out);
  });
  // One step of an eased move from the first number to the second: the distance over a divisor,
  // sign kept. From 0 to 100 with the defaults the step is 100 / 10 = 10; from 95 to 100 it is
  // 0.5, which is not above the threshold of 1, so the result is 0 and the move ends.
  former("Fluidite", 2, 4, [](T&, const Args& a) {
    const double step = (arg(a, 1).toNumber() - arg(a, 0).toNumber()) / opt(a, 2, 10).toNumber();
    return Value(std::abs(step) > opt(a, 3, 1).toNumber() ? step : 0.0);
  });
  // Clamps a number between two optional bounds; a bound that is nothing is not applied. 15
  // between 0 and 10 gives 10. The low bound is tested first.
  former("BumpNum", 1, 3, [](T&, const Args& a) {
    const double n = arg(a, 0).toNumber();
    const Value low = arg(a, 1), high = arg(a, 2);
    if (!low.isNothing() && n < low.toNumber()) return Value(low.toNumber());
    if (!high.isNothing() && n > high.toNumber()) return Value(high.toNumber());
    return Value(n);
  });
  // The bounds are sorted first, so the percentage counts from the smaller one in whichever order
  // they come: 20 and 10 at 25 give 12.5. The percentage is not limited, so 150 gives 25.
  former("ValeurBetween", 2, 3, [](T&, const Args& a) {
    const double x = arg(a, 0).toNumber(), y = arg(a, 1).toNumber();
    const double lo = std::min(x, y), hi = std::max(x, y);
    return Value(lo + (hi - lo) * opt(a, 2, 50).toNumber() / 100);
  });
  former("IsInArray", 2, 2, [](T&, const Args& a) { return Value(holds(arg(a, 0), arg(a, 1))); });
  // Keeps the first occurrence of each item, in order, by testing against the list built so far.
  // The test goes through callMethod rather than holds so that IsInArray is counted once per item.
  former("NoDouble", 1, 1, [](T& layer, const Args& a) {
    auto out = std::make_shared<List>();
    for (const Value& item : itemsOf(arg(a, 0)))
      if (!layer.callMethod("IsInArray", {Value(out), item}).toBool()) out->push(item);
    return Value(out);
  });
  former("TreatmentObject", 2, 3, [](T& layer, const Args& a) {
    treat(*layer.copy_, arg(a, 0), arg(a, 1), opt(a, 2, ""));
    return Value();
  });
  // Resolves a record that names its target: the member of Cible called by the text in Name or,
  // without that key, in Nom. Anything else comes back unchanged.
  former("Search", 1, 1, [](T&, const Args& a) {
    const Value element = arg(a, 0);
    if (!isPlainRecord(element)) return element;
    for (const char* key : {"Name", "Nom"})
      if (element.asObject()->has(key))
        return readMember(readMember(element, "Cible"), textOf(readMember(element, key)));
    return element;
  });
  // The callback counts a use of EstPair each time randomWordBy calls it, on top of the use of
  // RandomMot itself.
  former("RandomMot", 0, 1, [](T& layer, const Args& a) {
    return Value(layer.copy_->randomWordBy(opt(a, 0, 10), *layer.Alphabet,
                                           [&layer] { layer.countUse("EstPair"); }));
  });
  former("Near", 2, 4, [](T& layer, const Args& a) {
    return layer.copy_->nearSentenceBy(arg(a, 0), arg(a, 1), opt(a, 2, 1), opt(a, 3, 3),
                                       [&layer] { layer.countUse("Near"); });
  });
  former("TraceEnsemble", 1, 1, [](T& layer, const Args& a) {
    for (const Value& item : itemsOf(arg(a, 0))) layer.copy_->Trace(item);
    return Value();
  });
  // The framed block, written with TraceEnsemble; nothing while silenced.
  former("TraceErreur", 3, 4, [](T& layer, const Args& a) {
    // The use has already been counted by the wrapper, so a silenced call still shows in the
    // counts.
    if (layer.Silence) return Value();
    const Value content = arg(a, 2);
    // A single value is wrapped in a list, so framedBlock receives a list in both cases.
    const std::vector<std::string> lines = layer.copy_->framedBlock(
        arg(a, 0), arg(a, 1), content.isList() ? content : Value(platform::makeList({content})));
    // With a false fourth argument the block is still built, but not written.
    if (!opt(a, 3, true).toBool()) return Value();
    std::vector<Value> block(lines.begin(), lines.end());
    layer.callMethod("TraceEnsemble", {Value(platform::makeList(block))});
    return Value();
  });
}

// Wraps the body so that the use is counted before it runs, which means a call whose body throws
// is counted too. The name is copied into the wrapper for later calls. The cast is unchecked: info
// must describe MiscTools_Obsolete or a class derived from it.
void MiscTools_Obsolete::addFormer(platform::ClassInfo& info, const char* name, int minArgs,
                                   int maxArgs,
                                   std::function<Value(MiscTools_Obsolete&, const Args&)> body) {
  info.method(
      {name},
      [name = std::string(name), body = std::move(body)](platform::Object& o, const Args& a) {
        auto& layer = static_cast<MiscTools_Obsolete&>(o);
        layer.countUse(name);
        return body(layer, a);
      },
      minArgs, maxArgs);
}

}  // namespace kaLIpe
