#pragma once
// Raw bytes as a value: the reply of a binary load.

#include <string>

#include "platform/value/Object.h"

namespace platform {

class ByteArray : public Object {
  PLATFORM_OBJECT(ByteArray)
 public:
  ByteArray() = default;
  explicit ByteArray(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const noexcept { return bytes_; }
  std::string& bytes() noexcept { return bytes_; }
  std::size_t length() const noexcept { return bytes_.size(); }

  // The bytes read as UTF-8 text.
  std::string toText() const override { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace platform
