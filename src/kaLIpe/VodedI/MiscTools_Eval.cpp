// The expression evaluator: the calls of a small script, run from registered definitions
// and paths from the evaluation root; statements with keywords are recognised, not run.
#include <deque>
#include <utility>

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/value/ClassRegistry.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Record;
using platform::Value;

namespace {

// A call with more arguments than this is dropped without a message; see Eval_LaunchFunction.
constexpr std::size_t kMaxEvalArguments = 10;

bool quotedBy(const std::string& text, char quote) {
  return !text.empty() && text.front() == quote && text.back() == quote;
}

}  // namespace

void MiscTools::registerEvalOperations(Table& t) {
  fields::object<MiscTools>(t.info(), "CodeList", &MiscTools::CodeList);
  t.add("Eval", 1, 2, [](MiscTools& m, const Args& a) {
    m.Eval(arg(a, 0), opt(a, 1, Value::null()));
    return Value();
  });
}

// Each kind maps to a list of words, so one kind can have several. Eval also builds a handler's
// name from the kind, as in "Eval_StrucureIf", so changing a spelling here disconnects its
// handler.
MiscTools::RecordPtr MiscTools::codeTable() {
  auto table = std::make_shared<Record>();
  for (const auto& [kind, keyword] : {std::pair{"StrucureIf", "if"},
                                      {"StructureFor", "for"},
                                      {"StructureWhile", "while"},
                                      {"CreationFonction", "function"},
                                      {"CreationVariable", "var"},
                                      {"OperationEgalite", "="}})
    table->put(kind, Value(makeList({Value(keyword)})));
  return table;
}

void MiscTools::Eval(const Value& script, const Value& root) {
  // The root is held for this run only: kept afterwards, a root that lists this object
  // would keep both alive. A nested run gives the outer one its root back.
  struct RootScope {
    Value& field;
    Value saved;
    ~RootScope() { field = std::move(saved); }
  } scope{RootInstant, RootInstant};
  RootInstant = root.isNothing() ? RootLink.value() : root;
  auto statements = std::make_shared<List>();
  // The members of an array are taken as whole statements and are not split at ";", unlike a text.
  if (isKind(script, "Array")) {
    for (const Value& v : itemsOf(script)) statements->push(Value(textOf(v)));
  } else {
    for (auto& piece : utf8::split(textOf(script), ";")) statements->push(Value(std::move(piece)));
  }
  DeleteFromArray(Value(statements), "");

  // Blocks: a statement with "{" opens one, its head before the "{"; it runs up to the first
  // statement holding "}", whose rest after the "}" is a statement of its own. No nesting.
  std::deque<std::string> pending;
  for (const Value& v : statements->items()) pending.push_back(v.asText());
  std::vector<Value> items;
  while (!pending.empty()) {
    std::string text = std::move(pending.front());
    pending.pop_front();
    const auto open = text.find('{');
    if (open == std::string::npos) {
      items.emplace_back(std::move(text));
      continue;
    }
    // A block becomes a list with its head first. The text "if(a){b();c();}d()" arrives as
    // "if(a){b()", "c()" and "}d()". It gives the block "if(a)", "b()", "c()" and an empty last
    // member, and "d()" goes back to the front of the queue to be read as the next statement.
    auto block = makeList({Value(text.substr(0, open))});
    std::string current = text.substr(open + 1);
    for (;;) {
      const auto close = current.find('}');
      if (close != std::string::npos) {
        block->push(Value(current.substr(0, close)));
        std::string after = current.substr(close + 1);
        if (!after.empty()) pending.push_front(std::move(after));
        break;
      }
      block->push(Value(current));
      // A block that is never closed ends with the script and keeps what it has gathered.
      if (pending.empty()) break;
      current = std::move(pending.front());
      pending.pop_front();
    }
    items.emplace_back(block);
  }

  for (const Value& item : items) {
    // For a block, only the head is searched for keywords and parentheses.
    const std::string text = item.isText() ? item.asText() : textOf(item.ptr<List>()->at(0));
    bool keyword = false;
    // The first word found decides, and the flag makes the remaining kinds return at once because
    // forEach runs to its end. A word counts wherever it stands in the text: "say('a=b')" is taken
    // as OperationEgalite and not launched as a call.
    CodeList->map().forEach([&](const std::string& kind, const Value& words) {
      if (keyword) return;
      for (const Value& word : itemsOf(words)) {
        if (!utf8::contains(text, textOf(word))) continue;
        keyword = true;
        const Value handler = tryGet("Eval_" + kind);
        if (handler.isFunction()) {
          // The handler receives the whole item, so for a block it gets the head and the body
          // together.
          Launch(handler, Value(makeList({item})));
        } else {
          TraceError(edition_.classWord, "Eval",
                     Value(makeList({Value("Le code a détecté le mot-clé : «" + textOf(word) + "»"),
                                     Value("mais ce mot-clé n'a pas encore été intégré à l'Eval "
                                           "ce qui ne permet pas à la"),
                                     Value("ligne «" + text + "» de se lancer correctement.")})));
        }
        return;
      }
    });
    if (keyword) continue;
    if (utf8::contains(text, "(") && utf8::contains(text, ")")) Eval_LaunchFunction(Value(text));
  }
}

