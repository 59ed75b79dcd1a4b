#pragma once
// Alerts without a screen: each alert is recorded and stays open until the test presses
// a button, or is answered at once (on a later turn) by the setting `autoAnswer`.

#include <memory>
#include <vector>

#include "platform/device/NativeAlert.h"

namespace platform {

class HeadlessNativeAlert : public NativeAlert {
 public:
  struct Settings {
    bool hasNativeAlerts = true;
    // "0" or "1": every alert is answered with it; empty: alerts wait for press().
    std::string autoAnswer;
  };
  struct Shown {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
  };

  HeadlessNativeAlert() = default;
  explicit HeadlessNativeAlert(Settings settings) : settings_(std::move(settings)) {}

  bool isSupported() const override { return settings_.hasNativeAlerts; }
  bool show(const std::string& title, const std::string& message, const std::string& button,
            const std::string& button2, Answer answer) override;

  Settings& settings() noexcept { return settings_; }
  // Every alert shown, in order.
  const std::vector<Shown>& shown() const noexcept { return shown_; }
  // Alerts still open (the newest is on top).
  std::size_t openCount() const noexcept { return open_.size(); }
  // The alert on top, or null when none is open.
  const Shown* top() const noexcept {
    return open_.empty() ? nullptr : &shown_[open_.back().shown];
  }
  // Presses button "0" or "1" of the top alert; its answer comes on a later turn. False
  // when no alert is open or it has no such button.
  bool press(const std::string& index);

 private:
  struct Open {
    std::size_t buttons;
    Answer answer;
    std::size_t shown;  // its place in shown_
  };
  void answerLater(Answer answer, const std::string& index);
  Settings settings_;
  std::vector<Shown> shown_;
  std::vector<Open> open_;
};

}  // namespace platform
