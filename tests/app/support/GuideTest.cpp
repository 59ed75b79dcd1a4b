/*
 * Prepares the folders a guide runs on, builds the HeadlessGuide over the test's runtime and runs
 * it to known points. The constructor fills the board folder, and start() links the shipped
 * package data unless copied_ says the test has its own copy. Both restarts end the guide before
 * they replace the runtime it was built on. guide() and core() dereference guide_, so they need a
 * start() first.
 */
#include "support/GuideTest.h"

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/DisplayObject.h"
#include "platform/storage/KeyValueStore.h"

namespace app_test {

namespace fs = std::filesystem;

namespace {

const fs::path kSource = GUIDE_SOURCE_DIR;

}  // namespace

GuideTest::GuideTest() {
  // The server writes its own address where the board names its own.
  fs::copy(fs::path(GUIDE_DEMO_BOARD_DIR), boardDir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(rt().settings().packageDir);
}

GuideTest::~GuideTest() {
  guide_.reset();
}

void GuideTest::copyPackage() {
  // Once only: a second copy would meet existing files, which fs::copy reports as an error without
  // an overwrite option.
  if (copied_) return;
  copied_ = true;
  fs::copy(kSource / "data" / "ORV", rt().settings().packageDir / "ORV",
           fs::copy_options::recursive);
}

fs::path GuideTest::packageFile(const std::string& relative) {
  return rt().settings().packageDir / relative;
}

void GuideTest::writePackageFile(const std::string& relative, const std::string& text) {
  // The copy comes first because start() otherwise links the folder to the source data, and a
  // write through that link would change the shipped files.
  copyPackage();
  writeFile(packageFile(relative), text);
}

void GuideTest::removePackageFile(const std::string& relative) {
  copyPackage();
  fs::remove(packageFile(relative));
}

void GuideTest::restartWithBoard() {
  guide_.reset();
  // Removed while rt() still names the old run's folder; the package folder below is made from the
  // settings of the new runtime.
  std::filesystem::remove_all(rt().settings().storageDir);
  restart();
  fs::create_directories(rt().settings().packageDir);
}

void GuideTest::restartKeepingStorage() {
  guide_.reset();
  restart();
}

void GuideTest::start(int width, int height, bool online) {
  // The existence test lets a second start on the same folders reuse the link, as creating it
  // again would fail.
  if (!copied_ && !fs::exists(rt().settings().packageDir / "ORV"))
    fs::create_directory_symlink(kSource / "data" / "ORV", rt().settings().packageDir / "ORV");
  orv::HeadlessGuide::Options options;
  options.width = width;
  options.height = height;
  options.online = online;
  options.networkWaitMs = networkWaitMs;
  std::string base = url("/");
  base.pop_back();
  options.board = base;
  guide_ = std::make_unique<orv::HeadlessGuide>(rt(), options);
  guide_->start();
}

void GuideTest::startIn(const std::string& language, int width, int height) {
  if (!language.empty())
    rt().get<platform::KeyValueStore>().write("actualLanguage", platform::Value(language));
  start(width, height);
  ASSERT_TRUE(runUntilStarted());
}

orv::ORVCore& GuideTest::core() {
  return *guide_->core();
}

bool GuideTest::runUntilProgress(double progress, int maxFrames) {
  // The core may not exist in the first frames, so it is tested before its progress is read.
  return guide_->runUntil([&] { return guide_->core() && guide_->core()->actualLoad >= progress; },
                          maxFrames);
}

bool GuideTest::runUntilStarted(int maxFrames) {
  return guide_->runUntil(
      [&] {
        // The order matters: the splash is looked up only once the core exists and is open. A
        // splash that still has a parent has not left the display.
        return orv::ORVCore::instance() && orv::ORVCore::isOpenAndActivated() &&
               !kaLIpe::displayOf(orv::ORVCore::splash())->parent();
      },
      maxFrames);
}

}  // namespace app_test
