/*
 * Plays a request out in two steps: start stores it under a fresh number and posts end to the
 * loop, so the caller holds the id before a handler can run.
 */
#include "OfflineHttpClient.h"

namespace fuzz {

platform::HttpClient::Id OfflineHttpClient::start(platform::HttpRequest request,
                                                  platform::HttpHandlers handlers) {
  const Id id = next_++;
  transfers_[id] = {std::move(request.url), std::move(handlers)};
  loop_.post([this, id] { end(id); });
  return id;
}

void OfflineHttpClient::end(Id id) {
  // A transfer cancelled before its turn is gone from the map, and none of its handlers is called.
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Transfer t = std::move(it->second);
  transfers_.erase(it);
  if (!body_) {
    if (t.handlers.error)
      t.handlers.error({platform::HttpErrorKind::Connect, 0, "no network while fuzzing"});
    return;
  }
  platform::HttpReply reply;
  reply.status = 200;
  reply.url = t.url;
  reply.body = *body_;
  if (t.handlers.open) t.handlers.open();
  if (t.handlers.status) t.handlers.status(200, reply.headers);
  const double size = static_cast<double>(reply.body.size());
  if (t.handlers.progress) t.handlers.progress(size, size);
  if (t.handlers.complete) t.handlers.complete(reply);
}

}  // namespace fuzz