// Runs one call. For "go('a',2)" the part before the first "(" is the path "go", the part up to
// the last ")" is split at the commas, and the function is launched with the text a and the number
// 2.
Value MiscTools::Eval_LaunchFunction(const Value& statement) {
  const std::string text = textOf(statement);
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return Value();
  const Value function = Eval_CheckElement(Value(Eval_CleanCode(Value(text.substr(0, open)))));
  // A path that leads to nothing ends the call silently; the message further down is for something
  // that was found but is no function.
  if (function.isNothing()) return Value();
  auto arguments = std::make_shared<List>();
  // The comparison guards the length: with ")" standing before "(", the subtraction would wrap
  // around.
  const std::string inside = close > open ? text.substr(open + 1, close - open - 1) : "";
  if (!inside.empty())
    for (const auto& piece : utf8::split(inside, ","))
      arguments->push(Eval_CheckCode(Value(piece)));
  if (arguments->size() > kMaxEvalArguments) return Value();
  if (!function.isFunction()) {
    TraceError(edition_.classWord, "Eval",
               Value("L'élément «" + Eval_CleanCode(Value(text.substr(0, open))) +
                     "» n'est pas une fonction."));
    return Value();
  }
  return Launch(function, Value(arguments), Value(),
                Value(platform::makeRecord({{"Return", true}})));
}

// The number test comes first, but the quotes make it fail for a quoted number, so '12' stays a
// text while a bare 12 becomes a number. What is neither a number nor quoted is looked up as a
// path.
Value MiscTools::Eval_CheckCode(const Value& text) {
  const std::string code = Eval_CleanCode(text);
  const double number = platform::textToNumber(code);
  if (!std::isnan(number)) return number;
  if (quotedBy(code, '\'')) return utf8::replaceAll(code, "'", "");
  if (quotedBy(code, '"')) return utf8::replaceAll(code, "\"", "");
  return Eval_CheckElement(Value(code));
}

std::string MiscTools::Eval_CleanCode(const Value& text) {
  return TrimSpace(text, " ");
}

// A registered definition comes before a member with the same path. Other paths start at
// RootInstant, which Eval sets only for the length of its run.
Value MiscTools::Eval_CheckElement(const Value& name) {
  const std::string path = textOf(name);
  if (auto definition = platform::Runtime::current().classes().find(path)) return Value(definition);
  const Value found = StringToElement(Value(path), RootInstant);
  return found.isNothing() ? Value::null() : found;
}

}  // namespace kaLIpe
