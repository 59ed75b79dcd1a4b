#pragma once
// The mail composer reached through the desktop's mail program ("xdg-email" by default),
// run with the mail's "mailto:" address as its one argument.

#include <string>
#include <vector>

#include "platform/device/BrowserCommand.h"
#include "platform/device/MailComposer.h"

namespace platform {

class CommandMailComposer : public MailComposer {
 public:
  struct Settings {
    std::vector<std::string> command = {"xdg-email"};
  };
  CommandMailComposer() : CommandMailComposer(Settings()) {}
  explicit CommandMailComposer(Settings settings) : command_(std::move(settings.command)) {}

  // When the mail program can be found.
  bool isAvailable() const override { return command_.available(); }
  bool compose(const std::string& to, const std::string& subject, const std::string& body) override;

 private:
  BrowserCommand command_;
};

}  // namespace platform
