#pragma once
// A toolkit object on a test runtime, and helpers to call it by name and to read values.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kaLIpe/VodedI/MiscTools.h"
#include "support/TestRuntime.h"

namespace kaLIpe_test {

// A readable form of a value for comparisons: texts quoted, lists in brackets, records in
// braces with their keys in order.
std::string describe(const platform::Value& v);

// A function that notes each call as the describe() forms of its arguments, each followed
// by a blank.
platform::Value argumentRecorder(std::vector<std::string>& calls);

// An object that carries no members and has no root or stage to ask.
class SealedRoot : public platform::Object {
  PLATFORM_OBJECT(SealedRoot)
};

// One call by name and the describe() form of its answer.
struct CallCase {
  const char* op;
  platform::Args args;
  std::string expected;
};

class ToolkitTest : public testing_support::RuntimeTest {
 protected:
  ToolkitTest() : misc(kaLIpe::MiscTools::create()) {}

  // Calls an operation by one of its names.
  platform::Value call(std::string_view name, const platform::Args& args = {}) {
    return misc->callMethod(name, args);
  }
  // Runs each call and compares its answer.
  void check(const std::vector<CallCase>& cases) {
    for (const auto& c : cases) {
      std::string args;
      for (const auto& a : c.args) args += describe(a) + " ";
      EXPECT_EQ(describe(call(c.op, c.args)), c.expected) << c.op << " " << args;
    }
  }

  std::shared_ptr<kaLIpe::MiscTools> misc;
};

// A frame error block: the rule, the two head lines, the given lines, the rule.
std::vector<std::string> errorBlock(const std::string& cls, const std::string& op,
                                    const std::vector<std::string>& lines,
                                    const std::string& reporter = "MiscTools");

}  // namespace kaLIpe_test
