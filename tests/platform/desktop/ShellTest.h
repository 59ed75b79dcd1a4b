#pragma once
// A desktop shell per test on temporary folders, its traces captured; the test is
// skipped, with the reason, where no display can be opened.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopShell.h"
#include "support/TestRuntime.h"

typedef union _GdkEvent GdkEvent;

namespace desktop_test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { closeShell(); }
  // The shell gone; the next shell() makes a new one.
  void closeShell() { shell_.reset(); }

  // The shell, made on first use with a window of that size.
  platform::DesktopShell& shell(platform::ScreenSize size = {375, 667});
  platform::Runtime& rt() { return shell().runtime(); }
  bool runUntil(const std::function<bool()>& done, double timeoutMs = 20000) {
    return shell().runUntil(done, timeoutMs);
  }
  // Lets the window system and the loop run for a while (real milliseconds).
  void settle(double ms);
  std::vector<std::string> traces() { return rt().trace().takeCapturedAndRestart(); }
  const std::filesystem::path& dir() const { return temp_.path(); }
  // Hands a made-up event of the window system to GTK, as the display would.
  static void deliver(GdkEvent* event);

 private:
  testing_support::TempDir temp_;
  std::unique_ptr<platform::DesktopShell> shell_;
};

}  // namespace desktop_test
