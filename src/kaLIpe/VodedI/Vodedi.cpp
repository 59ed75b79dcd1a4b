/*
 * Registers the class with the runtime and implements its value pass-through and number
 * generators. The sawtooth, sinusoidal and exponential generators each look up a state record by
 * name, advance it one step per call and store the result, so what they answer depends on how
 * often they were called. The arithmetic ones keep nothing between calls. Colour, path and
 * error-report work goes through callByName, which lets an object without the wanted operation
 * answer undefined instead of failing.
 */
#include "kaLIpe/VodedI/Vodedi.h"

#include <cmath>
#include <limits>

#include "kaLIpe/Global/Utf8.h"
#include "platform/core/Runtime.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::Args;
using platform::Record;
using platform::Value;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double num(const Value& v) {
  return v.toNumber();
}

// The generator's state record under a name, made on first use.
std::shared_ptr<Record> stateOf(Record& states, const Value& name) {
  // A missing name falls back to the same key as the header's default argument, so unnamed calls
  // and calls naming "Defaut" advance one shared state.
  const std::string key = name.isNothing() ? std::string("Defaut") : name.toText();
  if (auto r = states.at(key).as<Record>()) return r;
  auto r = std::make_shared<Record>();
  states.put(key, r);
  return r;
}

}  // namespace

std::shared_ptr<TimelineClip> newBareClip() {
  return std::make_shared<TimelineClip>();
}

const platform::ClassInfo& Vodedi::staticClassInfo() {
  static platform::ClassInfo info("Vodedi", &TimelineClip::staticClassInfo(), "kaLIpe.VodedI");
  // The initialiser of this static runs once, on the first call, so the methods are registered a
  // single time however often the class info is asked for.
  static const bool built = [] {
    info.def<Vodedi>(
        {"Aspiration"},
        [](Vodedi& v, const Args& a) {
          return v.Aspiration(platform::arg(a, 0), platform::argOr(a, 1, Value::null()));
        },
        1, 2);
    info.def<Vodedi>(
        {"AspirationObject"},
        [](Vodedi& v, const Args& a) { return v.AspirationObject(platform::arg(a, 0)); }, 1, 1);
    return true;
  }();
  (void)built;
  return info;
}

Vodedi::Vodedi() = default;
Vodedi::~Vodedi() = default;

Value Vodedi::Aspiration(const Value& value, const Value&) {
  return value;
}

// A Record is walked through its map and another object through its member keys; a value that is
// neither gives an empty record, not a null pointer.
std::shared_ptr<Record> Vodedi::AspirationObject(const Value& record) {
  auto out = std::make_shared<Record>();
  if (auto* r = record.ptr<Record>()) {
    r->map().forEach([&](const std::string& k, const Value& v) { out->put(k, Aspiration(v)); });
  } else if (auto* o = record.object()) {
    for (const auto& k : o->memberKeys()) out->put(k, Aspiration(o->tryGet(k)));
  }
  return out;
}

Value Vodedi::callByName(std::string_view name, const Args& args) {
  // The lookup comes first so that an absent name ends here and never reaches callMethod.
  if (!classInfo().findMethod(name)) return Value();
  return callMethod(name, args);
}

void Vodedi::reportMissingCentre() {
  callByName("TraceErreur",
             {Value("VodedI"), Value("valeur"),
              Value("Le VodediCenter n'a pas été donné au Script lançant l'Aspiration")});
}

// Scales one random draw onto the range: a draw of 0.25 between -10 and 10 gives -5.
double Vodedi::uniform(double low, double high) {
  return low + platform::Runtime::current().random().next() * (high - low);
}

Value Vodedi::VXsimple(const Value& number) {
  return num(number);
}

Value Vodedi::VXrandom(const Value& low, const Value& high) {
  return uniform(num(low), num(high));
}

// The step is applied before answering, so with low 0, high 10 and step 1 the first answer is 1,
// not 0. The direction turns once a bound is reached or passed, without clamping: step 3 gives 3,
// 6, 9, 12, then 9, 6, 3, 0 and up again.
Value Vodedi::VXsawtooth(const Value& name, const Value& low, const Value& high,
                         const Value& step) {
  auto s = stateOf(*Sawtooth, name);
  const double lo = num(low), hi = num(high), st = num(step);
  double value = s->contains("value") ? s->at("value").toNumber() : lo;
  bool up = s->contains("up") ? s->at("up").toBool() : true;
  value += up ? st : -st;
  if (value >= hi)
    up = false;
  else if (value <= lo)
    up = true;
  s->put("value", value);
  s->put("up", up);
  return value;
}

