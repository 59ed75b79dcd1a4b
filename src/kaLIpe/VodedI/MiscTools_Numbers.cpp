// Number helpers: parity, ranges, roundings, nearest values, relative arithmetic.
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

namespace {

// "x" given as a list [a, b] in place of the first argument.
bool pairOf(const Value& v, double& a, double& b) {
  if (!isKind(v, "Array")) return false;
  // A missing entry becomes NaN, so a list holding only 4 gives 4 and NaN. When the value is not a
  // list, both outputs stay unset and the caller must fill them.
  const auto items = itemsOf(v);
  a = items.size() > 0 ? items[0].toNumber() : NAN;
  b = items.size() > 1 ? items[1].toNumber() : NAN;
  return true;
}

double roundHalfUp(double x) {
  // Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
  // give -3.
  return std::floor(x + 0.5);
}

// The operator and operand of a relative value: "+5", "*2", "=3", 5 (sets), -5 (subtracts).
void splitRelative(const Value& operand, const Value& op, std::string& oper, Value& rest) {
  oper = textOf(op);
  rest = operand;
  // An operator passed separately wins, and the operand is then kept whole, sign included.
  if (!oper.empty()) return;
  const std::string text = operand.toText();
  const std::u32string chars = utf8::decode(text);
  const std::string first = chars.empty() ? std::string() : utf8::encode(chars.front());
  // An operand that is empty or starts with a digit has no operator and means "set". Otherwise the
  // first character is the operator: "+5" splits into "+" and "5". Decoding first ensures that a
  // character of several bytes is cut off whole.
  if (chars.empty() || !std::isnan(platform::textToNumber(first))) {
    oper.assign(1, '=');
    return;
  }
  oper = first;
  rest = Value(utf8::encode(std::u32string_view(chars).substr(1)));
}

}  // namespace

void MiscTools::registerNumberOperations(Table& t) {
  t.add("IsEven", 1, 1, [](MiscTools& m, const Args& a) { return m.IsEven(arg(a, 0)); });
  t.add("IsBetween", 2, 3, [](MiscTools& m, const Args& a) {
    return m.IsBetween(arg(a, 0), arg(a, 1), opt(a, 2, Value::null()));
  });
  t.add("NumberBetween", 1, 3, [](MiscTools& m, const Args& a) {
    return m.NumberBetween(arg(a, 0), opt(a, 1, -1), opt(a, 2, 50));
  });
  t.add("NearEqual", 2, 3, [](MiscTools& m, const Args& a) {
    return m.NearEqual(arg(a, 0), arg(a, 1), opt(a, 2, 1));
  });
  t.add("Round", 1, 3, [](MiscTools& m, const Args& a) {
    return m.Round(arg(a, 0), opt(a, 1, 0), opt(a, 2, "round"));
  });
  t.add("EqualNear", 2, 3, [](MiscTools& m, const Args& a) {
    return m.EqualNear(arg(a, 0), arg(a, 1), opt(a, 2, 100));
  });
  t.add("CutDivision", 1, 2,
        [](MiscTools& m, const Args& a) { return m.CutDivision(arg(a, 0), opt(a, 1, 2)); });
  t.add("NumberGoTo", 2, 4, [](MiscTools& m, const Args& a) {
    return m.NumberGoTo(arg(a, 0), arg(a, 1), opt(a, 2, 10), opt(a, 3, 1));
  });
  // The -1 means no upper limit, and the operation receives the whole argument list instead of
  // single values.
  t.add("AddBoolean", 0, -1, [](MiscTools& m, const Args& a) { return m.AddBoolean(a); });
  t.add("MathOperator", 2, 3, [](MiscTools& m, const Args& a) {
    return m.MathOperator(arg(a, 0), arg(a, 1), opt(a, 2, ""));
  });
  t.add("MathCheck", 2, 3, [](MiscTools& m, const Args& a) {
    return m.MathCheck(arg(a, 0), arg(a, 1), opt(a, 2, ""));
  });
}

bool MiscTools::IsEven(const Value& number) {
  const double half = number.toNumber() / 2;
  // An even number has a whole half: 6 gives 3, while 5 gives 2.5. The finite test is needed
  // because infinity equals its own floor and would pass as even.
  return std::isfinite(half) && half == std::floor(half);
}

bool MiscTools::IsBetween(const Value& value, const Value& min, const Value& max) {
  double lo, hi;
  // A list in the second place supplies both bounds and the third argument is then ignored.
  // Without a list a missing maximum means 0, so -2 lies between -5 and the default. Both bounds
  // are excluded, and a NaN anywhere gives false.
  if (!pairOf(min, lo, hi)) {
    lo = min.toNumber();
    hi = max.isNothing() ? 0 : max.toNumber();
  }
  const double v = value.toNumber();
  return lo < v && v < hi;
}

