// Codecs: the symbol codec, query texts and records, records built from class lists and
// ordered into lists, substrings, numbers in texts, letters, hexadecimal digits and times.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/ClassRegistry.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// Characters and the symbol texts that stand for them (HTML's entity names).
const std::pair<char32_t, const char*> kSpecials[] = {
    {U'&', "&amp;"},      {U'<', "&lt;"},       {U'>', "&gt;"},       {U'"', "&quot;"},
    {U'\'', "&apos;"},    {0xA0, "&nbsp;"},     {0xA1, "&iexcl;"},    {0xA2, "&cent;"},
    {0xA3, "&pound;"},    {0xA4, "&curren;"},   {0xA5, "&yen;"},      {0xA6, "&brvbar;"},
    {0xA7, "&sect;"},     {0xA8, "&uml;"},      {0xA9, "&copy;"},     {0xAA, "&ordf;"},
    {0xAB, "&laquo;"},    {0xAC, "&not;"},      {0xAD, "&shy;"},      {0xAE, "&reg;"},
    {0xAF, "&macr;"},     {0xB0, "&deg;"},      {0xB1, "&plusmn;"},   {0xB2, "&sup2;"},
    {0xB3, "&sup3;"},     {0xB4, "&acute;"},    {0xB5, "&micro;"},    {0xB6, "&para;"},
    {0xB7, "&middot;"},   {0xB8, "&cedil;"},    {0xB9, "&sup1;"},     {0xBA, "&ordm;"},
    {0xBB, "&raquo;"},    {0xBC, "&frac14;"},   {0xBD, "&frac12;"},   {0xBE, "&frac34;"},
    {0xBF, "&iquest;"},   {0xC0, "&Agrave;"},   {0xC1, "&Aacute;"},   {0xC2, "&Acirc;"},
    {0xC3, "&Atilde;"},   {0xC4, "&Auml;"},     {0xC5, "&Aring;"},    {0xC6, "&AElig;"},
    {0xC7, "&Ccedil;"},   {0xC8, "&Egrave;"},   {0xC9, "&Eacute;"},   {0xCA, "&Ecirc;"},
    {0xCB, "&Euml;"},     {0xCC, "&Igrave;"},   {0xCD, "&Iacute;"},   {0xCE, "&Icirc;"},
    {0xCF, "&Iuml;"},     {0xD0, "&ETH;"},      {0xD1, "&Ntilde;"},   {0xD2, "&Ograve;"},
    {0xD3, "&Oacute;"},   {0xD4, "&Ocirc;"},    {0xD5, "&Otilde;"},   {0xD6, "&Ouml;"},
    {0xD7, "&times;"},    {0xD8, "&Oslash;"},   {0xD9, "&Ugrave;"},   {0xDA, "&Uacute;"},
    {0xDB, "&Ucirc;"},    {0xDC, "&Uuml;"},     {0xDD, "&Yacute;"},   {0xDE, "&THORN;"},
    {0xDF, "&szlig;"},    {0xE0, "&agrave;"},   {0xE1, "&aacute;"},   {0xE2, "&acirc;"},
    {0xE3, "&atilde;"},   {0xE4, "&auml;"},     {0xE5, "&aring;"},    {0xE6, "&aelig;"},
    {0xE7, "&ccedil;"},   {0xE8, "&egrave;"},   {0xE9, "&eacute;"},   {0xEA, "&ecirc;"},
    {0xEB, "&euml;"},     {0xEC, "&igrave;"},   {0xED, "&iacute;"},   {0xEE, "&icirc;"},
    {0xEF, "&iuml;"},     {0xF0, "&eth;"},      {0xF1, "&ntilde;"},   {0xF2, "&ograve;"},
    {0xF3, "&oacute;"},   {0xF4, "&ocirc;"},    {0xF5, "&otilde;"},   {0xF6, "&ouml;"},
    {0xF7, "&divide;"},   {0xF8, "&oslash;"},   {0xF9, "&ugrave;"},   {0xFA, "&uacute;"},
    {0xFB, "&ucirc;"},    {0xFC, "&uuml;"},     {0xFD, "&yacute;"},   {0xFE, "&thorn;"},
    {0xFF, "&yuml;"},     {0x152, "&OElig;"},   {0x153, "&oelig;"},   {0x160, "&Scaron;"},
    {0x161, "&scaron;"},  {0x178, "&Yuml;"},    {0x192, "&fnof;"},    {0x2C6, "&circ;"},
    {0x2DC, "&tilde;"},   {0x2013, "&ndash;"},  {0x2014, "&mdash;"},  {0x2018, "&lsquo;"},
    {0x2019, "&rsquo;"},  {0x201A, "&sbquo;"},  {0x201C, "&ldquo;"},  {0x201D, "&rdquo;"},
    {0x201E, "&bdquo;"},  {0x2020, "&dagger;"}, {0x2021, "&Dagger;"}, {0x2022, "&bull;"},
    {0x2026, "&hellip;"}, {0x2030, "&permil;"}, {0x2032, "&prime;"},  {0x2039, "&lsaquo;"},
    {0x203A, "&rsaquo;"}, {0x20AC, "&euro;"},   {0x2122, "&trade;"},
};

