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

// A display element stand-in: `root` and `stage` properties, members at run time.
class FakeClip : public platform::Object {
  PLATFORM_OBJECT(FakeClip)
 public:
  platform::Value root = platform::Value::null();
  platform::Value stage = platform::Value::null();
  std::string toText() const override { return "[object FakeClip]"; }
};

// A root that carries no members (as the application's main object).
class SealedRoot : public platform::Object {
  PLATFORM_OBJECT(SealedRoot)
};

// An object with a writable `text` property, as a text field.
class FakeTextField : public platform::Object {
  PLATFORM_OBJECT(FakeTextField)
 public:
  std::string text;
};

class ToolkitTest : public testing_support::RuntimeTest {
 protected:
  ToolkitTest() : misc(kaLIpe::MiscTools::create()) {}

  // Calls an operation by one of its names.
  platform::Value call(std::string_view name, const platform::Args& args = {}) {
    return misc->callMethod(name, args);
  }

  std::shared_ptr<kaLIpe::MiscTools> misc;
};

// A frame error block: the rule, the two head lines, the given lines, the rule.
std::vector<std::string> errorBlock(const std::string& cls, const std::string& op,
                                    const std::vector<std::string>& lines,
                                    const std::string& reporter = "MiscTools");

}  // namespace kaLIpe_test