double MiscTools::NumberBetween(const Value& a, const Value& b, const Value& percent) {
  double x, y, pct = percent.toNumber();
  if (pairOf(a, x, y)) {
    // With a list in front, the second argument moves up to be the percentage, and its default of
    // -1 stands for "not given". The list 10, 20 with 25 gives 12.5, and the list alone uses the
    // 50 of the third argument.
    if (b.toNumber() != -1) pct = b.toNumber();
  } else {
    x = a.toNumber();
    y = b.toNumber();
  }
  // The percentage is always counted from the smaller end, so 20 and 10 at 25 percent also give
  // 12.5. fmin and fmax ignore a single NaN, so a list with one number returns that number.
  const double lo = std::fmin(x, y), hi = std::fmax(x, y);
  return lo + (hi - lo) * pct / 100;
}

bool MiscTools::NearEqual(const Value& number, const Value& reference, const Value& tolerance) {
  const double n = number.toNumber(), r = reference.toNumber(), t = tolerance.toNumber();
  // Both ends are included: 9 and 11 are near 10 with a tolerance of 1. A negative tolerance
  // leaves an empty range.
  return r - t <= n && n <= r + t;
}

double MiscTools::Round(const Value& number, const Value& decimals, const Value& mode) {
  const double d = decimals.toNumber();
  // Zero, negative or NaN decimals leave the scale at 1 and round to whole numbers. With one
  // decimal, 1.25 becomes 12.5, rounds to 13 and comes back as 1.3.
  const double scale = d > 0 ? std::pow(10.0, d) : 1;
  const double x = number.toNumber() * scale;
  const std::string m = textOf(mode);
  double r;
  if (m == "floor")
    r = std::floor(x);
  else if (m == "ceil")
    r = std::ceil(x);
  else
    r = roundHalfUp(x);
  return r / scale;
}

Value MiscTools::EqualNear(const Value& value, const Value& candidates, const Value& max) {
  const double v = value.toNumber();
  // Without a list the choice is between the candidate and the maximum, and a tie goes to the
  // candidate. Between 0 and 100, the value 30 gives 0 and the value 60 gives 100.
  if (!isKind(candidates, "Array"))
    return std::fabs(max.toNumber() - v) < std::fabs(candidates.toNumber() - v) ? max : candidates;
  const std::vector<Value> list = itemsOf(candidates);
  if (list.empty()) return Value();
  Value best = list.front();
  double bestGap = std::fabs(best.toNumber() - v);
  for (std::size_t i = 1; i < list.size(); ++i) {
    const double gap = std::fabs(list[i].toNumber() - v);
    // The strict comparison keeps the earliest of equally near candidates. The item itself is
    // returned, not its number.
    if (gap < bestGap) {
      best = list[i];
      bestGap = gap;
    }
  }
  return best;
}

MiscTools::ListPtr MiscTools::CutDivision(const Value& a, const Value& b) {
  double x, y;
  if (!pairOf(a, x, y)) {
    x = a.toNumber();
    y = b.toNumber();
  }
  // Flooring gives the remainder the divisor's sign: 7 and 2 give 3 and 1, while -7 and 2 give -4
  // and 1. A zero divisor raises no error: 7 and 0 give infinity and NaN.
  const double q = std::floor(x / y);
  return platform::makeList({q, x - y * q});
}

double MiscTools::NumberGoTo(const Value& from, const Value& to, const Value& speed,
                             const Value& tolerance) {
  const double f = from.toNumber(), target = to.toNumber();
  // Moves by a fraction of the remaining distance, so a larger speed value means a slower
  // approach. From 0 to 100 at speed 10 the step is 10.
  const double step = (target - f) / speed.toNumber();
  // The tolerance is measured against the step, not the distance. From 95 to 100 at speed 10 the
  // step is 0.5, below the default of 1, so the target is returned exactly and the approach ends.
  return std::fabs(step) > tolerance.toNumber() ? f + step : target;
}

bool MiscTools::AddBoolean(const Args& values) {
  // True when no value is false, and therefore also true without any arguments.
  for (const Value& v : values)
    if (!v.toBool()) return false;
  return true;
}

double MiscTools::MathOperator(const Value& value, const Value& operand, const Value& op) {
  std::string oper;
  Value rest;
  splitRelative(operand, op, oper, rest);
  const double v = value.toNumber(), n = rest.toNumber();
  // With 10 as the value, "+5" gives 15 and a plain 5 gives 5. An operator outside these five
  // leaves the value as it was.
  if (oper == "=") return n;
  if (oper == "+") return v + n;
  if (oper == "-") return v - n;
  if (oper == "*") return v * n;
  if (oper == "/") return v / n;
  return v;
}

bool MiscTools::MathCheck(const Value& value, const Value& condition, const Value& op) {
  std::string oper;
  Value rest;
  // Reads the condition the way MathOperator reads its operand, so one without an operator tests
  // for equality. An unknown operator gives false.
  splitRelative(condition, op, oper, rest);
  const double v = value.toNumber(), n = rest.toNumber();
  if (oper == "=") return v == n;
  if (oper == ">") return v > n;
  if (oper == "<") return v <= n;
  if (oper == "!") return v != n;
  return false;
}

}  // namespace kaLIpe
