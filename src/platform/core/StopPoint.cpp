/*
 * Reads the wanted name once and lets just one matching call through, whichever thread makes it.
 */
#include "platform/core/StopPoint.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void stopPoint(const char* name) {
  static const char* const wanted = std::getenv("GUIDE_STOP_AT");
  static std::atomic<bool> reached{false};
  // The exchange comes last, so a call with another name does not use up the single stop.
  if (!wanted || std::strcmp(wanted, name) != 0 || reached.exchange(true)) return;
  std::fprintf(stderr, "stopped at %s\n", name);
  std::fflush(stderr);
  std::raise(SIGSTOP);
}

}  // namespace platform
