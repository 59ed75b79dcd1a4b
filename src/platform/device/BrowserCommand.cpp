/*
 * Starts a program without a shell and can tell beforehand whether it would be found. run()
 * reports only whether the program started; its exit status is collected on a detached thread and
 * discarded.
 */
#include "platform/device/BrowserCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace platform {

bool BrowserCommand::run(const std::string& argument, std::string* error) const {
  if (words_.empty() || words_[0].empty()) {
    if (error) *error = "no command";
    return false;
  }
  std::vector<std::string> args = words_;
  args.push_back(argument);
  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The spawn call returns the error number itself and does not rely on errno.
  if (rc != 0) {
    if (error) *error = words_[0] + ": " + std::strerror(rc);
    return false;
  }
  // Opener programs return at once; a waiting thread keeps the child from lingering.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool BrowserCommand::available() const {
  if (words_.empty() || words_[0].empty()) return false;
  const std::string& program = words_[0];
  // A name with a slash is a path and is not searched for on PATH.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes the end so that a trailing empty entry counts: "/bin:" gives "/bin", then
  // start 5 equals the size and yields ".", the current directory.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace platform
