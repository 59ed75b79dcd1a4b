#include "platform/device/CommandBrowser.h"

#include "platform/core/Runtime.h"
#include "platform/net/UrlCodec.h"

namespace platform {

bool CommandBrowser::open(const std::string& url) {
  Runtime& rt = Runtime::current();
  if (!isOpenable(url)) {
    rt.trace().write("Browser: refused to open " + addressForDisplay(url));
    return false;
  }
  std::string error;
  if (command_.run(url, &error)) return true;
  rt.trace().write("Browser: cannot open " + addressForDisplay(url) + ": " + error);
  return false;
}

}  // namespace platform
