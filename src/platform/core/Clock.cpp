/*
 * Converts between epoch milliseconds and calendar fields, going through whole seconds for the C
 * library and handling the milliseconds separately.
 */
#include "platform/core/Clock.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {

CalendarFields fromTm(const std::tm& tm, double epochMs, long offsetSeconds) {
  CalendarFields f;
  f.year = tm.tm_year + 1900;
  f.month = tm.tm_mon;
  f.day = tm.tm_mday;
  f.weekday = tm.tm_wday;
  f.hour = tm.tm_hour;
  f.minute = tm.tm_min;
  f.second = tm.tm_sec;
  double ms = std::fmod(epochMs, 1000.0);
  // fmod keeps the sign, so dates before 1970 need shifting: -1 ms becomes 999, matching the
  // second -1 that secondsOf gets by rounding down.
  if (ms < 0) ms += 1000;
  f.millisecond = static_cast<int>(ms);
  f.utcOffsetMinutes = offsetSeconds / 60;
  return f;
}

std::time_t secondsOf(double epochMs) { return static_cast<std::time_t>(std::floor(epochMs / 1000.0)); }

}  // namespace

CalendarFields localFields(double epochMs) {
  tzset();
  std::time_t t = secondsOf(epochMs);
  std::tm tm{};
  localtime_r(&t, &tm);
  return fromTm(tm, epochMs, tm.tm_gmtoff);
}

CalendarFields utcFields(double epochMs) {
  std::time_t t = secondsOf(epochMs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fromTm(tm, epochMs, 0);
}

double localDateToEpochMs(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // Rereads the time zone, so a changed TZ takes effect.
  tzset();
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative flag makes mktime work out itself whether daylight saving applies.
  tm.tm_isdst = -1;
  const std::time_t t = mktime(&tm);
  return static_cast<double>(t) * 1000.0 + millisecond;
}

}  // namespace platform
