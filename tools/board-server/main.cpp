// The board server as a program: serves a board folder on loopback until interrupted.
//
//   board-server --dir BOARD [--port N] [--host ADDRESS] [--upload-path /upload]
//                [--log requests.jsonl] [--fault PATH=SPEC]...
// SPEC: a status ("404"), "delay:MS", "truncate", "drop", "stall" or "chunked"; several
// joined by ",". The chosen port is printed on start.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BoardServer.h"

namespace {

// Hands back 2, so main can return it directly; a missing folder or a failed start gives 1
// instead.
int usage() {
  std::fprintf(
      stderr,
      "usage: board-server --dir BOARD [--port N] [--host ADDRESS] [--upload-path PATH]\n"
      "                    [--log FILE.jsonl] [--fault PATH=SPEC]...\n"
      "SPEC: STATUS | delay:MS | pace:MS | truncate | drop | stall | chunked, joined by ','\n");
  return 2;
}

// Adds each item to the same fault, so "404,delay:50" sets status 404 and delayMs 50. An unknown
// item ends the parse with false, leaving the earlier items already set in the fault.
bool parseFault(const std::string& spec, board::Fault& fault) {
  std::size_t start = 0;
  // The test is <= so that an empty last item is still looked at: "404," comes round with start 4
  // and size 4, finds an empty item and is refused, as is an empty spec.
  while (start <= spec.size()) {
    std::size_t end = spec.find(',', start);
    if (end == std::string::npos) end = spec.size();
    const std::string item = spec.substr(start, end - start);
    if (item == "truncate")
      fault.truncate = true;
    else if (item == "drop")
      fault.drop = true;
    else if (item == "stall")
      fault.stall = true;
    else if (item == "chunked")
      fault.chunked = true;
    else if (item.rfind("delay:", 0) == 0)
      fault.delayMs = std::atoi(item.c_str() + 6);
    else if (item.rfind("pace:", 0) == 0)
      fault.paceMs = std::atoi(item.c_str() + 5);
    else if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos)
      fault.status = std::atoi(item.c_str());
    else
      return false;
    // After the last item end equals the size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  board::BoardServerOptions options;
  std::vector<std::pair<std::string, board::Fault>> faults;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each option takes a value, so a lone last argument gives the usage text.
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--dir")
      options.boardDir = v;
    else if (a == "--port")
      options.port = std::atoi(v.c_str());
    else if (a == "--host")
      options.host = v;
    else if (a == "--upload-path")
      options.uploadPath = v;
    else if (a == "--log")
      options.logFile = v;
    else if (a == "--fault") {
      // The first '=' divides path from spec, so a path given here cannot itself contain one.
      const std::size_t eq = v.find('=');
      board::Fault f;
      if (eq == std::string::npos || !parseFault(v.substr(eq + 1), f)) return usage();
      faults.emplace_back(v.substr(0, eq), f);
    } else {
      return usage();
    }
  }
  if (options.boardDir.empty()) return usage();
  // With an error code the folder test answers false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(options.boardDir, ec)) {
    std::fprintf(stderr, "board-server: no board folder at %s\n",
                 options.boardDir.string().c_str());
    return 1;
  }

  // The serving threads inherit this mask; the main thread waits for the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before start(): a thread begun earlier would keep the signals unblocked, and one of
  // them could end the process before stop() runs. A signal that arrives during start stays
  // pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  board::BoardServer server(options);
  // Set before start, so that the first request already meets its fault.
  for (const auto& [path, f] : faults) server.setFault(path, f);
  std::string error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "board-server: %s\n", error.c_str());
    return 1;
  }
  // The address is asked for only after start, since with port 0 the port is chosen there.
  std::printf("board-server: serving %s on %s\n", options.boardDir.string().c_str(),
              server.url("/").c_str());
  // Output to a pipe is buffered, and without the flush a program waiting for the port would see
  // nothing while the server runs.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  std::printf("board-server: stopped\n");
  return 0;
}
