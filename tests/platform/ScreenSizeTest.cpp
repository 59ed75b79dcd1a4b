/*
 * Checks how command-line words set a screen size: a table of good and bad options goes through
 * takeOption, then a word it doesn't know.
 */
#include <gtest/gtest.h>

#include "platform/host/ScreenSize.h"

using platform::ScreenSize;

TEST(ScreenSizeTest, OptionsGiveADeviceOrASize) {
  struct Case {
    std::vector<std::string> args;
    ScreenSize size;
    std::string error;
  };
  // A bad value leaves the caller's size alone: the failing rows expect the 1 by 1 that the loop
  // starts with.
  const Case cases[] = {
      {{"--device", "phone"}, {375, 667}, ""},
      {{"--device", "tablet"}, {768, 1024}, ""},
      {{"--size", "1024x768"}, {1024, 768}, ""},
      {{"--size", "8191x1"}, {8191, 1}, ""},
      {{"--device", "watch"}, {1, 1}, "--device takes phone or tablet, not watch"},
      {{"--size", "0x100"}, {1, 1}, "--size takes WxH, e.g. 375x667, not 0x100"},
      {{"--size", "8192x100"}, {1, 1}, "--size takes WxH, e.g. 375x667, not 8192x100"},
      {{"--size", "300 x200"}, {1, 1}, "--size takes WxH, e.g. 375x667, not 300 x200"},
      {{"--size", "300x"}, {1, 1}, "--size takes WxH, e.g. 375x667, not 300x"},
      {{"--size"}, {1, 1}, "--size needs a value"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("guide")};
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    ScreenSize size{1, 1};
    std::string error;
    int i = 1;
    // True means the option was recognised, even when its value is bad; the fault is reported
    // through error.
    EXPECT_TRUE(size.takeOption(static_cast<int>(argv.size()), argv.data(), i, error));
    EXPECT_EQ(error, c.error) << c.args.back();
    EXPECT_EQ(size, c.size) << c.args.back();
    // i ends on the last word used: 2 with a value, 1 for a lone "--size".
    EXPECT_EQ(i, static_cast<int>(c.args.size())) << "moved past the value";
  }
  std::vector<char*> other{const_cast<char*>("guide"), const_cast<char*>("--frames")};
  ScreenSize size;
  std::string error;
  int i = 1;
  // An unknown word is left for others to read.
  EXPECT_FALSE(size.takeOption(2, other.data(), i, error));
  EXPECT_EQ(i, 1);
}
