// The core's language and configuration state, held by the runtime.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {

// Keeps the core's shared values in one object held by the current runtime. The accessors that
// return non-const references give direct access to it, so a write through them is seen by later
// readers. Until something is written, the language is "fr" and the configuration an empty record.
struct Shared {
  double actualFps = 30;
  std::string actualLanguage = "fr";
  platform::Value dataDefault = platform::Value(std::make_shared<platform::Record>());
  std::string valueTrace;
};

Shared& shared() {
  return platform::Runtime::current().get<Shared>();
}

}  // namespace

double& ORVCore::actualFps() {
  return shared().actualFps;
}
std::string& ORVCore::actualLanguage() {
  return shared().actualLanguage;
}
platform::Value& ORVCore::dataDefault() {
  return shared().dataDefault;
}
std::string& ORVCore::valueTrace() {
  return shared().valueTrace;
}
const std::string& ORVCore::valueTraceJump() {
  static const std::string jump = "    [/]";
  return jump;
}

// With the language "en" this reads "textEN", and "textFR" when nothing is there.
platform::Value ORVCore::textByLanguage() {
  const platform::Value& config = dataDefault();
  const platform::Value own =
      kaLIpe::readMember(config, "text" + kaLIpe::utf8::upper(actualLanguage()));
  return own.isNothing() ? kaLIpe::readMember(config, "textFR") : own;
}

}  // namespace orv
