/*
 * Checks the guide's layout constants and the few values that data files may change. The layout
 * tests write a screen width into ORVCore's shared screen record and then ask for a value by name,
 * so the width must be set before each lookup. The limit found this way is also fed to the popup
 * text cutter, to test the two together. Application name and bookmark flag are shared, writable
 * values; the last test shows that a restart of the runtime brings them back to their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "support/TestRuntime.h"

using orv::Constants;
using orv::ORVCore;

namespace {

class ConstantsTest : public testing_support::RuntimeTest {
 protected:
  // Replaces the whole screen record, so the width is the only metric known afterwards.
  void screenOf(double inchesWide) {
    ORVCore::screen() = platform::makeRecord({{"inchesWide", inchesWide}});
  }
  // Reads the screen again at each call, so it follows the latest screenOf().
  double factor(const char* name) { return Constants::layout(name, ORVCore::isPad()); }
};

TEST_F(ConstantsTest, ScreenWidthChoosesTheTabletOrPhoneValueOfEveryPair) {
  struct Case {
    double inches;
    const char* name;
    double expected;
  };
  // The border lies at 4 inches, which still counts as a phone: DESIGN_FOOTER_SIZE is 1.5 at 4 and
  // 0.87 at 4.01.
  const std::vector<Case> cases = {
      {4, "DESIGN_FOOTER_SIZE", 1.5},           {4, "DESIGN_FOOTER_COMBO_SIZE", 3},
      {4, "DESIGN_HEADER_SIZE", 2.45},          {4, "DESIGN_HOME_PICTO_SIZE", 0.42},
      {4, "DESIGN_SEARCH_LINE_TEXT_MAX", 100},  {3.2, "DESIGN_MAP_PLAN_MARK_BUMP", 30},
      {4.01, "DESIGN_FOOTER_SIZE", 0.87},       {4.01, "DESIGN_FOOTER_COMBO_SIZE", 1.5},
      {7, "DESIGN_WAY_LINE_SIZE", 0.975},       {7, "DESIGN_HOME_IMAGE_SIZE", 2},
      {7, "DESIGN_SPLASH_LOGO_POSITION", -150},
  };
  for (const Case& c : cases) {
    screenOf(c.inches);
    EXPECT_EQ(factor(c.name), c.expected) << c.name << " at " << c.inches << " inches";
  }
  // No metrics yet: a phone.
  ORVCore::screen() = nullptr;
  EXPECT_EQ(factor("DESIGN_FOOTER_SIZE"), Constants::DESIGN_FOOTER_SIZE_PHONE);
  // A name that is only the beginning of a pair's name matches nothing and gives NaN. NaN equals
  // nothing, itself included, so it needs isnan.
  EXPECT_TRUE(std::isnan(Constants::layout("DESIGN_FOOTER", true)));
}

TEST_F(ConstantsTest, EveryPairByNameMatchesItsConstants) {
  const std::vector<std::string> names = Constants::layoutNames();
  // Adding or removing a pair changes this count, and the first and last names below pin the
  // table's order.
  ASSERT_EQ(names.size(), 42u);
  EXPECT_EQ(names.front(), "DESIGN_SPLASH_SIZE");
  EXPECT_EQ(names.back(), "DESIGN_MAP_PLAN_MARK_BUMP");
  EXPECT_EQ(Constants::layout("DESIGN_PAGE_TEXT_FONT_SIZE", false),
            Constants::DESIGN_PAGE_TEXT_FONT_SIZE_PHONE);
  // The comparison above would still pass if the constant itself changed; this one fixes its
  // value.
  EXPECT_EQ(Constants::DESIGN_PAGE_TEXT_FONT_SIZE_PHONE, 2.5);
  EXPECT_EQ(Constants::layout("DESIGN_LOG_BUTTON_SHIFT", true), 30);
}

// The limit is 60 characters on a phone and 300 on a tablet. A text of exactly 60 already gets the
// dots, though nothing is lost from it, while 59 stay as they are. The dots come on top of the
// limit, so a cut phone text has 63 characters.
TEST_F(ConstantsTest, StepPopupTextIsCutAtTheScreensLimit) {
  auto misc = kaLIpe::MiscTools::create();
  const std::string sixty(60, 'a');
  const std::string longer = sixty + "bcd";
  struct Case {
    double inches;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {4, sixty, sixty + "..."},
      {4, longer, sixty + "..."},
      {4, std::string(59, 'z'), std::string(59, 'z')},
      {8, longer, longer},
      {8, std::string(301, 'x'), std::string(300, 'x') + "..."},
  };
  for (const Case& c : cases) {
    screenOf(c.inches);
    EXPECT_EQ(misc->PopAfter(c.text, factor("DESIGN_FOOTER_STEP_TEXT_MAX")), c.expected)
        << c.text.size() << " characters at " << c.inches << " inches";
  }
}

TEST_F(ConstantsTest, NameAndBookmarksFromTheDataFiles) {
  struct Case {
    platform::Value given;
    std::string name;
  };
  const std::vector<Case> names = {
      {platform::Value(), "Orvalis"}, {"", "Orvalis"}, {"Circuits de Metz", "Circuits de Metz"}};
  for (const Case& c : names) {
    // Set again for each case, because an undefined or empty name must leave the current one in
    // place.
    Constants::APPLICATION_NAME() = "Orvalis";
    Constants::applyApplicationName(c.given);
    EXPECT_EQ(Constants::APPLICATION_NAME(), c.name);
  }
  struct Flag {
    platform::Value given;
    bool on;
  };
  // Of these values only 1, as number or text, turns bookmarks on; "2" does not, so this is no
  // test for a non-empty or non-zero value.
  const std::vector<Flag> flags = {{platform::Value(), false},
                                   {"0", false},
                                   {0, false},
                                   {"", false},
                                   {"1", true},
                                   {1, true},
                                   {"2", false}};
  for (const Flag& f : flags) {
    Constants::applyHasBookmark(f.given);
    EXPECT_EQ(Constants::HAS_BOOKMARK(), f.on) << f.given.toText();
  }
}

TEST_F(ConstantsTest, ChangingValuesStartFromTheTableAtEachRun) {
  EXPECT_EQ(Constants::APPLICATION_NAME(), "Orvalis");
  EXPECT_FALSE(Constants::HAS_BOOKMARK());
  Constants::APPLICATION_NAME() = "Circuits";
  Constants::HAS_BOOKMARK() = true;
  restart();
  EXPECT_EQ(Constants::APPLICATION_NAME(), "Orvalis");
  EXPECT_FALSE(Constants::HAS_BOOKMARK());
  EXPECT_EQ(Constants::DESIGN_BACKGROUND_COLOR, 0xA6A6A5u);
  EXPECT_STREQ(Constants::ZIP_WAY, "ways/");
  EXPECT_STREQ(Constants::ZIP_BUILD_WAY, "build/way.xml");
}

}  // namespace
