// Paths a user takes across the screens of the real guide on the demo board, in the user's
// order: circuits downloaded from their lines on home, opened, their steps tapped, the
// footer's menus and the search, the plans and their previews; what each screen shows at
// the end of the path.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/SearchState.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/HomeSession.h"

using kaLIpe::readMember;
using kaLIpe::textOf;
using orv::ORVCore;
using platform::DisplayObject;
using platform::Value;

namespace {

class UserPathsTest : public app_test::HomeSession {
 protected:
  // Home in that language, its advert closed and the first start's offer declined, then
  // the circuits downloaded from their lines.
  void startWith(const std::vector<std::string>& circuits, const std::string& language = "fr",
                 int width = 375, int height = 667) {
    startHome(width, height, language);
    ASSERT_TRUE(closePage());
    ASSERT_TRUE(answer("1"));
    for (const std::string& id : circuits) ASSERT_TRUE(download(id)) << id;
  }
  std::string scene() { return core().actualSceneName(); }
  // Frames until nothing slides, nothing loads and input is free.
  void settle() {
    runUntil([&] { return !core().openingUnderWay && !core().isLocked(); }, 300);
    guide().run(20);
  }
  void tapAndSettle(const Value& clip) {
    tap(clip);
    settle();
  }
  static Value display(DisplayObject* d) { return d ? Value(d->shared_from_this()) : Value(); }
  // The circuit's line tapped on home.
  void openCircuit(const std::string& id) {
    ASSERT_EQ(scene(), "home");
    tapAndSettle(line(id));
    ASSERT_NE(scene(), "home") << id;
  }
  static std::shared_ptr<orv::ORVStep> stepScreen() {
    return std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  }
  // The step shown on the step screen, "" on another screen.
  std::string shownStep() {
    return scene() == "step" ? textOf(readMember(stepScreen()->actualStepData, "id")) : "";
  }
  Value stepLine(const std::string& id) {
    for (const Value& l : way()->listStep)
      if (orv::screen::attribute(readMember(l, "data"), "id") == id) return readMember(l, "line");
    return Value();
  }
  static Value footerButton(const char* name) {
    return orv::ORVFooter::listButtonByName()->at(name);
  }
  static Value headerButton(const char* name) {
    return orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", name});
  }
  // A footer button tapped, then a line of the menu it opens.
  void footerMenu(const char* button, int line) {
    tap(footerButton(button));
    guide().run(10);
    const Value entry = orv::clipValueAt(orv::ORVFooter::combo(),
                                         {"_List", ("line" + std::to_string(line)).c_str()});
    ASSERT_TRUE(kaLIpe::displayOf(entry)) << "the footer's menu";
    tapAndSettle(entry);
  }
  void typeText(const std::string& text) {
    guide().host().type(guide().host().frame() + 1, text);
    guide().run(static_cast<int>(text.size()) + 40);
  }
  static Value result(int index) {
    return orv::clipValueAt(orv::SearchState::current().listScroll,
                            {("line" + std::to_string(index)).c_str()});
  }
  // The page text stands at the top of its mask, and stays there.
  ::testing::AssertionResult textAtTop() {
    auto s = stepScreen();
    guide().run(10);
    const DisplayObject* text = orv::clipAt(s->pageText, {"_Text"});
    const DisplayObject* mask = orv::clipAt(s->pageText, {"_Mask"});
    if (!text || !mask) return ::testing::AssertionFailure() << "no page text";
    if (text->y() == mask->y()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the text at " << text->y() << ", its mask at " << mask->y();
  }
  static bool shown(const DisplayObject* d) {
    for (auto* at = d; at; at = at->parent())
      if (!at->visible() || at->alpha() == 0) return false;
    return d && d->stage();
  }
  static DisplayObject* contestZone() {
    return orv::clipAt(orv::ORVHeader::innerHeader(), {"_Game"});
  }
  // The plan's marker of that step, tapped where it stands.
  void tapMarker(const std::string& step) {
    auto* list = dynamic_cast<platform::DisplayObjectContainer*>(
        orv::clipAt(ORVCore::windowPicture(), {"_Image", "list"}));
    ASSERT_TRUE(list) << "no markers";
    for (int i = 0; i < list->numChildren(); ++i) {
      auto marker = list->getChildAt(i);
      if (textOf(readMember(readMember(Value(marker), "data"), "step")) != step) continue;
      tap(Value(marker));
      guide().run(20);
      return;
    }
    ADD_FAILURE() << "no marker of " << step;
  }
  // The error blocks traced since the last look.
  std::vector<std::string> errorsTraced() {
    std::vector<std::string> errors;
    for (const std::string& line : traces())
      if (line.rfind("Erreur dans", 0) == 0 || line.find("compromise") != std::string::npos)
        errors.push_back(line);
    return errors;
  }
};

TEST_F(UserPathsTest, AStepStartsAtTheTopOfItsTextAfterTheFootersMenuLedAway) {
  startWith({"remparts"});
  openCircuit("remparts");
  ASSERT_EQ(shownStep(), "s1") << "its first step opens by itself";
  EXPECT_TRUE(textAtTop());
  // The search by words from the footer's menu, whose line lies over the page's text.
  footerMenu("_search", 0);
  ASSERT_EQ(scene(), "search");
  typeText("couvre");
  ASSERT_TRUE(kaLIpe::displayOf(result(0)));
  tapAndSettle(result(0));
  ASSERT_EQ(shownStep(), "s1");
  EXPECT_TRUE(textAtTop()) << "the result's page";
  // Home, the circuit again, a step from its list.
  tapAndSettle(headerButton("_ButtonHome"));
  openCircuit("remparts");
  ASSERT_EQ(scene(), "way");
  tapAndSettle(stepLine("s2"));
  ASSERT_EQ(shownStep(), "s2");
  EXPECT_TRUE(textAtTop()) << "a step from the list";
}

TEST_F(UserPathsTest, TheSearchByCodeAfterTheClearButtonTakesACodeInCapitals) {
  startWith({"rives"});
  openCircuit("rives");
  ASSERT_EQ(scene(), "way");
  // A search by words, its result, and back.
  footerMenu("_search", 0);
  typeText("moulin");
  ASSERT_TRUE(kaLIpe::displayOf(result(0)));
  tapAndSettle(result(0));
  ASSERT_EQ(scene(), "step");
  tapAndSettle(headerButton("_ButtonReturn"));
  ASSERT_EQ(scene(), "search");
  auto* field = orv::screen::field(orv::clipValueAt(orv::SearchState::current().input, {"_Input"}));
  ASSERT_TRUE(field);
  ASSERT_EQ(field->text(), "moulin") << "back as it was";
  // The search by code from the footer: an empty field, the code's prompt in the panel.
  footerMenu("_search", 1);
  EXPECT_EQ(field->text(), "");
  auto* panel =
      orv::screen::field(orv::clipValueAt(orv::SearchState::current().nothing, {"_Text"}));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->text(), "Code de l'étape");
  // The clear button puts the prompt in the field; a tap on the field takes it away.
  tapAndSettle(orv::clipValueAt(orv::SearchState::current().input, {"_ButtonClose"}));
  EXPECT_EQ(field->text(), "Code de l'étape");
  tapAndSettle(Value(field->shared_from_this()));
  EXPECT_EQ(field->text(), "") << "the prompt gone at the tap";
  typeText("riv3");
  EXPECT_EQ(field->text(), "RIV3");
  ASSERT_TRUE(kaLIpe::displayOf(result(0)));
  EXPECT_EQ(textOf(readMember(readMember(result(0), "data"), "step")), "s3");
}

TEST_F(UserPathsTest, TheSearchLeavesTheContestToTheCircuitAndItsSteps) {
  startWith({"vieilleville"}, "uk");
  openCircuit("vieilleville");
  ASSERT_TRUE(answer("1")) << "free mode";
  settle();
  ASSERT_TRUE(shown(contestZone())) << "the circuit's mode buttons";
  footerMenu("_search", 0);
  ASSERT_EQ(scene(), "search");
  EXPECT_FALSE(shown(contestZone())) << "no mode buttons on the search screen";
  const DisplayObject* input = kaLIpe::displayOf(orv::SearchState::current().input);
  EXPECT_DOUBLE_EQ(input->y(), orv::ORVInterfaces::headerLiteHeight())
      << "the field right under the title";
  // A step of the circuit from the results: its mode buttons as on the circuit screen.
  typeText("market");
  ASSERT_TRUE(kaLIpe::displayOf(result(0)));
  tapAndSettle(result(0));
  ASSERT_EQ(scene(), "step");
  EXPECT_TRUE(shown(contestZone()));
  const DisplayObject* page = orv::clipAt(stepScreen()->pageImage, {});
  EXPECT_DOUBLE_EQ(page->y(), orv::ORVInterfaces::headerRealHeight()) << "the page under them";
}

TEST_F(UserPathsTest, AStepOpenedFromThePlansPreviewHasItsOwnFooter) {
  startWith({"rives"});
  openCircuit("rives");
  tapAndSettle(stepLine("s1"));
  ASSERT_EQ(shownStep(), "s1");
  // The plan from the footer, the mill's marker, the preview's arrow.
  tapAndSettle(footerButton("_map"));
  ASSERT_TRUE(stepScreen()->isPictureShown());
  ASSERT_EQ(orv::ORVFooter::actualFooterName(), "mapUnity");
  traces();
  tapMarker("s3");
  tapAndSettle(orv::clipValueAt(orv::ORVFooter::step(), {"_Arrow"}));
  ASSERT_EQ(shownStep(), "s3");
  EXPECT_FALSE(stepScreen()->isPictureShown());
  EXPECT_TRUE(errorsTraced().empty()) << "the plan and its markers closed";
  EXPECT_EQ(orv::ORVFooter::actualFooterName(), "page_multiple");
  EXPECT_TRUE(shown(kaLIpe::displayOf(footerButton("_search"))));
  auto* counter = orv::screen::field(orv::clipValueAt(footerButton("_page"), {"_Text"}));
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->text(), "Page 1 / 2");
}

}  // namespace
