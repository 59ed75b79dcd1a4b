#pragma once
// The mail composer through GIO: the desktop's handler of "mailto:" addresses, opened
// with the mail's address (recipient, subject and body).

#include "platform/device/MailComposer.h"

namespace platform {

class GioMailComposer : public MailComposer {
 public:
  // When the desktop has a handler of "mailto:".
  bool isAvailable() const override;
  bool compose(const std::string& to, const std::string& subject, const std::string& body) override;
};

}  // namespace platform
