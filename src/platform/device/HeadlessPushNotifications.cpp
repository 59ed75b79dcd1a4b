/*
 * Plays registration and delivery on later turns of the main loop. initialise() must come first:
 * its task sets the token, and until then deliver() refuses. Listeners are looked up when a task
 * runs, so one set after the call is still told.
 */
#include "platform/device/HeadlessPushNotifications.h"

#include "platform/core/Runtime.h"

namespace platform {

bool HeadlessPushNotifications::initialise(const Config& config) {
  if (!settings_.supported || !settings_.available) return false;
  config_ = config;
  ++initialiseCount_;
  std::weak_ptr<HeadlessPushNotifications> weak = weak_from_this();
  Runtime::current().loop().post([weak] {
    auto self = weak.lock();
    // Two initialisations in one turn post two tasks; the second finds the token set and does not
    // announce it again.
    if (!self || !self->token_.empty()) return;
    self->token_ = self->settings_.token;
    if (self->tokenListener_) self->tokenListener_(self->token_);
  });
  return true;
}

bool HeadlessPushNotifications::deliver(std::shared_ptr<Record> payload) {
  if (token_.empty() || !payload) return false;
  delivered_.push_back(payload);
  std::weak_ptr<HeadlessPushNotifications> weak = weak_from_this();
  Runtime::current().loop().post([weak, payload] {
    auto self = weak.lock();
    if (self && self->notificationListener_) self->notificationListener_(payload);
  });
  return true;
}

}  // namespace platform
