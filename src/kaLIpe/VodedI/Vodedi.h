#pragma once
// The framework's base class: a timeline clip, so that every toolkit object and service
// receives the frame event without being shown. It offers `Aspiration` (the one place where
// a value language could be put) and keeps a set of private value generators.

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/value/Record.h"

namespace kaLIpe {

// The runtime's timeline clip.
using TimelineClip = platform::MovieClip;
// A new bare timeline clip (the toolkit's carrier clips).
std::shared_ptr<TimelineClip> newBareClip();

class Vodedi : public TimelineClip {
  PLATFORM_OBJECT(Vodedi)
 public:
  Vodedi();
  ~Vodedi() override;

  // Answers the value as it is; the default is not used.
  platform::Value Aspiration(const platform::Value& value,
                             const platform::Value& byDefault = platform::Value::null());
  // A shallow copy of the record, each value passed through Aspiration.
  std::shared_ptr<platform::Record> AspirationObject(const platform::Value& record);

  // The element whose root and stage the generators read; never set in this system.
  platform::Value VodediCenter = platform::Value::null();

 protected:
  // Value generators. They take their numbers as texts and answer numbers; the named ones
  // keep their state per name in the records below.
  platform::Value VXsimple(const platform::Value& number = "0");
  platform::Value VXrandom(const platform::Value& low = "0", const platform::Value& high = "1");
  platform::Value VXsawtooth(const platform::Value& name = "Defaut",
                             const platform::Value& low = "0", const platform::Value& high = "10",
                             const platform::Value& step = "1");
  platform::Value VXsinusoidal(const platform::Value& name = "Defaut",
                               const platform::Value& centre = "0",
                               const platform::Value& start = "10",
                               const platform::Value& stiffness = "30");
  platform::Value VXexponential(const platform::Value& name = "Defaut",
                                const platform::Value& amount = "1",
                                const platform::Value& op = "+",
                                const platform::Value& start = "0");
  platform::Value VXvalue(const platform::Value& path);
  platform::Value VXrandomValue(const platform::Value& list = "0;1");
  platform::Value VXscreen(const platform::Value& side);
  platform::Value VXrandomColor(const platform::Value& red = "", const platform::Value& green = "",
                                const platform::Value& blue = "");
  platform::Value VXnearColor(const platform::Value& colour = "FFFFFF",
                              const platform::Value& low = "-10",
                              const platform::Value& high = "10");
  platform::Value VXround(const platform::Value& number);
  platform::Value VXceil(const platform::Value& number);
  platform::Value VXfloor(const platform::Value& number);
  platform::Value VXabsolute(const platform::Value& number);
  platform::Value VXchaos(const platform::Value& number, const platform::Value& spread = 1);
  platform::Value VXadd(const platform::Value& number, const platform::Value& amount = 1);
  platform::Value VXsubstract(const platform::Value& number, const platform::Value& amount = 1);
  platform::Value VXdivide(const platform::Value& number, const platform::Value& amount = 2);
  platform::Value VXmultiply(const platform::Value& number, const platform::Value& amount = 2);
  platform::Value VXdivideMultiply(const platform::Value& number, const platform::Value& a = 2,
                                   const platform::Value& b = 2);
  platform::Value VXmultiplyDivide(const platform::Value& number, const platform::Value& a = 2,
                                   const platform::Value& b = 2);

  std::shared_ptr<platform::Record> Sawtooth = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> Sinusoidal = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> Exponential = std::make_shared<platform::Record>();

 private:
  // Calls an operation of this object by name; undefined when it has none (the former
  // names the generators use exist only on the legacy layer).
  platform::Value callByName(std::string_view name, const platform::Args& args);
  void reportMissingCentre();
  double uniform(double low, double high);
};

}  // namespace kaLIpe
