#pragma once
// The demo board started as tools/run.sh starts it: tools/board.sh of the source tree on
// the build tree's board, a program of its own on the port it finds free; stopped when
// this goes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace desktop_test {

class ScriptBoard {
 public:
  // Starts it (with these options for the board server) and waits, in real time, for the
  // address it serves on.
  explicit ScriptBoard(const std::vector<std::string>& serverOptions = {});
  ~ScriptBoard();
  ScriptBoard(const ScriptBoard&) = delete;
  ScriptBoard& operator=(const ScriptBoard&) = delete;

  // "http://127.0.0.1:PORT"; empty, with the reason in error(), when it did not start.
  const std::string& address() const noexcept { return address_; }
  const std::string& error() const noexcept { return error_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string address_;
  std::string error_;
};

}  // namespace desktop_test
