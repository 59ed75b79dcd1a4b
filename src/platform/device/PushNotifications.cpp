/*
 * Hands out the runtime's push client by reference; when the lookup gives none, a headless client
 * is added and returned.
 */
#include "platform/device/PushNotifications.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessPushNotifications.h"

namespace platform {

PushNotifications& PushNotifications::current() {
  Runtime& rt = Runtime::current();
  if (PushNotifications* p = rt.find<PushNotifications>()) return *p;
  return rt.add<PushNotifications>(std::make_shared<HeadlessPushNotifications>());
}

}  // namespace platform
