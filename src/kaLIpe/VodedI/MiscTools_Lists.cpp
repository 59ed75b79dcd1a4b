// The type test and the list helpers: membership, uniqueness, random picks and shuffles,
// orderings and patterns.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Compares with strictEquals, one item at a time, and stops at the first match. DeleteFromArray
// matches with looseEquals instead, so the two can disagree about whether a value is in a list.
bool holds(const std::vector<Value>& items, const Value& v) {
  for (const Value& i : items)
    if (platform::strictEquals(i, v)) return true;
  return false;
}

// Ranks from 1 of each item's first occurrence among the distinct items.
std::vector<std::size_t> rythmOf(const std::vector<Value>& items) {
  // Holds the distinct items in order of first appearance, so an item's place here, counted from
  // 1, is its rank. For a, b, a, c it ends as a, b, c and the ranks are 1, 2, 1, 3.
  std::vector<Value> distinct;
  std::vector<std::size_t> ranks;
  for (const Value& v : items) {
    auto it = std::find_if(distinct.begin(), distinct.end(),
                           [&](const Value& d) { return platform::strictEquals(d, v); });
    if (it == distinct.end()) {
      distinct.push_back(v);
      // Read after the push, so the size is already the new item's rank: the first item gets 1,
      // not 0.
      ranks.push_back(distinct.size());
    } else {
      ranks.push_back(static_cast<std::size_t>(it - distinct.begin()) + 1);
    }
  }
  return ranks;
}

// Takes the best remaining item each time (the first of equals), so equal items keep
// their order.
template <class Better>
std::shared_ptr<List> orderBy(std::vector<Value> items, Better better) {
  // Works on its own copy of the items, so the caller's list keeps its contents. The test given as
  // better must be false for equal items: were it true, a later equal would replace the earlier
  // one and their order would be lost. With a "greater than" test, 3, 5, 5 gives the 5 at index 1,
  // then the other 5, then 3.
  auto out = std::make_shared<List>();
  while (!items.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i)
      if (better(items[i], items[best])) best = i;
    out->push(items[best]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return out;
}

}  // namespace

// The two numbers after a name are the fewest and the most arguments the operation accepts.
// Arguments past the fewest are read through opt, which carries the default, so RandomArray called
// with a list alone runs with false, null and 1. A changed signature has to be matched here in
// both the numbers and the defaults.
void MiscTools::registerListOperations(Table& t) {
  t.add("TypeOf", 1, 2,
        [](MiscTools& m, const Args& a) { return m.TypeOf(arg(a, 0), opt(a, 1, "")); });
  t.add("CapsuleArray", 1, 1,
        [](MiscTools& m, const Args& a) { return m.CapsuleArray(arg(a, 0)); });
  t.add("IndexOf", 2, 2,
        [](MiscTools& m, const Args& a) { return m.IndexOf(arg(a, 0), arg(a, 1)); });
  t.add("PushUnicite", 2, 2,
        [](MiscTools& m, const Args& a) { return m.PushUnicite(arg(a, 0), arg(a, 1)); });
  t.add("DeleteFromArray", 1, 2, [](MiscTools& m, const Args& a) {
    return m.DeleteFromArray(arg(a, 0), opt(a, 1, Value::null()));
  });
  t.add("FusionArray", 2, 2,
        [](MiscTools& m, const Args& a) { return m.FusionArray(arg(a, 0), arg(a, 1)); });
  t.add("UniciteArray", 1, 1,
        [](MiscTools& m, const Args& a) { return m.UniciteArray(arg(a, 0)); });
  t.add("GetLastOf", 1, 1, [](MiscTools& m, const Args& a) { return m.GetLastOf(arg(a, 0)); });
  t.add("PushAt", 3, 4, [](MiscTools& m, const Args& a) {
    return m.PushAt(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, false));
  });
  t.add("RandomArray", 1, 4, [](MiscTools& m, const Args& a) {
    return m.RandomArray(arg(a, 0), opt(a, 1, false), opt(a, 2, Value::null()), opt(a, 3, 1));
  });
  t.add("ChaosArray", 1, 1, [](MiscTools& m, const Args& a) { return m.ChaosArray(arg(a, 0)); });
  t.add("chaosArrayByInt", 1, 1,
        [](MiscTools& m, const Args& a) { return m.chaosArrayByInt(arg(a, 0)); });
  t.add("MostArray", 1, 1, [](MiscTools& m, const Args& a) { return m.MostArray(arg(a, 0)); });
  t.add("AverageArray", 1, 1,
        [](MiscTools& m, const Args& a) { return m.AverageArray(arg(a, 0)); });
  t.add("OrderArray", 1, 2,
        [](MiscTools& m, const Args& a) { return m.OrderArray(arg(a, 0), opt(a, 1, "Valeur")); });
  t.add("RythmArray", 1, 2,
        [](MiscTools& m, const Args& a) { return m.RythmArray(arg(a, 0), opt(a, 1, "String")); });
  t.add("ForEachObject", 2, 3, [](MiscTools& m, const Args& a) {
    return m.ForEachObject(arg(a, 0), arg(a, 1), opt(a, 2, Value::null()));
  });
  t.add("ObjectOrderArray", 2, 3, [](MiscTools& m, const Args& a) {
    return m.ObjectOrderArray(arg(a, 0), arg(a, 1), opt(a, 2, "Croissant"));
  });
}

