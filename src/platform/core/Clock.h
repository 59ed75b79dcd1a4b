#pragma once
// Time for the runtime: milliseconds since start (getTimer), the current date, and local
// calendar fields. The virtual clock moves only when told to, so tests never sleep.

#include <chrono>
#include <cstdint>

namespace platform {

struct CalendarFields {
  int year = 1970;
  int month = 0;    // 0-11
  int day = 1;      // 1-31
  int weekday = 4;  // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  long utcOffsetMinutes = 0;  // east of UTC
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the runtime started (fractional).
  virtual double now() const = 0;
  // The current date as milliseconds since 1970-01-01 UTC.
  virtual double epochMs() const = 0;
  virtual bool isVirtual() const = 0;
  // Whole milliseconds since start.
  std::int64_t getTimer() const { return static_cast<std::int64_t>(now()); }
};

class VirtualClock final : public Clock {
 public:
  // The date at start defaults to 2026-01-01 00:00:00 UTC so runs are reproducible.
  explicit VirtualClock(double startEpochMs = 1767225600000.0) : startEpoch_(startEpochMs) {}
  double now() const override { return now_; }
  double epochMs() const override { return startEpoch_ + now_; }
  bool isVirtual() const override { return true; }
  void advance(double ms) {
    if (ms > 0) now_ += ms;
  }
  // Moves to an absolute time since start; never backwards.
  void advanceTo(double t) {
    if (t > now_) now_ = t;
  }
  void setEpoch(double startEpochMs) { startEpoch_ = startEpochMs; }

 private:
  double now_ = 0;
  double startEpoch_;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double now() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  double epochMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  bool isVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Local calendar fields of a date (time zone from the environment, TZ included).
CalendarFields localFields(double epochMs);
CalendarFields utcFields(double epochMs);
// Milliseconds since 1970 of a local date; the fields may overflow (month 13, day 0...).
double localDateToEpochMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int millisecond = 0);

}  // namespace platform
