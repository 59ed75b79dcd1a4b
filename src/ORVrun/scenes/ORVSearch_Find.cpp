// The search over the held way descriptions, and the excerpt of a match.
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/Record.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::Value;

namespace {

namespace utf8 = kaLIpe::utf8;

std::string attribute(const Value& record, const char* name) {
  return textOf(readMember(readMember(record, "Parametres"), name));
}

// A step whose isSearchable reads as the number 0 (also "" ) stays out of the search.
bool searchable(const Value& step) {
  const Value attributes = readMember(step, "Parametres");
  if (!kaLIpe::hasOwnKey(attributes, "isSearchable")) return true;
  return Value(textOf(readMember(attributes, "isSearchable"))).toNumber() != 0;
}

}  // namespace

// The markup left out: a link's opening with its address, the sub-title tags, then the
// tags the core's markup removal knows; a line break keeps its words apart.
std::string ORVSearch::plainText(const std::string& text) {
  std::string out = utf8::replaceAll(text, "[br/]", " ");
  for (auto at = out.find("[a "); at != std::string::npos; at = out.find("[a ", at)) {
    const auto end = out.find(']', at);
    if (end == std::string::npos) break;
    out.erase(at, end - at + 1);
  }
  out = utf8::replaceAll(out, "[st]", "");
  out = utf8::replaceAll(out, "[/st]", "");
  out = ORVCore::htmlRemove(out);
  // One blank where breaks followed each other.
  for (auto at = out.find("  "); at != std::string::npos; at = out.find("  ", at)) out.erase(at, 1);
  return out;
}

std::string ORVSearch::searchedText(const Value& pageAttributes) {
  return plainText(textOf(readMember(pageAttributes, "title")) + " : " +
                   textOf(readMember(pageAttributes, "description")));
}

std::vector<Value> ORVSearch::findResults(const std::string& term, bool byCode) {
  std::vector<Value> results;
  const std::string wanted = utf8::lower(term);
  const auto& ways = ORVCore::dataWays();
  if (!ways || wanted.empty()) return results;
  for (const std::string& way : ways->keys()) {
    const Value description = ways->at(way);
    if (!description.isObject()) continue;
    for (const std::string& key : kaLIpe::keysOf(description)) {
      if (key.find("step") == std::string::npos) continue;
      const Value step = readMember(description, key);
      if (!step.isObject() || !searchable(step)) continue;
      const std::string id = attribute(step, "id");
      if (byCode) {
        const Value attributes = readMember(step, "Parametres");
        if (!kaLIpe::hasOwnKey(attributes, "code")) continue;
        // Codes are compared in lower case too: the field types them in capitals.
        const std::string code = textOf(readMember(attributes, "code"));
        if (!utf8::contains(utf8::lower(code), wanted)) continue;
        results.push_back(Value(
            platform::makeRecord({{"data", readMember(readMember(step, "page1"), "Parametres")},
                                  {"code", code},
                                  {"way", way},
                                  {"step", id},
                                  {"page", 1}})));
        continue;
      }
      for (int n = 1;; ++n) {
        const Value page = readMember(step, "page" + std::to_string(n));
        if (!page.isObject()) break;
        const Value attributes = readMember(page, "Parametres");
        // Matched whatever the case; shown as written.
        const std::string text = searchedText(attributes);
        if (!utf8::contains(utf8::lower(text), wanted)) continue;
        results.push_back(Value(platform::makeRecord(
            {{"data", attributes}, {"text", text}, {"way", way}, {"step", id}, {"page", n}})));
      }
    }
  }
  return results;
}

std::string ORVSearch::excerpt(const std::string& text, const std::string& term, int budget) {
  // Cut at the first occurrence, whatever its case: later ones stay in the part after. The
  // match keeps the text's own letters.
  const std::u32string chars = utf8::decode(text);
  std::u32string lowered = chars, wanted = utf8::decode(term);
  for (char32_t& c : lowered) c = utf8::lowerChar(c);
  for (char32_t& c : wanted) c = utf8::lowerChar(c);
  const auto at = wanted.empty() ? std::u32string::npos : lowered.find(wanted);
  const bool found = at != std::u32string::npos;
  const std::u32string before = found ? chars.substr(0, at) : chars;
  const std::u32string after = found ? chars.substr(at + wanted.size()) : std::u32string();
  const std::string match = found ? utf8::encode(chars.substr(at, wanted.size())) : term;
  std::size_t budgetBefore = static_cast<std::size_t>(std::max(budget, 0));
  std::size_t budgetAfter = budgetBefore;
  if (before.size() < budgetBefore)
    budgetAfter += budgetBefore - before.size();
  else if (after.size() < budgetAfter)
    budgetBefore += budgetAfter - after.size();
  std::string head =
      utf8::encode(before.substr(before.size() - std::min(before.size(), budgetBefore)));
  if (before.size() >= budgetBefore) head = "..." + head;
  std::string tail = utf8::encode(after.substr(0, budgetAfter));
  if (after.size() >= budgetAfter) tail += "...";
  return head + "[b]" + match + "[/b]" + tail;
}

}  // namespace orv