Value MiscTools::TypeOf(const Value& value, const Value& test) {
  const auto kind = typeOf(value);
  // Comes before any look at the test, so a value without a kind answers null rather than true or
  // false. The check for a missing kind must stay first, since the second half dereferences it. An
  // edition without dates treats a date the same way.
  if (!kind || (!edition_.dates && *kind == "Date")) return Value::null();
  // An empty test, which is also the default, asks for the kind itself instead of a yes or no.
  if (test.isText() && test.asText().empty()) return *kind;
  // A list of names passes when one of them equals the kind. Entries that are not text are
  // ignored, and an empty list gives false.
  if (isKind(test, "Array")) {
    for (const Value& t : itemsOf(test))
      if (t.isText() && t.asText() == *kind) return true;
    return false;
  }
  return test.isText() && test.asText() == *kind;
}

Value MiscTools::CapsuleArray(const Value& value) {
  // A list comes back as the same list, not a copy, so changes made through the result reach the
  // caller's list. RandomArray relies on this wrapping to accept one value or several to avoid.
  if (isKind(value, "Array")) return value;
  return platform::makeList({value});
}

bool MiscTools::IndexOf(const Value& list, const Value& value) {
  return holds(itemsOf(list), value);
}

bool MiscTools::PushUnicite(const Value& list, const Value& value) {
  // Returns true only when the value was added. The null check has to come first because holds
  // reads through the pointer.
  auto* l = list.ptr<List>();
  if (!l || holds(l->items(), value)) return false;
  l->push(value);
  return true;
}

Value MiscTools::DeleteFromArray(const Value& list, const Value& value) {
  if (auto* l = list.ptr<List>()) {
    auto& items = l->items();
    // A value of nothing, the default, turns the call into a clean-up that removes the items that
    // are themselves nothing.
    const bool nothing = value.isNothing();
    // remove_if moves the kept items to the front in their order and erase then cuts the tail.
    // This works on the caller's own list, which is also what is returned.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Value& v) {
                                 return nothing ? v.isNothing() : platform::looseEquals(v, value);
                               }),
                items.end());
  }
  return list;
}

Value MiscTools::FusionArray(const Value& first, const Value& second) {
  // Appends to the first list in place and returns it, so no third list is made. Duplicates are
  // kept, unlike in UniciteArray.
  if (auto* l = first.ptr<List>())
    for (const Value& v : itemsOf(second)) l->push(v);
  return first;
}

MiscTools::ListPtr MiscTools::UniciteArray(const Value& list) {
  // Builds a new list and leaves the given one alone. Each item is checked against what was
  // already kept, so the first of equals survives in its place: 2, 1, 2 becomes 2, 1. The cost
  // grows with the square of the length when most items differ.
  auto out = std::make_shared<List>();
  for (const Value& v : itemsOf(list))
    if (!holds(out->items(), v)) out->push(v);
  return out;
}

Value MiscTools::GetLastOf(const Value& list) {
  const auto items = itemsOf(list);
  // An empty list gives an empty Value, where MostArray gives null. The item stays in the list.
  return items.empty() ? Value() : items.back();
}

MiscTools::ListPtr MiscTools::PushAt(const Value& list, const Value& index, const Value& value,
                                     const Value& inPlace) {
  std::vector<Value> items = itemsOf(list);
  const double i = index.toInteger();
  // Clamps the position to the list: with three items, index -2 becomes 0 and index 10 becomes 3,
  // which appends. Zero and below are handled before the cast because converting a negative double
  // to an unsigned type is undefined.
  const std::size_t at = i <= 0 ? 0 : std::min(items.size(), static_cast<std::size_t>(i));
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), value);
  // The caller's list changes only on request. It receives a copy here because the items are moved
  // into the result just below, so the returned list is a separate one in both cases.
  if (inPlace.toBool())
    if (auto* l = list.ptr<List>()) l->items() = items;
  return platform::makeList(std::move(items));
}

