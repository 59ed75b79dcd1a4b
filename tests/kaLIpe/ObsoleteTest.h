#pragma once
// A toolkit object linked to the stage with its legacy layer, helpers to call the layer's
// former operations by name and read their use counts, and a table form that runs a former
// operation and its replacement on the same input.

#include <memory>
#include <string>
#include <vector>

#include "LinkedToolkitTest.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"

namespace kaLIpe_test {

// A former operation on the layer and its replacement on the toolkit, each with its answer
// in the describe() form.
struct ReplacementCase {
  const char* former;
  platform::Args formerArgs;
  std::string formerAnswer;
  const char* replacement;
  platform::Args replacementArgs;
  std::string replacementAnswer;
};

class ObsoleteTest : public LinkedToolkitTest {
 protected:
  ObsoleteTest() : layer(misc->Obsolete) {}

  platform::Value old(std::string_view name, const platform::Args& args = {}) {
    return layer->callMethod(name, args);
  }
  // Uses counted with the owner under a former name (0 when none).
  double uses(const std::string& name) const {
    const platform::Value v = misc->ObsoletesFunctions->at(name);
    return v.isNumber() ? v.asNumber() : 0;
  }
  // The framed block of a former operation.
  std::vector<std::string> oldBlock(const std::string& op, const std::vector<std::string>& lines) {
    return errorBlock("WorldTools", op, lines, "MiscTools_Obsolete");
  }
  void checkReplacements(const std::vector<ReplacementCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.former);
      EXPECT_EQ(describe(old(c.former, c.formerArgs)), c.formerAnswer);
      EXPECT_EQ(describe(call(c.replacement, c.replacementArgs)), c.replacementAnswer);
    }
  }
  // A clip shown in the root and held by it under its name.
  std::shared_ptr<platform::MovieClip> shownClip(
      const std::string& name, const std::shared_ptr<platform::MovieClip>& in = {}) {
    auto clip = std::make_shared<platform::MovieClip>();
    clip->setName(name);
    auto parent = in ? in : root;
    parent->addChild(clip);
    parent->set(name, platform::Value(clip));
    return clip;
  }

  std::shared_ptr<kaLIpe::MiscTools_Obsolete> layer;
};

}  // namespace kaLIpe_test
