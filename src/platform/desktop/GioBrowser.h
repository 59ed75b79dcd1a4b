#pragma once
// The system browser through GIO: the desktop's default handler of the address's scheme.
// Only http, https and mailto addresses are opened (Browser::isOpenable).

#include "platform/device/Browser.h"

namespace platform {

class GioBrowser : public Browser {
 public:
  bool open(const std::string& url) override;
  // Opens an address that passed the checks with its scheme's default handler; false, with
  // the reason, when none could take it.
  static bool launch(const std::string& url, std::string& error);
};

}  // namespace platform
