/*
 * Cuts milliseconds down to whole seconds, then takes out hours and minutes in turn: 3725900 gives
 * 3725 seconds and so "01:02:05".
 */
#include "QZZ/TimeFormat.h"

#include <cmath>

namespace qzz {

namespace {
std::string twoDigits(std::int64_t n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}
}  // namespace

std::string TimeFormat::formatTime(double milliseconds, int) {
  const auto s = static_cast<std::int64_t>(std::trunc(milliseconds / 1000));
  const std::int64_t h = s / 3600;
  const std::int64_t m = (s - 3600 * h) / 60;
  const std::int64_t x = s - 3600 * h - 60 * m;
  return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(x);
}

}  // namespace qzz
