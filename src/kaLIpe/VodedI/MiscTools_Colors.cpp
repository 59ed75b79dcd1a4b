// Display elements: colour tints from colour texts, names of ColorList and numbers, and
// colours drawn at random, made darker or clearer.
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

namespace {

// Draws before SetRandomColor gives up on a limit that no colour meets.
constexpr int kRandomColourDraws = 1000;

}  // namespace

// The values are bare hex digits because SetColor puts "0x" in front of a text before it reads the
// text as a number. An entry written with a prefix would take the other path there.
MiscTools::RecordPtr MiscTools::colorNameTable() {
  return platform::makeRecord({{"jaune", "FFFF00"},
                               {"rouge", "FF0000"},
                               {"bleu", "0000FF"},
                               {"vert", "00FF00"},
                               {"bleu_ciel", "00FFFF"},
                               {"magenta", "FF00FF"},
                               {"blanc", "FFFFFF"},
                               {"noir", "000000"},
                               {"gris", "999999"},
                               {"orange", "FF6600"},
                               {"rose", "FF99FF"}});
}

void MiscTools::registerColorOperations(Table& t) {
  t.add("SetColor", 1, 2, [](MiscTools& m, const Args& a) {
    return m.SetColor(arg(a, 0), opt(a, 1, Value::null()));
  });
  t.add("SetRandomColor", 1, 6, [](MiscTools& m, const Args& a) {
    return m.SetRandomColor(arg(a, 0), opt(a, 1, ""), opt(a, 2, ""), opt(a, 3, ""),
                            opt(a, 4, false), opt(a, 5, ""));
  });
  // The default of -10 without an upper bound gives a draw between -10 and 10, since SetNearColor
  // takes a lone number as a distance on both sides.
  t.add("SetNearColor", 1, 3, [](MiscTools& m, const Args& a) {
    return m.SetNearColor(arg(a, 0), opt(a, 1, -10), opt(a, 2, Value::null()));
  });
  t.add("SetDarkerColor", 1, 2,
        [](MiscTools& m, const Args& a) { return m.SetDarkerColor(arg(a, 0), opt(a, 1, 10)); });
  t.add("SetClearerColor", 1, 2,
        [](MiscTools& m, const Args& a) { return m.SetClearerColor(arg(a, 0), opt(a, 1, 10)); });
}

// Tints the element, records the colour in its member CouleurTeinte and returns the applied colour
// as text without "0x". The member keeps the colour as it was given, not its digits: for "rouge"
// the tint is FF0000 and the result "FF0000", but CouleurTeinte holds "rouge". That is why
// shiftColour looks names up again.
std::string MiscTools::SetColor(const Value& element, const Value& colour) {
  // A name stands for its colour text; a text without "0x" is six hex digits, a text with
  // it and a number are read as numbers.
  Value applied = colour;
  if (colour.isText()) {
    const Value named = ColorList->at(colour.asText());
    const std::string text = named.isText() ? named.asText() : colour.asText();
    applied = utf8::contains(text, "0x") ? Value(platform::textToNumber(text)) : Value(text);
  }
  // A value that is no display object skips the transform, but the colour member is still written
  // and the text still returned.
  if (auto* d = displayOf(element)) {
    platform::ColorTransform ct = d->colorTransform();
    // With tintClears, a colour that reads as false puts back a default transform instead of
    // tinting. Without it, every colour goes through the numeric path.
    if (colour.toBool() || !edition_.tintClears) {
      const double rgb =
          applied.isText() ? platform::textToNumber("0x" + applied.asText()) : applied.toNumber();
      // Only the low 24 bits, two hex digits each for red, green and blue, reach the transform;
      // 0x1FF0000 becomes 0xFF0000.
      ct.setColor(Value(rgb).toUint32() & 0xFFFFFF);
    } else {
      ct = platform::ColorTransform{};
    }
    d->setColorTransform(ct);
  }
  const Value tint = colour.isNothing() ? Value("null") : Value(colour.toText());
  // The older copy writes the tint without a guard: an element that takes no members raises.
  if (edition_.tintClears || !element.isObject())
    writeMember(element, "CouleurTeinte", tint);
  else
    element.asObject()->set("CouleurTeinte", tint);
  return utf8::replaceAll(applied.isNothing() ? "null" : applied.toText(), "0x", "");
}