// The shared draw behind RandomArray, ChaosArray and chaosArrayByInt. An empty list gives an empty
// Value, while null means that no allowed item turned up within the tries.
Value MiscTools::pickOne(List& list, bool remove, const std::vector<Value>& avoid) {
  if (list.empty()) return Value();
  // The limit is what ends the search when every item is on the avoid list. A rejected draw leaves
  // the list unchanged and simply draws again.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Both bounds can be drawn, hence the minus one: three items give an index from 0 to 2. An
    // empty list has to be ruled out beforehand or the upper bound would be -1.
    const auto i = static_cast<std::size_t>(Random(0, static_cast<double>(list.size()) - 1, true));
    // Copied out before the erase below, which would otherwise take away the item about to be
    // returned.
    const Value item = list.at(i);
    if (holds(avoid, item)) continue;
    if (remove) list.erase(i);
    return item;
  }
  return Value::null();
}

Value MiscTools::RandomArray(const Value& list, const Value& remove, const Value& avoid,
                             const Value& count) {
  bool take = remove.toBool();
  Value avoidValue = avoid;
  double n = count.toNumber();
  // The second argument has three readings. A boolean says whether to remove what is drawn, a
  // number replaces the count, and anything else replaces the values to avoid. So a list with 3
  // draws three items and a list with "x" draws one item other than "x". The last two readings
  // leave the list intact.
  if (!remove.isBool()) {
    if (remove.isNumber())
      n = remove.toNumber();
    else
      avoidValue = remove;
    take = false;
  }
  const std::vector<Value> avoidList =
      avoidValue.isNothing() ? std::vector<Value>{} : itemsOf(CapsuleArray(avoidValue));
  auto* given = list.ptr<List>();
  if (!given) return Value();
  // Above one the result is a list, otherwise it is the bare item. A count that is not a number
  // fails this test and draws a single item.
  if (n > 1) {
    // Draws always remove from the working list, so no position is drawn twice. Taking from the
    // caller's own list makes the removal visible to the caller, and the shallow copy hides it.
    std::shared_ptr<List> work =
        take ? std::static_pointer_cast<List>(list.asObject()) : given->shallowCopy();
    auto out = std::make_shared<List>();
    // Stops early when the list runs out, so asking for 5 of 3 items gives 3. A fractional count
    // rounds up: 2.5 runs for 0, 1 and 2. Once only avoided items remain, the further draws add
    // null.
    for (double i = 0; i < n && !work->empty(); ++i) out->push(pickOne(*work, true, avoidList));
    return out;
  }
  return pickOne(*given, take, avoidList);
}

MiscTools::ListPtr MiscTools::ChaosArray(const Value& list) {
  // Empties a private copy, so the given list keeps its order. With nothing to avoid, each draw
  // removes exactly one item, which is what ends the loop after as many draws as there are items.
  auto work = platform::makeList(itemsOf(list));
  auto out = std::make_shared<List>();
  while (!work->empty()) out->push(pickOne(*work, true, {}));
  return out;
}

MiscTools::ListPtr MiscTools::chaosArrayByInt(const Value& list) {
  const std::vector<Value> items = itemsOf(list);
  auto indexes = std::make_shared<List>();
  // Shuffles positions rather than the items themselves. Each index occurs once, so equal items
  // all survive and the result has the same length as the input.
  for (std::size_t i = 0; i < items.size(); ++i)
    indexes->items().emplace_back(static_cast<double>(i));
  auto shuffled = ChaosArray(Value(indexes));
  auto out = std::make_shared<List>();
  while (!shuffled->empty()) {
    // A second random draw on top of the shuffled indexes. Were the indexes 2, 0, 1 and the draw
    // took the middle one, the first item out would be items[0].
    const Value i = pickOne(*shuffled, true, {});
    out->push(items[static_cast<std::size_t>(i.toNumber())]);
  }
  return out;
}

Value MiscTools::MostArray(const Value& list) {
  const std::vector<Value> items = itemsOf(list);
  if (items.empty()) return Value::null();
  std::vector<std::string> keys;
  // The three vectors run in parallel: entry g holds a group's key, its size and the index of its
  // first item. They must grow together.
  std::vector<std::size_t> counts, firsts;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Value& v = items[i];
    // Clips are grouped by their name and everything else by its text, so values of different
    // kinds that read the same count as one group.
    const std::string key = v.isObject() && v.asObject()->className() == "MovieClip"
                                ? readMember(v, "name").toText()
                                : StringToName(Value(v.toText()));
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) {
      keys.push_back(key);
      counts.push_back(1);
      firsts.push_back(i);
    } else {
      ++counts[static_cast<std::size_t>(it - keys.begin())];
    }
  }
  std::size_t best = 0;
  // The strict comparison lets the earlier group win a tie: a, b, b, a counts 2 and 2 and returns
  // a. What comes back is the first item of the group itself, not its key.
  for (std::size_t g = 1; g < counts.size(); ++g)
    if (counts[g] > counts[best]) best = g;
  return items[firsts[best]];
}

