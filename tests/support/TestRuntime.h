#pragma once
// A runtime for one test: virtual clock, seeded generator, traces captured, package and
// storage folders in a fresh temporary folder that is removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest();
  ~RuntimeTest() override;

  platform::Runtime& rt() { return *runtime_; }
  platform::MainLoop& loop() { return runtime_->loop(); }
  // Traces written since the test began (or since the last call).
  std::vector<std::string> traces() { return runtime_->trace().takeCapturedAndRestart(); }
  const std::filesystem::path& dir() const { return temp_.path(); }

  // Recreates the runtime on the same folders (a restart of the program).
  void restart();

 private:
  TempDir temp_;
  std::unique_ptr<platform::Runtime> runtime_;
};

}  // namespace testing_support
