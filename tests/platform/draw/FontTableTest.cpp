/*
 * Feeds a table of font names to FontTable::face and checks the family constant and the bold and
 * italic flags that come back. The names vary in padding and quotes, in a comma list whose first
 * entry is unknown, and in style words inside the name; an empty or unrecognised name is expected
 * to give the plain sans face.
 */
#include <gtest/gtest.h>

#include "platform/text/FontTable.h"

using namespace platform;

TEST(FontTableTest, NamesMapToDejaVuFacesInOneTable) {
  struct Case {
    const char* name;
    const char* family;
    bool bold, italic;
  };
  const std::vector<Case> cases = {
      {"Arial", FontTable::kSans, false, false},
      {"  'Helvetica Neue' ", FontTable::kSans, false, false},
      {"Times New Roman", FontTable::kSerif, false, false},
      {"Georgia", FontTable::kSerif, false, false},
      {"Courier New", FontTable::kMono, false, false},
      {"_typewriter", FontTable::kMono, false, false},
      {"Unknown Font, Georgia", FontTable::kSerif, false, false},
      {"Gotham Bold", FontTable::kSans, true, false},
      {"Arial Black", FontTable::kSans, true, false},
      {"Minion Pro Italic", FontTable::kSerif, false, true},
      {"Fira Mono", FontTable::kMono, false, false},
      {"Source Sans Pro", FontTable::kSans, false, false},
      {"", FontTable::kSans, false, false},
      {"Wingdings", FontTable::kSans, false, false},
  };
  for (const auto& c : cases) {
    const FontTable::Face f = FontTable::face(c.name);
    // Compares the characters, so the family need not be the same pointer as the constant.
    EXPECT_STREQ(f.family, c.family) << c.name;
    EXPECT_EQ(f.bold, c.bold) << c.name;
    EXPECT_EQ(f.italic, c.italic) << c.name;
  }
}