// NumberInString treats these like digits, so a run such as "12 500" is collected in one piece.
// 0xA0 is the no-break space.
bool isBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0;
}

// Empty text falls back to the default, so GetToObject does not split on an empty separator and
// ObjectToGet has one to write between pairs.
std::string separatorOr(const Value& given, const char* byDefault) {
  const std::string s = textOf(given);
  return s.empty() ? std::string(byDefault) : s;
}

// The longest unary letters a one-symbol table makes; any table of more symbols makes
// letters far shorter for every number.
constexpr double kMostUnaryLetters = 1e6;

// The position in the result is what gives a symbol its value in NumberToLetter, so the order of
// the list matters and a repeated symbol is read back with its first position.
std::vector<std::string> digitsOf(const Value& digits) {
  std::vector<std::string> out;
  for (const Value& d : itemsOf(digits)) out.push_back(textOf(d));
  return out;
}

}  // namespace

// The two lists run in parallel: index i of "Back" holds the character and index i of "Next" its
// symbol text. Both directions of the codec pair them by index, so an entry has to be added to or
// removed from both at once.
MiscTools::RecordPtr MiscTools::specialCodecTable() {
  auto back = std::make_shared<List>(), next = std::make_shared<List>();
  for (const auto& [c, symbol] : kSpecials) {
    back->push(Value(utf8::encode(c)));
    next->push(Value(symbol));
  }
  return platform::makeRecord({{"Back", Value(back)}, {"Next", Value(next)}});
}

// Defaults for optional arguments are set here, not in the methods: a C++ caller has to pass them
// itself. NumberToLetter is an exception, since it picks its own symbol table when none is given.
void MiscTools::registerCodecOperations(Table& t) {
  fields::object<MiscTools>(t.info(), "ConversionSpecialList", &MiscTools::ConversionSpecialList);
  t.add("StringToSpecial", 1, 1,
        [](MiscTools& m, const Args& a) { return m.StringToSpecial(arg(a, 0)); });
  t.add("SpecialToString", 1, 1,
        [](MiscTools& m, const Args& a) { return m.SpecialToString(arg(a, 0)); });
  t.add("GetToObject", 1, 4, [](MiscTools& m, const Args& a) {
    return m.GetToObject(arg(a, 0), opt(a, 1, "&"), opt(a, 2, "="), opt(a, 3, false));
  });
  t.add("ObjectToGet", 1, 4, [](MiscTools& m, const Args& a) {
    return m.ObjectToGet(arg(a, 0), opt(a, 1, "&"), opt(a, 2, "="), opt(a, 3, false));
  });
  t.add("ArrayToObject", 1, 2,
        [](MiscTools& m, const Args& a) { return m.ArrayToObject(arg(a, 0), arg(a, 1)); });
  t.add("ObjectToArray", 1, 2, [](MiscTools& m, const Args& a) {
    return m.ObjectToArray(arg(a, 0), opt(a, 1, "Numero"));
  });
  t.add("ObjectToOrderArray", 1, 2, [](MiscTools& m, const Args& a) {
    return m.ObjectToOrderArray(arg(a, 0), opt(a, 1, "Taille"));
  });
  t.add("StringToStrings", 1, 1,
        [](MiscTools& m, const Args& a) { return m.StringToStrings(arg(a, 0)); });
  t.add("NumberInString", 1, 2,
        [](MiscTools& m, const Args& a) { return m.NumberInString(arg(a, 0), opt(a, 1, true)); });
  t.add("NumberToLetter", 1, 2,
        [](MiscTools& m, const Args& a) { return m.NumberToLetter(arg(a, 0), arg(a, 1)); });
  t.add("NumberToHexa", 1, 1,
        [](MiscTools& m, const Args& a) { return m.NumberToHexa(arg(a, 0)); });
  t.add("HexaToNumber", 1, 1,
        [](MiscTools& m, const Args& a) { return m.HexaToNumber(arg(a, 0)); });
  t.add("ColorToPercent", 1, 1,
        [](MiscTools& m, const Args& a) { return m.ColorToPercent(arg(a, 0)); });
  t.add("NumberToTime", 1, 1,
        [](MiscTools& m, const Args& a) { return m.NumberToTime(arg(a, 0)); });
  t.add("TimeToNumber", 1, 3, [](MiscTools& m, const Args& a) {
    return m.TimeToNumber(arg(a, 0), opt(a, 1, 0), opt(a, 2, 0));
  });
}

