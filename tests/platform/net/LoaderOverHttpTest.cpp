/*
 * Loads a picture and a missing file through Loader from a running board server, and checks the
 * last event, the decoded content and the requests received. Each case pumps the loop until the
 * loader is idle, because load() only starts the work.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"
#include "platform/graphics/PictureCodec.h"

using namespace platform;
using testing_support::BoardTest;
using testing_support::EventLog;

class LoaderOverHttpTest : public BoardTest {
 protected:
  // Encodes a plain picture in memory, so that the test knows its exact size without a file of its
  // own.
  static std::string png(int w, int h) {
    std::vector<std::uint8_t> out;
    std::string error;
    PictureCodec::encodePng(*BitmapData::create(w, h, true, 0xFF336699u), out, error);
    return std::string(out.begin(), out.end());
  }
};

TEST_F(LoaderOverHttpTest, PicturesLoadFromTheBoardAndFailuresAreIoErrors) {
  // Unequal sides, 12 by 7, would reveal width and height being swapped.
  writeFile(boardDir() / "default/banner.png", png(12, 7));
  server().setFault("/default/missing.png", {.status = 404});
  struct Case {
    std::string path;
    std::string last;
  };
  for (const Case& c : std::vector<Case>{{"/default/banner.png?time=1", "complete"},
                                         {"/default/missing.png", "ioError status 404"}}) {
    auto loader = std::make_shared<Loader>();
    EventLog log(*loader->contentLoaderInfo());
    HttpRequest r;
    r.url = url(c.path);
    r.headers = {{"pragma", "no-cache"}};
    loader->load(r);
    ASSERT_TRUE(pump([&] { return !loader->loading(); })) << c.path;
    EXPECT_EQ(log.lines().back(), c.last) << c.path;
    if (c.last == "complete") {
      auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->bitmapData()->width(), 12);
      EXPECT_EQ(bitmap->bitmapData()->height(), 7);
    } else {
      // A failed load leaves no content at all.
      EXPECT_EQ(loader->content(), nullptr);
    }
  }
  const auto seen = server().requests("file");
  // Both cases reach the server, the failed one included, and are recorded in order.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("pragma"), "no-cache");
}
