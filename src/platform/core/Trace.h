#pragma once
// The runtime's debug output: where traces go (standard error by default, or a log
// file). Tests capture the lines.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TraceSink {
 public:
  TraceSink();
  ~TraceSink();
  TraceSink(const TraceSink&) = delete;
  TraceSink& operator=(const TraceSink&) = delete;

  // One trace; a text holding line breaks ("\n" or "\r") is still one trace.
  void write(std::string_view text);
  // Appends to a file instead of standard error; false when it cannot be opened.
  bool toFile(const std::string& path);
  void toStderr();
  // Also calls the observer with every trace (a test's capture, a console).
  void setObserver(std::function<void(std::string_view)> observer) { observer_ = std::move(observer); }
  // Keeps traces in memory only, nothing written out.
  void setQuiet(bool quiet) { quiet_ = quiet; }

  // Records every trace written from now on.
  void startCapture() {
    capturing_ = true;
    captured_.clear();
  }
  std::vector<std::string> takeCaptured() {
    capturing_ = false;
    return std::move(captured_);
  }
  const std::vector<std::string>& captured() const { return captured_; }
  // The lines captured so far; capture goes on with an empty list.
  std::vector<std::string> takeCapturedAndRestart() {
    std::vector<std::string> out = std::move(captured_);
    captured_.clear();
    capturing_ = true;
    return out;
  }

 private:
  std::FILE* file_ = nullptr;
  bool quiet_ = false;
  bool capturing_ = false;
  std::vector<std::string> captured_;
  std::function<void(std::string_view)> observer_;
};

}  // namespace platform
