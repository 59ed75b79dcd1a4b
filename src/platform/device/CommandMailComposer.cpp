#include "platform/device/CommandMailComposer.h"

#include "platform/core/Runtime.h"

namespace platform {

bool CommandMailComposer::compose(const std::string& to, const std::string& subject,
                                  const std::string& body) {
  std::string error;
  if (command_.run(mailtoAddress(to, subject, body), &error)) return true;
  // The mail's text stays out of the trace.
  Runtime::current().trace().write("MailComposer: cannot open a mail: " + error);
  return false;
}

}  // namespace platform
