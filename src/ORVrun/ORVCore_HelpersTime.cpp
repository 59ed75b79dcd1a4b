// Frame counts, day counts and the weekly refresh of the contest.
#include <cmath>

#include "ORVrun/ORVCore.h"
#include "platform/core/Clock.h"
#include "platform/value/Date.h"

namespace orv {

namespace {

// Scales frame counts to the running frame rate and measures the time between two moments. For the
// weekly refresh, both moments become seconds within the local week and are compared with the
// refresh point on the same scale.
constexpr double kDayMs = 86400000;
constexpr double kDaySeconds = 24 * 3600;

double timeOf(const platform::Value& moment) {
  if (const auto* date = moment.ptr<platform::Date>()) return date->time();
  return moment.toNumber();
}

// Seconds within the week, Sunday being day 1.
double weekPosition(double ms) {
  const platform::CalendarFields f = platform::localFields(ms);
  return (f.weekday + 1) * kDaySeconds + f.hour * 3600.0 + f.minute * 60.0 + f.second;
}

}  // namespace

int ORVCore::byFps(double frames) {
  // The half added before the floor rounds: 10 frames give 20 at 60 fps and 8 at 24 fps.
  return static_cast<int>(std::floor(frames * actualFps() / 30 + 0.5));
}

double ORVCore::getNumberOfDay(double time1, double time2) {
  return std::ceil((time2 - time1) / kDayMs);
}

bool ORVCore::hasRefreshByWeek(const platform::Value& startDate, const platform::Value& endDate,
                               const platform::Value& refreshDate) {
  const double r =
      refreshDate.get("day").toNumber() * kDaySeconds + refreshDate.get("hour").toNumber() * 3600;
  const double startMs = timeOf(startDate);
  const double endMs = timeOf(endDate);
  const double s = weekPosition(startMs);
  const double e = weekPosition(endMs);
  // True when the week wrapped and both ends lie on one side of the refresh, or when the end
  // crossed it directly.
  if ((s < r && e < r && s > e) || (s > r && e > r && s > e) || (s < r && e > r)) return true;
  const double dS = std::trunc(startMs / kDayMs);
  const double dE = std::trunc(endMs / kDayMs);
  // The remaining orders need a gap above 7 days to contain a refresh.
  return dE - dS > 7 &&
         ((s < r && e < r && s < e) || (s > r && e > r && s < e) || (s > r && e < r));
}

}  // namespace orv
