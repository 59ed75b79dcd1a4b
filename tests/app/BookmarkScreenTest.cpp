// Bookmarks on the real guide and the demo board: the store (one record per page, stored
// after every change), bookmarks kept across a restart, the list in one column on a phone
// and two on a tablet, a tap reopening the page, the delete mode after a still press, the
// deletion of one bookmark and of a circuit's bookmarks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/Json.h"
#include "support/ScreensTest.h"

namespace {

using orv::ORVBookmark;
using orv::ORVCore;
using platform::Value;

// Runs the bookmarks on a started guide. The list is looked at from two sides: records() reads the
// one in memory, stored() the saved variable, so a test can tell a change from its saving. The
// helpers taking an index read the lines of the bookmark screen, so tests open that screen before
// using them.
class BookmarkScreenTest : public app_test::ScreensTest {
 protected:
  // Looked up and cast at each call, so a test reads the delete mode from the scene as it is now.
  std::shared_ptr<ORVBookmark> screen() {
    return std::dynamic_pointer_cast<ORVBookmark>(ORVCore::sceneBookmark());
  }
  // The step screen shows the page and the footer's bookmark action is pressed.
  void bookmarkPage(const std::string& way, const std::string& step, int page) {
    // bookmark() is given no page and goes by the one that is open, so the page is opened first
    // and frames pass before the action.
    orv::ORVInterfaces::openPageByTarget(way, step, page, false);
    settle(40);
    orv::ORVInterfaces::bookmark();
  }
  // An untouched or cleared variable reads "null" and an emptied list "[]", which lets a test tell
  // "never stored" from "stored with nothing in it".
  std::string stored() {
    return platform::Json::stringify(ORVCore::Web()->GetShareVar("listBookmark"));
  }
  // "way step page" of the records, in order.
  static std::vector<std::string> records() {
    std::vector<std::string> all;
    for (const Value& r : kaLIpe::itemsOf(ORVBookmark::listBookmark()))
      all.push_back(kaLIpe::textOf(r.get("way")) + " " + kaLIpe::textOf(r.get("step")) + " " +
                    kaLIpe::textOf(r.get("page")));
    return all;
  }
  platform::DisplayObject* line(std::size_t i) {
    // The index is a place in the list, not a fixed line: after a deletion the same index gives
    // the line that moved up.
    return kaLIpe::displayOf(ORVBookmark::listStep().at(i));
  }
  platform::DisplayObject* part(std::size_t i, const char* name) {
    return line(i)->asContainer()->getChildByName(name).get();
  }
  // Walks down from the line, one child per name, outermost first: {"_Type", "_Text"} is the field
  // _Text inside _Type. The last name must be a text field, since the result of the cast is used
  // directly.
  std::string text(std::size_t i, std::initializer_list<const char*> names) {
    platform::DisplayObject* at = line(i);
    for (const char* n : names) at = at->asContainer()->getChildByName(n).get();
    return dynamic_cast<platform::TextField*>(at)->text();
  }
  // The look is the frame label of the line's background, "A" or "B".
  std::string look(std::size_t i) {
    return dynamic_cast<platform::MovieClip*>(part(i, "_Back"))->currentLabel();
  }
};

TEST_F(BookmarkScreenTest, TheStoreKeepsOneRecordPerPageAndStoresAfterEveryChange) {
  startGuide("fr");
  auto* web = ORVCore::Web().get();
  ORVBookmark::addBookmark("remparts", "s1", 1, "ways/remparts/image/a.jpg");
  // Clearing the saved variable makes the next check meaningful: whatever stored() then shows was
  // written by the second call.
  web->SetShareVar("listBookmark", Value());
  // Same way, step and page, but another image and a filled param, so the saved text shows which
  // of the two records was kept.
  ORVBookmark::addBookmark("remparts", "s1", 1, "other",
                           Value(platform::makeRecord({{"way", "x"}})));
  EXPECT_EQ(records(), std::vector<std::string>{"remparts s1 1"}) << "the same page once";
  EXPECT_EQ(stored(),
            "[{\"way\":\"remparts\",\"step\":\"s1\",\"page\":1,\"image\":"
            "\"ways/remparts/image/a.jpg\",\"param\":{}}]")
      << "stored again all the same, the first record kept";
  // The answer is a place in the list, or -1 when there is none. The page number counts: s1 is
  // bookmarked at page 1, not at page 2.
  EXPECT_EQ(ORVBookmark::isBookmarked("remparts", "s1", 2), -1) << "another page";
  ORVBookmark::addBookmark("vieilleville", "s2", 2);
  ORVBookmark::addBookmark("remparts", "s3", 1);
  ORVBookmark::addBookmark("vieilleville", "s4", 1);
  // The list now holds remparts s1, vieilleville s2, remparts s3 and vieilleville s4, so the
  // second record is at index 1.
  EXPECT_EQ(ORVBookmark::isBookmarked("vieilleville", "s2", 2), 1);

  // Cleared again: without a new save by the removal, stored() would still give "null".
  web->SetShareVar("listBookmark", Value());
  ORVBookmark::removeBookmark("rives", "s1", 1);
  EXPECT_NE(stored(), "null") << "a removal that finds nothing stores too";
  // The two remparts records are at indexes 0 and 2, not side by side; both must go and the others
  // keep their order.
  ORVBookmark::removeAllBookmark("remparts");
  EXPECT_EQ(records(), (std::vector<std::string>{"vieilleville s2 2", "vieilleville s4 1"}));
  // Without a circuit the whole list goes, and an empty list is saved rather than nothing.
  ORVBookmark::removeAllBookmark();
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(stored(), "[]");
}

TEST_F(BookmarkScreenTest, BookmarksComeBackAfterARestartAndReopenTheirPage) {
  startGuide("fr", {"remparts", "vieilleville"});
  bookmarkPage("remparts", "s2", 2);
  bookmarkPage("vieilleville", "s4", 1);
  ASSERT_EQ(records(), (std::vector<std::string>{"remparts s2 2", "vieilleville s4 1"}));

  // The second start names no circuits and adds no bookmarks, so the records can only come from
  // the kept storage.
  restartKeepingStorage();
  startGuide("fr");
  EXPECT_EQ(records(), (std::vector<std::string>{"remparts s2 2", "vieilleville s4 1"}));
  openScreen("bookmark");
  ASSERT_EQ(ORVBookmark::listStep().size(), 2u);
  EXPECT_EQ(text(0, {"_WayText"}), "Les remparts");
  EXPECT_EQ(text(0, {"_Type", "_Text"}), "Le dernier guetteur");
  EXPECT_EQ(look(0), "A");
  EXPECT_EQ(look(1), "B");
  EXPECT_GT(line(1)->y(), line(0)->y()) << "one column on a phone";

  // The second line is tapped, not the first, so that the way, step and page checked below show
  // that the line's own record was used.
  tap(line(1));
  EXPECT_EQ(currentScene(), "step");
  auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  EXPECT_EQ(kaLIpe::textOf(step->actualWay.get("id")), "vieilleville");
  EXPECT_EQ(kaLIpe::textOf(step->actualStepData.get("id")), "s4");
  EXPECT_EQ(step->actualNumero, 1);
  tapReturn();
  EXPECT_EQ(currentScene(), "bookmark") << "the header's return comes back to the bookmarks";
}

TEST_F(BookmarkScreenTest, AStillPressTurnsOnTheDeleteModeAndATapOnDeleteRemovesOne) {
  // At this width the lines stand two per row: 0 and 1 on the first row, 2 alone on the second,
  // which leaves free ground at its right.
  startGuide("fr", {"remparts"}, 768, 1024);
  for (const char* s : {"s1", "s2", "s3"}) bookmarkPage("remparts", s, 1);
  openScreen("bookmark");
  ASSERT_EQ(ORVBookmark::listStep().size(), 3u);

  // A still press on the ground under the lines.
  const platform::Rect below = line(2)->getBounds(&platform::Stage::current());
  // One and a half widths from the left edge of the third line is the middle of the empty second
  // column: for a line of width w at x = 0 that is 1.5 w. Half the height keeps the press level
  // with the line.
  pressAt(below.x + below.width * 1.5, below.y + below.height / 2, 29);
  EXPECT_FALSE(screen()->isDeleteMode) << "29 frames are not enough";
  // The same point, one frame longer: 30 frames is the first length that counts as a still press.
  pressAt(below.x + below.width * 1.5, below.y + below.height / 2, 30);
  EXPECT_TRUE(screen()->isDeleteMode);
  EXPECT_TRUE(part(0, "_ButtonDelete")->visible());
  // Held on a line, the press that turns the mode on does nothing more.
  tap(part(1, "_Background"));
  // The mode has to be off here, otherwise the press below would not show that it can be turned on
  // from a line.
  ASSERT_FALSE(screen()->isDeleteMode);
  // The release after this press must not count as a tap, which would open the page or end the
  // mode at once; hence the checks on the mode, the scene and the records.
  press(part(1, "_Background"), 30);
  EXPECT_TRUE(screen()->isDeleteMode);
  EXPECT_EQ(currentScene(), "bookmark");
  EXPECT_EQ(records().size(), 3u);

  tap(part(1, "_Background"));
  EXPECT_EQ(currentScene(), "bookmark") << "in delete mode a line opens nothing";
  EXPECT_FALSE(screen()->isDeleteMode) << "a tap ends the delete mode";
  press(part(1, "_Background"), 30);
  ASSERT_TRUE(screen()->isDeleteMode);
  // Noted before the deletion, because index 1 means another line afterwards.
  const double secondX = line(1)->x(), secondY = line(1)->y();
  ASSERT_GT(secondX, 0) << "two per row on a tablet";
  ASSERT_EQ(look(2), "B") << "the third line, first of the second row";
  // Index 1 is step s2, so s1 and s3 remain and s3 moves from index 2 to index 1.
  tap(part(1, "_ButtonDelete"));
  EXPECT_EQ(records(), (std::vector<std::string>{"remparts s1 1", "remparts s3 1"}));
  ASSERT_EQ(ORVBookmark::listStep().size(), 2u);
  EXPECT_EQ(line(1)->x(), secondX) << "the third line takes the second place";
  EXPECT_EQ(line(1)->y(), secondY);
  EXPECT_EQ(look(1), "B") << "and keeps its look";
  // A deletion ends the delete mode too, and the delete buttons of the remaining lines are hidden
  // again.
  EXPECT_FALSE(screen()->isDeleteMode);
  EXPECT_FALSE(part(0, "_ButtonDelete")->visible());
}

TEST_F(BookmarkScreenTest, TextsAreCutAtThirtyCharacters) {
  startGuide("fr");
  // The cut starts at 30 characters, not above it: 29 are shown as they are, 30 get the dots
  // although no letter is lost, and 31 lose one letter and get the dots.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(29, 'a'), std::string(29, 'a')},
      {std::string(30, 'b'), std::string(30, 'b') + "..."},
      {std::string(31, 'c'), std::string(30, 'c') + "..."},
  };
  // The title also serves as the step, which makes each record a different page; with one step for
  // all, only the first would be kept. The line shows the texts given in the last argument.
  for (const auto& [title, shown] : cases)
    ORVBookmark::addBookmark("w", title, 1, "",
                             Value(platform::makeRecord({{"way", title}, {"title", title}})));
  openScreen("bookmark");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(text(i, {"_WayText"}), cases[i].second) << i;
    EXPECT_EQ(text(i, {"_Type", "_Text"}), cases[i].second) << i;
  }
}

