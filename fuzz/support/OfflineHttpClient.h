#pragma once
// An HTTP client that reaches no network: every transfer ends on a later turn of the loop,
// failing as a refused connection or, when a body is given, completing with status 200
// and that body.

#include <map>
#include <optional>
#include <string>

#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace fuzz {

class OfflineHttpClient final : public platform::HttpClient {
 public:
  explicit OfflineHttpClient(platform::MainLoop& loop, std::optional<std::string> body = {})
      : loop_(loop), body_(std::move(body)) {}
  Id start(platform::HttpRequest request, platform::HttpHandlers handlers) override;
  void cancel(Id id) override { transfers_.erase(id); }
  std::size_t activeCount() const override { return transfers_.size(); }

 private:
  struct Transfer {
    std::string url;
    platform::HttpHandlers handlers;
  };
  void end(Id id);

  platform::MainLoop& loop_;
  std::optional<std::string> body_;
  Id next_ = 1;
  std::map<Id, Transfer> transfers_;
};

}  // namespace fuzz
