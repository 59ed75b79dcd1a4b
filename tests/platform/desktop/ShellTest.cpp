/*
 * Opens the display or skips the test, makes the shell when it is first asked for, and lets real
 * time pass or GTK events through it.
 */
#include "ShellTest.h"

#include <gtk/gtk.h>

namespace desktop_test {

void ShellTest::SetUp() {
  std::string why;
  if (!platform::DesktopShell::openDisplay(&why))
    GTEST_SKIP() << "desktop tests need a display (tools/test.sh runs them under xvfb-run): "
                 << why;
}

platform::DesktopShell& ShellTest::shell(platform::ScreenSize size) {
  if (shell_) return *shell_;
  platform::RuntimeSettings s = platform::RuntimeSettings::forTests(dir());
  std::filesystem::create_directories(s.packageDir);
  std::filesystem::create_directories(s.storageDir);
  platform::DesktopShell::Options o;
  o.window.size = size;
  o.audioSink = "null";
  shell_ = std::make_unique<platform::DesktopShell>(o, s);
  shell_->runtime().trace().startCapture();
  return *shell_;
}

void ShellTest::settle(double ms) {
  const double end = rt().clock().now() + ms;
  // The extra second keeps the time-out behind the awaited moment, so the clock ends the wait.
  runUntil([&] { return rt().clock().now() >= end; }, ms + 1000);
}

void ShellTest::deliver(GdkEvent* event) {
  // GTK does not take the event over, so it is freed here and the caller must not use it again.
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace desktop_test
