#pragma once
// The HTTP client on libcurl's multi interface. It is an I/O source of the main loop: the
// loop's polls move the transfers on and deliver their reports; nothing blocks the loop
// and no thread is started. Only http and https are spoken (redirections included).

#include <chrono>
#include <map>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace platform {

class CurlHttpClient final : public HttpClient, public IoSource {
 public:
  struct Options {
    // Defaults of the requests that do not set their own (milliseconds; 0: no limit).
    double timeoutMs = 0;
    double stallTimeoutMs = 30000;
    double connectTimeoutMs = 15000;
    long maxRedirects = 5;
    std::string userAgent = std::string("circuitguide/") + GUIDE_VERSION;
    // The clock stalls are measured on (a virtual one in tests: a transfer then stalls
    // only when that clock moves); none: real time, with curl's own low-speed guard.
    const Clock* stallClock = nullptr;
  };

  // Joins the loop as one of its I/O sources.
  explicit CurlHttpClient(MainLoop& loop);
  CurlHttpClient(MainLoop& loop, Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  const Options& options() const noexcept { return options_; }
  void setOptions(Options options) { options_ = std::move(options); }

  Id start(HttpRequest request, HttpHandlers handlers) override;
  void cancel(Id id) override;
  std::size_t activeCount() const override { return transfers_.size(); }

  bool poll() override;
  bool busy() const override { return !transfers_.empty(); }
  void wait(double maxMs) override;

 private:
  struct Transfer;
  using SteadyClock = std::chrono::steady_clock;

  bool deliver(Id id);
  void finish(std::unique_ptr<Transfer> t);
  static HttpError outcome(const Transfer& t);
  void release(Transfer& t);
  // Milliseconds on the stall clock.
  double stallNow() const;

  MainLoop& loop_;
  Options options_;
  SteadyClock::time_point created_ = SteadyClock::now();
  void* multi_ = nullptr;
  Id nextId_ = 1;
  std::map<Id, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