double MiscTools::AverageArray(const Value& list) {
  const std::vector<Value> items = itemsOf(list);
  double sum = 0;
  for (const Value& v : items) {
    const double n = v.toNumber();
    // An item without a number adds nothing to the sum but still counts in the divisor: 4 and an
    // item that is NaN average to 2. An empty list divides zero by zero and gives NaN.
    if (!std::isnan(n)) sum += n;
  }
  return sum / static_cast<double>(items.size());
}

MiscTools::ListPtr MiscTools::OrderArray(const Value& list, const Value& choice) {
  // The table pairs each accepted choice with the word the branches below compare against, so a
  // new ordering needs both a pair here and a branch.
  const std::string how =
      SwitchValue(choice,
                  Value(platform::makeList({Value(platform::makeList({"Valeur", "value"})),
                                            Value(platform::makeList({"Taille", "length"})),
                                            Value(platform::makeList({"Alphabet", "alphabet"}))})))
          .toText();
  std::vector<Value> items = itemsOf(list);
  if (how == "value") {
    // Items that are not numbers are dropped before the largest-first ordering: 1, "x", 3 becomes
    // 3, 1. The given list is not affected, since items is a copy.
    std::erase_if(items, [](const Value& v) { return !isKind(v, "Number"); });
    return orderBy(items,
                   [](const Value& a, const Value& b) { return a.toNumber() > b.toNumber(); });
  }
  if (how == "length") {
    std::erase_if(items, [](const Value& v) { return !isKind(v, "String"); });
    return orderBy(items, [](const Value& a, const Value& b) {
      // Measures characters rather than bytes, so an accented letter stored as two bytes counts
      // once. The longest text comes first.
      return utf8::length(a.toText()) > utf8::length(b.toText());
    });
  }
  if (how == "alphabet") {
    // Nothing is filtered out here: items of any kind stay and are compared by their text.
    return orderBy(items, [](const Value& a, const Value& b) {
      // a strictly before b: a comes first and b does not come first against a.
      return !comesFirstAlphabetically(b.toText(), a.toText());
    });
  }
  // An unrecognised ordering gives an empty list, not the items in their old order.
  return std::make_shared<List>();
}

Value MiscTools::RythmArray(const Value& list, const Value& form) {
  const auto ranks = rythmOf(itemsOf(list));
  std::vector<std::string> texts;
  for (std::size_t r : ranks) texts.push_back(std::to_string(r));
  // The items a, b, a give the text "1-2-1". Any other form gives a list whose entries are still
  // texts, not numbers.
  if (textOf(form) == "String") return utf8::join(texts, "-");
  auto out = std::make_shared<List>();
  for (auto& t : texts) out->push(Value(t));
  return out;
}

MiscTools::ListPtr MiscTools::ObjectOrderArray(const Value& list, const Value& key,
                                               const Value& order) {
  auto out = std::make_shared<List>();
  auto* given = list.ptr<List>();
  if (!given) return out;
  const std::string k = textOf(key);
  // Empties the caller's list: each pass moves one record out of it, and the result holds clones.
  // Callers that still need the list must pass a copy.
  while (!given->empty()) {
    double best = -999999999999999.0;
    // A pass that picks nothing (only records without a number, each losing its even
    // chance) takes the first remaining record, so the ordering always ends.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < given->size(); ++i) {
      const Value member = readMember(given->at(i), k);
      const double n = member.toNumber();
      if (!member.isNothing() && !std::isnan(n)) {
        // With equal numbers the later record wins, so 5, 7, 7 picks index 2 in the first pass.
        if (n >= best) {
          pick = i;
          best = n;
        }
      } else if (edition_.unnumberedAtRandom) {
        if (RandomBoolean()) pick = i;
        // The bar rises by one for each record without a number, whether or not the coin picked
        // it. After a best of 5 and one such record, a following number needs at least 6 to be
        // picked.
        best += 1;
      }
    }
    const Value chosen = given->at(pick);
    given->erase(pick);
    out->push(CloneObject(chosen));
  }
  if (textOf(order) == "Décroissant") std::reverse(out->items().begin(), out->items().end());
  return out;
}

MiscTools::ListPtr MiscTools::ForEachObject(const Value& list, const Value& name,
                                            const Value& element) {
  auto out = std::make_shared<List>();
  const std::string member = textOf(name);
  for (const Value& item : itemsOf(list)) {
    // Skipped items leave no gap, so positions in the result need not match the input: a record, a
    // number and a record give two entries. A record that lacks the member still adds its entry.
    if (!isPlainRecord(item)) continue;
    const Value found = readMember(item, member);
    out->push(found);
    // Wrapped so that the member is one argument, even when it is a list or empty.
    if (!element.isEmpty()) Launch(element, platform::makeList({found}));
  }
  return out;
}

}  // namespace kaLIpe
