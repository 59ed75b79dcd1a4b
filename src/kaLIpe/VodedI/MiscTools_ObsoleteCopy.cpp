/*
 * Gives the toolkit an older behaviour on top of MiscTools. The constructor sets the switches in
 * edition_ that the inherited operations consult, and the overrides below replace those whose
 * algorithm differs. The class table then registers the operations whose arguments or algorithm
 * changed, leaving the rest to the parent's table. layerName tells the layer which operations to
 * offer and under what name, while the layer itself is held only weakly. For animated values,
 * curvePercentages turns a curve argument into percentages of the kind morphValues spreads over
 * its steps.
 */
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"

namespace kaLIpe {

using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// Toolkit operations without a counterpart in the copy.
const std::unordered_set<std::string_view>& lackingOperations() {
  // Matching is exact and case-sensitive. The views point at string literals, which live as long
  // as the program, so a name added here must not come from a temporary string.
  static const std::unordered_set<std::string_view> names = {"OrderAlphabet",
                                                             "PopAfter",
                                                             "randomInt",
                                                             "MathCheck",
                                                             "AddBoolean",
                                                             "ForEachObject",
                                                             "GetLastOf",
                                                             "ChaosArray",
                                                             "chaosArrayByInt",
                                                             "allKeys",
                                                             "ObjectByKey",
                                                             "GetScaleWithout",
                                                             "CleanElement",
                                                             "WaitLaunch",
                                                             "ShortLaunch_Trace",
                                                             "ShortLaunch_Modifie",
                                                             "ValueToLaunch",
                                                             "ColorToPercent",
                                                             "Eval",
                                                             "NumberToTime",
                                                             "TimeToNumber",
                                                             "ObjectToOrderArray",
                                                             "ObjectToXML",
                                                             "ValueOrElement",
                                                             "LabelsToArray",
                                                             "SwitchValue",
                                                             "TraceKeys",
                                                             "TraceObsolete",
                                                             "Nothing",
                                                             "AddObsolete",
                                                             "setStandardPrototype",
                                                             "setStringPrototype",
                                                             "setNumberPrototype",
                                                             "setArrayPrototype",
                                                             "setClipPrototype"};
  return names;
}

// The event operations the copy offers with the suffix 2.
bool numberedEventOperation(std::string_view name) {
  // Only these six names take the suffix; an event operation left out of the set would keep its
  // plain name in layerName.
  static const std::unordered_set<std::string_view> names = {
      "AddEvents",      "RemoveEvents",       "RefreshAllEvents", "TotalRefreshAllEvents",
      "PauseAllEvents", "TotalPauseAllEvents"};
  return names.contains(name);
}

// The values x + (y − x)·s/n for s = 1 … n, or y alone when n is 0.
void ramp(std::vector<double>& out, double x, double y, int n) {
  // The starting value x is never pushed, so a caller that needs it adds it first. From 0 to 50
  // with n = 2 this appends 25 and 50. Pushing y for n = 0 keeps each curve point in the profile
  // even when there are too few steps for a ramp.
  if (n <= 0) {
    out.push_back(y);
    return;
  }
  for (int s = 1; s <= n; ++s) out.push_back(x + (y - x) * s / n);
}

}  // namespace

// The base is built without a layer because a layer owns a copy: a copy that made its own layer
// would create another copy in turn, without end.
MiscTools_ObsoleteCopy::MiscTools_ObsoleteCopy() : MiscTools(WithoutLayer{}) {
  // These assignments run after the base constructor has finished, so nothing done during base
  // construction sees the older settings.
  Edition& e = edition_;
  e.classWord = "WorldTools";
  e.writer = "MiscTools_Obsolete";
  e.dates = false;
  e.emptyReplacementTakesLast = false;
  e.unnumberedAtRandom = false;
  e.linkedObjects = false;
  e.queryNumbers = false;
  e.numberedXmlKeys = false;
  e.listDestinations = false;
  e.keepsThisLink = false;
  e.reportsUnreadableLinks = true;
  e.retryOnFalse = false;
  e.removalErrorOption = false;
  e.mathOption = false;
  e.originalParent = false;
  e.destroyMember = true;
  e.pictureHolders = false;
  e.videoStop = "Stop";
  e.tweenStates = false;
  e.launchWords = false;
  e.tweenEndOptions = false;
  e.launchElementSteps = true;
  e.tintClears = false;
  e.directionOffset = 1;
  e.launchCountdown = false;
  e.guardedLaunch = false;
  // The older name table has no accents pass.
  ConversionNameAccentList = platform::makeRecord(
      {{"Back", Value(std::make_shared<List>())}, {"Next", Value(std::make_shared<List>())}});
}

