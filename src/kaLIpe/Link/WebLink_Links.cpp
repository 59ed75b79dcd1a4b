// Links: opening an address in the system browser, the page's domain permission and the
// launch parameters.
#include <cctype>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/Browser.h"
#include "platform/device/HostPage.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

namespace {

// Whether the link begins with a scheme ("mailto:", "https:"). "host:8080/x" has none.
bool startsWithScheme(const std::string& link) {
  if (link.empty() || !std::isalpha(static_cast<unsigned char>(link[0]))) return false;
  for (std::size_t i = 1; i < link.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(link[i]);
    if (c == ':')
      return i + 1 >= link.size() || !std::isdigit(static_cast<unsigned char>(link[i + 1]));
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

void WebLink::registerLinkOperations(OperationTable<WebLink>& t) {
  t.named({"GetURL", "openURL"}, 1, 3, [](WebLink& w, const Args& a) {
    return Value(w.GetURL(arg(a, 0), opt(a, 1, "_blank"), opt(a, 2, true)));
  });
  t.named({"AllowDomain", "allowDomain"}, 0, -1, [](WebLink& w, const Args& a) {
    w.AllowDomain(a);
    return Value();
  });
  t.named({"GetLaunchVar", "getLaunchVar"}, 1, 1,
          [](WebLink& w, const Args& a) { return w.GetLaunchVar(arg(a, 0)); });
}

bool WebLink::GetURL(const Value& link, const Value& target, const Value& absolute) {
  std::string url = textOf(link);
  if (!startsWithScheme(url)) {
    if (absolute.toBool()) {
      url = (url.rfind("//", 0) == 0 ? "http:" : "http://") + url;
    } else {
      // A relative address of the program, unchanged: the page hosting the program reads
      // it against its own address (never the system browser, which would take it for a
      // local file).
      if (platform::HostPage::current().navigate(url, textOf(target))) return true;
      TraceError("WebLink", "GetURL",
                 Value("Le lien relatif «" + url +
                       "» n'a pas été ouvert : aucune page n'héberge "
                       "le programme."));
      return false;
    }
  }
  // The target names a browser window; the system browser has one kind only.
  if (!platform::Browser::isOpenable(url)) {
    TraceError("WebLink", "GetURL",
               Value("Le lien «" + url +
                     "» n'a pas été ouvert : seuls les liens http, https et mailto s'ouvrent."));
    return false;
  }
  if (!platform::Browser::current().open(url)) {
    TraceError("WebLink", "GetURL", Value("Le lien «" + url + "» n'a pas pu être ouvert."));
    return false;
  }
  return true;
}

void WebLink::AllowDomain(const Args& domains) {
  auto& page = platform::HostPage::current();
  for (const Value& given : domains) {
    std::string domain = utf8::replaceAll(textOf(given), "http://", "");
    domain = utf8::replaceAll(domain, "www.", "");
    for (const char* prefix : {"", "http://", "www.", "http://www."})
      page.allowDomain(prefix + domain);
  }
}

Value WebLink::GetLaunchVar(const Value& name) {
  const Value v = platform::HostPage::current().launchParameter(textOf(name));
  return v.isUndefined() ? Value::null() : v;
}

}  // namespace kaLIpe
