/*
 * Gives each test its own temporary folder and a runtime built on it.
 */
#include "support/TestRuntime.h"

#include <cstdlib>
#include <random>

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // An existing folder makes `create_directory` answer false, and another random name is tried.
    path_ = base / ("guide-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

RuntimeTest::RuntimeTest() { restart(); }

RuntimeTest::~RuntimeTest() = default;

void RuntimeTest::restart() {
  // The old runtime must be gone before a new one uses the same folders.
  runtime_.reset();
  runtime_ = std::make_unique<platform::Runtime>(platform::RuntimeSettings::forTests(temp_.path()));
  runtime_->trace().startCapture();
}

}  // namespace testing_support
