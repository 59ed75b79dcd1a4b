#pragma once
// A native web view over a rectangle of the screen (physical pixels). loadUrl() shows an
// address; an address beginning with "javascript:" runs that script in the loaded page
// instead. Navigations the page starts are announced with a cancelable
// "locationChanging" event; a shown address with "locationChange" then "complete".
// dispose() removes the view; a disposed view does nothing more.

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/device/WebViewLocationEvent.h"
#include "platform/display/Rect.h"

namespace platform {

class WebView : public EventDispatcher {
  PLATFORM_OBJECT(WebView)
 public:
  virtual void loadUrl(const std::string& url) = 0;
  virtual void dispose() = 0;

  const Rect& viewPort() const noexcept { return viewPort_; }
  virtual void setViewPort(const Rect& r) { viewPort_ = r; }
  // The address shown ("" before the first load).
  const std::string& location() const noexcept { return location_; }
  bool disposed() const noexcept { return disposed_; }

  // The script of a "javascript:" address, or false for any other address.
  static bool scriptOf(const std::string& url, std::string& script);

 protected:
  std::string location_;
  bool disposed_ = false;

 private:
  Rect viewPort_;
};

// Makes the web views (one service per runtime; the headless one unless a host set another).
class WebViewHost {
 public:
  virtual ~WebViewHost() = default;
  static WebViewHost& current();
  virtual bool isSupported() const = 0;
  // Null where web views are not supported.
  virtual std::shared_ptr<WebView> create(const Rect& viewport) = 0;
};

}  // namespace platform
