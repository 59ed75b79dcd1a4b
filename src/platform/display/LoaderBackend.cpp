#include "platform/display/LoaderBackend.h"

#include "platform/core/Runtime.h"
#include "platform/net/Fetcher.h"

namespace platform {

LoaderBackend& LoaderBackend::of(Runtime& rt) {
  if (auto* b = rt.find<LoaderBackend>()) return *b;
  std::shared_ptr<Fetcher> fetcher;
  if (!rt.find<Fetcher>()) rt.add(std::make_shared<Fetcher>());
  // The runtime keeps services as plain objects; the backend shares the one it holds.
  fetcher = std::shared_ptr<Fetcher>(rt.find<Fetcher>()->shared_from_this());
  return rt.add<LoaderBackend>(std::make_shared<FetcherLoaderBackend>(std::move(fetcher)));
}

LoaderBackend::Id FetcherLoaderBackend::start(HttpRequest request, HttpHandlers handlers) {
  return fetcher_->start(std::move(request), std::move(handlers));
}

void FetcherLoaderBackend::cancel(Id id) {
  fetcher_->cancel(id);
}

}  // namespace platform
