#pragma once
// A request as the runtime's language builds it: address, method, data, headers and
// time-outs. `data` is a record of variables (URL-encoded: the query of a GET, the body of
// a POST) or a text (appended as it is to the query of a GET, the raw body of a POST).

#include <string>

#include "platform/net/HttpTypes.h"
#include "platform/value/Object.h"

namespace platform {

class UrlRequest : public Object {
  PLATFORM_OBJECT(UrlRequest)
 public:
  explicit UrlRequest(std::string url = {}) : url(std::move(url)) {}

  std::string url;
  HttpMethod method = HttpMethod::Get;
  Value data;
  std::string contentType;
  NameValueList requestHeaders;
  // Milliseconds; negative: the client's defaults.
  double timeout = -1;
  double idleTimeout = -1;

  // Raises a script error for a method other than "GET" or "POST" (any case).
  void setMethod(std::string_view name);
  HttpRequest toHttpRequest() const;
};

// The variables of a record: each member as its text, in the record's order.
NameValueList variablesOf(const Value& record);

}  // namespace platform
