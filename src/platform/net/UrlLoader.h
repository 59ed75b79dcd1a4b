#pragma once
// Loads an address as text, raw bytes or URL-encoded variables, and reports as an event
// dispatcher: "open", "httpStatus" (HTTP only), "progress", then "complete" (with `data`
// set) or "ioError". Every event comes on a later turn than the call of load(). While a
// load runs, the loader is kept alive by it, so a caller need not hold it.

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/net/Fetcher.h"
#include "platform/net/UrlRequest.h"

namespace platform {

class UrlLoader : public EventDispatcher {
  PLATFORM_OBJECT(UrlLoader)
 public:
  enum class Format { Text, Binary, Variables };

  UrlLoader() = default;
  ~UrlLoader() override;

  // Starts a load (closing one under way) through the runtime's fetcher.
  void load(const UrlRequest& request);
  void load(HttpRequest request);
  // Ends the load under way; no event of it comes afterwards.
  void close();
  bool loading() const noexcept { return id_ != 0; }

  // Text: a text; Binary: a ByteArray; Variables: a record of the decoded pairs.
  const Value& data() const noexcept { return data_; }
  Format dataFormat() const noexcept { return format_; }
  void setDataFormat(Format f) { format_ = f; }
  double bytesLoaded() const noexcept { return loaded_; }
  // 0 while the length is unknown; the size received once complete.
  double bytesTotal() const noexcept { return total_; }
  // The last HTTP status received (0: none).
  int status() const noexcept { return status_; }

  static const char* formatName(Format f);

 private:
  void onComplete(HttpReply& reply);
  void onError(const HttpError& error);

  std::weak_ptr<Fetcher> fetcher_;
  Fetcher::Id id_ = 0;
  Format format_ = Format::Text;
  Value data_;
  double loaded_ = 0;
  double total_ = 0;
  int status_ = 0;
};

}  // namespace platform
