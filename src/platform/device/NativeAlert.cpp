/*
 * Looks up the runtime's alert service; a call that finds none adds the headless one and returns
 * that.
 */
#include "platform/device/NativeAlert.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessNativeAlert.h"

namespace platform {

NativeAlert& NativeAlert::current() {
  Runtime& rt = Runtime::current();
  if (NativeAlert* a = rt.find<NativeAlert>()) return *a;
  return rt.add<NativeAlert>(std::make_shared<HeadlessNativeAlert>());
}

}  // namespace platform
