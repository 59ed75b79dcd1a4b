#include "platform/desktop/GlibLoopSource.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "platform/core/MainLoop.h"

namespace platform {

struct GlibLoopSource::Source {
  GSource base;
  MainLoop* loop;
};

namespace {

gboolean prepare(GSource* s, gint* timeout) {
  MainLoop& loop = *reinterpret_cast<GlibLoopSource::Source*>(s)->loop;
  double ms = loop.msUntilDue();
  if (ms <= 0) {
    *timeout = 0;
    return TRUE;
  }
  if (loop.sourcesBusy()) ms = std::min(ms, static_cast<double>(GlibLoopSource::kBusyPollMs));
  // Rounded up, so the context never wakes before the work is due and spins.
  *timeout = static_cast<gint>(std::ceil(ms));
  return FALSE;
}

gboolean check(GSource* s) {
  MainLoop& loop = *reinterpret_cast<GlibLoopSource::Source*>(s)->loop;
  return loop.msUntilDue() <= 0 || loop.sourcesBusy();
}

gboolean dispatch(GSource* s, GSourceFunc, gpointer) {
  MainLoop& loop = *reinterpret_cast<GlibLoopSource::Source*>(s)->loop;
  // What is due now, then back to the window system; a frame is one turn of its own.
  for (int turns = 0; turns < 8 && loop.runTurn(); ++turns)
    if (loop.msUntilDue() > 0) break;
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

GlibLoopSource::GlibLoopSource(MainLoop& loop) {
  source_ = reinterpret_cast<Source*>(g_source_new(&kFuncs, sizeof(Source)));
  source_->loop = &loop;
  g_source_set_name(&source_->base, "runtime main loop");
  // After the window system's events and redraws, so a long frame never holds them back.
  g_source_set_priority(&source_->base, G_PRIORITY_HIGH_IDLE + 30);
  g_source_attach(&source_->base, nullptr);
}

GlibLoopSource::~GlibLoopSource() {
  g_source_destroy(&source_->base);
  g_source_unref(&source_->base);
}

}  // namespace platform
