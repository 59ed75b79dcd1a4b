/*
 * Checks how the display tree keeps its order and its links while elements are added, moved and
 * removed. It covers child indexes, the events sent on joining or leaving the stage, and how an
 * element finds its root and stage. It also compares direct calls with access by name, which
 * reports misuse by throwing.
 */
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "platform/value/ScriptError.h"

using namespace platform;
using namespace display_test;

class DisplayTreeTest : public DisplayTest {};

TEST_F(DisplayTreeTest, ChildrenKeepIndexOrderAndReparentingLeavesTheOldParent) {
  auto a = sprite("a"), b = sprite("b");
  auto c1 = sprite("c1"), c2 = sprite("c2"), c3 = sprite("c3");
  a->addChild(c1);
  a->addChild(c2);
  // Inserting at 0 pushes the others back, giving c3, c1, c2.
  a->addChildAt(c3, 0);
  ASSERT_EQ(a->numChildren(), 3);
  EXPECT_EQ(a->getChildAt(0), c3);
  EXPECT_EQ(a->getChildAt(2), c2);
  EXPECT_EQ(a->getChildByName("c1"), c1);
  b->addChild(c1);
  EXPECT_EQ(a->numChildren(), 2);
  EXPECT_EQ(c1->parent(), b.get());
  // Once c1 has moved to b, the list is c3, c2. The swap makes it c2, c3, and setting c2 to index
  // 1 restores the first order.
  EXPECT_TRUE(a->swapChildren(c3.get(), c2.get()));
  EXPECT_EQ(a->getChildIndex(c2.get()), 0);
  EXPECT_TRUE(a->setChildIndex(c2.get(), 1));
  EXPECT_EQ(a->getChildAt(1), c2);
  a->addChild(b);
  // The search goes below direct children: c1 is in b, which is in a.
  EXPECT_TRUE(a->contains(c1.get()));
  EXPECT_FALSE(b->contains(a.get()));
  // An ancestor cannot become a child.
  EXPECT_EQ(b->addChild(a), nullptr);
  // A refused add leaves the tree alone, answers null and writes one trace line.
  EXPECT_EQ(traces().size(), 1u);
}

TEST_F(DisplayTreeTest, AddedAndStageEventsRunInOrder) {
  std::vector<std::string> log;
  auto outer = sprite("outer"), inner = sprite("inner");
  // The inner sprite joins before any listener is attached, so its own "added" is not in the log.
  // On the stage it then gets addedToStage without a new "added".
  outer->addChild(inner);
  for (auto* d : {outer.get(), inner.get()}) {
    for (const char* type :
         {events::kAdded, events::kAddedToStage, events::kRemoved, events::kRemovedFromStage})
      d->addEventListener(type, recorder(log, d->name() + ":" + type));
  }
  stage().addChild(outer);
  EXPECT_EQ(log,
            (std::vector<std::string>{"outer:added", "outer:addedToStage", "inner:addedToStage"}));
  log.clear();
  stage().removeChild(outer);
  EXPECT_EQ(log, (std::vector<std::string>{"outer:removed", "outer:removedFromStage",
                                           "inner:removedFromStage"}));
  EXPECT_EQ(outer->stage(), nullptr);
  log.clear();
  // "added" bubbles: the outer sees the inner's arrival.
  auto third = sprite("third");
  inner->addChild(third);
  EXPECT_EQ(log, (std::vector<std::string>{"inner:added", "outer:added"}));
}

TEST_F(DisplayTreeTest, ByNameOperationsRaiseTheRuntimeErrors) {
  auto a = sprite("a"), b = sprite("b");
  // Here b is not a child of a, and in the next line a is still empty, so index 0 is out of range.
  EXPECT_THROW(a->callMethod("removeChild", {Value(b)}), ScriptError);
  EXPECT_THROW(a->callMethod("getChildAt", {Value(0)}), ScriptError);
  a->callMethod("addChild", {Value(b)});
  EXPECT_EQ(a->get("numChildren").toNumber(), 1);
  a->set("x", Value(12.5));
  a->set("alpha", Value(0.5));
  a->set("visible", Value(false));
  EXPECT_EQ(a->x(), 12.5);
  EXPECT_EQ(a->alpha(), 0.5);
  EXPECT_FALSE(a->visible());
  // The stage refuses members it does not know, while a sprite accepts foo as a new one.
  EXPECT_FALSE(stage().canCarryMembers());
  EXPECT_THROW(stage().set("foo", Value(1)), ScriptError);
  a->set("foo", Value(1));
  EXPECT_EQ(a->get("foo").toNumber(), 1);
}

TEST_F(DisplayTreeTest, RootAndStageFollowTheTree) {
  auto root = clip("root");
  root->setIsRoot(true);
  auto child = sprite("child");
  root->addChild(child);
  EXPECT_EQ(child->root(), root.get());
  EXPECT_EQ(child->stage(), nullptr);
  stage().addChild(root);
  EXPECT_EQ(child->stage(), &stage());
  auto loose = sprite("loose");
  stage().addChild(loose);
  // With no marked root above it, an element on the stage answers the stage itself.
  EXPECT_EQ(loose->root(), &stage());
}
