// The generic request of the maker's service, its reply reader, and the form post.
#include "ORVrun/ORVBridge.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/crypto/Md5.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"

namespace orv {

// Builds the signed generic request, reads generic replies and posts forms. setAndLoadRequest
// copies the filled fields of value, adds the action code, the sender and the MD5 check fields,
// and leaves the sending to loadRequest. Nothing here links a request to callback(): the code that
// receives the event has to call it with the request type, after registering its functions in
// actionCallback.
std::string ORVBridge::setAndLoadRequest(const std::string& action, EventCallback success,
                                         EventCallback fail, const platform::Value& value,
                                         const std::string& mail, bool emergencyBreak) {
  const ServiceSettings& settings = ServiceSettings::current();
  const std::string sender = mail.empty() ? settings.GENERIC_REQUEST_MAIL : mail;
  const std::string code = kaLIpe::textOf(actionCom()->at(action));
  auto variables = platform::makeRecord();
  for (const std::string& key : kaLIpe::keysOf(value)) {
    const platform::Value v = kaLIpe::readMember(value, key);
    if (key == "plants") {
      const auto items = kaLIpe::itemsOf(v);
      if (items.empty()) continue;
      std::vector<std::string> quoted;
      for (const platform::Value& item : items)
        quoted.push_back("\"" + kaLIpe::textOf(item) + "\"");
      // Items a and b give the text ["a","b"]. As it is already text, loadRequest passes it on
      // without turning it into JSON again.
      variables->put(key, "[" + kaLIpe::utf8::join(quoted, ",") + "]");
      continue;
    }
    // Neither empty nor false; 0 kept.
    if (v.isNothing() || (v.isBool() && !v.asBool()) || (v.isText() && v.asText().empty()))
      continue;
    variables->put(key, v);
  }
  // Written after the loop, so that these fields take the place of any with the same name in
  // value.
  variables->put("action", code);
  variables->put("email", sender);
  // The order code, salt, sender is part of the check: the same parts joined in another order give
  // another hash.
  variables->put("security", platform::md5Hex(code + settings.GENERIC_SALT + sender));
  // Read from value itself, not from the filtered record, so only an id that is nothing leaves
  // securityId out.
  const platform::Value user = kaLIpe::readMember(value, "userId");
  if (!user.isNothing())
    variables->put("securityId", platform::md5Hex(kaLIpe::textOf(user) + settings.GENERIC_SALT));
  return loadRequest(settings.GENERIC_REQUEST_URL, platform::Value(variables), std::move(success),
                     std::move(fail), emergencyBreak);
}

// Finds the function registered for the type and answer, then sorts the reply: an error text goes
// to "fail", bracketed text is tried as JSON, and other text is passed as it is. Without a usable
// function it returns early and leaves the entry registered.
void ORVBridge::callback(const platform::Value& event, const std::string& type,
                         const std::string& answer) {
  auto& byType = actionCallback();
  auto found = byType.find(type);
  if (found == byType.end()) return;
  auto named = found->second.find(answer);
  if (named == found->second.end() || !named->second) return;
  const ValueCallback receiver = named->second;
  const ValueCallback onFail =
      found->second.count("fail") ? found->second.at("fail") : ValueCallback();
  // Both functions were copied first, because this destroys the map that holds them. Erasing
  // before the call lets a receiver register the same type again without losing its new entry.
  byType.erase(found);

  const platform::Value reply = event.get("target").get("data");
  if (!reply.isText()) {
    // An event without text data is treated as an error event; its message, or null, goes to the
    // chosen receiver and not to "fail".
    const platform::Value error = event.get("text");
    receiver(error.isUndefined() ? platform::Value::null() : error);
    return;
  }
  const std::string& text = reply.asText();
  const auto at = text.find("Error:");
  if (at != std::string::npos) {
    // Skips the six characters of the marker: "Error:full" is delivered as {error: "full"}.
    if (onFail) onFail(platform::Value(platform::makeRecord({{"error", text.substr(at + 6)}})));
    return;
  }
  if (text.find('[') != std::string::npos || text.find('{') != std::string::npos) {
    const platform::Json::Parsed parsed = platform::Json::parse(text);
    // A bracket is only a hint of JSON. A reply such as "see [1" does not parse and is delivered
    // as plain text.
    receiver(parsed.ok() ? parsed.value : platform::Value(text));
    return;
  }
  receiver(platform::Value(text));
}

// Hands the values to the request as they are, without the filter for empty fields that
// loadRequest applies.
void ORVBridge::requestPHP(const std::string& path, const platform::Value& values,
                           EventCallback callbackSuccess, EventCallback callbackFail) {
  auto loader = std::make_shared<platform::UrlLoader>();
  loader->setDataFormat(platform::UrlLoader::Format::Text);
  if (callbackSuccess)
    loader->addEventListener(
        platform::events::kComplete,
        platform::Value(platform::Function::make1(std::move(callbackSuccess))));
  loader->addEventListener(platform::events::kIoError,
                           platform::Value(platform::Function::make1(
                               [fail = std::move(callbackFail)](const platform::Value& event) {
                                 if (fail) fail(event);
                               })));
  platform::UrlRequest request(path);
  request.method = platform::HttpMethod::Post;
  request.data = values;
  loader->load(request);
}

}  // namespace orv
