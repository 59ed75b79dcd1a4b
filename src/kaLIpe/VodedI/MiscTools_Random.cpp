// Random draws, all from the runtime's one generator.
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Knows single lower-case letters only, with y as a vowel. Any other text, an upper-case "A"
// included, counts as a consonant.
bool isVowel(const std::string& letter) {
  return letter == "a" || letter == "e" || letter == "i" || letter == "o" || letter == "u" ||
         letter == "y";
}

}  // namespace

// The defaults make Random without arguments a draw between 0 and 1, not rounded.
void MiscTools::registerRandomOperations(Table& t) {
  t.add("Random", 0, 4, [](MiscTools& m, const Args& a) {
    return m.Random(opt(a, 0, 0), opt(a, 1, 1), opt(a, 2, false), opt(a, 3, "Ensemble"));
  });
  t.add("RandomBoolean", 0, 1,
        [](MiscTools& m, const Args& a) { return m.RandomBoolean(opt(a, 0, 50)); });
  t.add("randomInt", 0, 3, [](MiscTools& m, const Args& a) {
    return m.randomInt(opt(a, 0, 0), opt(a, 1, 1), opt(a, 2, 3));
  });
  t.add("RandomLetters", 0, 1,
        [](MiscTools& m, const Args& a) { return m.RandomLetters(opt(a, 0, 10)); });
  t.add("RandomWord", 0, 1,
        [](MiscTools& m, const Args& a) { return m.RandomWord(opt(a, 0, 10)); });
  t.add("RandomHexadecimal", 0, 4, [](MiscTools& m, const Args& a) {
    return m.RandomHexadecimal(opt(a, 0, ""), opt(a, 1, ""), opt(a, 2, ""), opt(a, 3, false));
  });
  t.add("GetEncryption", 0, 1,
        [](MiscTools& m, const Args& a) { return m.GetEncryption(opt(a, 0, 10)); });
}

// Draws between two bounds in the mode "Ensemble", or picks one of the two bounds in the mode
// "Palier". Arguments may shift place, so they are sorted out first.
double MiscTools::Random(const Value& min, const Value& max, const Value& rounded,
                         const Value& mode) {
  double lo = min.toNumber(), hi = max.toNumber();
  Value round = rounded;
  // Both bounds may come as a list in the first place: [5, 10] gives 5 and 10. A missing item
  // becomes NaN, which carries through to an "Ensemble" result.
  if (isKind(min, "Array")) {
    const auto items = itemsOf(min);
    lo = items.size() > 0 ? items[0].toNumber() : NAN;
    hi = items.size() > 1 ? items[1].toNumber() : NAN;
    // The second place then holds the rounding flag, unless it is left at its default.
    if (max.toNumber() != 1) round = max;
  }
  // A single positive size with a second bound of 0 is spread around zero: 10 and 0 become -5 and
  // 5. hi is set first, since lo is overwritten next.
  if (hi == 0 && lo > 0) {
    hi = lo / 2;
    lo = -lo / 2;
  }
  // A mode word may stand in the third place.
  std::string m = textOf(mode);
  // The mode word took the place of the rounding flag, so the draw is not rounded.
  if (round.isText() && (round.asText() == "Ensemble" || round.asText() == "Palier")) {
    m = round.asText();
    round = false;
  }
  if (m == "Ensemble") {
    // Rounding adds one half and takes the floor, so halves go up on both sides of zero: 2.5 gives
    // 3 and -2.5 gives -2.
    const double r = platform::Runtime::current().random().next() * (hi - lo) + lo;
    return round.toBool() ? std::floor(r + 0.5) : r;
  }
  if (m == "Palier") return RandomBoolean() ? lo : hi;
  // An unknown mode word gives 0 rather than an error.
  return 0;
}

// A draw from 0 to 100 below the percentage is true, so 30 gives true about three times in ten. A
// percentage that is not a number gives false.
bool MiscTools::RandomBoolean(const Value& percent) {
  return Random(0, 100) < percent.toNumber();
}

MiscTools::ListPtr MiscTools::randomInt(const Value& min, const Value& max, const Value& count) {
  const double a = min.toNumber(), b = max.toNumber();
  auto pool = std::make_shared<List>();
  // The bounds may come in either order and need not be whole: 4 and 1.5 fill the pool with 2, 3
  // and 4. If one bound is NaN, fmin and fmax both return the other one.
  for (double i = std::ceil(std::fmin(a, b)); i <= std::floor(std::fmax(a, b)); ++i)
    pool->items().emplace_back(i);
  auto out = std::make_shared<List>();
  const double n = count.toNumber();
  // A count that is zero, negative or not a number gives an empty list.
  for (double i = 0; i < n; ++i) out->push(RandomArray(Value(pool), true));
  return out;
}

std::string MiscTools::RandomLetters(const Value& length) {
  return randomLetters(length, *AlphabetList);
}

