/*
 * Runs the opener command on addresses that pass the base class's check.
 */
#include "platform/device/CommandBrowser.h"

namespace platform {

bool CommandBrowser::open(const std::string& url) {
  return openWith(
      url, [this](const std::string& u, std::string* error) { return command_.run(u, error); });
}

}  // namespace platform
