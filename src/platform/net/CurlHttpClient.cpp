/*
 * Runs HTTP transfers on the main loop through one curl multi handle. start() sets up a transfer
 * and returns its id; poll() lets curl work, and curl's callbacks only record what arrived in the
 * Transfer. deliver() then calls the handlers in the order open, status, progress, and finish()
 * ends with complete or error. Handlers may start or cancel transfers, so the map of transfers is
 * searched again by id after each handler that deliver() calls. wait() sleeps between polls, but
 * not past the moment a stall falls due.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// curl's global set-up has to precede its other calls and run once, however many clients are made.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// `name` has to be given in lower case, since only the header's side is lowered.
bool hasHeader(const NameValueList& headers, std::string_view name) {
  for (const auto& h : headers)
    if (lower(h.first) == name) return true;
  return false;
}

// Loopback never goes through a proxy, whatever the environment says.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  // The first variable that is set and not empty wins, and its entries go ahead of the loopback
  // names.
  for (const char* var : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(var); v && *v) {
      list = std::string(v) + "," + list;
      break;
    }
  return list;
}

// Drops the fraction: 1500.7 reads "1500".
std::string numberText(double v) {
  return std::to_string(static_cast<long long>(v));
}

}  // namespace

// curl keeps pointers to this object, its error buffer and its post body, so it must stay at one
// address until release(). Holding it by unique_ptr lets the map change without moving it.
struct CurlHttpClient::Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpHandlers handlers;
  std::string display;  // the address as errors show it
  std::string postBody;
  HttpReply reply;
  NameValueList pendingHeaders;  // headers of the response being received
  int status = 0;
  double announced = -1;  // -1: no length announced
  bool opened = false;
  bool headersDone = false;
  bool statusReported = false;
  // The body size last given to the progress handler; a larger body means there is news to report.
  std::size_t reportedBytes = 0;
  bool done = false;
  CURLcode result = CURLE_OK;
  bool stalled = false;
  double stallMs = 0;
  double timeoutMs = 0;
  // Stall clock times: silence is counted from the first poll that drives the transfer,
  // then from the last poll that brought it bytes.
  bool begun = false;
  bool heard = false;
  double lastActivity = 0;
  char errorText[CURL_ERROR_SIZE] = {};

  // Returning the full byte count tells curl the data was taken; a smaller count would make it
  // abort the transfer.
  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Body bytes end the headers when the blank line did not, as with a 302 naming a Location
    // whose body curl hands over.
    if (!t->headersDone) t->endHeaders();
    t->reply.body.append(data, n);
    t->heard = true;
    return n;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    t->heard = true;
    const std::string_view line(data, n);
    // Each response in a chain opens with a status line, so after a 302 and a 200 only the headers
    // of the 200 remain.
    if (line.rfind("HTTP/", 0) == 0) {
      t->pendingHeaders.clear();
    } else if (trim(line).empty()) {
      long code = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
      // A 3xx without a Location, such as a 304, is not followed and counts as the reply.
      const bool followed = code >= 300 && code < 400 && hasHeader(t->pendingHeaders, "location");
      // Interim answers (100 Continue) and redirections curl follows are not the reply.
      if (code >= 200 && !followed) t->endHeaders();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Splits at the first colon, so a value holding an address keeps its own colons.
      t->pendingHeaders.emplace_back(lower(std::string(line.substr(0, colon))),
                                     trim(line.substr(colon + 1)));
    }
    return n;
  }

  // The first call fixes the status, length and headers; later calls change nothing.
  void endHeaders() {
    if (headersDone) return;
    headersDone = true;
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    curl_off_t length = -1;
    // curl answers -1 for an unknown length, which keeps `announced` at its "none" value.
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    announced = static_cast<double>(length);
    reply.status = status;
    reply.headers = std::move(pendingHeaders);
    pendingHeaders.clear();
  }

  // Progress handlers get 0 as the total when the length is unknown.
  double total() const { return announced > 0 ? announced : 0; }
};

CurlHttpClient::CurlHttpClient(MainLoop& loop) : CurlHttpClient(loop, Options()) {}

CurlHttpClient::CurlHttpClient(MainLoop& loop, Options options)
    : loop_(loop), options_(std::move(options)) {
  globalInit();
  multi_ = curl_multi_init();
  loop_.addSource(this);
}

CurlHttpClient::~CurlHttpClient() {
  // Leaving the loop comes first, so no poll reaches transfers being released. The easy handles
  // then go before the multi handle they belong to, and no handler is called.
  loop_.removeSource(this);
  for (auto& [id, t] : transfers_) release(*t);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Milliseconds from the supplied clock, or else from a steady clock since the client was made.
double CurlHttpClient::stallNow() const {
  if (options_.stallClock) return options_.stallClock->now();
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - created_).count();
}

// The easy handle leaves the multi handle before it is cleaned up, and the header list is freed
// after the handle that used it. Clearing the pointers makes a second call harmless.
void CurlHttpClient::release(Transfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.headerList) {
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
  }
}

// Calls none of the handlers itself. A transfer that cannot be set up is stored as done, so the
// caller still gets an id and the next poll() reports the error.
HttpClient::Id CurlHttpClient::start(HttpRequest request, HttpHandlers handlers) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->handlers = std::move(handlers);
  // A negative limit in the request takes the client's default. A limit of 0 sets no total or
  // stall limit, and for connecting leaves curl's own default.
  t->timeoutMs = request.timeoutMs >= 0 ? request.timeoutMs : options_.timeoutMs;
  t->stallMs = request.stallTimeoutMs >= 0 ? request.stallTimeoutMs : options_.stallTimeoutMs;
  const double connectMs =
      request.connectTimeoutMs >= 0 ? request.connectTimeoutMs : options_.connectTimeoutMs;

  std::string url = request.url;
  // A GET carries its variables in the address. Otherwise they form the body, and request.body is
  // used only when there are no variables.
  if (request.method == HttpMethod::Get)
    url = appendQuery(url, encodeVariables(request.variables));
  else
    t->postBody = request.variables.empty() ? request.body : encodeVariables(request.variables);
  t->display = addressForDisplay(url);
  t->reply.url = url;

  CURL* e = curl_easy_init();
  t->easy = e;
  const Id id = t->id;
  if (!e) {
    t->done = true;
    t->result = CURLE_FAILED_INIT;
    transfers_.emplace(id, std::move(t));
    return id;
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Lets poll() get from a finished curl handle back to its transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Both the first address and the targets of redirects are held to these two schemes.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
  // curl copies string options such as this one, so a temporary will do.
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());
  if (!options_.userAgent.empty())
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Rounded up, because 0.4 ms cut to 0 would mean "no limit" to curl.
  if (t->timeoutMs > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(t->timeoutMs)));
  if (connectMs > 0)
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(connectMs)));
  if (t->stallMs > 0 && !options_.stallClock) {
    // curl's own low-speed guard counts whole seconds; the poll checks the exact time.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A stall limit of 1500 ms gives 2 + 1 = 3 seconds here, so the finer check in poll() normally
    // acts first. With a supplied clock this guard is left out, as curl measures real time.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::ceil(t->stallMs / 1000.0)) + 1);
  }

  NameValueList headers = request.headers;
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy this body; it reads from the Transfer until release(). The explicit size
    // lets the body hold null bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    if (!hasHeader(headers, "content-type"))
      headers.emplace_back("Content-Type", request.contentType.empty()
                                               ? "application/x-www-form-urlencoded"
                                               : request.contentType);
    // The empty value becomes the line "Expect:", which stops curl from announcing a body and
    // waiting for a 100 answer before sending it.
    if (!hasHeader(headers, "expect")) headers.emplace_back("Expect", "");
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove curl's own.
    const std::string line = !value.empty()            ? name + ": " + value
                             : lower(name) == "expect" ? name + ":"
                                                       : name + ";";
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  // curl uses the list without copying it, so it has to outlive the easy handle.
  if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    t->done = true;
    t->result = CURLE_FAILED_INIT;
  }
  transfers_.emplace(id, std::move(t));
  return id;
}

// Drops the transfer without calling a handler; an unknown or finished id does nothing.
void CurlHttpClient::cancel(Id id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> t = std::move(it->second);
  transfers_.erase(it);
  release(*t);
}

// Answers whether anything was reported. All of curl's work and the stall checks come first, and
// only then do handlers run.
bool CurlHttpClient::poll() {
  if (transfers_.empty()) return false;
  CURLM* multi = static_cast<CURLM*>(multi_);
  const double now = stallNow();
  for (auto& [id, t] : transfers_)
    if (!t->begun) {
      t->begun = true;
      t->lastActivity = now;
    }
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  // Only notes the result: the message does not outlive the handle's removal, and deliver() makes
  // the report later.
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t) continue;
    t->done = true;
    t->result = msg->data.result;
  }
  for (auto& [id, t] : transfers_) {
    // Bytes from this round reset the silence before it is tested, so a long gap between polls
    // does not stall a transfer that has just received data.
    if (std::exchange(t->heard, false)) t->lastActivity = now;
    if (t->done || t->stallMs <= 0) continue;
    // The limit itself is still allowed: with 5000 ms and last activity at 1000, time 6000 passes
    // and 6001 stalls.
    if (now - t->lastActivity > t->stallMs) {
      t->done = true;
      t->stalled = true;
    }
  }
  // Handlers may start or cancel transfers: walk a snapshot and look each one up again.
  std::vector<Id> ids;
  ids.reserve(transfers_.size());
  for (const auto& [id, t] : transfers_) ids.push_back(id);
  bool any = false;
  // deliver() stands first because `any || deliver(id)` would skip the remaining transfers after
  // the first report.
  for (Id id : ids) any = deliver(id) || any;
  return any;
}

// Reports what is new for one transfer. Each flag is set before its handler runs, so a nested call
// does not repeat that stage.
bool CurlHttpClient::deliver(Id id) {
  auto find = [this, id]() -> Transfer* {
    auto it = transfers_.find(id);
    return it == transfers_.end() ? nullptr : it->second.get();
  };
  Transfer* t = find();
  if (!t) return false;
  bool any = false;
  if (!t->opened) {
    t->opened = true;
    any = true;
    // The handler is copied because it may cancel this very transfer, which destroys the stored
    // one while it runs.
    if (auto fn = t->handlers.open) {
      fn();
      // After a cancel the old pointer is dangling; the new search finds nothing and delivery
      // ends, still counted as a report.
      if (!(t = find())) return true;
    }
  }
  if (t->headersDone && !t->statusReported) {
    t->statusReported = true;
    any = true;
    if (auto fn = t->handlers.status) {
      // Copied for the same reason: the handler's argument must survive a cancel.
      const NameValueList headers = t->reply.headers;
      fn(t->status, headers);
      if (!(t = find())) return true;
    }
  }
  // One call covers all bytes gathered since the last report, however many pieces curl delivered.
  if (t->reply.body.size() > t->reportedBytes) {
    t->reportedBytes = t->reply.body.size();
    any = true;
    if (auto fn = t->handlers.progress) {
      fn(static_cast<double>(t->reportedBytes), t->total());
      if (!(t = find())) return true;
    }
  }
  if (t->done) {
    // The transfer leaves the map before its last handler runs, so cancelling its id from there
    // does nothing.
    auto it = transfers_.find(id);
    std::unique_ptr<Transfer> owned = std::move(it->second);
    transfers_.erase(it);
    finish(std::move(owned));
    any = true;
  }
  return any;
}

// Calls at most one of complete and error. The curl handle is released first, while the reply and
// the error text live on in the Transfer owned here.
void CurlHttpClient::finish(std::unique_ptr<Transfer> t) {
  release(*t);
  HttpError error = outcome(*t);
  if (error.message.empty()) {
    if (t->handlers.complete) t->handlers.complete(t->reply);
  } else if (t->handlers.error) {
    t->handlers.error(error);
  }
}

// An error with an empty message means success.
HttpError CurlHttpClient::outcome(const Transfer& t) {
  // An error before the headers ended carries status 0.
  const int status = t.headersDone ? t.status : 0;
  const std::string& at = t.display;
  auto fail = [status](HttpErrorKind kind, std::string message) {
    return HttpError{kind, status, std::move(message)};
  };
  // curl's text for this transfer is preferred; its general text for the code fills in when there
  // is none.
  const std::string detail =
      t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(t.result));
  // Reads "body cut short (300 of 1000 bytes)", or "(300 bytes)" when no length was announced.
  const std::string cutShort = "body cut short (" + std::to_string(t.reply.body.size()) +
                               (t.announced >= 0 ? " of " + numberText(t.announced) : "") +
                               " bytes) from " + at;
  // Tested before the result, which is still CURLE_OK on a stalled transfer and could pass for
  // success.
  if (t.stalled)
    return fail(HttpErrorKind::Timeout, "no data for " + numberText(t.stallMs) + " ms from " + at);
  switch (t.result) {
    case CURLE_OK:
      if (status < 200 || status > 299)
        return fail(HttpErrorKind::Status, "HTTP status " + std::to_string(status) + " from " + at);
      // Only a shorter body is an error; without an announced length (-1) this test is skipped.
      if (t.announced >= 0 && static_cast<double>(t.reply.body.size()) < t.announced)
        return fail(HttpErrorKind::Truncated, cutShort);
      // The kind means nothing here: the empty message makes finish() call `complete`.
      return fail(HttpErrorKind::Failed, {});
    case CURLE_PARTIAL_FILE:
      return fail(HttpErrorKind::Truncated, cutShort);
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return fail(HttpErrorKind::Connect, "cannot connect to " + at + ": " + detail);
    // Covers the total limit, the connect limit and curl's low-speed guard alike.
    case CURLE_OPERATION_TIMEDOUT:
      return fail(HttpErrorKind::Timeout, "time-out from " + at + ": " + detail);
    case CURLE_GOT_NOTHING:
      return fail(HttpErrorKind::Dropped, "connection closed without a reply from " + at);
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return fail(HttpErrorKind::Dropped, "connection lost with " + at + ": " + detail);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return fail(HttpErrorKind::BadAddress, "cannot load " + at + ": " + detail);
    default:
      return fail(HttpErrorKind::Failed, "transfer failed from " + at + ": " + detail);
  }
}

// Sleeps for at most about maxMs, waking early on network activity. A limit that is not above 0,
// or a finished transfer still to be reported, returns at once.
void CurlHttpClient::wait(double maxMs) {
  if (transfers_.empty() || !(maxMs > 0)) return;
  double ms = maxMs;
  // Virtual time does not pass while waiting: no stall is due meanwhile.
  const bool stallsDue = !options_.stallClock || !options_.stallClock->isVirtual();
  const double now = stallNow();
  for (const auto& [id, t] : transfers_) {
    if (t->done) return;  // a report is waiting
    // With a limit of 5000 ms and 2000 ms of silence this gives 3001; the extra 1 carries the next
    // poll() past its strict comparison. Transfers not yet begun have no activity time and are
    // left out.
    if (t->stallMs > 0 && t->begun && stallsDue)
      ms = std::min(ms, std::max(t->stallMs - (now - t->lastActivity) + 1, 0.0));
  }
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(std::ceil(ms)),
                  nullptr);
}

}  // namespace platform
