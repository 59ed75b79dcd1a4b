#pragma once
// A media of the quiz's media engine: an id, a type ("png" or "jpg"), whether it is
// loaded, and free data from its description. The base loads nothing.

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/value/Record.h"

namespace qzz {

class Media : public platform::EventDispatcher {
  PLATFORM_OBJECT(Media)
 public:
  Media() = default;

  // Loads the media, then runs the action with no argument.
  virtual void init(const platform::Value& action = {});
  virtual void destroy() {}
  // Calls the action with the estimated size (0).
  void sizeEstimate(const platform::Value& action);

  std::string id;
  std::string type;
  bool isReady = false;
  double sizeEstimated = 0;
  std::shared_ptr<platform::Record> data = std::make_shared<platform::Record>();
};

}  // namespace qzz
