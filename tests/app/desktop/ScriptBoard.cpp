/*
 * Runs tools/board.sh as a child process and learns from its output where the board is served. The
 * constructor spawns the script, then reads a pipe until the address line comes, the output ends
 * or the time is up. The destructor stops the child and closes the pipe.
 */
#include "ScriptBoard.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace desktop_test {

namespace {

constexpr int kStartMs = 20000;

}  // namespace

ScriptBoard::ScriptBoard(const std::vector<std::string>& serverOptions) {
  int out[2];
  if (pipe(out) != 0) {
    error_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Errors share the pipe with normal output, so whatever the script prints before its address
  // line ends up in error_.
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {"bash", std::string(GUIDE_SOURCE_DIR) + "/tools/board.sh",
                                   GUIDE_BUILD_DIR};
  args.insert(args.end(), serverOptions.begin(), serverOptions.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "bash", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's writing end closed, read() returns 0 once the child's side is gone, which
  // ends the loop below early.
  close(out[1]);
  output_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    error_ = "cannot start bash tools/board.sh";
    return;
  }

  // Its first line: "board-server: serving DIR on http://127.0.0.1:PORT/".
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{output_, POLLIN, 0};
    // Polling in 100 ms slices lets the deadline be checked even while the script prints nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(output_, &c, 1) != 1) break;
    if (c != '\n') {
      line += c;
      continue;
    }
    const auto at = line.find(" on http://");
    if (line.rfind("board-server: serving ", 0) == 0 && at != std::string::npos) {
      // Skips the four characters of " on "; the trailing slash goes too, so callers can append
      // "/?xml=config".
      address_ = line.substr(at + 4);
      while (!address_.empty() && address_.back() == '/') address_.pop_back();
      return;
    }
    error_ += line + "\n";
    line.clear();
  }
  error_ += line.empty() ? "no address from tools/board.sh" : line;
}

ScriptBoard::~ScriptBoard() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so no zombie stays behind.
    waitpid(pid_, &status, 0);
  }
  if (output_ >= 0) close(output_);
}

}  // namespace desktop_test
