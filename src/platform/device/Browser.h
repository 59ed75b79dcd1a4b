#pragma once
// The system browser: opens an address outside the application. Only "http:", "https:"
// and "mailto:" addresses are opened; any other (a local file, a script) is refused.

#include <functional>
#include <string>

namespace platform {

class Browser {
 public:
  virtual ~Browser() = default;
  // The runtime's browser (the headless one unless a host set another).
  static Browser& current();

  // False when the address is refused or cannot be opened.
  virtual bool open(const std::string& url) = 0;

  static bool isOpenable(const std::string& url);

 protected:
  // Refuses what is not openable, else hands the address to `launch`; traces a refusal
  // or the launcher's failure.
  static bool openWith(
      const std::string& url,
      const std::function<bool(const std::string& url, std::string* error)>& launch);
};

}  // namespace platform
