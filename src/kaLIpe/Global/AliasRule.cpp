/*
 * Derives the lower-case alias names under which an operation is also reached. The list of
 * operations without alias is consulted first, then the fixed exceptions, and only then the
 * general rule, so an exception replaces the regular alias.
 */
#include "kaLIpe/Global/AliasRule.h"

#include <algorithm>

namespace kaLIpe {

const std::vector<std::pair<std::string, std::string>>& aliasExceptions() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"addEvent", "AddEvents"},
      {"removeEvent", "RemoveEvents"},
      {"t", "Trace"},
      {"stopTrace", "Chut"},
      {"frontView", "FirstView"},
      {"backView", "LastView"},
      {"setDirection", "SetDirectionTo"},
      {"setDirectionTo", "SetDirectionTo"},
  };
  return table;
}

const std::vector<std::string>& operationsWithoutAlias() {
  // T, Tn, Td and Tr would clash with the alias of Trace; the others are called by name.
  static const std::vector<std::string> names = {
      "XMLToObject",
      "XMLToArray",
      "KeyByName",
      "ObjectByKey",
      "ShortLaunch_Trace",
      "ShortLaunch_Modifie",
      "ShortLaunch_Calcul",
      "T",
      "Tn",
      "Td",
      "Tr",
  };
  return names;
}

// "PlaySound" gives "playSound", "Trace" gives only "t", and "Tn" or an empty name gives nothing.
std::vector<std::string> aliasFields(std::string_view operation) {
  std::vector<std::string> out;
  if (operation.empty()) return out;
  const auto& none = operationsWithoutAlias();
  if (std::find(none.begin(), none.end(), operation) != none.end()) return out;
  bool exception = false;
  // The whole table is searched because one operation may have several aliases: SetDirectionTo
  // gets both setDirection and setDirectionTo, the regular form being listed since the general
  // rule is skipped.
  for (const auto& [alias, op] : aliasExceptions())
    if (op == operation) {
      out.push_back(alias);
      exception = true;
    }
  if (exception) return out;
  const char first = operation.front();
  // Only the letters A to Z are lowered; any other first character means no alias.
  if (first < 'A' || first > 'Z') return out;
  std::string alias(operation);
  alias[0] = static_cast<char>(first - 'A' + 'a');
  out.push_back(std::move(alias));
  return out;
}

}  // namespace kaLIpe
