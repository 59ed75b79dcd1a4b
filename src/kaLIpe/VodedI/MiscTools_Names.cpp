// The name codec: punctuation, blanks, line breaks and, on request, accented letters to
// readable tokens and back.
#include <algorithm>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

void MiscTools::registerNameOperations(Table& t) {
  t.add("StringToName", 1, 2,
        [](MiscTools& m, const Args& a) { return m.StringToName(arg(a, 0), opt(a, 1, false)); });
  t.add("NameToString", 1, 2,
        [](MiscTools& m, const Args& a) { return m.NameToString(arg(a, 0), opt(a, 1, false)); });
}

// Builds two lists of equal length in which the same index pairs a character with its token. The
// flag selects one table or the other, never both, which is why the codec keeps two separate
// tables and applies the accents on top.
MiscTools::RecordPtr MiscTools::nameCodecTable(bool accents) {
  using Pair = std::pair<const char*, const char*>;
  static const Pair kNames[] = {
      {".", "__POINT__"},   {",", "__VIRGU__"}, {"'", "__GUILL__"},   {"’", "__GUILLa__"},
      {"\"", "__GUILL2__"}, {"-", "__MOINS__"}, {"+", "__PLUS__"},    {"/", "__SLASH__"},
      {"*", "__MULTI__"},   {"=", "__EGAL__"},  {"\\", "__ASLASH__"}, {";", "__POVIR__"},
      {":", "__DEUPO__"},   {" ", "__SPACE__"}, {"!", "__EXCLA__"},   {"&", "__ET__"},
      {"?", "__INTER__"},   {"(", "__OUPAR__"}, {")", "__FEPAR__"},   {"[", "__OUCRO__"},
      {"]", "__FECRO__"},   {"{", "__OUACC__"}, {"}", "__FEACC__"},   {"$", "__DOLAR__"},
      {">", "__SUPER__"},   {"<", "__INFER__"}, {"\r", "__RETCR__"},  {"\n", "__RETCN__"},
  };
  // Capital and small letters differ only by the case of the letter in their tokens, so tokens
  // must be matched with case respected.
  static const Pair kAccents[] = {
      {"É", "__E1__"}, {"È", "__E2__"}, {"Ê", "__E3__"}, {"Ë", "__E4__"}, {"é", "__e1__"},
      {"è", "__e2__"}, {"ê", "__e3__"}, {"ë", "__e4__"}, {"À", "__A1__"}, {"Â", "__A2__"},
      {"Ä", "__A3__"}, {"à", "__a1__"}, {"â", "__a2__"}, {"ä", "__a3__"}, {"Î", "__I1__"},
      {"Ï", "__I2__"}, {"î", "__i1__"}, {"ï", "__i2__"}, {"Ô", "__O1__"}, {"Ö", "__O2__"},
      {"ô", "__o1__"}, {"ö", "__o2__"}, {"Û", "__U1__"}, {"Ü", "__U2__"}, {"û", "__u1__"},
      {"ü", "__u2__"}, {"ù", "__u3__"},
  };
  // New lists are made on each call, so two tables built from the same static rows can be changed
  // independently.
  auto back = std::make_shared<List>(), next = std::make_shared<List>();
  auto fill = [&](const auto& pairs) {
    for (const auto& [c, token] : pairs) {
      back->push(Value(c));
      next->push(Value(token));
    }
  };
  if (accents)
    fill(kAccents);
  else
    fill(kNames);
  return platform::makeRecord({{"Back", Value(back)}, {"Next", Value(next)}});
}

std::string MiscTools::StringToName(const Value& text, const Value& accents) {
  Value s(textOf(text));
  // The accent pass can run first because its tokens contain only underscores, letters and digits,
  // none of which the second table replaces. With accents on, "é-a" becomes "__e1__-a" and then
  // "__e1____MOINS__a".
  if (accents.toBool())
    s = CharacterConversion(s, ConversionNameAccentList->at("Back"),
                            ConversionNameAccentList->at("Next"));
  return CharacterConversion(s, ConversionNameList->at("Back"), ConversionNameList->at("Next"));
}

std::string MiscTools::NameToString(const Value& text, const Value& accents) {
  // One pass, left to right: a token is read where it starts, so the letters between two
  // tokens never make a token of their own ("?ET?" gives back "?ET?", not "__INTER&INTER__").
  std::vector<std::pair<std::string, std::string>> tokens;
  auto take = [&](const RecordPtr& table) {
    const auto back = itemsOf(table->at("Back"));
    const auto next = itemsOf(table->at("Next"));
    // Stops at the shorter list, so a character without a partner is ignored. Empty tokens must be
    // left out: one would match at every position and advance by zero, and the reading loop would
    // never end.
    for (std::size_t i = 0; i < back.size() && i < next.size(); ++i)
      if (!textOf(next[i]).empty()) tokens.emplace_back(textOf(next[i]), textOf(back[i]));
  };
  // The first token that matches wins, so accent tokens are tried before the others when both sets
  // are loaded.
  if (accents.toBool()) take(ConversionNameAccentList);
  take(ConversionNameList);
  const std::string s = textOf(text);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const auto& t) {
      // compare shortens its range at the end of the text, so a token cut off there fails to match
      // instead of reading past the end.
      return s.compare(i, t.first.size(), t.first) == 0;
    });
    if (token == tokens.end()) {
      // Copies single bytes. A character of several bytes still comes through whole, because its
      // bytes are copied one after another.
      out += s[i++];
      continue;
    }
    out += token->second;
    // Jumps past the whole token, so its letters are not read again. In "a__ET__b" the token
    // starts at 1 and is 6 long, so reading resumes at 7 and the result is "a&b".
    i += token->first.size();
  }
  return out;
}

}  // namespace kaLIpe
