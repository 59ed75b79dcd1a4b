#pragma once
// Push notifications without a service: initialisation is recorded, the device
// registers on a later turn with the token of the settings, and a test delivers
// notifications.

#include <memory>
#include <optional>
#include <vector>

#include "platform/device/PushNotifications.h"

namespace platform {

class HeadlessPushNotifications : public PushNotifications,
                                  public std::enable_shared_from_this<HeadlessPushNotifications> {
 public:
  struct Settings {
    bool supported = true;
    bool available = true;
    std::string token = "headless-push-token";
  };

  HeadlessPushNotifications() = default;
  explicit HeadlessPushNotifications(Settings settings) : settings_(std::move(settings)) {}

  bool isSupported() const override { return settings_.supported; }
  bool isAvailable() const override { return settings_.available; }
  bool initialise(const Config& config) override;
  bool initialised() const override { return config_.has_value(); }
  std::string token() const override { return token_; }

  Settings& settings() noexcept { return settings_; }
  // The configuration of the last initialisation.
  const std::optional<Config>& config() const noexcept { return config_; }
  int initialiseCount() const noexcept { return initialiseCount_; }
  // A notification arrives (on a later turn); false before registration.
  bool deliver(std::shared_ptr<Record> payload);
  const std::vector<std::shared_ptr<Record>>& delivered() const noexcept { return delivered_; }

 private:
  Settings settings_;
  std::optional<Config> config_;
  int initialiseCount_ = 0;
  std::string token_;
  std::vector<std::shared_ptr<Record>> delivered_;
};

}  // namespace platform
