#pragma once
// What the screens keep in the core and in local storage, read before loading; held by
// the runtime.

#include <memory>

#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace orv {

struct CoreStoredData {
  static CoreStoredData& current();
  CoreStoredData();

  platform::Value listWayDownloaded;
  platform::Value dataConsultation;
  platform::Value listUserScore;
  platform::Value listUserScoreByName;
  platform::Value lastUserScore;
  platform::Value dataActualWayInfo = platform::Value::null();
  platform::Value dataActualWay = platform::Value::null();
  platform::Value dataActualStep = platform::Value::null();
  platform::Value dataActualPage = platform::Value::null();
  std::shared_ptr<platform::List> listCookiesCleanable;
};

}  // namespace orv
