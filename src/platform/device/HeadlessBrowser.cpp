/*
 * Keeps an address only when isOpenable accepts it; a refused one leaves no trace.
 */
#include "platform/device/HeadlessBrowser.h"

namespace platform {

bool HeadlessBrowser::open(const std::string& url) {
  if (!isOpenable(url)) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace platform
