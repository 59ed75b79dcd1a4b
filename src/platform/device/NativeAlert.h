#pragma once
// The device's alert dialog: a title, a message and one or two buttons. The answer is
// the pressed button's index as text, "0" or "1", and comes on a later turn.

#include <functional>
#include <string>

namespace platform {

class NativeAlert {
 public:
  using Answer = std::function<void(const std::string& index)>;
  virtual ~NativeAlert() = default;

  // The runtime's alert service (the headless one unless a host set another).
  static NativeAlert& current();

  // Whether the device has native alerts.
  virtual bool isSupported() const = 0;
  // Shows the alert; an empty button2 gives a one-button alert. False, showing nothing,
  // where alerts are not supported.
  virtual bool show(const std::string& title, const std::string& message, const std::string& button,
                    const std::string& button2, Answer answer) = 0;
};

}  // namespace platform
