/*
 * While unavailable, compose() answers false and records nothing, so mails() holds just the
 * accepted ones.
 */
#include "platform/device/HeadlessMailComposer.h"

namespace platform {

bool HeadlessMailComposer::compose(const std::string& to, const std::string& subject,
                                   const std::string& body) {
  if (!available_) return false;
  mails_.push_back(Mail{to, subject, body});
  return true;
}

}  // namespace platform
