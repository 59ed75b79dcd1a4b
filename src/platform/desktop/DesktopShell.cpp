/*
 * Runs the whole program on GLib's default main context: it opens the display, builds the runtime
 * with its window and services, turns the loop and takes everything down again. Closing has two
 * steps. A close request, from the window, a signal or a caller, only marks the shell as closing
 * and hides the window; iterate() later decides, turn by turn, when the shell is closed. The
 * destructor's order matters, since services and window still use the runtime while they go.
 */
#include "platform/desktop/DesktopShell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>

#include "platform/desktop/DesktopNativeAlert.h"
#include "platform/desktop/DesktopWebView.h"
#include "platform/desktop/DeviceAudioOutput.h"
#include "platform/desktop/GioBrowser.h"
#include "platform/desktop/GioMailComposer.h"
#include "platform/desktop/GlibLoopSource.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/Stage.h"
#include "platform/graphics/DrawClasses.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

namespace {
// GLib delivers this as an ordinary main loop callback, not inside the signal handler itself, so
// it may call GTK. Keeping the source leaves its id valid for the destructor to remove.
gboolean onSignal(gpointer shell) {
  static_cast<DesktopShell*>(shell)->close();
  return G_SOURCE_CONTINUE;
}
}  // namespace

bool DesktopShell::openDisplay(std::string* why) {
  // The static's initialiser runs on the first call only; later calls answer the same result.
  static const bool opened = [] {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(w && *w)) return false;
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  if (!opened && why) {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    *why = (x && *x) || (w && *w) ? "cannot open the display"
                                  : "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  return opened;
}

DesktopShell::DesktopShell(const Options& options, RuntimeSettings settings) : options_(options) {
  // The close grace and the runUntil() timeout count real milliseconds, so the clock must run by
  // itself.
  settings.virtualClock = false;
  runtime_ = std::make_unique<Runtime>(std::move(settings));
  Runtime& rt = *runtime_;
  window_ = std::make_unique<DesktopWindow>(rt, options.window);
  registerDrawClasses(rt.classes());
  rt.add<WebViewHost>(std::make_shared<DesktopWebViewHost>(*window_));
  rt.add<NativeAlert>(std::make_shared<DesktopNativeAlert>(*window_));
  rt.add<Browser>(std::make_shared<GioBrowser>());
  rt.add<MailComposer>(std::make_shared<GioMailComposer>());
  rt.get<SoundMixer>().setOutput(DeviceAudioOutput::open(options.audioSink));
  window_->onCloseRequest([this] { close(); });
  source_ = std::make_unique<GlibLoopSource>(rt.loop());
  signals_[0] = g_unix_signal_add(SIGINT, onSignal, this);
  signals_[1] = g_unix_signal_add(SIGTERM, onSignal, this);
}

DesktopShell::~DesktopShell() {
  for (unsigned id : signals_)
    if (id) g_source_remove(id);
  source_.reset();
  // Silence first, then the views go with the services, then the window, then the rest.
  runtime_->get<SoundMixer>().stopAll();
  // Takes the desktop host's place while the window still exists, because disposing a view
  // disconnects handlers from the window's overlay.
  runtime_->add<WebViewHost>(std::make_shared<HeadlessWebViewHost>());
  // The window's destructor removes its frame hook from the runtime's loop, so it goes before the
  // runtime.
  window_.reset();
  runtime_.reset();
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

int DesktopShell::run(const Start& start) {
  if (start) start(*runtime_);
  while (!closed_) iterate();
  return 0;
}

bool DesktopShell::runUntil(const std::function<bool()>& done, double timeoutMs) {
  const double end = runtime_->clock().now() + timeoutMs;
  while (!done()) {
    // Asks once more, so a condition met during the last turn still counts.
    if (closed_ || runtime_->clock().now() >= end) return done();
    iterate();
  }
  return true;
}

void DesktopShell::iterate() {
  // Blocks until some source is ready; close() wakes it for this reason.
  g_main_context_iteration(nullptr, TRUE);
  if (!closing_ || closed_) return;
  MainLoop& loop = runtime_->loop();
  const bool late = runtime_->clock().now() - closingSince_ >= options_.closeGraceMs;
  if (!loop.hasWorkToFinish()) {
    closed_ = true;
  } else if (late) {
    runtime_->trace().write("closing: work still running after " +
                            std::to_string(static_cast<long>(options_.closeGraceMs)) +
                            " ms is stopped");
    closed_ = true;
  }
}

void DesktopShell::close() {
  if (closing_) return;
  closing_ = true;
  closingSince_ = runtime_->clock().now();
  window_->hide();
  window_->stage().deactivateApplication();
  // Wakes the context so the closing is seen at once.
  g_main_context_wakeup(nullptr);
}

}  // namespace platform
