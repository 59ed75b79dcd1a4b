#pragma once
// Web views without a screen: a view records the addresses it loads and the scripts it
// runs, shows each address at once (its events on a later turn), and lets a test play a
// navigation started by the page.

#include <memory>
#include <string>
#include <vector>

#include "platform/device/WebView.h"

namespace platform {

class HeadlessWebView : public WebView {
 public:
  void loadUrl(const std::string& url) override;
  void dispose() override;

  // Addresses loaded (scripts apart), in order.
  const std::vector<std::string>& loads() const noexcept { return loads_; }
  // Scripts run, without their "javascript:" prefix.
  const std::vector<std::string>& scripts() const noexcept { return scripts_; }
  // The page navigates to url: "locationChanging" first; unless a listener prevents it,
  // the view shows url. Answers whether the navigation happened.
  bool injectNavigation(const std::string& url);

 private:
  void show(const std::string& url);
  std::vector<std::string> loads_;
  std::vector<std::string> scripts_;
};

class HeadlessWebViewHost : public WebViewHost {
 public:
  explicit HeadlessWebViewHost(bool supported = true) : supported_(supported) {}
  bool isSupported() const override { return supported_; }
  std::shared_ptr<WebView> create(const Rect& viewport) override;

  // Every view made, in order.
  const std::vector<std::shared_ptr<HeadlessWebView>>& views() const noexcept { return views_; }
  // The newest view that is not disposed, or null.
  std::shared_ptr<HeadlessWebView> shown() const;

 private:
  bool supported_;
  std::vector<std::shared_ptr<HeadlessWebView>> views_;
};

}  // namespace platform
