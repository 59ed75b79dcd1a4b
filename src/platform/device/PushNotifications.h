#pragma once
// The push-notification client: initialised with the service's application key and
// secret and the sender id of the device's cloud messaging; it registers the device and
// reports the registration token, then the notifications received. Keys and secrets are
// kept for the service only: nothing here traces them.

#include <functional>
#include <memory>
#include <string>

#include "platform/value/Record.h"

namespace platform {

class PushNotifications {
 public:
  struct Config {
    std::string appKey;
    std::string appSecret;
    std::string senderId;
    // Switches of the client: show alerts, play sounds, set badges.
    bool alerts = true;
    bool sounds = true;
    bool badges = true;
  };
  using TokenListener = std::function<void(const std::string& token)>;
  using NotificationListener = std::function<void(const std::shared_ptr<Record>& payload)>;

  virtual ~PushNotifications() = default;
  static PushNotifications& current();

  virtual bool isSupported() const = 0;
  // Whether the user lets the application receive notifications.
  virtual bool isAvailable() const = 0;
  // Starts the registration; false where unsupported or unavailable.
  virtual bool initialise(const Config& config) = 0;
  virtual bool initialised() const = 0;
  // The registration token; empty until registered.
  virtual std::string token() const = 0;

  void setTokenListener(TokenListener l) { tokenListener_ = std::move(l); }
  void setNotificationListener(NotificationListener l) { notificationListener_ = std::move(l); }

 protected:
  TokenListener tokenListener_;
  NotificationListener notificationListener_;
};

}  // namespace platform
