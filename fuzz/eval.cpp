// The toolkit's expression evaluator on any script, from a root of functions that note
// their calls, records and values; a function that raises is among them.
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"
#include "support/FuzzRuntime.h"

using platform::Args;
using platform::makeRecord;
using platform::Value;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& rt = fuzz::processRuntime();
  const fuzz::TraceCheck traces{rt};
  // Kept to the end of the process: the toolkit's classes go before static objects would.
  static const auto& misc = *new std::shared_ptr<kaLIpe::MiscTools>(kaLIpe::MiscTools::create());
  int calls = 0;
  auto note = Value(platform::Function::make([&calls](const Args& a) {
    ++calls;
    return a.empty() ? Value() : a[0];
  }));
  auto fails = Value(platform::Function::make(
      [](const Args&) -> Value { throw platform::ScriptError("raised by the script's call"); }));
  auto root = makeRecord({{"f", note},
                          {"fails", fails},
                          {"menu", Value(makeRecord({{"open", note}, {"close", note}}))},
                          {"x", Value(makeRecord({{"y", 5}, {"z", "text"}}))},
                          {"list", Value(platform::makeList({Value(1), note}))}});
  root->put("self", Value(root));
  const std::string script(fuzz::textOf(data, size));
  misc->Eval(Value(script), Value(root));
  // A list of statements too.
  misc->Eval(Value(platform::makeList({Value(script), Value(script)})), Value(root));
  root->erase("self");
  int turns = 0;
  rt.loop().pumpUntil([&] { return ++turns > 5; }, 1000);
  return 0;
}
