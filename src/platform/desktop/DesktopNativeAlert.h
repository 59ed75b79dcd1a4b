#pragma once
// Alerts as GTK message dialogs over the window: the title, the message and one or two
// buttons; the pressed button's index ("0" or "1") is the answer, on a later turn. The
// dialog only closes through its buttons, as a phone's alert does, and the loop keeps
// running while it is up.

#include <memory>

#include "platform/device/NativeAlert.h"

namespace platform {

class DesktopWindow;

class DesktopNativeAlert : public NativeAlert {
 public:
  explicit DesktopNativeAlert(DesktopWindow& window) : window_(window) {}
  ~DesktopNativeAlert() override;

  bool isSupported() const override { return true; }
  bool show(const std::string& title, const std::string& message, const std::string& button,
            const std::string& button2, Answer answer) override;

  // Alerts up now.
  int openCount() const noexcept { return open_; }

  struct Dialog;

 private:
  DesktopWindow& window_;
  int open_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