// In a guide shipped with bookmarks on, the home list's bookmarks line opens the bookmarks:
// it is no circuit to download.
TEST_F(BookmarkScreenTest, TheHomeLineOpensTheBookmarks) {
  // The switch is changed in a copy of the package, and before startGuide, so that the guide
  // starts with the changed data.
  copyPackage();
  std::ifstream in(packageFile("ORV/data/build/data.xml"));
  std::string data((std::istreambuf_iterator<char>(in)), {});
  const auto at = data.find("hasBookmark=\"0\"");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of hasBookmark="0" with its quotes, so exactly the attribute is replaced.
  data.replace(at, 15, "hasBookmark=\"1\"");
  writePackageFile("ORV/data/build/data.xml", data);
  startGuide("fr");
  auto home = std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
  ASSERT_FALSE(home->lineBookmark.isNothing());
  // A line taken for a circuit could ask about a download. Comparing the number of alerts before
  // and after the tap shows that none came up, whatever was shown at the start.
  const auto before = guide().alerts().shown().size();
  tap(orv::clipAt(home->lineBookmark, {"_Scroll", "_Back"}));
  EXPECT_EQ(guide().alerts().shown().size(), before) << lastAlert();
  EXPECT_EQ(currentScene(), "bookmark");
}

// The parameter is the screen's width and height.
class BookmarkPictures : public BookmarkScreenTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BookmarkPictures, TheListOnAPhoneAndATablet) {
  const auto [width, height] = GetParam();
  startGuide("fr", {"remparts", "vieilleville"}, width, height);
  bookmarkPage("remparts", "s1", 2);
  bookmarkPage("remparts", "s4", 1);
  bookmarkPage("vieilleville", "s2", 1);
  bookmarkPage("vieilleville", "s4", 2);
  bookmarkPage("vieilleville", "s5", 1);
  openScreen("bookmark");
  ASSERT_EQ(ORVBookmark::listStep().size(), 5u);
  // 700 lies between the two widths tried, 375 and 768, so these position checks run for the
  // tablet only.
  if (width > 700) {
    // Two per row, in a checkerboard; the fifth alone on the left of the third row.
    EXPECT_EQ(line(1)->y(), line(0)->y());
    EXPECT_GT(line(1)->x(), 0);
    EXPECT_EQ(line(4)->x(), 0);
    EXPECT_EQ(look(0), "A");
    EXPECT_EQ(look(1), "B");
    EXPECT_EQ(look(2), "B");
    EXPECT_EQ(look(3), "A");
  }
  matchesPicture("bookmark");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BookmarkPictures,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace
