/*
 * Implements dates as a millisecond count that is split into local calendar fields whenever a
 * field or the text is asked for. Nothing derived is stored, so a new time shows in every later
 * read. A time that is not finite marks the date invalid.
 */
#include "platform/value/Date.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"

namespace platform {

const ClassInfo& Date::staticClassInfo() {
  static ClassInfo info("Date", &Object::staticClassInfo(), "", false);
  static const bool built = [] {
    info.prop<Date>("time", [](Date& d) { return d.time(); }, [](Date& d, const Value& v) { d.setTime(v.toNumber()); });
    auto field = [](const char* name, int CalendarFields::*member) {
      // Each property keeps a pointer to its calendar field and reads it at call time; an invalid
      // date answers NaN without being converted.
      info.prop<Date>(name, [member](Date& d) { return d.valid() ? Value(localFields(d.time()).*member) : Value(std::nan("")); });
    };
    field("fullYear", &CalendarFields::year);
    field("month", &CalendarFields::month);
    field("date", &CalendarFields::day);
    field("day", &CalendarFields::weekday);
    field("hours", &CalendarFields::hour);
    field("minutes", &CalendarFields::minute);
    field("seconds", &CalendarFields::second);
    field("milliseconds", &CalendarFields::millisecond);
    info.def<Date>({"getTime", "valueOf"}, [](Date& d, const Args&) { return d.time(); }, 0, 0);
    info.def<Date>({"toString"}, [](Date& d, const Args&) { return d.toText(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

std::shared_ptr<Date> Date::now() { return std::make_shared<Date>(Runtime::current().clock().epochMs()); }

bool Date::valid() const { return std::isfinite(time_); }

std::string Date::toText() const {
  if (!valid()) return "Invalid Date";
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Weekday and month index the tables directly, so both count from 0, with 0 for Sunday and
  // January.
  const CalendarFields f = localFields(time_);
  const long off = f.utcOffsetMinutes;
  char buf[96];
  // The sign is printed apart from the offset's size, so -90 minutes becomes "GMT-0130": 90 / 60
  // is 1 and 90 % 60 is 30.
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[f.weekday], months[f.month], f.day, f.hour,
                f.minute, f.second, off < 0 ? '-' : '+', std::labs(off) / 60, std::labs(off) % 60, f.year);
  return buf;
}

}  // namespace platform
