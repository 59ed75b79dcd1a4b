// The core's shared state, held by the runtime.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {

struct Shared {
  std::shared_ptr<platform::Record> screen;
  double actualFps = 30;
  std::string actualLanguage = "fr";
  platform::Value dataDefault = platform::Value(std::make_shared<platform::Record>());
  std::shared_ptr<kaLIpe::PaperTools> paper;
  platform::Value sceneInit = platform::Value::null();
  std::string valueTrace;
};

Shared& shared() {
  return platform::Runtime::current().get<Shared>();
}

}  // namespace

std::shared_ptr<platform::Record>& ORVCore::screen() {
  return shared().screen;
}
double& ORVCore::actualFps() {
  return shared().actualFps;
}
std::string& ORVCore::actualLanguage() {
  return shared().actualLanguage;
}
platform::Value& ORVCore::dataDefault() {
  return shared().dataDefault;
}
std::shared_ptr<kaLIpe::PaperTools>& ORVCore::Paper() {
  return shared().paper;
}
platform::Value& ORVCore::sceneInit() {
  return shared().sceneInit;
}
std::string& ORVCore::valueTrace() {
  return shared().valueTrace;
}
const std::string& ORVCore::valueTraceJump() {
  static const std::string jump = "    [/]";
  return jump;
}

bool ORVCore::isPad() {
  const auto& metrics = screen();
  return metrics && metrics->at("inchesWide").toNumber() > 4;
}

platform::Value ORVCore::textByLanguage() {
  const platform::Value& config = dataDefault();
  const platform::Value own =
      kaLIpe::readMember(config, "text" + kaLIpe::utf8::upper(actualLanguage()));
  return own.isNothing() ? kaLIpe::readMember(config, "textFR") : own;
}

}  // namespace orv
