#pragma once
// Web views on WebKitGTK, placed over their rectangle of the window (stage pixels).
//
// Addresses: http and https load as they are; the runtime's local addresses (a package
// path, a file inside the package or storage folder, "file://" of one) load through the
// program's own scheme "guide:", which serves only files of those two folders; every
// other address is refused with a trace. "javascript:" addresses run their script in the
// page (after the page has loaded, when a load is under way).
//
// Navigations the page starts (links, scripts, forms, new windows) are announced with the
// cancelable "locationChanging" before anything loads; one that is not cancelled goes on
// only to http, https or "guide:" (a new window opens in the view itself). Pages never
// reach local files: no file access from file addresses, no universal access, no
// developer tools, no clipboard, no automatic windows, every permission request denied,
// and the views share one ephemeral session that keeps nothing on disk.

#include <memory>
#include <string>
#include <vector>

#include "platform/device/WebView.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GtkWidget GtkWidget;

namespace platform {

class DesktopWindow;

class DesktopWebView : public WebView {
 public:
  DesktopWebView(DesktopWindow& window, WebKitWebContext* context, const Rect& viewport);
  ~DesktopWebView() override;

  void loadUrl(const std::string& url) override;
  void dispose() override;
  void setViewPort(const Rect& r) override;
  // The view's widget in the window (null once disposed).
  GtkWidget* widget() const noexcept { return view_; }

  // The address a local address or "guide:" address loads from ("" when refused).
  static std::string pageAddress(const std::string& url, std::string& reason);
  static bool isAllowedScheme(const std::string& url);

  struct Signals;

 private:
  friend struct Signals;
  void runScript(const std::string& script);
  bool pageNavigation(const std::string& url, bool newWindow);

  DesktopWindow& window_;
  GtkWidget* view_ = nullptr;
  bool ownLoad_ = false;
  bool loading_ = false;
  std::vector<std::string> waitingScripts_;
};

class DesktopWebViewHost : public WebViewHost {
 public:
  // The scheme of the program's own local pages.
  static constexpr const char* kScheme = "guide";

  explicit DesktopWebViewHost(DesktopWindow& window);
  ~DesktopWebViewHost() override;

  bool isSupported() const override { return true; }
  std::shared_ptr<WebView> create(const Rect& viewport) override;

 private:
  DesktopWindow& window_;
  WebKitWebContext* context_ = nullptr;
  std::vector<std::weak_ptr<DesktopWebView>> views_;
};

}  // namespace platform