// The length varies by up to 3 either way: 10 gives 7 to 13 letters, and 3 or less may give an
// empty text. The index runs from 0 to 25, so the alphabet needs 26 entries.
std::string MiscTools::randomLetters(const Value& length, const List& alphabet) {
  const double n = Random(length.toNumber() - 3, length.toNumber() + 3, true);
  std::string out;
  for (double i = 0; i < n; ++i)
    out += alphabet.at(static_cast<std::size_t>(Random(0, 25, true))).toText();
  return out;
}

std::string MiscTools::RandomWord(const Value& length) {
  return randomWord(length, *AlphabetList, [] {});
}

// Builds a word that alternates consonant and vowel, with the same spread of lengths as
// randomLetters. onDraw runs before every draw, the rejected ones included, so a caller can count
// them.
std::string MiscTools::randomWord(const Value& length, const List& alphabet,
                                  const std::function<void()>& onDraw) {
  const double n = Random(length.toNumber() - 3, length.toNumber() + 3, true);
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Positions count from 0, so even ones take a consonant and the word starts with one.
    const bool wantVowel = i % 2 == 1;
    std::string letter;
    // Draws again until the letter is of the wanted sort. The alphabet's first 26 entries must
    // hold both vowels and consonants, or this loop does not end.
    do {
      onDraw();
      letter = alphabet.at(static_cast<std::size_t>(Random(0, 25, true))).toText();
    } while (isVowel(letter) != wantVowel);
    out += letter;
  }
  return out;
}

// Builds six digits from parts that are given or drawn. The first argument can be the red part, a
// whole colour, or the flag that asks for doubled digits.
std::string MiscTools::RandomHexadecimal(const Value& red, const Value& green, const Value& blue,
                                         const Value& twice) {
  Value doubled = twice;
  std::string r, g, b = textOf(blue);
  // The flag took the place of red, so red stays empty and is drawn.
  if (red.isBool()) {
    doubled = red;
    g = textOf(green);
  } else {
    const std::u32string colour = utf8::decode(textOf(red));
    // More than two characters are a whole colour: "FF8800" splits into FF, 88 and 00. With four
    // or fewer, blue still comes from its own argument.
    if (colour.size() > 2) {
      // A missing second digit repeats the first of its pair, so "FF8" gives green "88". The size
      // tests around the calls ensure that the fallback index exists.
      auto at = [&](std::size_t i, std::size_t fallback) {
        return utf8::encode(colour[i < colour.size() ? i : fallback]);
      };
      r = utf8::encode(colour.substr(0, 2));
      g = at(2, 2) + at(3, 2);
      if (colour.size() > 4) b = at(4, 4) + at(5, 4);
      if (green.isBool()) doubled = green;
    } else {
      r = textOf(red);
      g = textOf(green);
    }
  }
  auto digit = [this] { return RandomArray(Value(HexadecimalList)).toText(); };
  // A part that is empty or contains "x" is drawn, so "xx88" keeps green and draws red. Any other
  // part is returned as written, without padding.
  auto component = [&](std::string part) {
    if (utf8::contains(part, "x")) part.clear();
    if (!part.empty()) return part;
    if (doubled.toBool()) {
      const std::string d = digit();
      return d + d;
    }
    // Two statements fix the order of the two draws; in digit() + digit() the language leaves it
    // open. The components below are named for the same reason.
    const std::string first = digit();
    return first + digit();
  };
  const std::string rr = component(r);
  const std::string gg = component(g);
  return rr + gg + component(b);
}

// Joins count random whole numbers from 0 to 99, each passed through DecadeNumber, with dashes. No
// text is encoded: the result depends on the count and the draws alone.
std::string MiscTools::GetEncryption(const Value& count) {
  std::vector<std::string> parts;
  const double n = count.toNumber();
  for (double i = 0; i < n; ++i) parts.push_back(DecadeNumber(Random(0, 99, true)));
  return utf8::join(parts, "-");
}

// Tries new words until inUse answers false, so it does not return while every name is taken. The
// name is not reserved: the caller has to register it before asking for another.
std::string MiscTools::RandomFreeName(std::string_view prefix, std::string_view suffix,
                                      const std::function<bool(std::string_view)>& inUse) {
  for (;;) {
    std::string name = std::string(prefix) + RandomWord() + std::string(suffix);
    if (!inUse(name)) return name;
  }
}

std::string MiscTools::RandomFreeName(std::string_view prefix, std::string_view suffix,
                                      const Value& registry) {
  return RandomFreeName(prefix, suffix, [&](std::string_view name) {
    // A key whose value is nothing counts as free, so a name cleared in the registry can be given
    // out again.
    return hasOwnKey(registry, name) && !readMember(registry, name).isNothing();
  });
}

}  // namespace kaLIpe
