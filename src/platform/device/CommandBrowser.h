#pragma once
// The system browser reached through the desktop's opener program ("xdg-open" by
// default), run with the address as its one argument.

#include <string>
#include <vector>

#include "platform/device/Browser.h"
#include "platform/device/BrowserCommand.h"

namespace platform {

class CommandBrowser : public Browser {
 public:
  struct Settings {
    std::vector<std::string> command = {"xdg-open"};
  };
  CommandBrowser() : CommandBrowser(Settings()) {}
  explicit CommandBrowser(Settings settings) : command_(std::move(settings.command)) {}

  bool open(const std::string& url) override;

 private:
  BrowserCommand command_;
};

}  // namespace platform
