#pragma once
// The web page that hosts the program, where there is one: scripts sent to it by
// navigation to "javascript:" addresses, the callbacks its scripts may call by name, the
// cross-domain scripting permission and the launch parameters it hands to the program.
// A program without a page (a phone, the desktop) has the headless page: it runs no
// script, so no callback is ever called by a page.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace platform {

class HostPage {
 public:
  using Callback = std::function<void(const Args&)>;
  virtual ~HostPage() = default;
  // The runtime's page (the headless one unless a host set another).
  static HostPage& current();

  // Whether a page hosts the program.
  virtual bool present() const = 0;
  // Navigates to the address in the named window ("_self": the page itself); false when
  // nothing received it.
  virtual bool navigate(const std::string& url, const std::string& target) = 0;
  // A navigation that carries a request: its method ("GET" or "POST"), its body
  // (URL-encoded variables) and request headers.
  struct Request {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // Navigates with the request in the named window. By default only a plain GET goes
  // (through navigate(url, target)); a page that can post overrides this.
  virtual bool navigate(const Request& request, const std::string& target);
  // Makes a callback callable by the page's scripts under the name; a second one under
  // the same name replaces the first.
  virtual void addCallback(const std::string& name, Callback callback) = 0;
  // Lets scripts of the domain reach the program.
  virtual void allowDomain(const std::string& domain) = 0;
  // A launch parameter handed to the program; undefined when there is none.
  virtual Value launchParameter(const std::string& name) const = 0;
};

}  // namespace platform
