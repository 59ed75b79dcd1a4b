/*
 * Sorts addresses into scripts, which are only recorded, and pages, which become the location at
 * once and send their events on a later turn. loadUrl() and injectNavigation() share show() for
 * this, but loads_ keeps only what the program asked for.
 */
#include "platform/device/HeadlessWebView.h"

#include "platform/core/Runtime.h"

namespace platform {

void HeadlessWebView::loadUrl(const std::string& url) {
  if (disposed_) return;
  std::string script;
  if (scriptOf(url, script)) {
    scripts_.push_back(std::move(script));
    return;
  }
  loads_.push_back(url);
  show(url);
}

void HeadlessWebView::show(const std::string& url) {
  location_ = url;
  std::weak_ptr<Object> weak = weak_from_this();
  Runtime::current().loop().post([weak, url] {
    auto self = std::static_pointer_cast<HeadlessWebView>(weak.lock());
    // Drops the events of an address that was replaced: after A then B in one turn, the task for A
    // finds B as the location and stays silent.
    if (!self || self->disposed_ || self->location_ != url) return;
    self->dispatchEvent(
        std::make_shared<WebViewLocationEvent>(events::kLocationChange, url, false));
    // A listener of the location change may have disposed the view, so this is checked again.
    if (!self->disposed_) self->dispatch(events::kComplete);
  });
}

bool HeadlessWebView::injectNavigation(const std::string& url) {
  if (disposed_) return false;
  auto self = shared_from_this();  // a listener may drop the last other owner
  if (!dispatchEvent(std::make_shared<WebViewLocationEvent>(events::kLocationChanging, url, true)))
    return false;
  // A listener can dispose the view without preventing the navigation; it then counts as not
  // happened.
  if (disposed_) return false;
  show(url);
  return true;
}

void HeadlessWebView::dispose() {
  disposed_ = true;
}

std::shared_ptr<WebView> HeadlessWebViewHost::create(const Rect& viewport) {
  if (!supported_) return nullptr;
  auto view = std::make_shared<HeadlessWebView>();
  view->setViewPort(viewport);
  views_.push_back(view);
  return view;
}

std::shared_ptr<HeadlessWebView> HeadlessWebViewHost::shown() const {
  // Searched from the newest, since disposed views stay in the list.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it)
    if (!(*it)->disposed()) return *it;
  return nullptr;
}

}  // namespace platform
