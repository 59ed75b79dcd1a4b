#pragma once
// No page around the program: navigations, callbacks and permissions are recorded, no
// script runs. `callBack` calls a registered callback as a page script would (tests).

#include <map>
#include <string>
#include <vector>

#include "platform/device/HostPage.h"

namespace platform {

class HeadlessHostPage : public HostPage {
 public:
  struct Navigation {
    std::string url;
    std::string target;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  bool present() const override { return false; }
  bool navigate(const std::string& url, const std::string& target) override;
  bool navigate(const Request& request, const std::string& target) override;
  void addCallback(const std::string& name, Callback callback) override;
  void allowDomain(const std::string& domain) override;
  Value launchParameter(const std::string& name) const override;

  // False when no callback has that name.
  bool callBack(const std::string& name, const Args& args = {});
  bool hasCallback(const std::string& name) const { return callbacks_.count(name) != 0; }
  void setLaunchParameter(const std::string& name, Value value);

  const std::vector<Navigation>& navigations() const noexcept { return navigations_; }
  const std::vector<std::string>& allowedDomains() const noexcept { return domains_; }

 private:
  std::vector<Navigation> navigations_;
  std::map<std::string, Callback> callbacks_;
  std::vector<std::string> domains_;
  std::map<std::string, Value> parameters_;
};

}  // namespace platform