// ---- symbol codec ----

std::string MiscTools::StringToSpecial(const Value& text) {
  // Built anew from ConversionSpecialList at each call, so the lists are used as they stand at
  // that moment.
  std::unordered_map<std::string, std::string> symbols;
  const auto back = itemsOf(ConversionSpecialList->at("Back"));
  const auto next = itemsOf(ConversionSpecialList->at("Next"));
  // The shorter list sets the bound, and emplace keeps the first symbol when a character is listed
  // twice.
  for (std::size_t i = 0; i < back.size() && i < next.size(); ++i)
    symbols.emplace(textOf(back[i]), textOf(next[i]));
  // One pass over the characters, so a symbol text is never converted again.
  std::string out;
  for (char32_t c : utf8::decode(textOf(text))) {
    // The lookup key is a single character, so "<b>" becomes "&lt;b&gt;" and "&lt;" becomes
    // "&amp;lt;". Characters without an entry pass through unchanged.
    const std::string ch = utf8::encode(c);
    const auto it = symbols.find(ch);
    out += it == symbols.end() ? ch : it->second;
  }
  return out;
}

// The reverse of StringToSpecial. Replaced text is not scanned again, so "&amp;lt;" gives "&lt;"
// and not "<", which is what lets text that already held symbols survive a round trip.
std::string MiscTools::SpecialToString(const Value& text) {
  std::unordered_map<std::string, std::string> characters;
  std::size_t longest = 0;
  const auto back = itemsOf(ConversionSpecialList->at("Back"));
  const auto next = itemsOf(ConversionSpecialList->at("Next"));
  for (std::size_t i = 0; i < back.size() && i < next.size(); ++i) {
    const std::string symbol = textOf(next[i]);
    if (symbol.empty()) continue;
    characters.emplace(symbol, textOf(back[i]));
    // Counted in bytes, like the positions in the scan below. It limits how many lengths are tried
    // at each place.
    longest = std::max(longest, symbol.size());
  }
  // Left to right, the longest symbol text first at each place.
  const std::string s = textOf(text);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool found = false;
    // The length is also capped by what is left of the text. With an empty table longest is 0, the
    // loop does not run and the text is copied as it is.
    for (std::size_t n = std::min(longest, s.size() - i); n > 0 && !found; --n) {
      const auto it = characters.find(s.substr(i, n));
      if (it == characters.end()) continue;
      out += it->second;
      i += n;
      found = true;
    }
    // Copies one byte, not one character. A multi-byte character still comes out whole, because
    // its remaining bytes follow in the next rounds.
    if (!found) out += s[i++];
  }
  return out;
}

// ---- query texts ----

