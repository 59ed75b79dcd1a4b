#pragma once
// The HTTP client interface: transfers started by request and reported through handlers on
// later turns of the main loop.

#include <cstddef>
#include <cstdint>

#include "platform/net/HttpTypes.h"

namespace platform {

class HttpClient {
 public:
  using Id = std::uint64_t;
  virtual ~HttpClient() = default;

  // Starts a transfer (never 0). No handler runs inside this call, failures included.
  virtual Id start(HttpRequest request, HttpHandlers handlers) = 0;
  // Ends a transfer at once; none of its handlers runs afterwards. Unknown ids are ignored.
  virtual void cancel(Id id) = 0;
  // Transfers started and not yet ended.
  virtual std::size_t activeCount() const = 0;
};

}  // namespace platform
