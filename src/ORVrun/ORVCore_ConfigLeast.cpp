// Until the configuration merge is there: the shipped configuration is used as it is.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {
struct LanguageList {
  platform::Value list = platform::Value(std::make_shared<platform::List>());
};
}  // namespace

platform::Value& ORVCore::listLanguage() {
  return platform::Runtime::current().get<LanguageList>().list;
}

void ORVCore::getDefaultValuesAndDefine(const platform::Value& end) {
  if (Misc()) Misc()->Launch(end);
}

}  // namespace orv
