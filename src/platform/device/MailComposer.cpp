/*
 * Finds or installs the runtime's composer and builds mailto addresses. Empty subjects and bodies
 * are left out, and with neither the address has no question mark.
 */
#include "platform/device/MailComposer.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/net/UrlCodec.h"

namespace platform {

MailComposer& MailComposer::current() {
  Runtime& rt = Runtime::current();
  if (MailComposer* m = rt.find<MailComposer>()) return *m;
  return rt.add<MailComposer>(std::make_shared<HeadlessMailComposer>());
}

std::string MailComposer::mailtoAddress(const std::string& to, const std::string& subject,
                                        const std::string& body) {
  std::string recipient = percentEncode(to);
  // Puts the at sign back after encoding, so the recipient keeps its usual form.
  for (std::size_t at; (at = recipient.find("%40")) != std::string::npos;)
    recipient.replace(at, 3, "@");
  std::string crlf;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // Mail lines end in CR LF: "a\nb" gains a CR, while "a\r\nb" stays as it is because the CR is
    // already there.
    if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlf += '\r';
    crlf += body[i];
  }
  std::string out = "mailto:" + recipient;
  NameValueList fields;
  if (!subject.empty()) fields.emplace_back("subject", subject);
  if (!crlf.empty()) fields.emplace_back("body", crlf);
  return fields.empty() ? out : out + "?" + encodeVariables(fields);
}

}  // namespace platform
