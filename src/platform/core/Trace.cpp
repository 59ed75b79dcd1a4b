/*
 * Hands each trace to the capture list, then the observer, then the output stream; quiet mode cuts
 * off only the stream.
 */
#include "platform/core/Trace.h"

namespace platform {

TraceSink::TraceSink() = default;

TraceSink::~TraceSink() {
  if (file_) std::fclose(file_);
}

bool TraceSink::toFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  // The old file is closed only once the new one is open, so a failure leaves the output
  // unchanged.
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

void TraceSink::toStderr() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void TraceSink::write(std::string_view text) {
  if (capturing_) captured_.emplace_back(text);
  if (observer_) observer_(text);
  if (quiet_) return;
  std::FILE* out = file_ ? file_ : stderr;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  if (file_) std::fflush(file_);
}

}  // namespace platform