MiscTools::RecordPtr MiscTools::GetToObject(const Value& text, const Value& pairSeparator,
                                            const Value& valueSeparator, const Value& unescape) {
  const std::string pairs = separatorOr(pairSeparator, "&");
  const std::string equal = separatorOr(valueSeparator, "=");
  auto out = std::make_shared<Record>();
  for (const std::string& piece : utf8::split(textOf(text), pairs)) {
    const auto parts = utf8::split(piece, equal);
    // This is the value of a piece that has a name but no value separator, as "b" in "a=1&b". It
    // depends on the edition: the text "undefined" or an empty Value.
    Value value = edition_.queryNumbers ? Value("undefined") : Value();
    // Unescaping comes after both splits, so an escaped separator inside a value cannot cut it.
    // The name in parts[0] is not unescaped.
    if (parts.size() > 1) value = unescape.toBool() ? NameToString(parts[1], true) : parts[1];
    out->put(parts.empty() ? std::string() : parts[0],
             edition_.queryNumbers ? StringOrNumber(value) : value);
  }
  return out;
}

std::string MiscTools::ObjectToGet(const Value& record, const Value& pairSeparator,
                                   const Value& valueSeparator, const Value& escape) {
  const std::string pairs = separatorOr(pairSeparator, "&");
  const std::string equal = separatorOr(valueSeparator, "=");
  std::string out;
  for (const std::string& key : keysOf(record)) {
    const Value v = readMember(record, key);
    // Only text values are escaped, other kinds are written as their plain text. Keys are written
    // as they are, which matches GetToObject leaving names alone.
    const std::string text =
        escape.toBool() && isKind(v, "String") ? StringToName(v, true) : v.toText();
    out += key + equal + text + pairs;
  }
  // Each pair ends with the separator, so the last one is cut off: "a=1&b=2&" becomes "a=1&b=2".
  // The check matters for a record without keys, where the subtraction would wrap around.
  if (!out.empty()) out.erase(out.size() - pairs.size());
  return out;
}

// ---- records and lists ----

Value MiscTools::ArrayToObject(const Value& list, const Value& target) {
  // This entry point refuses classes given as text. The flag is handed down, so nested lists
  // follow the same rule.
  return arrayToObject(list, target, true);
}

// Each entry is itself a list: member name, class, constructor argument, nested list. The class is
// constructed, stored in the target under the name, and the nested list then fills the new
// instance in the same way, to any depth.
Value MiscTools::arrayToObject(const Value& list, const Value& target, bool refuseClassTexts) {
  // An object given as target is filled in place, and the recursive call relies on this because it
  // drops the returned value. Anything else is replaced by a new record.
  const Value out = target.isObject() ? target : Value(std::make_shared<Record>());
  for (const Value& entry : itemsOf(list)) {
    const auto items = itemsOf(entry);
    // Items past the end read as an empty Value, so an entry may leave out its argument and its
    // nested list.
    auto at = [&](std::size_t i) { return i < items.size() ? items[i] : Value(); };
    if (at(1).isText() && refuseClassTexts) {
      TraceError("WorldToools", "ArrayToObject",
                 Value("L'indicateur du type doit être une classe et non un string."));
      continue;
    }
    auto* cls = at(1).ptr<platform::ClassObject>();
    if (!cls) continue;
    const Value argument = at(2);
    // A missing argument means a call with no arguments at all, not a call with one empty
    // argument.
    const platform::ObjectPtr made = cls->construct(argument.isNothing() ? Args{} : Args{argument});
    // When construction gives nothing, the member is still written, as null, and the nested list
    // is skipped.
    const Value instance = made ? Value(made) : Value::null();
    writeMember(out, textOf(at(0)), instance);
    if (made && !at(3).isNothing()) arrayToObject(at(3), instance, refuseClassTexts);
  }
  return out;
}

