/*
 * Looks up reply headers without regard to case and turns failure kinds into the fixed texts that
 * IoErrorEvent hands out as its reason.
 */
#include "platform/net/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string HttpReply::header(std::string_view name) const {
  auto same = [&](const std::string& h) {
    // The sizes are compared first because std::equal reads as many characters from name as h has.
    return h.size() == name.size() &&
           std::equal(h.begin(), h.end(), name.begin(), [](char a, char b) {
             // std::tolower is undefined for negative values other than EOF, so a plain char above
             // 127 needs the cast.
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const auto& [n, v] : headers)
    if (same(n)) return v;
  return {};
}

const char* httpErrorKindName(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Status:
      return "status";
    case HttpErrorKind::Connect:
      return "connect";
    case HttpErrorKind::Timeout:
      return "timeout";
    case HttpErrorKind::Truncated:
      return "truncated";
    case HttpErrorKind::Dropped:
      return "dropped";
    case HttpErrorKind::BadAddress:
      return "badAddress";
    case HttpErrorKind::NotFound:
      return "notFound";
    case HttpErrorKind::Refused:
      return "refused";
    case HttpErrorKind::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumerators, which then reads as a general failure.
  return "failed";
}

}  // namespace platform
