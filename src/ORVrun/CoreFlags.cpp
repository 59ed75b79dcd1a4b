/*
 * Fetches the single CoreFlags record that the current runtime holds.
 */
#include "ORVrun/CoreFlags.h"

#include "platform/core/Runtime.h"

namespace orv {

CoreFlags& CoreFlags::current() {
  return platform::Runtime::current().get<CoreFlags>();
}

}  // namespace orv
