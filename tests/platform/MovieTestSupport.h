#pragma once
// Movie tests: a runtime with a stage and the movie decoder, movie files written into
// the package folder, and loads through a Loader run until they end.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/display/Loader.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "support/TestRuntime.h"

namespace movie_test {

class MovieTest : public testing_support::RuntimeTest {
 protected:
  MovieTest() {
    platform::Stage::of(rt());
    platform::MovieDecoder::install(rt());
  }

  std::filesystem::path package() { return rt().settings().packageDir; }

  // Writes a file of the package folder (folders made as needed).
  void put(const std::string& relative, const std::string& bytes) {
    const auto file = package() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Copies a file of the test data into the package folder.
  void copy(const std::string& data, const std::string& relative) {
    const auto file = package() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(std::filesystem::path(GUIDE_TEST_DATA) / data, file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The test movie and its picture as "ORV/data/graphics/<name>.gmovie".
  void copySample(const std::string& name = "Sample") {
    copy("movie/sample.gmovie", "ORV/data/graphics/" + name + ".gmovie");
    copy("movie/pictures/photo.png", "ORV/data/graphics/pictures/photo.png");
  }

  struct Load {
    std::shared_ptr<platform::Loader> loader;
    std::vector<std::string> events;  // "init", "complete", "ioError: <text>"
    std::shared_ptr<platform::DisplayObject> content() const { return loader->content(); }
  };
  // Loads an address and runs the loop until the load ends.
  Load load(const std::string& url) {
    Load l;
    l.loader = std::make_shared<platform::Loader>();
    auto& info = *l.loader->contentLoaderInfo();
    auto* log = &l.events;
    for (const char* type : {platform::events::kInit, platform::events::kComplete})
      info.addEventListener(type,
                            platform::Value(platform::Function::make1(
                                [log, type](const platform::Value&) { log->push_back(type); })));
    info.addEventListener(
        platform::events::kIoError,
        platform::Value(platform::Function::make1([log](const platform::Value& e) {
          log->push_back("ioError: " + e.get("text").toText());
        })));
    l.loader->load(url);
    loop().pumpUntil([&] { return !l.events.empty() && l.events.back() != "init"; }, 5000);
    return l;
  }

  std::shared_ptr<platform::DisplayObject> create(const std::string& className) {
    return std::dynamic_pointer_cast<platform::DisplayObject>(rt().classes().create(className));
  }
};

}  // namespace movie_test