MiscTools_ObsoleteCopy::~MiscTools_ObsoleteCopy() = default;

// Also answers for lower-case names such as randomInt, which layerName would refuse anyway by
// their first letter.
bool MiscTools_ObsoleteCopy::lacks(std::string_view operation) {
  return lackingOperations().contains(operation);
}

// An empty result means the operation is not offered. AddEvents gives AddEvents2, TrimSpace stays
// TrimSpace, and randomInt gives an empty name.
std::string MiscTools_ObsoleteCopy::layerName(const std::string& operation) {
  // The emptiness test comes first because the letter test below reads the first character.
  if (operation.empty() || lacks(operation)) return "";
  // Internal operations (lower-case names) stay inside the copy.
  if (operation[0] < 'A' || operation[0] > 'Z') return "";
  return numberedEventOperation(operation) ? operation + "2" : operation;
}

Value MiscTools_ObsoleteCopy::scriptListEntry() {
  // The layer holds this copy through a shared pointer, so the copy locks a weak link instead of
  // owning the layer, which would keep both alive for good. Without a live layer the toolkit's own
  // entry is used.
  if (auto layer = layer_.lock()) return Value(layer);
  return MiscTools::scriptListEntry();
}

// ---- tracing ----

std::string MiscTools_ObsoleteCopy::TraceError(const Value& className, const Value& operation,
                                               const Value& lines, const Value& show) {
  // Silence is shared with the layer, so silencing either one stops the block here, before any
  // line is formatted. The returned text is empty in both cases.
  if (Silence || !show.toBool()) return "";
  auto block = std::make_shared<List>();
  // The framed lines are gathered into one list and handed to TraceAll in a single call.
  for (const std::string& line : framedError(className, operation, lines)) block->push(line);
  TraceAll(Value(block));
  return "";
}

void MiscTools_ObsoleteCopy::ShortLaunch_Alerte(const Value&) {
  T();
}

void MiscTools_ObsoleteCopy::ShortLaunch_Modification(const Value& record) {
  // An absent record gets its own message and stops here, before the key check would have to look
  // into it.
  if (record.isNothing()) {
    TraceError(edition_.classWord, "ShortLaunch : Modification",
               Value("Les arguments n'ont pas été donnés."));
    return;
  }
  // The write happens only when all three keys pass this check. A record with Cible a clip, Nom
  // "x" and Valeur 5 sets the clip's member x to 5.
  if (!TraceIfNotKey(record, platform::makeList({"Cible", "Nom", "Valeur"}), edition_.classWord,
                     "ShortLaunch : Modification"))
    return;
  writeMember(readMember(record, "Cible"), textOf(readMember(record, "Nom")),
              readMember(record, "Valeur"));
}

// ---- the older algorithms ----

Value MiscTools_ObsoleteCopy::RandomArray(const Value& list, const Value&, const Value&,
                                          const Value&) {
  // The three further arguments are ignored, and an empty list yields null rather than an index
  // into nothing.
  const std::vector<Value> items = itemsOf(list);
  if (items.empty()) return Value::null();
  const double u = platform::Runtime::current().random().next();
  auto i = static_cast<std::size_t>(std::floor(u * static_cast<double>(items.size())));
  // The clamp keeps the index inside the list should the scaled draw round up to its size.
  return items[std::min(i, items.size() - 1)];
}

std::string MiscTools_ObsoleteCopy::TrimSpace(const Value& text) {
  std::string s = textOf(text);
  // At most one space goes from each end, and those left become underscores: two spaces, "a b" and
  // one space give "_a_b".
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return utf8::replaceAll(s, " ", "_");
}

std::string MiscTools_ObsoleteCopy::CharacterLoop(const Value& text, const Value& size,
                                                  const Value& separator, const Value& from) {
  // Any word other than "Fin" groups from the start.
  const bool fromEnd = textOf(from) == "Fin";
  // Decoding first makes the groups count code points, so a multi-byte character is never split.
  std::u32string s = utf8::decode(textOf(text));
  std::u32string joint = utf8::decode(textOf(separator));
  if (fromEnd) {
    std::reverse(s.begin(), s.end());
    // The separator is reversed too, so that the final reversal of the whole result restores its
    // reading order.
    std::reverse(joint.begin(), joint.end());
  }
  std::u32string out;
  for (std::size_t at = 0; at < s.size();) {
    // The size is read again for every group; the first group from the start is one longer.
    double n = std::floor(Aspiration(size).toNumber());
    // With size 3 and a space as separator, "1234567" becomes "1234 567" from the start, and "1
    // 234 567" from the end.
    if (at == 0 && !fromEnd) n += 1;
    // A size below 1 or not a number still takes one character, without which the loop would not
    // advance.
    const std::size_t take = n >= 1 ? static_cast<std::size_t>(n) : 1;
    if (at > 0) out += joint;
    out += s.substr(at, take);
    at += take;
  }
  if (fromEnd) std::reverse(out.begin(), out.end());
  return utf8::encode(out);
}

