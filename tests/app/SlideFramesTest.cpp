// Frames of slides between two full scenes on the real guide at 768 x 1024: each frame,
// drawn from the pictures the scenes kept, shows what the same frame shows with every
// picture made afresh, a text changing on the way (the incoming scene's where it has one).
#include <gtest/gtest.h>

#include "ORVrun/ORVCore.h"
#include "platform/display/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/RenderCache.h"
#include "platform/text/TextField.h"
#include "plug/SceneInterface.h"
#include "support/ScreensTest.h"

namespace {

class SlideFramesTest : public app_test::ScreensTest {};

// The first text field of the tree that shows some text.
platform::TextField* someText(platform::DisplayObject& o) {
  if (auto* t = dynamic_cast<platform::TextField*>(&o); t && !t->text().empty()) return t;
  if (auto* c = o.asContainer())
    for (const auto& child : c->children())
      if (auto* found = someText(*child)) return found;
  return nullptr;
}

TEST_F(SlideFramesTest, FramesFromKeptPicturesShowWhatPicturesMadeAfreshShow) {
  startGuide("fr", {}, 768, 1024);
  ASSERT_FALSE(HasFatalFailure());
  auto& host = guide().host();
  auto& cache = rt().get<platform::RenderCache>();
  auto frame = [&] {
    guide().run(1);
    return host.render()->clone();
  };
  for (int i = 0; i < 40; ++i) frame();
  const struct {
    const char* scene;
    const char* direction;
  } slides[] = {{"credits", "left"}, {"home", "right"}, {"search", "left"}, {"home", "right"}};
  for (const auto& s : slides) {
    core().openScene(s.scene, s.direction);
    auto section = core().listSceneByName->at(s.scene).as<plug::SceneInterface>()->section;
    platform::TextField* text = someText(*section);
    if (!text) text = someText(platform::Stage::of(rt()));
    ASSERT_TRUE(text) << s.scene;
    for (int f = 0; f < 12; ++f) {
      if (f == 1) text->setText(text->text() + " !");
      const auto kept = frame();
      cache.clear();
      const auto afresh = host.render();
      int differ = 0;
      for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) differ += kept->getPixel32(x, y) != afresh->getPixel32(x, y);
      EXPECT_EQ(differ, 0) << "to " << s.scene << ", frame " << f;
    }
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(currentScene(), s.scene);
  }
}

}  // namespace
