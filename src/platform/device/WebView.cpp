/*
 * Exposes a web view to scripts through a class table built on first use, tells script addresses
 * from ordinary ones, and finds the runtime's view maker, adding the headless one when none is
 * set.
 */
#include "platform/device/WebView.h"

#include <cctype>

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessWebView.h"

namespace platform {

const ClassInfo& WebView::staticClassInfo() {
  static ClassInfo info("WebView", &EventDispatcher::staticClassInfo(), "device", false);
  static const bool built = [] {
    info.prop<WebView>("location", [](WebView& w) { return w.location(); });
    // Both spellings reach the same virtual loadUrl().
    info.def<WebView>(
        {"loadURL", "loadUrl"},
        [](WebView& w, const Args& a) {
          w.loadUrl(arg(a, 0).toText());
          return Value();
        },
        1, 1);
    info.def<WebView>(
        {"dispose"},
        [](WebView& w, const Args&) {
          w.dispose();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

// The prefix matches whatever its letter case: "JavaScript:go()" gives "go()", and the bare prefix
// gives true with an empty script. On false, script is left untouched.
bool WebView::scriptOf(const std::string& url, std::string& script) {
  static const std::string prefix = "javascript:";
  if (url.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  script = url.substr(prefix.size());
  return true;
}

WebViewHost& WebViewHost::current() {
  Runtime& rt = Runtime::current();
  if (WebViewHost* h = rt.find<WebViewHost>()) return *h;
  return rt.add<WebViewHost>(std::make_shared<HeadlessWebViewHost>());
}

}  // namespace platform
