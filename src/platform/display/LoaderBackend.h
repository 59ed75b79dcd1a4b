#pragma once
// Where a Loader gets its bytes: an address in, reports out (open, progress, then the
// reply or the failure), always on later turns of the loop. A runtime service; without
// one installed, loaders use the runtime's fetcher (HTTP, and the package and storage
// folders' files). Tests and hosts may install their own.

#include <cstdint>
#include <memory>

#include "platform/net/HttpTypes.h"

namespace platform {

class Runtime;
class Fetcher;

class LoaderBackend {
 public:
  using Id = std::uint64_t;
  virtual ~LoaderBackend() = default;

  // Starts a load (never 0); no handler runs inside the call.
  virtual Id start(HttpRequest request, HttpHandlers handlers) = 0;
  // No handler of that load runs afterwards. Unknown ids are ignored.
  virtual void cancel(Id id) = 0;

  // The installed backend, or one over the runtime's fetcher, made on first use.
  static LoaderBackend& of(Runtime& rt);
};

// The default: loads through a fetcher.
class FetcherLoaderBackend : public LoaderBackend {
 public:
  explicit FetcherLoaderBackend(std::shared_ptr<Fetcher> fetcher) : fetcher_(std::move(fetcher)) {}
  Id start(HttpRequest request, HttpHandlers handlers) override;
  void cancel(Id id) override;

 private:
  std::shared_ptr<Fetcher> fetcher_;
};

}  // namespace platform
