/*
 * Records the calls made to test functions and ties a toolkit object to the stage for the length
 * of one test. The recorders share the log's list through a shared pointer, so a function kept by
 * a clip or an element stays valid by itself. The constructor puts a root clip on the current
 * stage, connects the toolkit to it and discards the traces made on the way; the destructor takes
 * the clip off again.
 */
#include "LinkedToolkitTest.h"

#include "platform/core/Event.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe_test {

using platform::Args;
using platform::Value;

Value CallLog::fn(const std::string& name, int minArgs, int maxArgs, Value answer) {
  auto calls = calls_;
  return Value(platform::Function::make(
      [calls, name, answer](const Args& a) {
        std::string line = name + "(";
        for (std::size_t i = 0; i < a.size(); ++i) {
          auto* event = a[i].ptr<platform::Event>();
          line += (i ? ", " : "") + (event ? "Event(" + event->type() + ")" : describe(a[i]));
        }
        calls->push_back(line + ")");
        return answer;
      },
      minArgs, maxArgs, name));
}

Value CallLog::failing(const std::string& name) {
  auto calls = calls_;
  return Value(platform::Function::make(
      [calls, name](const Args&) -> Value {
        calls->push_back(name + "!");
        throw platform::ScriptError("broken " + name);
      },
      0, -1, name));
}

std::vector<std::string> CallLog::take() {
  std::vector<std::string> out;
  out.swap(*calls_);
  return out;
}

std::size_t CallLog::count(const std::string& name) const {
  std::size_t n = 0;
  // The opening bracket is part of the match, so "f" does not count calls of "fa".
  for (const auto& c : *calls_)
    if (c.rfind(name + "(", 0) == 0 || c == name + "!") ++n;
  return n;
}

LinkedToolkitTest::LinkedToolkitTest() : stage(platform::Stage::current()) {
  root->setIsRoot(true);
  root->setName("root1");
  stage.addChild(root);
  misc->Connexion(Value(root));
  traces();
}

LinkedToolkitTest::~LinkedToolkitTest() {
  stage.removeChild(root);
}

// Compares the count before and after each frame, numbered from 1. The log keeps its entries, so a
// test can still take() them afterwards.
std::vector<int> LinkedToolkitTest::framesOf(const std::string& name, int frames) {
  std::vector<int> out;
  for (int f = 1; f <= frames; ++f) {
    const std::size_t before = log.count(name);
    loop().stepFrame();
    if (log.count(name) > before) out.push_back(f);
  }
  return out;
}

}  // namespace kaLIpe_test
