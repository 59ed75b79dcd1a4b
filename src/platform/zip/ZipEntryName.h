#pragma once
// Entry names of archives come from outside: before a name becomes a path under a
// folder it must be checked to stay inside that folder.

#include <string_view>

namespace platform {

// True when the entry name is a relative path made of plain segments separated by "/":
// not empty, no NUL, no backslash, not absolute, no drive prefix ("C:"), no empty,
// "." or ".." segment. One trailing "/" (a folder entry) is allowed.
bool isSafeEntryName(std::string_view name);

}  // namespace platform