double MiscTools_ObsoleteCopy::NumberGoTo(const Value& from, const Value& to, const Value& speed,
                                          const Value& bump) {
  const double start = from.toNumber();
  // The step is the remaining distance divided by speed. From 0 to 100 at speed 10 and bump 1 the
  // result is 10; from 90 the step is 1, not above the bump, so 90 comes back unchanged.
  const double step = (to.toNumber() - start) / speed.toNumber();
  return std::abs(step) > bump.toNumber() ? start + step : start;
}

MiscTools::ListPtr MiscTools_ObsoleteCopy::OrderArray(const Value& list, const Value& choice) {
  auto out = std::make_shared<List>();
  // Any choice other than "Taille" returns an empty list, not the input order.
  if (textOf(choice) != "Taille") return out;
  std::vector<Value> texts;
  // Values that are not text are dropped, so the result can be shorter than the input, which is
  // itself left unchanged.
  for (const Value& v : itemsOf(list))
    if (v.isText()) texts.push_back(v);
  // Longest texts come first, and the stable sort keeps texts of equal length in their input
  // order.
  std::stable_sort(texts.begin(), texts.end(), [](const Value& a, const Value& b) {
    return utf8::length(a.asText()) > utf8::length(b.asText());
  });
  out->items() = std::move(texts);
  return out;
}

// The result always holds at least one value, which morphValues needs because it reads the first
// and divides by the count.
std::vector<double> MiscTools_ObsoleteCopy::curvePercentages(const Value& curve) {
  if (curve.isNumber()) return {curve.asNumber()};
  if (curve.isText()) {
    const std::string& word = curve.asText();
    const double n = platform::textToNumber(word);
    // A numeric text such as "50" counts as a number. An empty text or an unknown word ends up as
    // 0, the even pace.
    if (!word.empty() && !std::isnan(n)) return {n};
    if (word == "Deceleration") return {100};
    if (word == "Acceleration") return {-100};
    return {0};
  }
  std::vector<double> out;
  for (const Value& p : itemsOf(curve)) out.push_back(p.toNumber());
  return out.empty() ? std::vector<double>{0} : out;
}

std::vector<double> MiscTools_ObsoleteCopy::morphValues(double start, double end, int steps,
                                                        const std::vector<double>& curve) {
  const int n = steps;
  // One step or fewer returns just the two ends, whatever the curve, and keeps the divisions by n
  // and n - 1 below away from zero.
  if (n <= 1) return {start, end};
  // The deviation of each step from the even step, in percent.
  std::vector<double> profile;
  const auto k = static_cast<int>(curve.size());
  if (k == 1) {
    // A single percentage falls evenly from v to -v. From 0 to 100 in 5 steps with v = 100, the
    // deviations 100, 50, 0, -50, -100 give the values 0, 40, 70, 90, 100, 100: fast at first,
    // then slowing to a stop.
    const double v = curve[0];
    for (int s = 0; s < n; ++s) profile.push_back(v == 0 ? 0 : v - 2 * v * s / (n - 1));
  } else {
    // With several points the profile climbs through the curve, crosses to the negated last point
    // in one long ramp, then returns through the negated points. For n = 12 and the curve 50, 100,
    // a is 3 and b is 6, giving 13 entries from 50 up to 100, down to -100 and back to -50.
    const int a = n / (2 * k);
    int b = static_cast<int>(std::floor(static_cast<double>(n) / k + 0.5));
    // Integer division can leave the ramps short of n, and the middle one takes one extra step.
    // For n = 10 and two points, a is 2 and b is 5, a total of 9, so b becomes 6.
    if (b + 2 * a * (k - 1) < n) ++b;
    profile.push_back(curve[0]);
    for (int i = 1; i < k; ++i) ramp(profile, curve[i - 1], curve[i], a);
    ramp(profile, curve[k - 1], -curve[k - 1], b);
    for (int i = k - 1; i >= 1; --i) ramp(profile, -curve[i], -curve[i - 1], a);
  }
  const double d = (end - start) / n;
  std::vector<double> out{start};
  // Only n - 1 steps are computed; the end is then appended exactly, so rounding in the running
  // sum does not reach it, and the result has n + 1 values. With 23 steps and four points the
  // profile has 20 entries for 22 steps.
  for (int j = 0; j + 1 < n; ++j) {
    // Steps beyond a short profile go at the even pace.
    const double deviation = j < static_cast<int>(profile.size()) ? profile[j] : 0;
    out.push_back(out.back() + d * (1 + deviation / 100));
  }
  out.push_back(end);
  return out;
}

