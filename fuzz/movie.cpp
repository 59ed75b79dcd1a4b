// Graphics movies on any text, the test movie's picture beside them: a movie that reads
// makes its root and an instance of every symbol, each drawn at its first and last frames.
#include <algorithm>
#include <string>

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/movie/MovieFile.h"
#include "platform/movie/MovieRoot.h"
#include "platform/render/Renderer.h"
#include "support/FuzzRuntime.h"

namespace {

void drawFrames(const std::shared_ptr<platform::DisplayObject>& object,
                platform::BitmapData& target) {
  if (!object) return;
  platform::Renderer::draw(*object, target, platform::Matrix{});
  if (auto* clip = dynamic_cast<platform::MovieClip*>(object.get())) {
    // The frames' changes are what the movie states; a few are enough.
    const int last = std::min(clip->totalFrames(), 200);
    clip->gotoAndStop(platform::Value(last));
    platform::Renderer::draw(*object, target, platform::Matrix{});
    clip->gotoAndStop(platform::Value(1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  platform::Stage::of(input.rt());
  const auto folder = std::filesystem::path(GUIDE_SOURCE_DIR) / "tests" / "data" / "movie";
  const auto read = platform::MovieFile::fromText(fuzz::textOf(data, size), folder, "fuzz.gmovie");
  if (!read.ok()) {
    fuzz::check(read.definition || !read.error.message.empty(), "a failure without a message");
    (void)read.error.describe();
    return 0;
  }
  auto target = platform::BitmapData::create(48, 48);
  drawFrames(read.library->createRoot(), *target);
  for (const auto& symbol : read.library->symbols()) drawFrames(symbol->create(), *target);
  input.drain(3);
  return 0;
}