// Acts as a spring pulling towards the centre. With the defaults the first call sets the speed to
// -10/30, about -0.33, and answers about 9.67. The speed must be updated before the value: moving
// by the old speed would make the swing grow. Stiffness is a divisor and must not be zero.
Value Vodedi::VXsinusoidal(const Value& name, const Value& centre, const Value& start,
                           const Value& stiffness) {
  auto s = stateOf(*Sinusoidal, name);
  double value = s->contains("value") ? s->at("value").toNumber() : num(start);
  double speed = s->contains("speed") ? s->at("speed").toNumber() : 0;
  speed += (num(centre) - value) / num(stiffness);
  value += speed;
  s->put("value", value);
  s->put("speed", speed);
  return value;
}

// The start counts only on the first call for a name. Start 1 with "*" and 2 answers 2, 4, 8; a
// start of 0, the default, stays at 0 under "*". An unknown operator leaves the value unchanged.
Value Vodedi::VXexponential(const Value& name, const Value& amount, const Value& op,
                            const Value& start) {
  auto s = stateOf(*Exponential, name);
  double value = s->contains("value") ? s->at("value").toNumber() : num(start);
  const double a = num(amount);
  const std::string o = op.toText();
  if (o == "+")
    value += a;
  else if (o == "-")
    value -= a;
  else if (o == "*")
    value *= a;
  else if (o == "/")
    value /= a;
  s->put("value", value);
  return value;
}

Value Vodedi::VXvalue(const Value& path) {
  if (VodediCenter.isNothing()) {
    reportMissingCentre();
    return kNaN;
  }
  if (path.toText() == "this") return VodediCenter;
  return callByName("String2Element", {path, VodediCenter});
}

Value Vodedi::VXrandomValue(const Value& list) {
  const auto pieces = utf8::split(list.toText(), ";");
  if (pieces.empty()) return kNaN;
  auto i = static_cast<std::size_t>(std::floor(uniform(0, static_cast<double>(pieces.size()))));
  // Keeps the index inside the list should the draw land exactly on its upper end.
  if (i >= pieces.size()) i = pieces.size() - 1;
  return platform::textToNumber(pieces[i]);
}

Value Vodedi::VXscreen(const Value& side) {
  if (VodediCenter.isNothing()) {
    reportMissingCentre();
    return kNaN;
  }
  try {
    const Value stage = VodediCenter.get("stage");
    // Only "hauteur" selects the height; other texts give the width.
    return stage.get(side.toText() == "hauteur" ? "stageHeight" : "stageWidth").toNumber();
  } catch (const platform::ScriptError&) {
    return kNaN;
  }
}

Value Vodedi::VXrandomColor(const Value& red, const Value& green, const Value& blue) {
  return callByName("RandomHexadecimal", {red, green, blue});
}

// The sign of the draw picks the operation, and its size is passed on without the sign: 4 calls
// Eclaircie with 4, -4 calls Assombrie with 4.
Value Vodedi::VXnearColor(const Value& colour, const Value& low, const Value& high) {
  const double amount = uniform(num(low), num(high));
  if (amount > 0) return callByName("Eclaircie", {colour, amount});
  return callByName("Assombrie", {colour, -amount});
}

// Halves go upwards, so 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
Value Vodedi::VXround(const Value& number) {
  return std::floor(num(number) + 0.5);
}
Value Vodedi::VXceil(const Value& number) {
  return std::ceil(num(number));
}
Value Vodedi::VXfloor(const Value& number) {
  return std::floor(num(number));
}
Value Vodedi::VXabsolute(const Value& number) {
  return std::fabs(num(number));
}

Value Vodedi::VXchaos(const Value& number, const Value& spread) {
  const double s = num(spread);
  return num(number) + uniform(-s, s);
}

Value Vodedi::VXadd(const Value& number, const Value& amount) {
  return num(number) + num(amount);
}
Value Vodedi::VXsubstract(const Value& number, const Value& amount) {
  return num(number) - num(amount);
}
Value Vodedi::VXdivide(const Value& number, const Value& amount) {
  return num(number) / num(amount);
}
Value Vodedi::VXmultiply(const Value& number, const Value& amount) {
  return num(number) * num(amount);
}
// The first factor divides here and multiplies in VXmultiplyDivide: 10 with 4 and 2 gives 5 here
// and 20 there.
Value Vodedi::VXdivideMultiply(const Value& number, const Value& a, const Value& b) {
  return num(number) / num(a) * num(b);
}
Value Vodedi::VXmultiplyDivide(const Value& number, const Value& a, const Value& b) {
  return num(number) * num(a) / num(b);
}

}  // namespace kaLIpe
