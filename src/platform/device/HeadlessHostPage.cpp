/*
 * Stands in for the page by storing what the program sends it and playing back what a test sets.
 * Both forms of navigation end in one list, in call order, and answer false because nothing
 * received them. Callbacks and launch parameters are kept by name, where a later entry replaces
 * the earlier one.
 */
#include "platform/device/HeadlessHostPage.h"

namespace platform {

bool HeadlessHostPage::navigate(const std::string& url, const std::string& target) {
  navigations_.push_back({url, target, "GET", {}, {}});
  return false;
}

bool HeadlessHostPage::navigate(const Request& request, const std::string& target) {
  // Recorded whatever the method, body or headers, where the base class would refuse all but a
  // plain GET.
  navigations_.push_back({request.url, target, request.method, request.body, request.headers});
  return false;
}

void HeadlessHostPage::addCallback(const std::string& name, Callback callback) {
  callbacks_[name] = std::move(callback);
}

void HeadlessHostPage::allowDomain(const std::string& domain) {
  domains_.push_back(domain);
}

Value HeadlessHostPage::launchParameter(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? Value() : it->second;
}

bool HeadlessHostPage::callBack(const std::string& name, const Args& args) {
  auto it = callbacks_.find(name);
  if (it == callbacks_.end()) return false;
  // A copy: the callback may register another under its own name.
  Callback callback = it->second;
  callback(args);
  return true;
}

void HeadlessHostPage::setLaunchParameter(const std::string& name, Value value) {
  parameters_[name] = std::move(value);
}

}  // namespace platform