// Orders the values of a record by a rank that each value holds under the given key. Empty members
// are dropped, while values that are not objects stay in and count as having no rank.
MiscTools::ListPtr MiscTools::ObjectToArray(const Value& record, const Value& key) {
  // The rank of values that have none, large enough to put them after ordinary ranks.
  constexpr double kMissing = 99999999999998.0;
  std::vector<std::pair<double, Value>> values;
  for (const std::string& k : keysOf(record)) {
    const Value v = readMember(record, k);
    if (v.isNothing()) continue;
    const Value rank = v.isObject() ? StringToElement(key, v, false) : Value();
    // A rank that reads as false is treated as missing too.
    const double n = rank.toBool() ? rank.toNumber() : kMissing;
    // Only NaN differs from itself. It has to be replaced, because comparisons with NaN would
    // break the strict ordering that std::stable_sort requires.
    values.emplace_back(n == n ? n : kMissing, v);
  }
  // The smallest first, equal ranks in walk order.
  std::stable_sort(values.begin(), values.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto out = std::make_shared<List>();
  for (auto& [rank, v] : values) out->push(std::move(v));
  return out;
}

// Sorts the keys, not the values: OrderArray puts the names in order according to choice, and the
// values are then read back by name. Members whose value reads as false are left out beforehand.
MiscTools::ListPtr MiscTools::ObjectToOrderArray(const Value& record, const Value& choice) {
  std::vector<Value> names;
  for (const std::string& k : keysOf(record))
    if (readMember(record, k).toBool()) names.emplace_back(k);
  auto keys = std::make_shared<List>(std::move(names));
  auto out = std::make_shared<List>();
  const ListPtr ordered = OrderArray(Value(keys), choice);
  for (const Value& k : ordered->items()) out->push(readMember(record, textOf(k)));
  return out;
}

// Lists each substring by start and then by length: "abc" gives a, ab, abc, b, bc, c. Repeats are
// kept, and n characters make n(n+1)/2 entries, so long texts grow costly fast. Empty text gives
// an empty list.
MiscTools::ListPtr MiscTools::StringToStrings(const Value& text) {
  const std::u32string chars = utf8::decode(textOf(text));
  auto out = std::make_shared<List>();
  for (std::size_t start = 0; start < chars.size(); ++start)
    for (std::size_t n = 1; start + n <= chars.size(); ++n)
      out->push(Value(utf8::encode(std::u32string_view(chars).substr(start, n))));
  return out;
}

// Reads the first run of digits and blanks met from the chosen side: "ab12cd34" gives 34 from the
// end and 12 from the start. Signs and decimal points are not part of a run, so "3.14" gives 14
// from the end and 3 from the start.
double MiscTools::NumberInString(const Value& text, const Value& fromEnd) {
  const std::u32string chars = utf8::decode(textOf(text));
  const bool backwards = fromEnd.toBool();
  std::u32string collected;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[backwards ? chars.size() - 1 - i : i];
    const bool numeric = (c >= '0' && c <= '9') || isBlank(c);
    if (numeric) {
      // Walking backwards meets the last digit first, so each character goes in front to keep the
      // reading order.
      if (backwards)
        collected.insert(collected.begin(), c);
      else
        collected.push_back(c);
    } else if (!collected.empty()) {
      // Other characters are skipped until the run has begun, and the first one after it ends the
      // search.
      break;
    }
  }
  if (collected.empty()) return 0;
  return platform::textToNumber(utf8::encode(collected));
}

// ---- numbers ----

