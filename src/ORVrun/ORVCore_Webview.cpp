// The single web view: opened over a rectangle of the screen, values passed in its
// address, script calls into the page, and the openers of the map and video pages.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PageScriptText.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/device/WebView.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/net/UrlCodec.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Keeps one web view with its record in the current runtime and runs opening, closing and script
// calls through that record. The map, video and values openers build an address and hand it to
// openWebview, which places the view, notes the page's origin and loads the page; an empty link
// makes the same method close the view. A listening view passes its navigations to callWebview,
// which compares the page's origin with the one noted here.
struct WebviewState {
  ORVCore::WebviewRecord record;
};

// The web view's close bar of the header, put up over the view or taken down.
Value closeBar() {
  return readMember(ORVHeader::webview(), "header");
}
void attachCloseBar(bool attach) {
  auto* bar = kaLIpe::displayOf(closeBar());
  if (!bar) return;
  if (!attach) {
    if (auto* parent = bar->parent()) parent->removeChild(bar);
    return;
  }
  Value holder = clipValueAt(ORVHeader::webview(), {"_Header"});
  if (holder.isNothing()) holder = ORVHeader::webview();
  if (auto* strip = kaLIpe::containerOf(holder); strip && bar->parent() != strip)
    strip->addChild(std::static_pointer_cast<platform::DisplayObject>(bar->shared_from_this()));
  bar->setVisible(true);
}

double ratio() {
  const auto& metrics = ORVCore::screen();
  const double r = metrics ? metrics->at("ratio").toNumber() : 1;
  // A ratio of zero, below zero or NaN fails this test and counts as 1, so the rectangle is
  // neither collapsed nor turned over.
  return r > 0 ? r : 1;
}
double screenSize(const char* side) {
  const auto& metrics = ORVCore::screen();
  return metrics ? metrics->at(side).toNumber() : 0;
}

std::string encoded(const Value& value) {
  return platform::percentEncode(kaLIpe::textOf(value));
}

}  // namespace

