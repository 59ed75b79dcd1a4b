/*
 * Installs the headless page on first use, so later calls find the same one in the runtime.
 */
#include "platform/device/HostPage.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessHostPage.h"

namespace platform {

HostPage& HostPage::current() {
  Runtime& rt = Runtime::current();
  if (HostPage* p = rt.find<HostPage>()) return *p;
  return rt.add<HostPage>(std::make_shared<HeadlessHostPage>());
}

bool HostPage::navigate(const Request& request, const std::string& target) {
  // Refuses what navigate(url, target) cannot carry, instead of dropping it: a GET with one header
  // already answers false.
  if (request.method != "GET" || !request.body.empty() || !request.headers.empty()) return false;
  return navigate(request.url, target);
}

}  // namespace platform
