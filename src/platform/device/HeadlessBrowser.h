#pragma once
// A browser without a screen: records each address it opens.

#include <string>
#include <vector>

#include "platform/device/Browser.h"

namespace platform {

class HeadlessBrowser : public Browser {
 public:
  bool open(const std::string& url) override;
  const std::vector<std::string>& opened() const noexcept { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
