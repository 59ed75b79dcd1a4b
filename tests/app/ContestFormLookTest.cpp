// The new-profile form as a user sees it at each size: every label whole, the rules' last
// line not cut, and on a tablet the whole rules above the boxes.
#include <gtest/gtest.h>

#include <utility>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVStep.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/Stage.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"
#include "support/StepSession.h"

namespace {

using orv::ORVStep;

class ContestFormLookTest : public app_test::StepSession,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  static platform::TextField* field(std::initializer_list<const char*> path) {
    return dynamic_cast<platform::TextField*>(orv::clipAt(ORVStep::logSub(), path));
  }
  static platform::Rect bounds(platform::DisplayObject* d) {
    return d->getBounds(&platform::Stage::current());
  }
};

TEST_P(ContestFormLookTest, LabelsAreWholeAndTheRulesLastLineIsNotCut) {
  startGuide(GetParam().first, GetParam().second);
  installCircuit("vieilleville");
  openCircuit("vieilleville");
  answerAlerts();
  openForm();
  constexpr double gutters = 2 * platform::TextLayout::kGutter;
  for (const char* box : {"_ButtonAccept", "_ButtonNewsletter"}) {
    auto* label = field({"_Buttons", box, "_Text"});
    ASSERT_TRUE(label) << box;
    EXPECT_LE(label->box().textWidth() + gutters, label->width() / label->scaleX()) << box;
    EXPECT_LE(bounds(label).x + bounds(label).width, GetParam().first + 0.5) << box;
  }
  auto* rules = field({"_Inputs", "_Rules", "_Text"});
  ASSERT_TRUE(rules);
  EXPECT_GE(rules->height(), rules->box().textHeight() + gutters) << "its last line shows whole";
  if (GetParam().first >= 700) {
    auto* note = orv::clipAt(ORVStep::logSub(), {"_Buttons", "_Text"});
    EXPECT_LE(bounds(rules).y + bounds(rules).height, bounds(note).y) << "the rules end above";
  }
}

// A small phone, a phone and a tablet (width, height).
INSTANTIATE_TEST_SUITE_P(ThreeSizes, ContestFormLookTest,
                         ::testing::Values(std::pair{320, 568}, std::pair{375, 667},
                                           std::pair{768, 1024}));

}  // namespace
