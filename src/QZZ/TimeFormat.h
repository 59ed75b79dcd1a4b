#pragma once
// The quiz's play-time text "hh:mm:ss", which the host's contest mode reads back.

#include <cstdint>
#include <string>

namespace qzz {

class TimeFormat {
 public:
  static constexpr int HOURS = 2;
  static constexpr int MINUTES = 1;
  static constexpr int SECONDS = 0;

  // Every format gives the same text; hours take as many digits as they need.
  static std::string formatTime(double milliseconds, int format = SECONDS);
};

}  // namespace qzz
