/*
 * A repeating timer and the first probe start together, and each probe ends in finish(), which
 * reports the result. request_ is nonzero while a probe is on its way, which keeps probes from
 * overlapping. The timer and the handlers hold the monitor weakly, so neither keeps it alive.
 */
#include "platform/device/HttpConnectivityMonitor.h"

#include "platform/core/Runtime.h"

namespace platform {

HttpConnectivityMonitor::~HttpConnectivityMonitor() {
  stop();
}

void HttpConnectivityMonitor::start() {
  if (running()) return;
  setRunning(true);
  std::weak_ptr<Object> weak = weak_from_this();
  timer_ = Runtime::current().loop().setInterval(settings_.intervalMs, [weak] {
    if (auto self = weak.lock()) static_cast<HttpConnectivityMonitor&>(*self).probe();
  });
  probe();
}

void HttpConnectivityMonitor::stop() {
  if (!running()) return;
  setRunning(false);
  // The destructor also comes here, possibly when no runtime is left, hence currentOrNull().
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().clearTimer(timer_);
  timer_ = 0;
  if (auto fetcher = fetcher_.lock(); fetcher && request_) fetcher->cancel(request_);
  request_ = 0;
}

void HttpConnectivityMonitor::probe() {
  // With an interval of 10000 and an answer that takes 25000, the ticks at 10000 and 20000 send
  // nothing.
  if (request_) return;  // the last probe is still on its way
  Fetcher& fetcher = Runtime::current().get<Fetcher>();
  fetcher_ = fetcher.weak_from_this();
  HttpRequest r;
  r.url = settings_.probeUrl;
  r.timeoutMs = settings_.timeoutMs;
  // Asks caches to check with the server first, so a stored answer does not pass for a working
  // connection.
  r.headers = {{"Cache-Control", "no-cache"}};
  std::weak_ptr<Object> weak = weak_from_this();
  auto done = [weak](bool ok) {
    if (auto self = weak.lock()) static_cast<HttpConnectivityMonitor&>(*self).finish(ok);
  };
  HttpHandlers h;
  h.complete = [done](HttpReply&) { done(true); };
  h.error = [done](const HttpError&) { done(false); };
  ++probes_;
  request_ = fetcher.start(std::move(r), std::move(h));
}

void HttpConnectivityMonitor::finish(bool ok) {
  // Cleared before the report, so a listener that calls stop() finds no request to cancel.
  request_ = 0;
  report(ok);
}

}  // namespace platform