// ---- class table ----

const platform::ClassInfo& MiscTools_ObsoleteCopy::staticClassInfo() {
  using C = MiscTools_ObsoleteCopy;
  static platform::ClassInfo info("MiscTools_ObsoleteCopy", &MiscTools::staticClassInfo(),
                                  "kaLIpe.VodedI");
  // The flag exists so that its initialiser fills the table once, on the first call. It must
  // follow info, which the lambda writes into.
  static const bool built = [] {
    // Operations whose arguments or algorithm differ from the toolkit's; the others are the
    // toolkit's entries, which reach the copy's settings and overrides.
    OperationTable<C> t(info);
    t.named({"TrimSpace"}, 1, 1, [](C& m, const Args& a) { return Value(m.TrimSpace(arg(a, 0))); });
    // The defaults matter to the algorithm: "Debut" selects grouping from the start, as any word
    // but "Fin" does.
    t.named({"CharacterLoop"}, 3, 4, [](C& m, const Args& a) {
      return Value(m.CharacterLoop(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, "Debut")));
    });
    t.named({"NumberGoTo"}, 2, 4, [](C& m, const Args& a) {
      return Value(m.NumberGoTo(arg(a, 0), arg(a, 1), opt(a, 2, 10), opt(a, 3, 1)));
    });
    // The default choice lets a call with one argument sort by length instead of returning an
    // empty list.
    t.named({"OrderArray"}, 1, 2, [](C& m, const Args& a) {
      return Value(m.OrderArray(arg(a, 0), opt(a, 1, "Taille")));
    });
    t.named({"RandomArray"}, 1, 1, [](C& m, const Args& a) { return m.RandomArray(arg(a, 0)); });
    // Here and in several entries below, a fixed last argument is passed that the caller cannot
    // set; the argument limits leave no place for it.
    t.named({"PushAt"}, 3, 3, [](C& m, const Args& a) {
      return Value(m.PushAt(arg(a, 0), arg(a, 1), arg(a, 2), false));
    });
    t.named({"RandomKey"}, 1, 2, [](C& m, const Args& a) {
      return m.RandomKey(arg(a, 0), opt(a, 1, Value::null()), "object");
    });
    t.named({"SetDirectionTo"}, 1, 4, [](C& m, const Args& a) {
      return m.SetDirectionTo(arg(a, 0), opt(a, 1, 1), arg(a, 2), opt(a, 3, 1));
    });
    t.named({"StringToName"}, 1, 1,
            [](C& m, const Args& a) { return Value(m.StringToName(arg(a, 0), false)); });
    t.named({"NameToString"}, 1, 1,
            [](C& m, const Args& a) { return Value(m.NameToString(arg(a, 0), false)); });
    t.named({"GetToObject"}, 1, 3, [](C& m, const Args& a) {
      return Value(m.GetToObject(arg(a, 0), opt(a, 1, "&"), opt(a, 2, "="), false));
    });
    t.named({"ObjectToGet"}, 1, 3, [](C& m, const Args& a) {
      return Value(m.ObjectToGet(arg(a, 0), opt(a, 1, "&"), opt(a, 2, "="), false));
    });
    t.named({"ShortLaunch_Calcul"}, 0, 1, [](C& m, const Args& a) {
      m.ShortLaunch_Calcul(arg(a, 0), Value());
      return Value();
    });
    t.named({"ShortLaunch_Alerte"}, 0, 1, [](C& m, const Args& a) {
      m.ShortLaunch_Alerte(arg(a, 0));
      return Value();
    });
    t.named({"ShortLaunch_Modification"}, 0, 1, [](C& m, const Args& a) {
      m.ShortLaunch_Modification(arg(a, 0));
      return Value();
    });
    t.named({"Launch"}, 1, 4, [](C& m, const Args& a) {
      return m.Launch(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, true));
    });
    // The text returned by the method is dropped, so a caller by name gets an empty Value.
    t.named({"TraceError"}, 3, 4, [](C& m, const Args& a) {
      m.TraceError(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, true));
      return Value();
    });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace kaLIpe
