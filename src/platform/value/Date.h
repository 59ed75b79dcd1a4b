#pragma once
// A date value: milliseconds since 1970 (UTC), read in local time.

#include "platform/value/Object.h"

namespace platform {

class Date : public Object {
  PLATFORM_OBJECT(Date)
 public:
  explicit Date(double epochMs) : time_(epochMs) {}
  // The runtime's current date.
  static std::shared_ptr<Date> now();

  double time() const noexcept { return time_; }
  void setTime(double ms) noexcept { time_ = ms; }
  bool valid() const;
  // "Sun Dec 27 14:10:56 GMT+0100 2026", or "Invalid Date".
  std::string toText() const override;
  Value toPrimitive() const override { return Value(toText()); }

 private:
  double time_;
};

}  // namespace platform
