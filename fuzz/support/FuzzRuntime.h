#pragma once
// What every fuzz target shares: a folder of its own for the process, a fresh runtime for
// each input (virtual clock, seeded generator, quiet traces, emptied package and storage
// folders) with no network, and a failed assertion that stops the run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"

namespace fuzz {

// The process's own folder under the temporary folder, made on first use and removed at exit.
const std::filesystem::path& workDir();

// The input as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the broken property and aborts, so the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);
inline void check(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

// Writes a file (folders made as needed).
void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

// The longest trace line a run may write: traces quote outside input, never copy it whole.
constexpr std::size_t kLongestTrace = 2048;
// Fails on a captured trace line longer than that.
void checkTraces(platform::Runtime& rt);
// Checks the traces of one input when it goes out of scope, whatever way the input ends.
struct TraceCheck {
  platform::Runtime& rt;
  ~TraceCheck() { checkTraces(rt); }
};

// A runtime for one input. Its package folder is `packageDir` when given (read only),
// else an empty folder; its storage folder is empty. Every HTTP request fails on a later
// turn as a refused connection, so no input reaches a network. Its traces are checked
// when it ends.
class InputRuntime {
 public:
  explicit InputRuntime(const std::filesystem::path& packageDir = {});
  ~InputRuntime();
  InputRuntime(const InputRuntime&) = delete;
  InputRuntime& operator=(const InputRuntime&) = delete;

  platform::Runtime& rt() { return *runtime_; }
  platform::MainLoop& loop() { return runtime_->loop(); }
  const std::filesystem::path& packageDir() const { return runtime_->settings().packageDir; }
  const std::filesystem::path& storageDir() const { return runtime_->settings().storageDir; }
  // Runs posted work and polls without moving the clock, a bounded number of turns.
  void drain(int turns = 50);
  // The program ends and starts again: a fresh runtime on the same folders, their files kept.
  void restart();

 private:
  std::filesystem::path packageDir_;
  std::unique_ptr<platform::Runtime> runtime_;
};

// One runtime for the whole process, for targets whose code keeps no state between inputs
// and whose toolkit objects cost more to make than an input costs to run (made on first
// use, like an InputRuntime).
platform::Runtime& processRuntime();

// The repository's shipped data folder (holding "ORV/...").
std::filesystem::path shippedData();

}  // namespace fuzz
