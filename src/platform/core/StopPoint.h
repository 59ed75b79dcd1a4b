#pragma once
// Places where a test that kills the program can find it holding still. With the
// environment's GUIDE_STOP_AT naming the place, the program writes "stopped at NAME" to
// its error output the first time it gets there, and stops itself (SIGSTOP) at once,
// with every thread; the test then kills it at that very point. Elsewhere nothing happens.

namespace platform {

void stopPoint(const char* name);

}  // namespace platform
