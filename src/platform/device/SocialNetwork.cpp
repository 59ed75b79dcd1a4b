/*
 * Fetches the social-network client from the current runtime, or adds the headless client there
 * and returns it instead.
 */
#include "platform/device/SocialNetwork.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessSocialNetwork.h"

namespace platform {

SocialNetwork& SocialNetwork::current() {
  Runtime& rt = Runtime::current();
  if (SocialNetwork* s = rt.find<SocialNetwork>()) return *s;
  return rt.add<SocialNetwork>(std::make_shared<HeadlessSocialNetwork>());
}

}  // namespace platform
