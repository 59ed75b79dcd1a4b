/*
 * Holds what a script sets on a request and converts it to the plain HttpRequest the loaders use.
 * The properties store values almost as given; data in particular is kept untouched until
 * toHttpRequest() decides by its type whether it becomes a body, variables or part of the address.
 * Headers cross between a list of name and value records on the script side and a pair list here.
 */
#include "platform/net/UrlRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/net/ByteArray.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {
// Each call builds new records, so changing the returned list does not alter the request; the list
// has to be assigned back.
Value headersToList(const NameValueList& headers) {
  auto list = makeList();
  for (const auto& [name, value] : headers)
    list->push(Value(makeRecord({{"name", name}, {"value", value}})));
  return Value(list);
}

NameValueList headersFromList(const Value& v) {
  NameValueList out;
  auto list = v.as<List>();
  // Anything but a list gives no headers, so assigning such a value clears those set before. Items
  // that are not objects are skipped.
  if (!list) return out;
  for (const Value& item : list->items())
    if (item.isObject()) out.emplace_back(item.get("name").toText(), item.get("value").toText());
  return out;
}
}  // namespace

NameValueList variablesOf(const Value& record) {
  NameValueList out;
  Object* o = record.object();
  if (!o) return out;
  // The pairs follow the order of memberKeys(), and each value is taken as text.
  for (const std::string& key : o->memberKeys()) out.emplace_back(key, o->tryGet(key).toText());
  return out;
}

const ClassInfo& UrlRequest::staticClassInfo() {
  static ClassInfo info("URLRequest", &Object::staticClassInfo(), "net", false);
  static const bool built = [] {
    info.prop<UrlRequest>(
        "url", [](UrlRequest& r) { return r.url; },
        [](UrlRequest& r, const Value& v) { r.url = v.isNothing() ? "" : v.toText(); });
    info.prop<UrlRequest>(
        "method", [](UrlRequest& r) { return r.method == HttpMethod::Post ? "POST" : "GET"; },
        [](UrlRequest& r, const Value& v) { r.setMethod(v.toText()); });
    info.prop<UrlRequest>(
        "data", [](UrlRequest& r) { return r.data; },
        [](UrlRequest& r, const Value& v) { r.data = v; });
    info.prop<UrlRequest>(
        "contentType", [](UrlRequest& r) { return r.contentType; },
        [](UrlRequest& r, const Value& v) { r.contentType = v.isNothing() ? "" : v.toText(); });
    info.prop<UrlRequest>(
        "requestHeaders", [](UrlRequest& r) { return headersToList(r.requestHeaders); },
        [](UrlRequest& r, const Value& v) { r.requestHeaders = headersFromList(v); });
    info.prop<UrlRequest>(
        "timeout", [](UrlRequest& r) { return r.timeout; },
        [](UrlRequest& r, const Value& v) { r.timeout = v.toNumber(); });
    info.prop<UrlRequest>(
        "idleTimeout", [](UrlRequest& r) { return r.idleTimeout; },
        [](UrlRequest& r, const Value& v) { r.idleTimeout = v.toNumber(); });
    return true;
  }();
  (void)built;
  return info;
}

// Compares in upper case, so "post" selects POST. Any other name throws with the spelling given
// and leaves the method as it was.
void UrlRequest::setMethod(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (upper == "GET")
    method = HttpMethod::Get;
  else if (upper == "POST")
    method = HttpMethod::Post;
  else
    throw ScriptError("URLRequest: unsupported method " + std::string(name),
                      ScriptError::Type::ArgumentError);
}

HttpRequest UrlRequest::toHttpRequest() const {
  HttpRequest r;
  r.url = url;
  r.method = method;
  r.headers = requestHeaders;
  r.contentType = contentType;
  // Negative numbers and NaN both fail the comparison and become -1, the client's default, while 0
  // is passed on as no limit.
  r.timeoutMs = timeout >= 0 ? timeout : -1;
  r.stallTimeoutMs = idleTimeout >= 0 ? idleTimeout : -1;
  // Tested before the general object case because a ByteArray is an object too, and would
  // otherwise be sent as its members.
  if (auto bytes = data.as<ByteArray>()) {
    r.body = bytes->bytes();
  } else if (data.isObject()) {
    r.variables = variablesOf(data);
  } else if (!data.isNothing()) {
    const std::string text = data.toText();
    // Text is used as it stands, without encoding: for a GET, "y=2" turns "/a?x=1" into
    // "/a?x=1&y=2", and for a POST it is the body.
    if (method == HttpMethod::Get)
      r.url = appendQuery(r.url, text);
    else
      r.body = text;
  }
  return r;
}

}  // namespace platform