Value MiscTools::NumberToLetter(const Value& value, const Value& digits) {
  // Works both ways: a number becomes letters and a text becomes a number. The numbering has no
  // zero digit, so with the symbols A, B, C, 3 gives C, 4 gives AA, 12 gives CC and 13 gives AAA.
  const std::vector<std::string> symbols =
      digitsOf(digits.isNothing() ? Value(AlphabetList) : digits);
  const double n = static_cast<double>(symbols.size());
  // Infinity is kept out because dividing it leaves it infinite and the loop below would not end.
  // An empty table is kept out because n is the divisor.
  if (value.isNumber() && n > 0 && !std::isinf(value.asNumber())) {
    double v = value.asNumber();
    std::string prefix;
    if (v <= 0) {
      prefix = "NEG_";
      v = -v;
    }
    // Rounds the magnitude after the sign is taken off, so with A, B, C both 2.5 and -2.5 become
    // 3, giving C and NEG_C.
    v = std::floor(v + 0.5);
    // Written as a negation so that NaN ends here as well. A small negative such as -0.4 also
    // gives "_ZERO_", without the prefix.
    if (!(v >= 1)) return "_ZERO_";
    // One symbol counts in unary: as many symbols as the value, which has to stay bounded.
    if (n == 1 && v > kMostUnaryLetters) {
      TraceError(edition_.classWord, "ChainString",
                 Value("Le nombre " + Value(v).toText() + " demande plus de " +
                       Value(kMostUnaryLetters).toText() + " chiffres."));
      return Value();
    }
    std::vector<std::size_t> indices;  // from the right
    while (v > n) {
      // fmod is exact, so the index stays in range where the quotient has lost precision.
      indices.push_back(static_cast<std::size_t>(std::fmod(v - 1, n)));
      // Taking 1 off first lets a multiple of n use the last symbol instead of a zero. For 12 with
      // three symbols, the index is 11 mod 3 = 2 and v becomes 3, whose index is 2 as well: CC.
      v = std::floor((v - 1) / n);
    }
    // Here v lies between 1 and n, so the index is within the table.
    indices.push_back(static_cast<std::size_t>(v - 1));
    std::string letters = prefix;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) letters += symbols[*it];
    return letters;
  }
  if (value.isText()) {
    std::string s = value.asText();
    // Tested before anything else, since the letters of this marker could themselves be symbols of
    // the table.
    if (s == "_ZERO_") return 0;
    const bool negative = utf8::contains(s, "NEG_");
    s = utf8::replaceAll(s, "NEG_", "");
    const std::u32string chars = utf8::decode(s);
    double total = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      // The text is read one character at a time from the right, so only symbols of a single
      // character can be read back.
      const std::string ch = utf8::encode(chars[chars.size() - 1 - i]);
      const auto it = std::find(symbols.begin(), symbols.end(), ch);
      // An unknown character adds nothing but keeps its place: with A, B, C, "A?B" is 2 + 1 * 9 =
      // 11.
      if (it == symbols.end()) continue;
      // Position counts from 1, the inverse of the division above: "CC" is 3 * 1 + 3 * 3 = 12.
      total += static_cast<double>(it - symbols.begin() + 1) * std::pow(n, static_cast<double>(i));
    }
    return negative ? -total : total;
  }
  // Reached by values that are neither number nor text, and by numbers turned away above for being
  // infinite or having no symbols.
  TraceError(edition_.classWord, "ChainString",
             Value("Le premier argument doit être un nombre entier ou une chaine de caractere."));
  return Value();
}

std::string MiscTools::NumberToHexa(const Value& number) {
  const double n = number.toNumber();
  if (n >= 16) return "F";
  if (!(n >= 0)) return "0";
  return textOf(HexadecimalList->at(static_cast<std::size_t>(n)));
}

// A digit's value is its index in HexadecimalList. The comparison is exact, so letter case counts,
// and -1 means not text or not found.
double MiscTools::HexaToNumber(const Value& digit) {
  if (!digit.isText()) return -1;
  const auto& items = HexadecimalList->items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].isText() && items[i].asText() == digit.asText()) return static_cast<double>(i);
  return -1;
}

// The sum of the digits as a share of the largest possible sum, 15 for each digit, cut to a whole
// percentage. "80" gives 8 / 30, so 26, and "FF" gives 100. The place of a digit carries no
// weight.
double MiscTools::ColorToPercent(const Value& text) {
  const std::u32string digits = utf8::decode(textOf(text));
  double sum = 0;
  for (char32_t c : digits) sum += HexaToNumber(utf8::encode(c));
  return std::trunc(sum / (15.0 * static_cast<double>(digits.size())) * 100);
}

// CutDivision gives the quotient at 0 and the remainder at 1. For 3725 seconds the first cut gives
// 62 and 5, the second 1 and 2: 1 hour, 2 minutes, 5 seconds. Hours are not cut into days, so
// 90000 seconds give 25 hours.
MiscTools::RecordPtr MiscTools::NumberToTime(const Value& seconds) {
  const auto first = CutDivision(seconds, 60);
  const auto second = CutDivision(first->at(0), 60);
  return platform::makeRecord(
      {{"seconds", first->at(1)}, {"minutes", second->at(1)}, {"hours", second->at(0)}});
}

double MiscTools::TimeToNumber(const Value& seconds, const Value& minutes, const Value& hours) {
  double s = seconds.toNumber(), m = minutes.toNumber(), h = hours.toNumber();
  // A record in the shape NumberToTime returns replaces all three numbers, and the minutes and
  // hours arguments are then ignored. The record for 1 hour, 2 minutes, 5 seconds gives back 5 +
  // 120 + 3600 = 3725.
  if (seconds.ptr<Record>()) {
    s = readMember(seconds, "seconds").toNumber();
    m = readMember(seconds, "minutes").toNumber();
    h = readMember(seconds, "hours").toNumber();
  }
  return Value(s + 60 * m + 3600 * h).toInteger();
}

}  // namespace kaLIpe
