#pragma once
// The device's mail composer: a new mail with a recipient, a subject and a plain-text
// body, for the user to send.

#include <string>

namespace platform {

class MailComposer {
 public:
  virtual ~MailComposer() = default;
  // The runtime's composer (the headless one unless a host set another).
  static MailComposer& current();

  virtual bool isAvailable() const = 0;
  // False when no composer could be opened.
  virtual bool compose(const std::string& to, const std::string& subject,
                       const std::string& body) = 0;

  // "mailto:" address of a mail: recipient, then subject and body percent-encoded, line
  // breaks of the body as CR LF.
  static std::string mailtoAddress(const std::string& to, const std::string& subject,
                                   const std::string& body);
};

}  // namespace platform
