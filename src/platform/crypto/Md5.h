#pragma once
// MD5 digest of a text, as used for the check fields of uploads.

#include <string>
#include <string_view>

namespace platform {

// The MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

}  // namespace platform