// Draws colours until one meets the limit, which MathCheck tests against the percentage that
// ColorToPercent gives for the drawn colour. An empty limit accepts the first draw.
std::string MiscTools::SetRandomColor(const Value& element, const Value& red, const Value& green,
                                      const Value& blue, const Value& twice, const Value& limit) {
  const std::string condition = textOf(limit);
  std::string colour;
  for (int draw = 0; draw < kRandomColourDraws; ++draw) {
    colour = RandomHexadecimal(red, green, blue, twice);
    if (condition.empty() || MathCheck(ColorToPercent(colour), condition))
      return SetColor(element, colour);
  }
  TraceError(edition_.classWord, "SetRandomColor",
             Value("Aucune couleur tirée ne répond à la limite «" + condition + "»."));
  // The last colour drawn is applied even though it misses the limit, so the element still gets a
  // tint and the caller a colour text.
  return SetColor(element, colour);
}

std::string MiscTools::SetNearColor(const Value& element, const Value& min, const Value& max) {
  // The change is relative to the recorded tint, so there is nothing to start from until SetColor
  // has written CouleurTeinte.
  if (readMember(element, "CouleurTeinte").isNothing()) {
    TraceError(edition_.classWord, "SetRandomNearColor",
               Value("L'élément n'a pas de couleur actuelle donnée via un SetColor."));
    return "";
  }
  double lo, hi;
  // An array carries both bounds and makes the argument max irrelevant. A bound it lacks becomes
  // NaN, which carries through to the drawn value.
  if (isKind(min, "Array")) {
    const auto bounds = itemsOf(min);
    lo = bounds.size() > 0 ? bounds[0].toNumber() : NAN;
    hi = bounds.size() > 1 ? bounds[1].toNumber() : NAN;
  } else if (max.isNothing()) {
    lo = -std::fabs(min.toNumber());
    hi = std::fabs(min.toNumber());
  } else {
    lo = min.toNumber();
    hi = max.toNumber();
  }
  // With bounds -10 and 10, a random value of 0.75 gives 5 and makes the colour clearer by 5
  // percent; 0.25 gives -5 and makes it darker by 5 percent.
  const double drawn = lo + platform::Runtime::current().random().next() * (hi - lo);
  // The sign is turned for SetDarkerColor because that method negates its percentage again. A draw
  // of exactly 0 also goes there and leaves the digits as they are.
  return drawn > 0 ? SetClearerColor(element, drawn) : SetDarkerColor(element, -drawn);
}

std::string MiscTools::SetDarkerColor(const Value& element, const Value& percent) {
  return shiftColour(element, -percent.toNumber(), "Assombrir");
}

std::string MiscTools::SetClearerColor(const Value& element, const Value& percent) {
  return shiftColour(element, percent.toNumber(), "Eclaircie");
}

// Moves each hex digit by itself, by a percentage of 15, its largest value. For "FF6600", 10
// percent clearer adds 1.5 to each digit and gives FF7711; 10 percent darker gives DD4400. A text
// is taken as the colour itself and only the result is returned, while an element is read through
// CouleurTeinte and tinted again.
std::string MiscTools::shiftColour(const Value& element, double percent, const char* operation) {
  std::string text;
  if (element.isText()) {
    text = element.asText();
  } else {
    const Value tint = readMember(element, "CouleurTeinte");
    if (tint.isNothing()) {
      TraceError(edition_.classWord, operation,
                 Value("L'élément n'a pas de couleur actuelle donnée via un SetColor."));
      return "";
    }
    text = tint.toText();
  }
  // A colour named by ColorList or written with "0x" is shifted as its digits.
  if (const Value named = ColorList->at(text); named.isText()) text = named.asText();
  if (text.starts_with("0x")) text = text.substr(2);
  std::string out;
  const double shift = percent / 100 * 15;
  for (char c : text) {
    // Truncation comes after the addition, so small shifts act unevenly: at 5 percent the shift is
    // 0.75, and a 6 stays 6 when made clearer but drops to 5 when made darker. The clamp keeps the
    // value a single hex digit, and fmax turns a NaN into 0.
    const double v = std::trunc(HexaToNumber(std::string(1, c)) + shift);
    out += NumberToHexa(std::fmin(15, std::fmax(0, v)));
  }
  // Going through SetColor replaces CouleurTeinte with the new digits, so repeated calls build on
  // each other.
  if (!element.isText()) SetColor(element, out);
  return out;
}

}  // namespace kaLIpe
