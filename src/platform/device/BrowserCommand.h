#pragma once
// Runs an outside program with an argument vector: the command's words, then one
// argument. Never through a shell, so nothing in the argument is interpreted. The child
// gets no descriptor of ours beyond the standard three, and is reaped when it ends.

#include <string>
#include <vector>

namespace platform {

class BrowserCommand {
 public:
  explicit BrowserCommand(std::vector<std::string> words) : words_(std::move(words)) {}

  // False, with the reason, when the program cannot be started.
  bool run(const std::string& argument, std::string* error = nullptr) const;
  // Whether the command's program can be found (a path, or a name on PATH).
  bool available() const;
  const std::vector<std::string>& words() const noexcept { return words_; }

 private:
  std::vector<std::string> words_;
};

}  // namespace platform
