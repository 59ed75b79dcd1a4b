#pragma once
// Loads an address the way every loader of the runtime does: over HTTP through the HTTP
// client, or from disk for the local addresses of AddressResolver. Both report through the
// same handlers, always on later turns of the loop. A runtime service (`rt.get<Fetcher>()`
// makes one on a curl client; tests may add one on another client). Owned by a shared_ptr.

#include <map>
#include <memory>

#include "platform/core/MainLoop.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/HttpClient.h"

namespace platform {

class Fetcher : public std::enable_shared_from_this<Fetcher> {
 public:
  using Id = HttpClient::Id;

  // On the current runtime: its loop and folders, and a curl client.
  Fetcher();
  Fetcher(std::shared_ptr<HttpClient> http, AddressResolver addresses, MainLoop& loop);
  ~Fetcher();
  Fetcher(const Fetcher&) = delete;
  Fetcher& operator=(const Fetcher&) = delete;

  // A local address ignores the method, the variables and the headers.
  Id start(HttpRequest request, HttpHandlers handlers);
  void cancel(Id id);
  std::size_t activeCount() const { return jobs_.size(); }

  HttpClient& http() noexcept { return *http_; }
  const AddressResolver& addresses() const noexcept { return addresses_; }

 private:
  struct Job {
    HttpClient::Id httpId = 0;  // 0: a local read or a refusal, run by a posted turn
    HttpRequest request;
    HttpHandlers handlers;
  };

  void runLocal(Id id);
  void fail(Id id, HttpError error);

  std::shared_ptr<HttpClient> http_;
  AddressResolver addresses_;
  MainLoop& loop_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Id nextId_ = 1;
  std::map<Id, Job> jobs_;
};

}  // namespace platform
