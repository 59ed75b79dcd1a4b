/*
 * Finds the runtime's browser and decides which addresses it may open. openWith() is the common
 * path for implementations: check, launch, then trace on refusal or failure.
 */
#include "platform/device/Browser.h"

#include <cctype>

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/net/UrlCodec.h"

namespace platform {

Browser& Browser::current() {
  Runtime& rt = Runtime::current();
  if (Browser* b = rt.find<Browser>()) return *b;
  return rt.add<Browser>(std::make_shared<HeadlessBrowser>());
}

bool Browser::isOpenable(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // No colon was met, so there is no scheme; an empty address ends here too.
  if (scheme.size() == url.size()) return false;
  const std::string rest = url.substr(scheme.size() + 1);
  if (scheme == "mailto") return !rest.empty();
  return (scheme == "http" || scheme == "https") && rest.rfind("//", 0) == 0 && rest.size() > 2;
}

bool Browser::openWith(const std::string& url,
                       const std::function<bool(const std::string&, std::string*)>& launch) {
  Runtime& rt = Runtime::current();
  if (!isOpenable(url)) {
    rt.trace().write("Browser: refused to open " + addressForDisplay(url));
    return false;
  }
  std::string error;
  if (launch(url, &error)) return true;
  rt.trace().write("Browser: cannot open " + addressForDisplay(url) + ": " + error);
  return false;
}

}  // namespace platform
