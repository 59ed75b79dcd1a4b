#pragma once
// Whole-file reads and all-or-nothing writes: the bytes go to a temporary file beside
// the target, are flushed to the disk, and only then take the target's name, so a crash
// or a full disk leaves either the old content or the new one, never a part.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  // The steps of a write, where a test can make it fail.
  enum class Step { Open, Write, Sync, Rename };
  // Answers 0 to let the step run, or an error number (ENOSPC...) to fail it with.
  using FaultHook = std::function<int(Step, const std::filesystem::path& target)>;

  enum class ReadStatus { Ok, Absent, Failed };

  // Folders on the way are created. On failure `error` tells why ("No space left on
  // device") and the target is as it was.
  static bool write(const std::filesystem::path& target, std::string_view bytes, std::string& error,
                    const FaultHook& hook = {});
  static ReadStatus read(const std::filesystem::path& file, std::string& out, std::string& error);

  // The name a write uses while it runs; such files are leftovers of an interrupted write.
  static std::filesystem::path tempFor(const std::filesystem::path& target);
  static bool isTemp(const std::filesystem::path& file);
};

}  // namespace platform
