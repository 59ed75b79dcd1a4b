#pragma once
// What a load asks for and what it answers: the request, the reply, the failure, and the
// handlers a transfer reports to.

#include <functional>
#include <string>
#include <string_view>

#include "platform/net/UrlCodec.h"

namespace platform {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  // Request headers, sent in this order.
  NameValueList headers;
  // URL-encoded variables: appended to the query of a GET, the body of a POST.
  NameValueList variables;
  // The body of a POST that has no variables, sent as it is.
  std::string body;
  // Of a POST; empty: "application/x-www-form-urlencoded".
  std::string contentType;
  // Milliseconds; negative: the client's default; 0: no limit.
  double timeoutMs = -1;         // the whole transfer
  double stallTimeoutMs = -1;    // no byte received for that long
  double connectTimeoutMs = -1;  // connection set-up
};

struct HttpReply {
  // 0 for a local file.
  int status = 0;
  // The address finally answered (after redirections), or the local file's address.
  std::string url;
  // Names in lower case, in arrival order.
  NameValueList headers;
  // Raw bytes.
  std::string body;

  // The first header of that name (any case), or "".
  std::string header(std::string_view name) const;
};

enum class HttpErrorKind {
  Status,      // the server answered outside 2xx
  Connect,     // no connection could be made
  Timeout,     // the transfer took too long or stalled
  Truncated,   // the body was shorter than announced
  Dropped,     // the connection closed without a (complete) reply
  BadAddress,  // not an address that can be loaded
  NotFound,    // a local file that does not exist
  Refused,     // a local address outside the folders it may read
  Failed,      // any other failure of the transfer or the read
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Failed;
  // The HTTP status when one was received, else 0.
  int status = 0;
  std::string message;
};

// A name for the kind ("status", "connect", "timeout"...).
const char* httpErrorKindName(HttpErrorKind kind);

// Reports of one transfer; each is optional. They run on later turns of the loop, in this
// order: open, status (HTTP only, once the headers are in), progress (any number of times:
// bytes received and the announced total, 0 when none was announced), then exactly one of
// complete or error. Nothing runs after complete, error or a cancel.
struct HttpHandlers {
  std::function<void()> open;
  std::function<void(int status, const NameValueList& headers)> status;
  std::function<void(double loaded, double total)> progress;
  std::function<void(HttpReply&)> complete;
  std::function<void(const HttpError&)> error;
};

}  // namespace platform