std::string ORVCore::pageOrigin(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return "";
  // The search starts behind "://", so the slashes of the scheme do not end the origin. With no
  // path, query or fragment the whole address is kept, and a port stays part of it.
  const auto end = address.find_first_of("/?#", scheme + 3);
  std::string origin = address.substr(0, end);
  // Scheme and host ignore case, so both sides of the comparison in callWebview are lowered.
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

ORVCore::WebviewRecord& ORVCore::webview() {
  return platform::Runtime::current().get<WebviewState>().record;
}

void ORVCore::openWebview(const std::string& link, double width, double height, double x, double y,
                          bool listener, bool force, const Value& callbackClose, bool buttonClose) {
  WebviewRecord& record = webview();
  if (link.empty()) {
    Tools::setOrientation("portrait");
    attachCloseBar(false);
    // The local share keeps the view alive while the record is emptied. The close callback is
    // taken out of the record before it is launched, so a close from within it cannot launch it a
    // second time.
    if (auto view = record.target) {
      if (!record.interception.isNothing())
        view->removeEventListener(platform::events::kLocationChanging, record.interception);
      record.interception = Value();
      record.target.reset();
      view->dispose();
      const Value callback = std::exchange(record.callbackClose, Value());
      if (!callback.isEmpty() && Misc()) Misc()->Launch(callback);
    }
    record.googleMap = false;
    record.video = false;
    record.origin.clear();
    return;
  }
  // The old view must go before the new callback is stored below, or closing it would launch the
  // new view's callback.
  if (record.target && force) openWebview("");
  if (auto core = instance(); core && core->actualWindow.isObject())
    core->openWindow(core->actualWindow, false);
  record.callbackClose = callbackClose;

  const double r = ratio();
  // -1 stands for the full side of the stage. With a ratio of 2, x 10 and a stage 400 wide, the
  // view starts at 20 and is 800 wide.
  platform::Rect rect{x * r, y * r, (width == -1 ? screenSize("stageWidth") : width) * r,
                      (height == -1 ? screenSize("stageHeight") : height) * r};
  if (buttonClose) {
    attachCloseBar(true);
    const auto* bar = kaLIpe::displayOf(closeBar());
    const auto* back = kaLIpe::displayOf(clipValueAt(closeBar(), {"_Back"}));
    if (bar && back) {
      // A back button 40 high at scale 1 and ratio 2 moves the top down by 80 and takes 80 from
      // the height, so the bottom edge stays where it was.
      const double shift = back->height() * bar->scaleY() * r;
      rect.y += shift;
      rect.height -= shift;
    }
  }
  // A view kept from before takes neither the new rectangle nor the new listener setting; it just
  // loads the new address.
  if (!record.target) {
    auto view = platform::WebViewHost::current().create(rect);
    if (!view) {
      traceFailure("openWebview", "this device shows no web view");
      return;
    }
    record.target = view;
    record.listener = listener;
    if (listener) {
      record.interception =
          Value(platform::Function::make1([](const Value& e) { callWebview(e); }));
      view->addEventListener(platform::events::kLocationChanging, record.interception);
    }
  }
  record.origin = pageOrigin(link);
  record.target->loadUrl(link);
}

void ORVCore::openWebviewWithValues(const std::string& link, const Value& values, double width,
                                    double height, double x, double y, bool listener, bool force,
                                    const Value& callbackClose) {
  std::string pairs;
  for (const std::string& name : kaLIpe::keysOf(values))
    pairs += (pairs.empty() ? "" : "&") + platform::percentEncode(name) + "=" +
             encoded(readMember(values, name));
  std::string address = link;
  // "p?a=1" with b=2 becomes "p?a=1&b=2", and "p" becomes "p?b=2".
  if (address.find('?') != std::string::npos) address += "&";
  if (!pairs.empty() && address.find('?') == std::string::npos) address += "?";
  openWebview(address + pairs, width, height, x, y, listener, force, callbackClose);
}

void ORVCore::sendWebview(const std::string& call, const std::vector<Value>& arguments) {
  const auto& view = webview().target;
  if (!view) return;
  // The name goes into the script as it stands, so it must pass this test first; the arguments go
  // in as literals.
  if (!kaLIpe::pageScript::isFunctionPath(call)) {
    traceFailure("sendWebview", "\"" + call + "\" is not a function of the page");
    return;
  }
  std::string list;
  for (const Value& a : arguments)
    list += (list.empty() ? "" : " , ") + kaLIpe::pageScript::literal(kaLIpe::textOf(a));
  if (arguments.empty()) list = "\"\"";
  view->loadUrl("javascript:" + call + "( " + list + " );");
}

void ORVCore::openWebGoogleMap(double lat, double lng, double zoom, const std::string& mode,
                               const Value& methods, double width, double height, double x,
                               double y, const Value& callbackClose) {
  auto joined = [](const std::vector<Value>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "|" : "") + encoded(values[i]);
    return out;
  };
  std::string address = kaLIpe::textOf(dataPath()->at("APIgoogleMap")) +
                        "&setMap=" + joined({lat, lng, zoom, Value(mode), Value(1)});
  for (const Value& method : kaLIpe::itemsOf(methods)) {
    // A method is a list of a parameter name and its values: mark, 1, 2 adds "&mark=1|2". The list
    // is copied here, so taking the name off leaves the caller's alone.
    auto items = kaLIpe::itemsOf(method);
    if (items.empty()) continue;
    const std::string name = encoded(items.front());
    items.erase(items.begin());
    address += "&" + name + "=" + joined(items);
  }
  openWebview(address, width, height, x, y, true, true, callbackClose);
  // Set after the opening, because closing an older view clears the flag, and true just when there
  // is a view.
  webview().googleMap = webview().target != nullptr;
}

void ORVCore::openWebVideo(const std::string& id, double width, double height, double x, double y) {
  openWebview(kaLIpe::textOf(dataPath()->at("APIvideoiOS")) + "?id=" + platform::percentEncode(id),
              width, height, x, y, false, true);
  webview().video = webview().target != nullptr;
}

}  // namespace orv
